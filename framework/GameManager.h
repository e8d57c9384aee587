#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"
#include "framework/input/InputCallbacks.h"
#include "framework/sound/SoundEnum.h"
#include "framework/sound/SoundType.h"

namespace Kestro::Sound {
class SoundManager;
}
namespace Kestro::UI {
class CharTransition;
}
namespace Kestro::Tutorial {
class TutorialManager;
}

namespace Kestro {

/// The base of every minigame manager: the opening transition before the first frame, silence on
/// all four sound channels when disabled, the framework-wide game-over event, and thin forwarding
/// operations to the shared services it holds (sound manager, scene transition, tutorial manager).
/// A derived manager replaces OnFirstFrame and OnDisable and calls these from its own. Missing or
/// destroyed services are skipped: a scene may run without the start-up scene, and services go
/// away at quit.
class GameManager : public engine::Component {
public:
    /// A callback without arguments (the game-over event).
    using GameManagerEvent = engine::Delegate<void()>;
    /// The input hub's callback shapes, kept here for the managers that subscribe.
    using TouchAction = Kestro::TouchAction;
    using SpaceTouch = Kestro::SpaceTouch;

    /// Raised when a game is lost; subscribers (diver, hazards, movers) stop on it.
    static engine::Event<> gameOverEvent;

    /// The scene transition used by ActiveTransition; none at construction.
    UI::CharTransition* CharTransition() const;
    void SetCharTransition(UI::CharTransition* transition);
    /// The sound manager used by the audio operations; none at construction.
    Sound::SoundManager* SoundManager() const;
    void SetSoundManager(Sound::SoundManager* soundManager);
    /// The tutorial manager used by AddWindowTutorial and Show; none at construction.
    Tutorial::TutorialManager* TutorialManager() const;
    void SetTutorialManager(Tutorial::TutorialManager* tutorialManager);

    /// With a scene name: close and change to it; without: open. Nothing without a transition.
    void ActiveTransition(const std::string& nameScene, const std::string& transitionFigure);
    /// Closes behind the figure without changing scene.
    void ActiveTransitionWithOutChange(const std::string& transitionFigure);
    /// Plays the sound once on its channel.
    void ShootAudio(SoundEnum soundEnum);
    /// Plays the sound as its channel's current clip.
    void ShootLoopAudio(SoundEnum soundEnum);
    /// Stops the sound's channel.
    void StopLoopAudio(SoundEnum soundEnum);
    /// Stops the channel of a kind.
    void StopLoopAudio(Sound::SoundType soundType);
    /// Queues a tutorial window that advances by a touch, with a round membrane, no pause, and its
    /// target moved into the focus canvas.
    void AddWindowTutorial(const std::string& phrase, engine::Object* newGameobject);
    /// Shows the next tutorial window.
    void Show();

    static void Describe(engine::TypeBuilder<GameManager>& b);

protected:
    /// Opens the live transition (CharTransition::Instance) with the figure it has.
    void OnFirstFrame() override;
    /// Stops the music, ambient, effects and interface channels of the live sound manager, in that order.
    void OnDisable() override;
    /// Raises gameOverEvent.
    void GameOverEvent();

private:
    void StopLoopAudioOperation(SoundEnum soundEnum) { StopLoopAudio(soundEnum); }
    /// The sound manager property when it is set and alive.
    Sound::SoundManager* LiveSoundManager() const;

    engine::Ref<UI::CharTransition> charTransition_;
    engine::Ref<Sound::SoundManager> soundManager_;
    engine::Ref<Tutorial::TutorialManager> tutorialManager_;
};

}  // namespace Kestro
