// The random source, rounding and number formats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/math/Numbers.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"

namespace {

// Checks the random source, the conversion of floats to integers and text, and the Euler angles of
// quaternions against fixed expected values. The random source keeps its state behind static
// functions, so each random test seeds it before drawing. The number tests compare exact results,
// while the quaternion test allows a small error.
TEST(RandomTest, RangesAndEmptyRanges) {
    engine::Random::Seed(42);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = engine::Random::Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        const float f = engine::Random::Range(0.5f, 2.0f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 2.0f);
        sawMin |= v == 1;
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range gives back its first argument instead of failing: (5, 2) yields
    // 5.
    EXPECT_EQ(engine::Random::Range(3, 3), 3);
    EXPECT_EQ(engine::Random::Range(5, 2), 5);
    EXPECT_EQ(engine::Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, ASeedReproducesItsSequence) {
    engine::Random::Seed(7);
    // The declarators are initialised left to right, so a is the first value after the seed and b
    // the second.
    const uint32_t a = engine::Random::Next(), b = engine::Random::Next();
    engine::Random::Seed(7);
    EXPECT_EQ(engine::Random::Next(), a);
    EXPECT_EQ(engine::Random::Next(), b);
}

TEST(NumbersTest, RoundingIsToNearestWithTiesToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.6f, 3}, {-2.4f, -2}};
    for (auto [in, out] : cases) EXPECT_EQ(engine::Numbers::RoundToInt(in), out) << in;
}

TEST(NumbersTest, ConversionsOfNonFiniteValuesAreClamped) {
    EXPECT_EQ(engine::Numbers::ToIntClamped(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(engine::Numbers::ToIntClamped(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(engine::Numbers::ToIntClamped(-1e300), std::numeric_limits<int>::min());
}

// Ties are judged on the stored float: 12.25 is exact and goes to the even 12.2, while 1.85f lies
// slightly above 1.85 and gives 1.9. A value that rounds to zero, such as -0.04, must lose its
// minus sign.
TEST(NumbersTest, Formats) {
    const struct {
        float v;
        const char* pattern;
        const char* text;
    } cases[] = {
        {2.0f, "0.#", "2"},    {1.85f, "0.#", "1.9"}, {1.75f, "0.#", "1.8"}, {0.04f, "0.#", "0"}, {-0.04f, "0.#", "0"},
        {12.25f, "0.#", "12.2"}, {3.5f, "0", "4"},    {2.5f, "0", "2"},      {-3.7f, "0", "-4"}, {100.0f, "0", "100"}, {3.0e38f, "0.#", "300000000549775575777803994281145270272"},
        {-1.0e19f, "0", "-9999999980506447872"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Numbers::Format(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
}

TEST(NumbersTest, ShortestTextReadsBackTheSameFloat) {
    EXPECT_EQ(engine::Numbers::Shortest(1.85f), "1.85");
    float x = 2.0f;
    for (int i = 0; i < 9; ++i) x -= 0.15f;  // nine reductions in 32-bit floats
    // The repeated subtraction ends on a float close to 0.65f but not equal to it, so the two need
    // different texts.
    EXPECT_EQ(engine::Numbers::Shortest(x), "0.6500002");
    EXPECT_EQ(engine::Numbers::Shortest(0.65f), "0.65");
}

TEST(QuatTest, EulerRoundTripsForZRotations) {
    // 240 and 350 must come back as they went in, not as -120 and -10.
    for (float z : {0.0f, 45.0f, 90.0f, 120.0f, 240.0f, 350.0f}) {
        EXPECT_NEAR(engine::Quat::FromEuler({0, 0, z}).ToEuler().z, z, 1e-3) << z;
    }
    const engine::Vec3 r = engine::Quat::FromEuler({0, 0, 90}).Rotate({1, 0, 0});
    EXPECT_NEAR(r.x, 0.0f, 1e-6);
    EXPECT_NEAR(r.y, 1.0f, 1e-6);
}

}  // namespace
