// The image loader's pictures: the 1x set unless the 2x picture was asked for ahead, and then
// the 2x one whenever the ask came (queued, decoding or done).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>
#include <thread>

#include "engine/render/SpriteCatalog.h"
#include "engine/render/gl/DecodedImage.h"
#include "engine/render/gl/ImageLoader.h"

namespace {

// Sets the catalog to density 1 for one test's scope. The destructor puts back 2, a fixed value
// and not the one found, and it runs even when a failed ASSERT leaves the test early.
struct DensityOne {
    DensityOne() { engine::SpriteCatalog::SetDensity(1); }
    ~DensityOne() { engine::SpriteCatalog::SetDensity(2); }
};

// Each moment of asking gets a fresh loader with a single worker, so nothing decoded for one case
// can answer the next. Take reports through its last argument which picture it gave, and the size
// is checked as well, so the flag and the texels must agree.
TEST(ImageLoader, TakesTheTwoXPictureWhenItWasAskedForAheadAtAnyPointOfItsDecoding) {
    const DensityOne density;
    const char* name = "Valvebash/background";
    int w = 0;
    int h = 0;
    ASSERT_TRUE(engine::SpriteCatalog::PixelSize(name, w, h));
    enum class Ask { Never, WhileQueuedOrDecoding, AfterItWasDecoded };
    for (const Ask ask : {Ask::Never, Ask::WhileQueuedOrDecoding, Ask::AfterItWasDecoded}) {
        SCOPED_TRACE(static_cast<int>(ask));
        engine::ImageLoader loader;
        engine::DecodedImage image;
        std::string error;
        bool sharp = false;
        loader.Start(1);
        loader.Prefetch(name);
        // Asked straight after Prefetch, so the worker may or may not have begun; the result must
        // be the same either way.
        if (ask == Ask::WhileQueuedOrDecoding) loader.PrefetchSharp(name);
        if (ask == Ask::AfterItWasDecoded) {
            // Ready naming the picture is the proof that its decoding is over before the 2x one is
            // asked for.
            std::vector<std::string> ready;
            while (ready.empty()) loader.Ready(ready);
            loader.PrefetchSharp(name);
        }
        ASSERT_TRUE(loader.Take(name, image, error, &sharp)) << error;
        const bool twoX = ask == Ask::WhileQueuedOrDecoding || ask == Ask::AfterItWasDecoded;
        EXPECT_EQ(sharp, twoX);
        // PixelSize gives the 2x size even at density 1, so the 1x picture is half of it: a w of
        // 1080 would mean 540.
        EXPECT_EQ(image.width, twoX ? w : w / 2);
        EXPECT_EQ(image.height, twoX ? h : h / 2);
        loader.Stop();
    }
}

// The file decoded directly, with its levels, is the reference. The loader must match it whether
// or not the levels asked for at the take are those asked for ahead.
TEST(ImageLoader, ATwoXPictureDecodedAheadComesWithTheLevelsAskedWhenTakenAsTheFileGivesThem) {
    const DensityOne density;
    const char* name = "MainMenu/cardValvebash";
    engine::DecodedImage file;
    std::string error;
    ASSERT_TRUE(engine::DecodedImage::FromFile(engine::SpriteCatalog::PngPath(name), true, file, error)) << error;
    struct Case {
        bool decodedWithLevels;
        bool takenWithLevels;
    };
    // The first pair needs levels that were not asked for ahead, the second must lose the extra
    // ones and keep level 0 alone, and the third asks for the same both times.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.decodedWithLevels) + std::to_string(c.takenWithLevels));
        engine::ImageLoader loader;
        loader.Start(1);
        loader.DecodeSharpAhead(name, c.decodedWithLevels);
        engine::DecodedImage image;
        // Taken before a worker began it, it is not there (the caller decodes it); so wait for one.
        for (int tries = 0; tries < 1000 && !loader.TakeSharpAhead(name, c.takenWithLevels, image); ++tries) {
            // Asks again after each failed take, so the loop does not rely on an earlier request
            // outliving it.
            loader.DecodeSharpAhead(name, c.decodedWithLevels);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loop can also end by running out of tries; this stops the test then, before the
        // levels are read.
        ASSERT_EQ(image.width, file.width);
        if (c.takenWithLevels) {
            EXPECT_TRUE(image.levels == file.levels);
        } else {
            ASSERT_EQ(image.levels.size(), 1u);
            EXPECT_TRUE(image.levels[0] == file.levels[0]);
        }
        engine::DecodedImage again;
        EXPECT_FALSE(loader.TakeSharpAhead(name, c.takenWithLevels, again)) << "taken twice";
        loader.Stop();
    }
}

// Nothing may be offered before Settle. After it the two kinds part: a picture from PrefetchHeld
// is let go, while one from PrefetchSharp is offered, at 1x.
TEST(ImageLoader, PicturesHeldForAFirstFrameAreOfferedOnlyOnceSettledAndThenAt1x) {
    const DensityOne density;
    const char* name = "Valvebash/background";
    int w = 0;
    int h = 0;
    ASSERT_TRUE(engine::SpriteCatalog::PixelSize(name, w, h));
    // With wait it polls for some seconds at most; without, it asks exactly once, so an empty
    // answer speaks for that moment only.
    auto readyNames = [](engine::ImageLoader& loader, bool wait) {
        std::vector<std::string> ready;
        for (int tries = 0; tries < (wait ? 5000 : 1) && ready.empty(); ++tries) {
            loader.Ready(ready);
            if (ready.empty() && wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ready;
    };
    for (const bool sharp : {false, true}) {
        SCOPED_TRACE(sharp ? "a sprite's 2x picture" : "an interface image's picture");
        engine::ImageLoader loader;
        loader.Start(1);
        if (sharp) {
            loader.PrefetchSharp(name);
        } else {
            loader.PrefetchHeld(name);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // decoded meanwhile, or not: held either way
        EXPECT_TRUE(readyNames(loader, false).empty()) << "a held picture was offered for upload";
        loader.Settle(name);
        // Waits only for the sprite's picture, which need not be ready as soon as Settle returns.
        const std::vector<std::string> ready = readyNames(loader, sharp);
        if (!sharp) {
            EXPECT_TRUE(ready.empty()) << "an image's picture not drawn was kept";
        } else {
            ASSERT_EQ(ready.size(), 1u);
            engine::DecodedImage image;
            std::string error;
            // Starts as true so that the check below shows Take wrote false.
            bool twoX = true;
            ASSERT_TRUE(loader.Take(name, image, error, &twoX)) << error;
            EXPECT_FALSE(twoX);
            EXPECT_EQ(image.width, w / 2);
        }
        loader.Stop();
    }
}

}  // namespace

namespace {

/// Gathers the rows handed to it, counting their bytes.
struct CountedRows : engine::DecodedImage::Rows {
    engine::DecodedImage image;
    // Built over image, which is declared above it and so constructed first.
    engine::DecodedImage::Gather gather{image};
    std::vector<int> widths;
    size_t bytes = 0;
    int begins = 0;
    void Begin(int w, int h, int n) override {
        ++begins;
        // Widths halve from level to level and stop at 1: 1200, 600, 300, 150, 75, 37 and so on.
        for (int level = 0, x = w; level < n; ++level, x = x > 1 ? x / 2 : 1) widths.push_back(x);
        gather.Begin(w, h, n);
    }
    void Row(int level, int y, const uint8_t* rgba) override {
        // Four bytes a texel, so a row 1200 wide adds 4800. The at() throws if a row comes for a
        // level Begin did not announce.
        bytes += static_cast<size_t>(widths.at(static_cast<size_t>(level))) * 4;
        gather.Row(level, y, rgba);
    }
};

/// Waits (a few seconds at most) for a worker to read the picture's size.
bool StreamingBegins(engine::ImageLoader& loader, const char* name) {
    for (int tries = 0; tries < 5000 && !loader.IsStreamingAhead(name); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more because the loop also ends when its tries run out.
    return loader.IsStreamingAhead(name);
}

/// Whether the loader's one worker is free: another picture asked for is decoded by it.
bool WorkerIsFree(engine::ImageLoader& loader) {
    // Must differ from the picture being streamed, since its decoding is what shows the worker has
    // moved on.
    const char* other = "Logo/background";
    loader.Prefetch(other);
    std::vector<std::string> ready;
    for (int tries = 0; tries < 5000 && ready.empty(); ++tries) {
        loader.Ready(ready);
        if (ready.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ready.size() == 1 && ready[0] == other;
}

constexpr const char* kLargePicture = "UI/Transition/Default/transitionFigure";  // 1200x1200 at 2x

}  // namespace

TEST(ImageLoader, ATwoXPictureDecodedAheadStreamsItsRowsNeverFarAheadOfWhoTakesThem) {
    const DensityOne density;
    engine::DecodedImage file;
    std::string error;
    ASSERT_TRUE(engine::DecodedImage::FromFile(engine::SpriteCatalog::PngPath(kLargePicture), true, file, error)) << error;
    size_t total = 0;
    for (const auto& level : file.levels) total += level.size();
    // Without this margin the worker could finish the picture without ever having to wait, and the
    // limit below would prove nothing. Level 0 alone is 1200 * 1200 * 4 = 5,760,000 bytes.
    ASSERT_GT(total, 2 * engine::ImageLoader::kAheadBytes);
    engine::ImageLoader loader;
    loader.Start(1);
    loader.DecodeSharpAhead(kLargePicture, true);
    ASSERT_TRUE(StreamingBegins(loader, kLargePicture));
    // Left alone, the worker stops once kAheadBytes of rows wait (and the chunk it was filling).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    CountedRows rows;
    // Takes just the rows waiting now and leaves the picture to be taken later.
    ASSERT_TRUE(loader.DrainSharpAhead(kLargePicture, rows));
    EXPECT_GT(rows.bytes, 0u);
    EXPECT_LE(rows.bytes, engine::ImageLoader::kAheadBytes + engine::ImageLoader::kChunkBytes);
    // The rest come with the picture; together they are the file's rows and levels.
    engine::DecodedImage facts;
    // The same sink goes on from the drained rows, so the byte count and the gathered image cover
    // both calls. Begin must not come a second time.
    ASSERT_TRUE(loader.TakeSharpAhead(kLargePicture, true, facts, &rows));
    // The texels went to the sink, so the picture itself carries only its facts.
    EXPECT_TRUE(facts.levels.empty());
    EXPECT_EQ(facts.width, file.width);
    EXPECT_EQ(facts.height, file.height);
    EXPECT_EQ(facts.opaque, file.opaque);
    EXPECT_EQ(facts.white, file.white);
    // Compares whether each has one, not what they hold.
    EXPECT_EQ(facts.plain != nullptr, file.plain != nullptr);
    EXPECT_EQ(rows.begins, 1);
    EXPECT_EQ(rows.bytes, total);
    EXPECT_TRUE(rows.image.levels == file.levels);
    engine::DecodedImage again;
    EXPECT_FALSE(loader.TakeSharpAhead(kLargePicture, true, again, &rows)) << "taken twice";
    loader.Stop();
}

// A worker waiting for its rows to be taken would be lost to other pictures if nobody took them.
// Each way of giving up must release it.
TEST(ImageLoader, ATwoXPictureStreamingAheadThatIsGivenUpFreesItsWorker) {
    const DensityOne density;
    enum class End { TakenWithOtherLevels, Dropped, LoaderStopped };
    for (const End end : {End::TakenWithOtherLevels, End::Dropped, End::LoaderStopped}) {
        SCOPED_TRACE(static_cast<int>(end));
        engine::ImageLoader loader;
        loader.Start(1);
        loader.DecodeSharpAhead(kLargePicture, true);
        ASSERT_TRUE(StreamingBegins(loader, kLargePicture));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its worker waits for the rows to be taken
        CountedRows rows;
        engine::DecodedImage image;
        switch (end) {
            case End::TakenWithOtherLevels:
                // Its texture would have levels it was not asked for: the caller reads the file.
                EXPECT_FALSE(loader.TakeSharpAhead(kLargePicture, false, image, &rows));
                // The refused take also gives the picture up, so the checks after the switch hold
                // here as they do for a drop.
                break;
            case End::Dropped:
                loader.DropSharpAhead(kLargePicture);
                break;
            case End::LoaderStopped:
                loader.Stop();  // returns: its worker no longer waits
                EXPECT_FALSE(loader.TakeSharpAhead(kLargePicture, true, image, &rows));
                // Skips the checks below, which need a running worker to decode another picture.
                continue;
        }
        EXPECT_FALSE(loader.IsStreamingAhead(kLargePicture));
        EXPECT_FALSE(loader.TakeSharpAhead(kLargePicture, true, image, &rows)) << "given up, still there";
        // The loader has one worker, so if it were still waiting on the old rows the other picture
        // would never become ready.
        EXPECT_TRUE(WorkerIsFree(loader));
        loader.Stop();
    }
}
