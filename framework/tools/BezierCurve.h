#pragma once
#include <vector>

#include "engine/math/Vec3.h"

namespace Kestro::Tools {

/// Samples cubic Bezier curves (the hose's rope, the road's outline): stateless.
class BezierCurve {
public:
    /// Number of points GetBezierCurve writes: t = 0, 0.1, ..., 0.9, then D.
    static constexpr int kPointCount = 11;

    /// Replaces `sections` with 11 points of the curve with control points A, B, C, D, from A to D.
    static void GetBezierCurve(engine::Vec3 A, engine::Vec3 B, engine::Vec3 C, engine::Vec3 D,
                               std::vector<engine::Vec3>& sections);

private:
    static engine::Vec3 DeCasteljausAlgorithm(engine::Vec3 A, engine::Vec3 B, engine::Vec3 C, engine::Vec3 D, float t);
};

}  // namespace Kestro::Tools
