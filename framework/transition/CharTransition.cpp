#include "framework/transition/CharTransition.h"

#include "engine/data/Log.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/time/Time.h"

namespace Kestro::UI {

ENGINE_REGISTER_COMPONENT(CharTransition, "Kestro.UI.CharTransition");

CharTransition* CharTransition::Instance = nullptr;

namespace {
/// The image on the second child, where the figure is shown.
engine::Image* FigureImageOf(const engine::Object& o) {
    engine::Object* child = o.Child(1);
    return child ? child->FindComponent<engine::Image>() : nullptr;
}
}  // namespace

void CharTransition::Describe(engine::TypeBuilder<CharTransition>& b) {
    b.Operation("ActiveSceneIntroTransitionWithOutChange", &CharTransition::ActiveSceneIntroTransitionWithOutChange)
        .Operation("ActiveSceneOuttroTransition", &CharTransition::ActiveSceneOuttroTransitionOperation)
        .Operation("SetScene", &CharTransition::SetScene)
        .Operation("ActiveTransition", &CharTransition::ActiveTransition)
        .Operation("ActiveTransitionWait", &CharTransition::ActiveTransitionWait)
        .Validate(&CharTransition::Check);
}

void CharTransition::Check(const CharTransition& t, engine::ValidationReport& report) {
    const engine::Object& o = t.GetObject();
    if (!o.FindComponent<engine::Animation>()) report.Fail("", "needs an Animation on its object (triggers \"init\" and \"final\")");
    if (!FigureImageOf(o)) report.Fail("", "needs an Image on its second child (the figure)");
}

std::string CharTransition::FigurePath(std::string_view name) {
    return "UI/Transition/" + std::string(name) + "/transitionFigure";
}

CharTransition::~CharTransition() {
    if (Instance == this) Instance = nullptr;
}

void CharTransition::OnCreate() {
    GetObject().KeepAcrossScenes();
    if (Instance == nullptr) {
        Instance = this;
    } else if (Instance != this) {
        // A later copy (the start-up scene loaded again): the first one keeps serving.
        engine::World::Current().Destroy(&GetObject());
        return;
    }
    myAnimation = FindComponent<engine::Animation>();
    figure = FigureImageOf(GetObject());
    if (!myAnimation) engine::Log::Error("CharTransition on " + GetObject().Path() + ": no Animation; nothing will animate");
    if (!figure) engine::Log::Error("CharTransition on " + GetObject().Path() + ": no Image on the second child; no figure");
}

void CharTransition::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CharTransition::SetFigure(const std::string& transitionFigure) {
    engine::Image* image = figure.get();
    if (!image) return;
    const std::string path = FigurePath(transitionFigure);
    // A missing figure is not reported: the image is simply left without a sprite.
    image->SetSprite(engine::SpriteCatalog::Exists(path) ? std::string_view(path) : std::string_view());
}

void CharTransition::Trigger(const char* name) {
    if (engine::Animation* a = myAnimation.get()) a->SetTrigger(name);
}

void CharTransition::ActiveSceneIntroTransition(const std::string& transitionFigure, const std::string& _scene) {
    if (changePending_ && asyncOperation && asyncOperation->IsReplaced()) DropReplacedChange();
    if (changePending_) {
        engine::Log::Write("CharTransition: a change to \"" + _scene + "\" was asked for while one is under way; ignored");
        return;
    }
    changePending_ = true;
    changeAskedAt_ = engine::Time::FrameCount();
    activationsWhenAsked_ = engine::World::Current().SceneActivations();
    pendingScene_ = _scene;
    SetFigure(transitionFigure);
    // An opening asked for while the screen was already open must not reopen it early.
    if (engine::Animation* a = myAnimation.get()) a->ResetTrigger("final");
    Trigger("init");
    StartRoutine(AsynchronousLoad(_scene));
    CallLater("ActiveTransitionWait", kActivationDelay);
}

void CharTransition::ActiveSceneIntroTransitionWithOutChange(const std::string& transitionFigure) {
    SetFigure(transitionFigure);
    if (engine::Animation* a = myAnimation.get()) a->ResetTrigger("final");
    Trigger("init");
}

void CharTransition::ActiveSceneOuttroTransition(const std::string& transitionFigure) {
    if (!transitionFigure.empty()) SetFigure(transitionFigure);
    Trigger("final");
}

void CharTransition::SetScene(const std::string& sceneName) { scene = sceneName; }

void CharTransition::ActiveTransition(const std::string& slug) { ActiveSceneIntroTransition(slug, scene); }

engine::Routine CharTransition::AsynchronousLoad(std::string slug) {
    co_await engine::NextFrame();
    asyncOperation = engine::World::Current().LoadSceneAsync(slug);
    if (!asyncOperation) {
        // The engine refused the scene (and logged why): open again rather than stay covered.
        engine::Log::Write("CharTransition: cannot change to \"" + slug + "\"; opening again");
        CancelCalls("ActiveTransitionWait");
        changePending_ = false;
        Trigger("final");
        co_return;
    }
    asyncOperation->SetAllowSceneActivation(false);
    while (!asyncOperation->IsDone() && !(asyncOperation->Progress() > 0.85f)) co_await engine::NextFrame();
}

void CharTransition::DropReplacedChange() {
    // A scene was loaded by another path (a restart at once) while this change waited: it would
    // never activate, and holding it would refuse every later change for good.
    engine::Log::Write("CharTransition: the load of \"" + asyncOperation->SceneName() + "\" was replaced by another");
    CancelCalls("ActiveTransitionWait");
    StopAllRoutines();
    asyncOperation.reset();
    changePending_ = false;
}

void CharTransition::ActiveTransitionWait() {
    if (asyncOperation && asyncOperation->IsReplaced()) {
        DropReplacedChange();
        return;
    }
    if (!asyncOperation) return;
    asyncOperation->SetAllowSceneActivation(true);
    StartRoutine(AwaitActivation());
}

engine::Routine CharTransition::AwaitActivation() {
    // A loaded scene activates at the end of the frame that allows it.
    co_await engine::NextFrame();
    if (asyncOperation && !asyncOperation->IsDone()) {
        engine::Log::Write("CharTransition: the load of \"" + asyncOperation->SceneName() + "\" was replaced by another");
    }
    asyncOperation.reset();
    changePending_ = false;
}

}  // namespace Kestro::UI
