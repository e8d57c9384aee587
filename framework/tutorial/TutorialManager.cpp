/*
 * Runs a queue of tutorial windows, each a phrase spoken by a guide figure, with an optional
 * target to highlight. Callers add windows and call Show, which takes the front one; a touch, a
 * click on the target's button, the end of a pause or the guide's arrival off screen calls Show
 * again, until the queue is empty and InitialConfig resets everything. When the next target lies
 * in another quadrant, the guide leaves the screen before the window is shown. Timed steps are
 * calls made by name, and whether one is pending is part of the control flow.
 */
#include "framework/tutorial/TutorialManager.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace Kestro::Tutorial {

ENGINE_REGISTER_COMPONENT(TutorialManager, "Kestro.Tutorial.TutorialManager");

// The events belong to the class, so subscriptions outlast the destruction of a manager.
engine::Event<> TutorialManager::onPause;
engine::Event<> TutorialManager::onResume;
TutorialManager* TutorialManager::_instance = nullptr;

namespace {
constexpr float kStepPeriod = 0.01f;   // seconds between glide and fade steps
constexpr float kColorStep = 0.05f;    // fraction of the way per fade step
constexpr float kPositionStep = 0.2f;  // fraction of the way per glide step
constexpr float kArrived = 0.1f;       // pixels (or colour units) that count as there
// The delays below are in seconds: before touches advance a window, before a pausing window stops
// time, before touches count after a pause, and before a delayed window joins the queue.
constexpr float kTouchDelay = 0.5f;
constexpr float kPauseDelay = 0.5f;
constexpr float kResumeTouchDelay = 0.1f;
constexpr float kAddDelay = 0.4f;
constexpr float kDepth = -100.0f;
constexpr float kWorldSizeFactor = 300.0f;  // a world target's size: its rendered bounds times this
constexpr float kLargeTarget = 0.15f;      // a target wider than this share of the screen's height is large

// Read on each call rather than cached, so that the next placement follows a resized screen.
float W() { return static_cast<float>(engine::Input::ScreenWidth()); }
float H() { return static_cast<float>(engine::Input::ScreenHeight()); }

template <typename T>
T* Live(const engine::Ref<T>& r) {
    // A reference may still resolve to something already marked destroyed, so both cases count as
    // absent.
    T* t = r.get();
    return t && !t->IsDestroyed() ? t : nullptr;
}

engine::Object* ObjectOf(const engine::Ref<engine::Canvas>& c) {
    engine::Canvas* canvas = Live(c);
    return canvas ? &canvas->GetObject() : nullptr;
}

void Switch(const engine::Ref<engine::Object>& r, bool on) {
    if (engine::Object* o = Live(r)) o->Switch(on);
}
}  // namespace

// The strings given to Operation are the names that CallLater, CallRepeating and CancelCalls use,
// so renaming one means changing it here and at those calls.
void TutorialManager::Describe(engine::TypeBuilder<TutorialManager>& b) {
    b.Field("membranaRect", &TutorialManager::membranaRect)
        .Required()
        .Field("membranaImage", &TutorialManager::membranaImage)
        .Required()
        .Field("sellerFigure", &TutorialManager::sellerFigure)
        .Required()
        .Field("hand", &TutorialManager::hand)
        .Required()
        .Field("handAnimation", &TutorialManager::handAnimation)
        .Required()
        .Field("instructions", &TutorialManager::instructions)
        .Required()
        .Field("instructionsReverse", &TutorialManager::instructionsReverse)
        .Required()
        .Field("comment", &TutorialManager::comment)
        .Required()
        .Field("commentReverse", &TutorialManager::commentReverse)
        .Required()
        .Field("armatureComponent", &TutorialManager::armatureComponent)
        .Required()
        .Field("circle", &TutorialManager::circle)
        .Required()
        .Field("quadrate", &TutorialManager::quadrate)
        .Required()
        .Field("pauseButton", &TutorialManager::pauseButton)
        .Required()
        .Field("FocusCanvas", &TutorialManager::FocusCanvas)
        .Required()
        .Field("FocusCanvasObject", &TutorialManager::FocusCanvasObject)
        .Required()
        .Field("showButton", &TutorialManager::showButton)
        .Required()
        .Operation("Show", &TutorialManager::Show)
        .Operation("ShowTutorialWithDelay", &TutorialManager::ShowTutorialWithDelay)
        .Operation("DisablePause", &TutorialManager::DisablePause)
        .Operation("OnPause", &TutorialManager::OnPause)
        .Operation("OnResume", &TutorialManager::OnResume)
        // Named by its own delayed and repeating calls.
        .Operation("InitialConfig", &TutorialManager::InitialConfig)
        .Operation("EnableTutorial", &TutorialManager::EnableTutorial)
        .Operation("ActivePause", &TutorialManager::ActivePause)
        .Operation("ReturnIdlePosition", &TutorialManager::ReturnIdlePosition)
        .Operation("InvokeChangeColor", &TutorialManager::InvokeChangeColor)
        .Operation("InvokeChangePosition", &TutorialManager::InvokeChangePosition)
        .Operation("InvokeReturnIdlePosition", &TutorialManager::InvokeReturnIdlePosition);
}

TutorialManager::~TutorialManager() {
    if (_instance == this) _instance = nullptr;
}

// --- Lifecycle --------------------------------------------------------------------------------

void TutorialManager::OnCreate() {
    // The live manager is recognised by its object's name, not by _instance: if the search finds
    // nothing or finds another object, this one is destroyed.
    engine::Object* named = engine::World::Current().FindObject(kObjectName);
    if (named != &GetObject()) {
        // A later copy, or a manager on another object: the live one keeps serving, untouched.
        engine::World::Current().Destroy(&GetObject());
        return;
    }
    GetObject().KeepAcrossScenes();
    _instance = this;
    tutorialList.clear();
    veil_.clear();
    // Records the alphas of the graphics under the membrane before a fade has touched them;
    // FadeVeil scales from these values, so recording them later would make a half-faded state the
    // full one.
    if (engine::Image* membrane = Live(membranaImage)) {
        std::vector<engine::Graphic*> graphics;
        membrane->GetObject().FindComponentsInTree<engine::Graphic>(graphics, true);
        for (engine::Graphic* g : graphics) {
            if (g != membrane) veil_.emplace_back(g, g->color.a);
        }
    }
    InitialConfig();
}

void TutorialManager::OnFirstFrame() {
    // OnCreate may have asked for this object's destruction, and such a copy must not act on its
    // button.
    if (IsDestroyed()) return;
    Switch(showButton, false);
}

void TutorialManager::OnDestroy() {
    // A rejected copy must leave the pointer to the live manager alone.
    if (_instance == this) _instance = nullptr;
    StopListening();
}

void TutorialManager::OnUpdate() {
    if (IsDestroyed()) return;
    // A touch is followed while it is held, even while touches do not advance: a finger held down
    // past the moment a window starts to accept touches must not advance it too.
    const bool touching = engine::Input::TouchCount() > 0 || engine::Input::KeyDown("A");
    if (!touching) {
        isIntouch = false;
        return;
    }
    // A press advances one window at most: isIntouch stays true until a frame without touch.
    if (isTutorialActive && !isIntouch) Show();
    // Set after Show on purpose: when Show ends the tutorial, InitialConfig clears isIntouch, and
    // the finger still held down would otherwise count as a new press.
    isIntouch = true;
}

// --- Queue ------------------------------------------------------------------------------------

void TutorialManager::AddWindow(const std::string& phrase, engine::Object* newGameobject,
                                TutorialWindowOptions options) {
    // The two arguments replace whatever the options carried in these fields. Queueing displays
    // nothing by itself; the window waits for a Show.
    options.instructions = phrase;
    options.objective = newGameobject;
    tutorialList.push_back(std::move(options));
}

void TutorialManager::AddWindowWithDelay(const std::string& phrase, engine::Object* newGameobject,
                                         TutorialWindowOptions options) {
    options.instructions = phrase;
    options.objective = newGameobject;
    StartRoutine(AddWindowCorroutine(std::move(options)));
}

// Takes the options by value because the routine outlives the caller's arguments. A window queued
// by AddWindow during the 0.4 s wait comes ahead of this one.
engine::Routine TutorialManager::AddWindowCorroutine(TutorialWindowOptions options) {
    co_await engine::Wait(kAddDelay);
    tutorialList.push_back(std::move(options));
}

void TutorialManager::ShowTutorialWithDelay(float time) { CallLater("Show", time); }

// --- Configuration ----------------------------------------------------------------------------

engine::Vec3 TutorialManager::IdlePosition() const { return {-W(), -H(), kDepth}; }

// Puts the guide on the other side of the screen from the target: quadrants 0 and 1 are on the
// right and place it at a quarter of the width, 2 and 3 are on the left and place it at three
// quarters. On 1920 x 1080, quadrant 0 gives (480, 324, -100).
engine::Vec3 TutorialManager::SellerPosition(int q) const {
    switch (q) {
        case 0: return {0.25f * W(), 0.3f * H(), kDepth};
        case 1: return {0.25f * W(), 0.01f * H(), kDepth};
        case 2: return {0.75f * W(), 0.01f * H(), kDepth};
        case -1:
        case -2: return {0.2f * W(), -0.5f * H(), kDepth};
        default: return {0.75f * W(), 0.3f * H(), kDepth};  // 3, and anything above 2 or below -2
    }
}

// Returns to the state before the first window; used at creation and when the queue runs out. It
// leaves the queue itself alone. Pending glides, pauses and touch switches are cancelled first,
// since one firing later would move the guide or stop time with no tutorial on screen.
void TutorialManager::InitialConfig() {
    // Only the fade is left running: it carries the colour and the veil down to transparent, so
    // that the next tutorial fades in from there.
    ChangeColor({1.0f, 1.0f, 1.0f, 0.0f});
    if (engine::Placement* rect = Live(membranaRect)) {
        rect->GetObject().SetLocalPosition({0.0f, 0.0f, 0.0f});
        rect->GetObject().SetLocalScale({1.0f, 1.0f, 0.0f});
    }
    CancelCalls("InvokeChangePosition");
    CancelCalls("InvokeReturnIdlePosition");
    CancelCalls("ActivePause");
    CancelCalls("EnableTutorial");
    StopListening();
    if (engine::Object* seller = Live(sellerFigure)) {
        seller->SetPosition(IdlePosition());
        seller->Switch(false);
    }
    if (engine::Image* membrane = Live(membranaImage)) membrane->GetObject().Switch(false);
    Switch(hand, false);
    SellerIsInScreen = false;
    isInTutorial = false;
    isTutorialActive = false;
    isIntouch = false;
    // -2 stands for no remembered place. It differs from -1, the place for windows without a
    // target, so the next such window does move the guide.
    cuadrant = -2;
    Switch(pauseButton, false);
    if (engine::Object* focus = ObjectOf(FocusCanvas)) focus->Switch(false);
    // Ends a pause that ActivePause may have left in force.
    engine::Time::SetTimeScale(1.0f);
}

void TutorialManager::EnableTutorial() { isTutorialActive = true; }

void TutorialManager::ActivePause() {
    Switch(pauseButton, true);
    // Touches do not advance while paused; DisablePause is what moves the tutorial on.
    isTutorialActive = false;
    engine::Time::SetTimeScale(0.0f);
    if (engine::Trace::Enabled()) engine::Trace::Write("pause", GetObject().Name());
    OnPause();
}

void TutorialManager::DisablePause() {
    Switch(pauseButton, false);
    engine::Time::SetTimeScale(1.0f);
    if (engine::Trace::Enabled()) engine::Trace::Write("resume", GetObject().Name());
    // Scheduled before Show, which together with ScheduleAdvance leaves this call pending while
    // resuming_ is set. A next window with its own touch or click rule still cancels it, as does
    // the end of the queue.
    CallLater("EnableTutorial", kResumeTouchDelay);
    resuming_ = true;
    Show();
    resuming_ = false;
    // Raised after Show has run, so subscribers see the tutorial already moved on from the paused
    // window.
    OnResume();
}

void TutorialManager::OnPause() {
    if (onPause.HasSubscribers()) onPause.Raise();
}

void TutorialManager::OnResume() {
    if (onResume.HasSubscribers()) onResume.Raise();
}

// Numbers the screen's quarters: 0 right with low y, 1 right with high y, 2 left with high y, 3
// left with low y, and -1 without a live target. Points on the middle lines count as left and low:
// (960, 540) on 1920 x 1080 gives 3.
int TutorialManager::GetCuadrant(const engine::Object* objective) const {
    if (!objective || objective->IsDestroyed()) return -1;
    const engine::Vec3 p = ScreenPosition(*objective);
    if (p.x > 0.5f * W()) return p.y <= 0.5f * H() ? 0 : 1;
    return p.y > 0.5f * H() ? 2 : 3;
}

void TutorialManager::SetSellerPosition(int q) { ChangePosition(SellerPosition(q)); }

// Quadrants 2 and 3 place the guide on the right, where the reverse bubble is used. One bubble
// goes on as the other goes off, so they do not show together.
void TutorialManager::SetCommentPosition(int q) {
    const bool reverse = q == 2 || q == 3;
    Switch(comment, !reverse);
    Switch(commentReverse, reverse);
}

void TutorialManager::SetSellerDirection(int q) {
    // Set absolutely: turned towards the left for the quadrants on the left, unturned otherwise.
    engine::Image* body = Live(armatureComponent);
    if (!body) return;
    body->GetObject().SetLocalAngles({0.0f, (q == 2 || q == 3) ? 180.0f : 0.0f, 0.0f});
}

// --- Fades and glides -------------------------------------------------------------------------

bool TutorialManager::AlmostEqual(engine::Vec3 v1, engine::Vec3 v2, float precision) {
    return std::fabs(v1.x - v2.x) <= precision && std::fabs(v1.y - v2.y) <= precision &&
           std::fabs(v1.z - v2.z) <= precision;
}

bool TutorialManager::AlmostEqualColor(engine::Color v1, engine::Color v2, float precision) {
    return std::fabs(v1.r - v2.r) <= precision && std::fabs(v1.g - v2.g) <= precision &&
           std::fabs(v1.b - v2.b) <= precision && std::fabs(v1.a - v2.a) <= precision;
}

void TutorialManager::ChangeColor(engine::Color NewColor) {
    FinalColor = NewColor;
    // Without the cancel, a second repeating call would run beside the first and the fade would
    // advance twice per period.
    CancelCalls("InvokeChangeColor");
    CallRepeating("InvokeChangeColor", kStepPeriod, kStepPeriod);
}

void TutorialManager::FadeVeil(float alpha) {
    for (auto& [graphic, base] : veil_) {
        // Each graphic keeps its own transparency in proportion: a recorded alpha of 0.6 under a
        // membrane alpha of 0.5 becomes 0.3.
        if (engine::Graphic* g = Live(graphic)) g->SetAlpha(base * alpha);
    }
}

void TutorialManager::InvokeChangeColor() {
    engine::Image* membrane = Live(membranaImage);
    if (!membrane) {
        CancelCalls("InvokeChangeColor");
        return;
    }
    // Each step covers 5% of what is left, so the fade slows as it nears the end: from alpha 0 to
    // 1 the first steps give 0.05 and 0.0975, and step 45 comes within 0.1 of the goal.
    const engine::Color now = engine::Color::Lerp(membrane->color, FinalColor, kColorStep);
    membrane->SetColor(now);
    FadeVeil(now.a);
    if (AlmostEqualColor(now, FinalColor, kArrived)) {
        CancelCalls("InvokeChangeColor");
        // A fade to alpha 1 ends at 0.9 or above, so only a fade-out switches the membrane's
        // object off here.
        if (now.a < 0.1f) membrane->GetObject().Switch(false);
    }
}

void TutorialManager::ChangePosition(engine::Vec3 NewPosition) {
    FinalPosition = NewPosition;
    CancelCalls("InvokeChangePosition");
    CallRepeating("InvokeChangePosition", kStepPeriod, kStepPeriod);
}

// Moves the guide a fifth of the remaining way and tells whether it has arrived: 1000 pixels
// become 800, then 640, and fall within 0.1 after 42 steps. A missing guide counts as arrived, so
// the repeating callers stop and the queue can go on.
bool TutorialManager::StepTowardsFinal() {
    engine::Object* seller = Live(sellerFigure);
    if (!seller) return true;
    const engine::Vec3 p = engine::Vec3::Lerp(seller->Position(), FinalPosition, kPositionStep);
    seller->SetPosition(p);
    return AlmostEqual(p, FinalPosition, kArrived);
}

void TutorialManager::InvokeChangePosition() {
    if (StepTowardsFinal()) CancelCalls("InvokeChangePosition");
}

// Sends the guide off screen. The ordinary glide is cancelled because both share FinalPosition and
// would step the guide twice. While the repeating call is pending, Show does nothing.
void TutorialManager::ReturnIdlePosition() {
    FinalPosition = IdlePosition();
    CancelCalls("InvokeChangePosition");
    CancelCalls("InvokeReturnIdlePosition");
    CallRepeating("InvokeReturnIdlePosition", kStepPeriod, kStepPeriod);
}

void TutorialManager::InvokeReturnIdlePosition() {
    if (!StepTowardsFinal()) return;
    // Must come before Show, which returns at once while this call is pending and would leave the
    // queue stuck.
    CancelCalls("InvokeReturnIdlePosition");
    Show();
}

// --- Click listeners and the focus canvas ------------------------------------------------------

void TutorialManager::OnTargetClicked() {
    // Unsubscribes before Show, which may subscribe to the next window's button.
    StopListening();
    Show();
    engine::Log::Write("se clickeo");
}

void TutorialManager::ListenOnce(engine::Button& button) {
    // At most one button is listened to at a time, since listened_ has room for one and
    // StopListening needs it to unsubscribe.
    StopListening();
    button.clicked.Subscribe(engine::Delegate<void()>::Bind<&TutorialManager::OnTargetClicked>(this));
    listened_ = &button;
}

void TutorialManager::StopListening() {
    if (engine::Button* b = listened_.get()) {
        b->clicked.Unsubscribe(engine::Delegate<void()>::Bind<&TutorialManager::OnTargetClicked>(this));
    }
    listened_.reset();
}

// Inserts the focus canvas object between the moved object and its parent, and records what
// UndoFocus needs to reverse it. Only one move is remembered, so an earlier one must be undone
// first.
void TutorialManager::MoveIntoFocus(engine::Object& moved) {
    engine::Object* focus = ObjectOf(FocusCanvasObject);
    if (!focus) {
        engine::Log::Write("TutorialManager: the focus canvas object is gone; \"" + moved.Name() + "\" stays in place");
        return;
    }
    engine::Object* parent = moved.Parent();
    parentOfFocus = parent;
    focusMoved_ = true;
    // parentOfFocus is empty both for an object that had no parent and for one whose parent has
    // since gone; this flag tells the two apart.
    focusFromRoot_ = parent == nullptr;
    focusScene_ = moved.GetScene();
    focus->SetParent(parent, true);
    moved.SetParent(focus, true);
}

// Reverses MoveIntoFocus. The moved object returns to its parent if that still lives, or to the
// root of its scene if it came from there; otherwise it is destroyed. It is found as the focus
// object's first child, so nothing else may sit before it.
void TutorialManager::UndoFocus() {
    if (!focusMoved_) return;
    focusMoved_ = false;
    engine::Object* focus = ObjectOf(FocusCanvasObject);
    engine::Object* moved = focus ? focus->Child(0) : nullptr;
    if (moved) {
        if (engine::Object* back = Live(parentOfFocus)) {
            moved->SetParent(back, true);
        } else if (focusFromRoot_) {
            // Back to the root of the scene it came from: through one of that scene's roots, since a
            // move to the root keeps the scene the object is in now.
            engine::World& world = engine::World::Current();
            engine::Scene* active = world.ActiveScene();
            engine::Object* anchor = nullptr;
            // focusScene_ is compared but not dereferenced, since the scene it points to may
            // already be gone.
            if (active && active == focusScene_) {
                for (const auto& root : active->Roots()) {
                    // Any live root other than the moved object will do as the way into the scene;
                    // the last one found is taken.
                    if (root.get() != moved && !root->IsDestroyed()) anchor = root.get();
                }
            }
            if (anchor) {
                moved->SetParent(anchor, true);
                moved->SetParent(nullptr, true);
            } else {
                moved->SetParent(nullptr, true);
                if (active != focusScene_) world.Destroy(moved);  // its scene has gone: so does it
            }
        } else {
            engine::World::Current().Destroy(moved);  // its parent has gone: so does it
        }
    }
    if (focus) {
        // The focus object goes home too, or it would stay in the target's hierarchy.
        if (engine::Object* home = ObjectOf(FocusCanvas)) focus->SetParent(home, true);
    }
    parentOfFocus.reset();
    focusScene_ = nullptr;
}

bool TutorialManager::IsInterface(const engine::Object& o) {
    return o.FindComponent<engine::Placement>() != nullptr || engine::Canvas::Of(o) != nullptr;
}

engine::Vec3 TutorialManager::ScreenPosition(const engine::Object& o) {
    // An interface element's position is its screen point already; a world object goes through the camera.
    if (IsInterface(o)) return o.Position();
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return o.Position();
    engine::Vec3 p = cam->WorldToScreen(o.Position());
    p.z = 0.0f;
    return p;
}

// Gives screen pixels for an interface element and world units for a world object, or zero when
// the latter has no renderer. Callers must not mix the two.
engine::Vec2 TutorialManager::MeasureOf(const engine::Object& o) {
    if (IsInterface(o)) {
        const engine::Canvas* canvas = engine::Canvas::Of(o);
        return engine::Placement::SizeOf(o) * (canvas ? canvas->ScaleFactor() : 1.0f);
    }
    // A world object: the size of its rendered bounds, in world units.
    const engine::Renderer* r = o.FindComponent<engine::Renderer>();
    if (!r) return {};
    const engine::Vec3 size = r->GetBounds().size;
    return {size.x, size.y};
}

engine::Vec2 TutorialManager::SizeOf(const engine::Object& o) {
    const engine::Vec2 m = MeasureOf(o);
    // A world object 2 units wide counts as 600; an interface element keeps its pixels.
    return IsInterface(o) ? m : m * kWorldSizeFactor;
}

float TutorialManager::FocusScale() const {
    const engine::Canvas* c = Live(FocusCanvas);
    const float f = c ? c->ScaleFactor() : 1.0f;
    // Callers divide by the result, so a missing canvas or a scale of zero or less gives 1.
    return f > 0.0f ? f : 1.0f;
}

void TutorialManager::SetSellerScale(float fractionOfHeight) {
    engine::Object* seller = Live(sellerFigure);
    if (!seller) return;
    // The canvas scale is divided out so that the guide's size depends on the screen height alone:
    // 0.1 on a height of 1080 gives 108 at canvas scale 1 and 54 at scale 2.
    const float k = fractionOfHeight * H() / FocusScale();
    seller->SetLocalScale({k, k, 0.0f});
}

// --- Showing a window -------------------------------------------------------------------------

void TutorialManager::Show() {
    // Takes the tutorial one step on: clears what the last window set up, then sends the guide
    // away, ends the tutorial or displays the front window. Only the live manager does this.
    if (IsDestroyed() || _instance != this) return;
    if (IsCallPending("InvokeReturnIdlePosition")) return;  // the arrival shows the next window
    StopListening();
    if (engine::Object* focus = ObjectOf(FocusCanvas)) focus->Switch(true);
    // Put back before the next window, because MoveIntoFocus would overwrite the single record of
    // the earlier move.
    UndoFocus();

    // The window stays queued while the guide is away. SellerIsInScreen is cleared so that the
    // Show made on arrival passes this test and displays it. After a large target cuadrant is -1,
    // so a following live target makes the guide leave wherever it lies.
    if (!tutorialList.empty() && SellerIsInScreen &&
        GetCuadrant(tutorialList.front().objective.get()) != cuadrant) {
        SellerIsInScreen = false;
        // The window being left lets no touch switch of its own come on while the guide is away.
        if (!resuming_) CancelCalls("EnableTutorial");
        ReturnIdlePosition();
        return;
    }
    if (tutorialList.empty()) {
        InitialConfig();  // the tutorial is over
        return;
    }
    // Copied, because pop_front destroys the element and a reference to it would dangle.
    const TutorialWindowOptions w = tutorialList.front();
    tutorialList.pop_front();

    engine::Placement* rect = Live(membranaRect);
    RaiseOverlay(w);
    bool listening = false;
    engine::Object* target = Live(w.objective);
    const int q = target ? PointAtTarget(w, *target, rect, listening) : ShowWithoutTarget(rect);
    ShowInstructions(w, q);
    ScheduleAdvance(w, listening);
}

void TutorialManager::RaiseOverlay(const TutorialWindowOptions& w) {
    engine::Image* membrane = Live(membranaImage);
    engine::Object* seller = Live(sellerFigure);
    if (membrane) membrane->SetSprite((w.square ? quadrate : circle).name);
    // Done for the first window only; later ones find the overlay up, until InitialConfig clears
    // isInTutorial.
    if (!isInTutorial) {
        if (seller) seller->Switch(true);
        if (membrane) membrane->GetObject().Switch(true);
        isInTutorial = true;
        ChangeColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
    Switch(showButton, w.withPause);
}

int TutorialManager::ShowWithoutTarget(engine::Placement* rect) {
    Switch(hand, false);
    if (rect) {
        rect->GetObject().SetLocalPosition({0.0f, 0.0f, 0.0f});
        rect->GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    SetSellerScale(0.1f);
    // A guide already at this place is left alone rather than sent on a new glide.
    if (cuadrant != -1) SetSellerPosition(-1);
    return -1;
}

int TutorialManager::PointAtTarget(const TutorialWindowOptions& w, engine::Object& target, engine::Placement* rect,
                                   bool& listening) {
    // Size and place the membrane over the target. An interface element's size is in screen
    // pixels, so the focus canvas's scale is taken out; a world target's size is not a screen
    // measure and goes on as it is.
    const bool world = !IsInterface(target);
    const engine::Vec2 s = SizeOf(target);
    engine::Vec3 at = ScreenPosition(target);
    at.z = 0.0f;
    // For a round highlight on an interface target 200 pixels wide with canvas scale 2, k is
    // 0.00275 and the x scale 0.55. For a square one on a world target 2 units wide, the size is
    // 600, k is 0.005 and the x scale 3.
    const float k = (w.square ? 0.005f : 0.0055f) / (world ? 1.0f : FocusScale());
    if (rect) {
        rect->GetObject().SetPosition(at);
        rect->GetObject().SetLocalScale({s.x * k, s.y * k, 0.0f});
    }

    listening = ListenOrFocus(w, target);

    int q = GetCuadrant(&target);
    SetSellerScale(0.05f);
    PointHand(at, s, q == 2 || q == 3);

    // On a screen 1080 high the limit is 162, so a button 200 pixels wide counts as large.
    if (MeasureOf(target).x > kLargeTarget * H()) {
        // A large target: no hand, and the guide waits below the left side.
        Switch(hand, false);
        SetSellerPosition(-1);
        SetSellerScale(0.085f);
        // Returned in place of the real quadrant, so that the bubble, the guide's direction and
        // the remembered place match where the guide was sent.
        q = -1;
    } else if (q != cuadrant) {
        SetSellerPosition(q);
    }
    return q;
}

// Returns true when the window will wait for a button. The target's own button comes first, then
// its parent's. When neither has one, nothing is moved into focus and the false result makes
// ScheduleAdvance fall back on touches.
bool TutorialManager::ListenOrFocus(const TutorialWindowOptions& w, engine::Object& target) {
    if (!w.withAddListener) {
        if (w.newSystem) MoveIntoFocus(target);
        return false;
    }
    isTutorialActive = false;
    if (engine::Button* b = target.FindComponent<engine::Button>()) {
        ListenOnce(*b);
        if (w.newSystem) MoveIntoFocus(target);
        return true;
    }
    if (engine::Object* parent = target.Parent(); parent && parent->FindComponent<engine::Button>()) {
        ListenOnce(*parent->FindComponent<engine::Button>());
        // The parent is moved whole, so the button comes into focus together with the target.
        if (w.newSystem) MoveIntoFocus(*parent);
        return true;
    }
    engine::Log::Write("TutorialManager: \"" + target.Name() +
                       "\" and its parent have no button; the window advances by a touch");
    return false;
}

void TutorialManager::PointHand(engine::Vec3 at, engine::Vec2 s, bool left) {
    if (engine::Object* h = Live(hand)) {
        h->Switch(true);
        // The hand goes half a width to the side and a quarter of the height down, towards the
        // middle of the screen: for a 200 x 100 target the offset is (100, -25) on the left half
        // and (-100, -25) on the right.
        h->SetPosition(at + engine::Vec3{(left ? 0.5f : -0.5f) * s.x, -0.25f * s.y, 0.0f});
    }
    if (engine::Animation* a = Live(handAnimation)) {
        // A target on the left has the hand on its right side, hence the opposite word in the
        // trigger.
        a->SetTrigger(left ? "rightIn" : "leftIn");
        a->SetTrigger("in");
    }
}

void TutorialManager::ShowInstructions(const TutorialWindowOptions& w, int q) {
    if (w.instructions.empty()) {
        // Without a phrase the guide counts as absent: the next Show does not send it away first,
        // and the next window places it anew because -2 matches no quadrant.
        cuadrant = -2;
        SellerIsInScreen = false;
        return;
    }
    // Stored only now, since the placing steps before this compare the new quadrant with the old
    // one.
    cuadrant = q;
    SetCommentPosition(q);
    SetSellerDirection(q);
    // Both texts are filled, whichever bubble SetCommentPosition has switched on.
    if (engine::Text* t = Live(instructions)) t->SetText(w.instructions);
    if (engine::Text* t = Live(instructionsReverse)) t->SetText(w.instructions);
    SellerIsInScreen = true;
}

// Decides what ends the window: a click on its button, a touch after 0.5 s, or neither. A window
// that asked for a listener but found no button, or has no target, takes the touch path so that
// the player is not stuck.
void TutorialManager::ScheduleAdvance(const TutorialWindowOptions& w, bool listening) {
    const bool byClick = w.withAddListener && listening;
    if (byClick) {
        isTutorialActive = false;
        CancelCalls("EnableTutorial");  // a touch must not skip a window that waits for its button
    } else if (w.withTouch || w.withAddListener) {
        isTutorialActive = false;
        CancelCalls("EnableTutorial");
        CallLater("EnableTutorial", kTouchDelay);
    } else if (!resuming_) {
        // A window that asks for no touches of its own keeps none an earlier window asked for: only
        // the touch switch of the pause that just ended (DisablePause) is meant for it.
        CancelCalls("EnableTutorial");
    }
    // A pause still pending from the window before must not stop time during this one.
    CancelCalls("ActivePause");
    if (w.withPause) CallLater("ActivePause", kPauseDelay);
}

}  // namespace Kestro::Tutorial
