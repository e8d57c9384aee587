#include "framework/tools/BezierCurve.h"

namespace Kestro::Tools {

void BezierCurve::GetBezierCurve(engine::Vec3 A, engine::Vec3 B, engine::Vec3 C, engine::Vec3 D,
                                 std::vector<engine::Vec3>& sections) {
    sections.clear();
    // Ten steps of 0.1 counted, not summed: a float sum could give one point too many or too few.
    for (int i = 0; i < kPointCount - 1; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        sections.push_back(DeCasteljausAlgorithm(A, B, C, D, t));
    }
    sections.push_back(D);
}

engine::Vec3 BezierCurve::DeCasteljausAlgorithm(engine::Vec3 A, engine::Vec3 B, engine::Vec3 C, engine::Vec3 D,
                                                float t) {
    const float u = 1.0f - t;
    const engine::Vec3 AB = A * u + B * t;
    const engine::Vec3 BC = B * u + C * t;
    const engine::Vec3 CD = C * u + D * t;
    const engine::Vec3 ABC = AB * u + BC * t;
    const engine::Vec3 BCD = BC * u + CD * t;
    return ABC * u + BCD * t;
}

}  // namespace Kestro::Tools
