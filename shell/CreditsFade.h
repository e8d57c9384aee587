#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/time/Routine.h"

namespace Tarvelo::Common {

/// The two fades of the credits page, shared by Credits and the menu's credits card. A fade writes
/// only the alpha of the background material's colour, 0.05 per step, one step a frame (each wait
/// of 0.001 s lasts a frame): the fade-in shows the background and runs until the alpha is above 1,
/// the fade-out runs until it is below 0.1 and then hides the background. `inTransition` is the
/// owner's flag, true while a fade runs. Without a material the page is shown or hidden at once;
/// a background that is unset or gone is skipped. The routines belong to the owner's object and
/// end with it.
class CreditsFade {
public:
    /// The alpha step and the wait between steps (seconds of game time).
    static constexpr float kStep = 0.05f;
    static constexpr double kWait = 0.001;

    /// The fade-in; with `logLines` it first writes "Entro a setactivecredits".
    static engine::Routine FadeIn(engine::Ref<engine::Object>* fondo, engine::Material** material, bool* inTransition,
                                  bool logLines);
    /// The fade-out.
    static engine::Routine FadeOut(engine::Ref<engine::Object>* fondo, engine::Material** material, bool* inTransition);
    /// Sets the alpha of the material's colour, keeping r, g and b; nothing without a material.
    static void SetAlpha(engine::Material* material, float alpha);
};

}  // namespace Tarvelo::Common
