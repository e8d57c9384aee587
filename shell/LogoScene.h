#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/time/Routine.h"

namespace Tarvelo::Common {

/// The logo scene ("MainMenu"): 4 s of game time after its first frame it starts the menu music
/// bensound_happyrock, which plays on into the main menu; when its scene data calls ChanceScene
/// (the end of the logo animation) it leaves for the wheel, "0_main_scene". It does not open the
/// transition itself: a SceneOpening in the scene does.
class LogoScene : public engine::Component {
public:
    /// Seconds of game time from the first frame to the music.
    static constexpr float kMusicDelay = 4.0f;
    static constexpr const char* kNextScene = "0_main_scene";

    /// Called by scene data: closes behind the figure "Default" and changes to "0_main_scene".
    void ChanceScene();

    static void Describe(engine::TypeBuilder<LogoScene>& b);

protected:
    /// Starts InitSound.
    void OnFirstFrame() override;

private:
    /// Waits kMusicDelay, then plays the music once through the live sound manager.
    engine::Routine InitSound();
};

}  // namespace Tarvelo::Common
