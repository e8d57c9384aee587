/*
 * Steps a material's alpha up or down across frames, working through pointers to the owner's
 * fields, so a material unset in mid-fade simply ends the loop.
 */
#include "shell/CreditsFade.h"

#include "engine/data/Log.h"

namespace Tarvelo::Common {

namespace {
void Show(engine::Ref<engine::Object>* fondo, bool visible) {
    engine::Object* o = fondo ? fondo->get() : nullptr;
    if (o && !o->IsDestroyed()) o->Switch(visible);
}
}  // namespace

void CreditsFade::SetAlpha(engine::Material* material, float alpha) {
    if (material) material->color.a = alpha;
}

engine::Routine CreditsFade::FadeIn(engine::Ref<engine::Object>* fondo, engine::Material** material, bool* inTransition,
                                    bool logLines) {
    if (logLines) engine::Log::Write("Entro a setactivecredits");
    *inTransition = true;
    // Comes before the loop, so the page is shown even when there is no material to fade.
    Show(fondo, true);
    // The material is read at every step: scene data owns it, and nothing here may keep it.
    while (*material && !((*material)->color.a > 1.0f)) {
        engine::Material* m = *material;
        m->color.a = m->color.a + kStep;
        co_await engine::Wait(kWait);
    }
    *inTransition = false;
}

engine::Routine CreditsFade::FadeOut(engine::Ref<engine::Object>* fondo, engine::Material** material, bool* inTransition) {
    *inTransition = true;
    // Starts from the alpha it finds. From 1.0 it takes about 19 steps; the remainder below 0.1
    // vanishes when the background is switched off.
    while (*material && !((*material)->color.a < 0.1f)) {
        engine::Material* m = *material;
        m->color.a = m->color.a - kStep;
        co_await engine::Wait(kWait);
    }
    Show(fondo, false);
    *inTransition = false;
}

}  // namespace Tarvelo::Common
