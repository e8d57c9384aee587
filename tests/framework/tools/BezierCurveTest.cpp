// The Bezier sampler: 11 points from A to D, the midpoint formula, and a list that is replaced.
#include <gtest/gtest.h>

#include <vector>

#include "framework/tools/BezierCurve.h"

namespace {

using engine::Vec3;
using Kestro::Tools::BezierCurve;

// The tolerance allows for float rounding, as the sampler and the expected formula may add their
// terms in a different order.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(BezierCurveTest, ElevenPointsFromAToDThroughTheMidpoint) {
    struct Case {
        Vec3 a, b, c, d;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}},
        {{-2.5f, 1, 3}, {0, 7, -1}, {5, -3, 2}, {1, 1, 1}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The list starts with two stale points; appending to it would give 13 points instead of
        // 11.
        std::vector<Vec3> sections = {{9, 9, 9}, {8, 8, 8}};
        BezierCurve::GetBezierCurve(c.a, c.b, c.c, c.d, sections);
        ASSERT_EQ(sections.size(), 11u);
        EXPECT_EQ(sections.front(), c.a);
        EXPECT_EQ(sections.back(), c.d);
        // Index 5 of 0 to 10 is t = 0.5, where the weights are 1, 3, 3, 1 over 8. For the first
        // case x is (0 + 3 + 9 + 4) / 8 = 2.
        ExpectNear(sections[5], (c.a + c.b * 3 + c.c * 3 + c.d) / 8, "t = 0.5");
        // t = 0.1: the Bernstein form.
        const float t = 0.1f, u = 0.9f;
        ExpectNear(sections[1], c.a * (u * u * u) + c.b * (3 * u * u * t) + c.c * (3 * u * t * t) + c.d * (t * t * t),
                   "t = 0.1");
    }
}

}  // namespace
