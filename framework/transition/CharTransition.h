#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace Kestro::UI {

/// The scene transition: every change of scene happens behind an animated full-screen figure.
/// A closing animation (trigger "init") covers the screen while the next scene loads in the
/// background; the new scene is activated no earlier than 2 s of game time after the request; the
/// new scene's manager then plays the opening animation (trigger "final"). One transition lives for
/// the whole run: the first one created survives every scene load and is `Instance`; a later one
/// destroys itself. Its object holds the animation controller and, on its second child, the image
/// that shows the figure.
class CharTransition : public engine::Component {
public:
    /// The live transition, or nullptr before the start-up scene made it.
    static CharTransition* Instance;
    /// Seconds of game time from a request to the earliest activation of the next scene.
    static constexpr float kActivationDelay = 2.0f;

    /// Leaves the current scene for `_scene` behind the figure named `transitionFigure`. Ignored
    /// (with a log line) while another scene change is pending.
    void ActiveSceneIntroTransition(const std::string& transitionFigure, const std::string& _scene);
    /// Sets the figure and plays the closing animation only; no scene is loaded.
    void ActiveSceneIntroTransitionWithOutChange(const std::string& transitionFigure);
    /// Plays the opening animation; a non-empty figure name replaces the figure first.
    void ActiveSceneOuttroTransition(const std::string& transitionFigure);
    /// Stores the scene name used by ActiveTransition.
    void SetScene(const std::string& scene);
    /// ActiveSceneIntroTransition(slug, the stored scene).
    void ActiveTransition(const std::string& slug);
    /// Allows the pending background load to activate its scene; nothing without a pending load.
    void ActiveTransitionWait();

    /// True from a scene-change request until its scene has been activated (or refused).
    bool IsChangePending() const { return changePending_; }
    /// The frame of the pending change's request (meaningful while IsChangePending()).
    int64_t ChangeAskedAt() const { return changeAskedAt_; }
    /// The world's scene activations when the pending change was asked for.
    uint64_t ActivationsWhenAsked() const { return activationsWhenAsked_; }
    /// The scene the pending change leaves for.
    const std::string& PendingScene() const { return pendingScene_; }
    /// The image showing the figure, or nullptr when the object has none.
    engine::Image* Figure() const { return figure.get(); }
    engine::Animation* Animation() const { return myAnimation.get(); }
    /// The sprite name of a figure: "UI/Transition/" + name + "/transitionFigure".
    static std::string FigurePath(std::string_view name);

    ~CharTransition() override;
    static void Describe(engine::TypeBuilder<CharTransition>& b);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void Check(const CharTransition& t, engine::ValidationReport& report);
    /// Makes the figure's sprite the named figure's, or none when there is no such sprite.
    void SetFigure(const std::string& transitionFigure);
    void Trigger(const char* name);
    engine::Routine AsynchronousLoad(std::string slug);
    engine::Routine AwaitActivation();
    void ActiveSceneOuttroTransitionOperation(std::string transitionFigure) { ActiveSceneOuttroTransition(transitionFigure); }

    engine::Ref<engine::Animation> myAnimation;
    engine::Ref<engine::Image> figure;
    std::string scene;
    std::shared_ptr<engine::SceneLoad> asyncOperation;
    bool changePending_ = false;
    int64_t changeAskedAt_ = 0;
    uint64_t activationsWhenAsked_ = 0;
    std::string pendingScene_;
    /// Forgets a change whose load was replaced by a load from another path.
    void DropReplacedChange();
};

}  // namespace Kestro::UI
