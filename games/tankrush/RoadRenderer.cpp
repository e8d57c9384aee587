/*
 * Recomputes a Bezier curve from the current positions of four scene objects and copies its points
 * to a Line. The Line is looked up once, on the first frame, and DisplayRoad then uses that
 * reference at each update.
 */
#include "games/tankrush/RoadRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/Line.h"
#include "framework/tools/BezierCurve.h"

void RoadRenderer::Describe(engine::TypeBuilder<RoadRenderer>& b) {
    b.Field("lineWidth", &RoadRenderer::lineWidth);
    b.Field("roadEnd", &RoadRenderer::roadEnd).Required();
    b.Field("roadEndHandle", &RoadRenderer::roadEndHandle).Required();
    b.Field("originHandle", &RoadRenderer::originHandle).Required();
    b.Field("origin", &RoadRenderer::origin).Required();
    b.Validate(&RoadRenderer::Check);
}

void RoadRenderer::Check(const RoadRenderer& r, engine::ValidationReport& report) {
    if (!r.GetObject().FindComponent<engine::Line>()) report.Fail("", "the road needs a Line on its own object");
}

void RoadRenderer::OnFirstFrame() {
    line = engine::Ref<engine::Line>(FindComponent<engine::Line>());
    if (engine::Line* l = line.get()) {
        // Copied once, so a later change of lineWidth does not reach the Line.
        l->widthMultiplier = lineWidth;
        l->points.reserve(Kestro::Tools::BezierCurve::kPointCount);
    }
    allRopeSections.reserve(Kestro::Tools::BezierCurve::kPointCount);
}

void RoadRenderer::DisplayRoad() {
    engine::Object* a = origin.get();
    engine::Object* b = originHandle.get();
    engine::Object* c = roadEndHandle.get();
    engine::Object* d = roadEnd.get();
    engine::Line* l = line.get();
    // With an object or the Line gone, the road keeps the points it had.
    if (!a || !b || !c || !d || !l) return;
    // The two handles are the inner control points, in order from origin to end.
    Kestro::Tools::BezierCurve::GetBezierCurve(a->Position(), b->Position(), c->Position(), d->Position(), allRopeSections);
    l->points.assign(allRopeSections.begin(), allRopeSections.end());
}

ENGINE_REGISTER_COMPONENT(RoadRenderer, "RoadRenderer");
