#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace Kestro::Sound {
class SoundManager;
}
namespace Kestro::UI {
class CharTransition;
}

namespace Tarvelo::Common {

/// The start-up scene's manager: before its first frame it applies the saved sound on/off choice
/// (SoundSwitch::ApplySaved), hands the shared sound manager and scene transition to the product
/// singleton (Tarvelo::Common::GameManager) and, 3 s of game time later, asks the singleton for
/// the logo scene "MainMenu" behind the figure "Default".
class StartupManager : public engine::Component {
public:
    /// Seconds of game time between the first frame and the change to the logo scene.
    static constexpr float kChangeDelay = 3.0f;
    /// The scene that follows the start-up scene, and the transition's figure.
    static constexpr const char* kNextScene = "MainMenu";
    static constexpr const char* kFigure = "Default";

    /// The live sound manager of the start-up scene.
    engine::Ref<Kestro::Sound::SoundManager> soundManager;
    /// The live scene transition of the start-up scene.
    engine::Ref<Kestro::UI::CharTransition> transition;

    /// Its own delayed call, 3 s after the first frame: the singleton's
    /// ActiveTransition("MainMenu", "Default").
    void ChangeScene();

    static void Describe(engine::TypeBuilder<StartupManager>& b);

protected:
    /// Applies the saved sound choice, hands the services to the singleton and schedules ChangeScene.
    void OnFirstFrame() override;
};

}  // namespace Tarvelo::Common
