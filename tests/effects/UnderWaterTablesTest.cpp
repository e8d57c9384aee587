// The tables the under-water and light-ray shaders read in place of working each pixel out:
// read back as the shaders read them, they give what the point-by-point formulas give, within
// what a pixel can show, over the view, at any time and frequency; and they change only when
// what they depend on does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/LightRaysTable.h"
#include "effects/UnderWaterNoise.h"

namespace {

using Kestro::Shaders::LightRaysTable;
using Kestro::Shaders::UnderWaterNoise;

TEST(UnderWaterNoise, TheFieldGivesThePushOfTheFormulaWithinAHundredthOfItsReach) {
    // The push is -1..1 times the largest offset (Deepline: 3 thousandths of the view, 2.9 px
    // down a 960-pixel view): a hundredth of it is 0.03 px, far below what a pixel shows.
    // The field's bytes (1/255) and its straight blend between points 4 px apart are the error.
    const struct {
        float frequency;
        float t;
    } cases[] = {{1.0f, 0.0f}, {1.2f, 37.25f}, {3.0f, 500.5f}, {-0.7f, 12.0f}, {0.0f, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("frequency " + std::to_string(c.frequency) + ", t " + std::to_string(c.t));
        engine::CpuTexture field;
        UnderWaterNoise noise;
        ASSERT_TRUE(noise.Fill(c.frequency, c.t, 540, 960, field));
        float worst = 0.0f;
        for (int y = 0; y < 960; y += 7) {
            for (int x = 0; x < 540; x += 5) {
                const float u = (static_cast<float>(x) + 0.5f) / 540.0f;
                const float v = (static_cast<float>(y) + 0.5f) / 960.0f;
                const auto want = UnderWaterNoise::Push(u, v, c.frequency, c.t);
                const auto got = UnderWaterNoise::Sample(field, u, v);
                worst = std::max({worst, std::fabs(got[0] - want[0]), std::fabs(got[1] - want[1])});
            }
        }
        EXPECT_LT(worst, 0.02f);
    }
}

TEST(UnderWaterNoise, TheShaderFetchesTheFieldsPointsAtTheirCentres) {
    engine::CpuTexture field;
    UnderWaterNoise noise;
    ASSERT_TRUE(noise.Fill(1.0f, 2.0f, 9, 5, field));  // 3 x 3 points
    const auto w = UnderWaterNoise::Where(field);
    // The view's edges land on the first and last points' centres.
    EXPECT_FLOAT_EQ(0.0f * w[0] + w[1], 0.5f / 4.0f);
    EXPECT_FLOAT_EQ(1.0f * w[0] + w[1], 3.5f / 4.0f);
    EXPECT_FLOAT_EQ(1.0f * w[2] + w[3], 2.5f / 3.0f);
    // A noise far finer than a pixel is refused, the field left as it was.
    const uint64_t version = field.Version();
    EXPECT_FALSE(noise.Fill(1e6f, 2.0f, 540, 960, field));
    EXPECT_FALSE(noise.Fill(NAN, 2.0f, 540, 960, field));
    EXPECT_EQ(field.Version(), version);
}

TEST(LightRaysTable, TheTableGivesTheLightOfTheFormulaWithinALevel) {
    // The light added is at most 0.55 of a channel; a level is 1/255. Outside the cone and
    // below the fade the table adds nothing at all.
    const struct {
        float t;
        float brightness;
        float aspect;
    } cases[] = {{0.0f, 1.0f, 0.5625f}, {17.3f, 0.5f, 0.5625f}, {301.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("t " + std::to_string(c.t));
        engine::CpuTexture table;
        LightRaysTable::Fill(c.t, table);
        const float gain = LightRaysTable::kGain * c.brightness;
        float worst = 0.0f;
        int dark = 0;
        for (int y = 0; y < 960; y += 3) {
            for (int x = 0; x < 540; x += 3) {
                const float u = (static_cast<float>(x) + 0.5f) / 540.0f;
                const float v = (static_cast<float>(y) + 0.5f) / 960.0f;
                const float want = LightRaysTable::Light(u, v, c.aspect, c.t, c.brightness);
                const float angle = (u - 0.35f) * c.aspect / (1.25f - v);
                const float got = LightRaysTable::Sample(table, angle, v) * gain;
                worst = std::max(worst, std::fabs(got - want));
                if (want == 0.0f && got == 0.0f) ++dark;
            }
        }
        EXPECT_LT(worst * 255.0f, 1.0f);
        EXPECT_GT(dark, 1000) << "unlit pixels stay exactly as they were";
    }
}

TEST(LightRaysTable, TheTableMovesWithTimeOnly) {
    engine::CpuTexture a;
    engine::CpuTexture b;
    LightRaysTable::Fill(4.0f, a);
    LightRaysTable::Fill(4.0f, b);
    EXPECT_EQ(a.Texels(), b.Texels());
    LightRaysTable::Fill(4.5f, b);
    EXPECT_NE(a.Texels(), b.Texels()) << "the shafts drift";
}

}  // namespace
