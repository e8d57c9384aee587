#include "shell/StartupManager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "framework/CommonGameManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/transition/CharTransition.h"
#include "shell/SoundSwitch.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(StartupManager, "Tarvelo.Common.StartupManager");

void StartupManager::Describe(engine::TypeBuilder<StartupManager>& b) {
    b.Field("soundManager", &StartupManager::soundManager)
        .Required()
        .Field("transition", &StartupManager::transition)
        .Required()
        .Operation("ChangeScene", &StartupManager::ChangeScene);
}

namespace {
/// The configured service, or the live instance when the configured one is a later copy that is
/// removing itself (the start-up scene loaded a second time).
template <typename T>
T* Serving(const engine::Ref<T>& configured) {
    T* t = configured.get();
    if (t && !t->IsDestroyed() && !t->GetObject().IsDestroyed()) return t;
    T* live = T::Instance;
    return live && !live->IsDestroyed() ? live : nullptr;
}
}  // namespace

void StartupManager::OnFirstFrame() {
    SoundSwitch::ApplySaved();
    GameManager* product = GameManager::Instance();
    product->SetSoundManager(Serving(soundManager));
    product->SetCharTransition(Serving(transition));
    CallLater("ChangeScene", kChangeDelay);
}

void StartupManager::ChangeScene() {
    GameManager* product = GameManager::Instance();
    if (!product->CharTransition() || product->CharTransition()->IsDestroyed()) {
        // Without a transition nothing would ever leave this scene: change at once instead.
        engine::Log::Write(std::string("StartupManager: no scene transition; loading \"") + kNextScene + "\" at once");
        engine::World::Current().LoadScene(kNextScene);
        return;
    }
    product->ActiveTransition(kNextScene, kFigure);
}

}  // namespace Tarvelo::Common
