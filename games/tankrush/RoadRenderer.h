#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"

namespace engine {
class Line;
class Object;
}  // namespace engine

/// Draws the road as a cubic Bezier curve through four scene objects with the Line on its own
/// object, every frame (the points may move).
class RoadRenderer : public engine::Component {
public:
    /// Width multiplier of the road line.
    float lineWidth = 1.0f;
    engine::Ref<engine::Object> roadEnd;
    engine::Ref<engine::Object> roadEndHandle;
    engine::Ref<engine::Object> originHandle;
    engine::Ref<engine::Object> origin;
    /// The road's points.
    std::vector<engine::Vec3> allRopeSections;

    static void Describe(engine::TypeBuilder<RoadRenderer>& b);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override { DisplayRoad(); }

private:
    static void Check(const RoadRenderer& r, engine::ValidationReport& report);
    void DisplayRoad();

    engine::Ref<engine::Line> line;
};
