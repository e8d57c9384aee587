/*
 * Gives scenes one way to leave and open that works with or without a live transition: Leave falls
 * back to loading directly, while Open then does nothing.
 */
#include "shell/SceneChange.h"

#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "framework/transition/CharTransition.h"

namespace Tarvelo::Common {

Kestro::UI::CharTransition* SceneChange::LiveTransition() {
    Kestro::UI::CharTransition* t = Kestro::UI::CharTransition::Instance;
    return t && !t->IsDestroyed() ? t : nullptr;
}

bool SceneChange::Leave(std::string_view who, const std::string& scene) {
    if (Kestro::UI::CharTransition* t = LiveTransition()) {
        // The true returned below means the change was handed to the transition, not that the
        // scene has loaded.
        t->ActiveSceneIntroTransition(kFigure, scene);
        return true;
    }
    engine::Log::Write(std::string(who) + ": no scene transition; loading \"" + scene + "\" at once");
    return engine::World::Current().LoadScene(scene);
}

void SceneChange::Open() {
    if (Kestro::UI::CharTransition* t = LiveTransition()) t->ActiveSceneOuttroTransition("");
}

}  // namespace Tarvelo::Common
