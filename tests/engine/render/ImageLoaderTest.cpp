// The image loader's pictures: the 1x set unless the 2x picture was asked for ahead, and then
// the 2x one whenever the ask came (queued, decoding or done).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/SpriteCatalog.h"
#include "engine/render/gl/DecodedImage.h"
#include "engine/render/gl/ImageLoader.h"

namespace {

struct DensityOne {
    DensityOne() { engine::SpriteCatalog::SetDensity(1); }
    ~DensityOne() { engine::SpriteCatalog::SetDensity(2); }
};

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
        if (ask == Ask::WhileQueuedOrDecoding) loader.PrefetchSharp(name);
        if (ask == Ask::AfterItWasDecoded) {
            std::vector<std::string> ready;
            while (ready.empty()) loader.Ready(ready);
            loader.PrefetchSharp(name);
        }
        ASSERT_TRUE(loader.Take(name, image, error, &sharp)) << error;
        const bool twoX = ask == Ask::WhileQueuedOrDecoding || ask == Ask::AfterItWasDecoded;
        EXPECT_EQ(sharp, twoX);
        EXPECT_EQ(image.width, twoX ? w : w / 2);
        EXPECT_EQ(image.height, twoX ? h : h / 2);
        loader.Stop();
    }
}

}  // namespace
