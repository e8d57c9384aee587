// The screen effects drawn offscreen over a test picture of coloured bars: each one's zero
// case leaves the picture exactly as it was, and its defaults change it, but only so much.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/PostProcessStack.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using render_tests::RenderTest;

struct Difference {
    double mean = 0.0;       // mean absolute difference over the channels, 0..1
    int max = 0;             // largest difference of a channel, 0..255
    double changed = 0.0;    // share of pixels that differ at all
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    if (a.size() != b.size() || a.empty()) return {1.0, 255, 1.0};
    double sum = 0.0;
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) {
            const int delta = std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
            sum += delta;
            d.max = std::max(d.max, delta);
            differs = differs || delta != 0;
        }
        if (differs) ++changed;
    }
    const double pixels = static_cast<double>(a.size() / 4);
    d.mean = sum / (pixels * 3.0 * 255.0);
    d.changed = static_cast<double>(changed) / pixels;
    return d;
}

class EffectPixels : public RenderTest {
protected:
    /// A camera with one effect over vertical bars of five colours and a white band.
    bool LoadPicture(const std::string& effect) {
        std::string objects = R"({"name": "Main Camera", "position": [0, 0, -10],
          "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.1, 0.2, 0.3, 1]},
                         {"type": "PostProcessStack", "effects": [)" + effect + "]}]}";
        const char* colours[] = {"[1, 0, 0, 1]", "[0, 1, 0, 1]", "[0, 0, 1, 1]", "[1, 1, 0, 1]", "[0, 1, 1, 1]"};
        for (int i = 0; i < 5; ++i) {
            objects += R"(, {"name": "Bar )" + std::to_string(i) + R"(", "position": [)" + std::to_string(i - 2) +
                       R"(, 0, 0], "scale": [6, 100, 1], "components": [{"type": "Sprite", "sprite": "Demo/white", "color": )" +
                       colours[i] + "}]}";
        }
        objects += R"(, {"name": "Band", "position": [0, 1.5, 0], "scale": [100, 10, 1],
                        "components": [{"type": "Sprite", "sprite": "Demo/white", "sortingOrder": 1}]})";
        return Load(objects);
    }
    engine::PostProcessEffectSettings& Settings() {
        return *World().FindObject("Main Camera")->FindComponent<engine::PostProcessStack>()->effects[0];
    }
    /// Draws with the effect off, then on; false when there is no GL ES.
    bool DrawBoth(std::vector<uint8_t>& off, std::vector<uint8_t>& on) {
        Settings().enabled = false;
        if (!Draw()) return false;
        off = pixels_;
        Settings().enabled = true;
        if (!Draw()) return false;
        on = pixels_;
        return true;
    }
};

TEST_F(EffectPixels, ZeroCasesLeaveThePictureAndDefaultsChangeItABoundedAmount) {
    const struct Case {
        const char* effect;
        bool unchanged;
        double maxMean;     // the largest mean difference the defaults may make
        double maxChanged;  // the largest share of pixels they may touch
    } cases[] = {
        {R"({"type": "Kestro.Shaders.LightRaysEffect", "Brightness": {"overrideState": true, "value": 0}})", true, 0, 0},
        {R"({"type": "Kestro.Shaders.SineWave", "Amplitude": {"overrideState": true, "value": 0}})", true, 0, 0},
        {R"({"type": "Kestro.Shaders.UnderWaterEffect", "PixelOffset": {"overrideState": true, "value": 0}})", true, 0, 0},
        {R"({"type": "Kestro.Shaders.MaskedWindEffect"})", true, 0, 0},  // no trees, no mask: nothing drawn
        // Shafts add light over part of the view, never more than about half a channel.
        {R"({"type": "Kestro.Shaders.LightRaysEffect"})", false, 0.15, 0.9},
        // Rows shift by up to a hundredth of the width: only the bars' edges change.
        {R"({"type": "Kestro.Shaders.SineWave"})", false, 0.04, 0.1},
        // Half a thousandth of the view: edges soften by a fraction of a pixel.
        {R"({"type": "Kestro.Shaders.UnderWaterEffect"})", false, 0.005, 0.05},
        // Trees over the picture where the image is opaque.
        {R"({"type": "Kestro.Shaders.MaskedWindEffect", "Image": {"overrideState": true, "value": "Demo/particle"}})",
         false, 0.6, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        ASSERT_TRUE(LoadPicture(c.effect)) << engine::Log::Captured().back();
        Frames(37);
        std::vector<uint8_t> off;
        std::vector<uint8_t> on;
        if (!DrawBoth(off, on)) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << why_;
        const Difference d = Compare(off, on);
        if (c.unchanged) {
            EXPECT_EQ(d.max, 0) << "changed " << d.changed << " of the pixels";
        } else {
            EXPECT_GT(d.changed, 0.0) << "the effect shows";
            EXPECT_LT(d.mean, c.maxMean);
            EXPECT_LT(d.changed, c.maxChanged);
        }
    }
}

TEST_F(EffectPixels, WindMovesTheTreesOnlyWithAmplitudeAndOnlyWhereTheMaskIsLight) {
    const struct {
        const char* amplitude;
        const char* mask;
        bool sways;
    } cases[] = {
        {"0", "Demo/white", false},
        {"3", "Demo/white", true},
        {"3", "", false},  // no mask: nothing moves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amplitude) + " " + c.mask);
        std::string effect = std::string(R"({"type": "Kestro.Shaders.MaskedWindEffect", "Amplitude": {"overrideState": true, "value": )") +
                             c.amplitude + R"(}, "Image": {"overrideState": true, "value": "Demo/star"})";
        if (*c.mask) effect += std::string(R"(, "Mask": {"overrideState": true, "value": ")") + c.mask + "\"}";
        ASSERT_TRUE(LoadPicture(effect + "}"));
        Frames(20);
        if (!Draw()) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << why_;
        const std::vector<uint8_t> early = pixels_;
        Frames(25);
        ASSERT_TRUE(Draw());
        const Difference d = Compare(early, pixels_);
        if (c.sways) {
            EXPECT_GT(d.changed, 0.001);
        } else {
            EXPECT_EQ(d.max, 0) << "the trees stand still";
        }
    }
}

TEST_F(EffectPixels, LightRaysFoldedIntoTheUnderWaterPassLookAsLaidOverIt) {
    // Just after the under water the shafts are added in its pass; with another pass between
    // (a sine wave that moves nothing) they are laid over the picture on their own.
    ASSERT_TRUE(LoadPicture(R"({"type": "Kestro.Shaders.UnderWaterEffect", "PixelOffset": {"overrideState": true, "value": 4}},
        {"type": "Kestro.Shaders.SineWave", "Amplitude": {"overrideState": true, "value": 0}},
        {"type": "Kestro.Shaders.LightRaysEffect"})"));
    Frames(37);
    auto& effects = World().FindObject("Main Camera")->FindComponent<engine::PostProcessStack>()->effects;
    std::vector<uint8_t> folded;
    std::vector<uint8_t> laid;
    std::vector<uint8_t> water;
    effects[1]->enabled = false;
    if (!Draw()) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << why_;
    folded = pixels_;
    effects[1]->enabled = true;
    ASSERT_TRUE(Draw());
    laid = pixels_;
    effects[2]->enabled = false;
    ASSERT_TRUE(Draw());
    water = pixels_;
    const Difference d = Compare(folded, laid);
    EXPECT_LE(d.max, 2) << "changed " << d.changed << " of the pixels";
    EXPECT_GT(Compare(water, folded).changed, 0.1) << "the shafts show";
}

}  // namespace
