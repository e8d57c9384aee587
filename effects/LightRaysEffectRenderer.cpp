#include "effects/LightRaysEffectRenderer.h"

#include <algorithm>
#include <cmath>

#include "effects/LightRaysTable.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"

namespace Kestro::Shaders {

namespace {
// The shader's light: its source in view units (x across, y up; view heights from the
// source, x scaled by the aspect), the cone's edge in d.x / d.y and the fade's reach.
constexpr double kSourceX = 0.35;
constexpr double kSourceY = 1.25;
constexpr double kCone = 0.95;
constexpr double kFade = 1.35;
constexpr int kCell = 24;

/// True when some point of the box [u0, u1] x [v0, v1] (view units) lies inside both the
/// cone and the fade; the box is below the source.
bool Lit(double u0, double u1, double v0, double v1, double aspect) {
    const double dx0 = (u0 - kSourceX) * aspect;
    const double dx1 = (u1 - kSourceX) * aspect;
    const double dyNear = kSourceY - v1;  // the box's top, nearest the source
    const double dyFar = kSourceY - v0;
    const double nearestX = std::clamp(0.0, dx0, dx1);
    if (std::hypot(nearestX, dyNear) >= kFade) return false;
    // |d.x| / d.y is smallest at the smallest |d.x| and the largest d.y.
    return std::fabs(nearestX) / dyFar < kCone;
}
}  // namespace

void LightRaysEffectRenderer::Cover(int width, int height, int cell, std::vector<engine::Vertex>& quads) {
    quads.clear();
    if (width <= 0 || height <= 0 || cell <= 0) return;
    const double w = width;
    const double h = height;
    const double aspect = w / h;
    auto corner = [](double u, double v) {
        return engine::Vertex{static_cast<float>(u), static_cast<float>(v), static_cast<float>(u), static_cast<float>(v),
                              0xffffffffu};
    };
    for (int y0 = 0; y0 < height; y0 += cell) {
        const double v0 = y0 / h;
        const double v1 = std::min(height, y0 + cell) / h;
        int runStart = -1;
        for (int x0 = 0; x0 < width + cell; x0 += cell) {
            const int left = std::min(width, x0);
            const bool lit = left < width && Lit(left / w, std::min(width, left + cell) / w, v0, v1, aspect);
            if (lit && runStart < 0) runStart = left;
            if (!lit && runStart >= 0) {
                const double u0 = runStart / w;
                const double u1 = left / w;
                for (const auto& c : {corner(u0, v0), corner(u1, v0), corner(u0, v1), corner(u1, v1)}) quads.push_back(c);
                runStart = -1;
            }
            if (left == width) break;
        }
    }
}

void LightRaysEffectRenderer::SetRays(engine::Material& material) const {
    material.SetFloat("_RaysGain", LightRaysTable::kGain * std::max(0.0f, static_cast<float>(settings->Brightness)));
    material.SetFloat("_RaysScaleX", LightRaysTable::ScaleX());
    material.SetFloat("_RaysScaleY", LightRaysTable::ScaleY());
    material.SetFloat("_RaysOffsetY", LightRaysTable::OffsetY());
    material.SetCpuTexture("_RaysTable", &table_);
}

void LightRaysEffectRenderer::Render(engine::PostProcessRenderContext& context) {
    engine::Material* sheet = MaterialFor("Kestro/Shaders/LightRaysEffect");
    if (!sheet) return;  // the picture stays as it was
    const float t = settings->Speed * static_cast<float>(engine::Time::GameTime());
    sheet->SetFloat("_Brightness", settings->Brightness);
    sheet->SetFloat("_iTime", t);
    sheet->blend = engine::BlendMode::Additive;
    if (settings->Brightness <= 0.0f) return;  // nothing to add
    // The light for this time, worked out again only when it moved (not while time stands still).
    if (!filled_ || t != tableTime_) {
        filled_ = true;
        tableTime_ = t;
        LightRaysTable::Fill(t, table_);
    }
    SetRays(*sheet);
    // Just after an under-water pass, the shafts are added in that pass: one full-screen
    // pass for both, and no blending.
    engine::Material* pass = context.command.PendingPass();
    if (pass && pass->shader.name == "Kestro/Shaders/UnderWaterEffect") {
        pass->shader = folded_;
        pass->SetFloat("_Brightness", sheet->GetFloat("_Brightness"));
        pass->SetFloat("_iTime", sheet->GetFloat("_iTime"));
        SetRays(*pass);
        return;
    }
    const int width = context.command.ViewWidth();
    const int height = context.command.ViewHeight();
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        Cover(width, height, kCell, quads_);
    }
    context.command.DrawOverlay({}, sheet, quads_.data(), quads_.size() / 4);
}

}  // namespace Kestro::Shaders
