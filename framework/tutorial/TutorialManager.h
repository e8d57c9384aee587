#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/SpriteName.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Placement.h"
#include "framework/tutorial/TutorialWindowOptions.h"

namespace engine {
class Scene;
}

namespace Kestro::Tutorial {

/// Shows tutorial windows over the running game, one after another from a first-in, first-out
/// queue: an instruction spoken by the guide (the seller figure) from a speech bubble, optionally
/// pointing at a target through a membrane laid over it and an animated hand. The player advances
/// by a touch, by a click on the target's button, or by the pause button a window brings up; a
/// window may pause the game (time scale 0). One manager lives for the whole run on the object
/// "TutorialWithImage"; it survives scene loads. Positions are screen pixels (the focus canvas is a
/// screen canvas); glides and fades are repeating calls in game time.
class TutorialManager : public engine::Component {
public:
    /// A callback without arguments (pause and resume).
    using TutorialEvent = engine::Delegate<void()>;
    static engine::Event<> onPause;
    static engine::Event<> onResume;
    /// The name of the manager's object; a manager on any other object destroys itself.
    static constexpr const char* kObjectName = "TutorialWithImage";

    // Scene-configured, all required.
    /// Position and scale of the membrane.
    engine::Ref<engine::Placement> membranaRect;
    /// The membrane; its sprite and colour change (graphics under it fade with it).
    engine::Ref<engine::Image> membranaImage;
    engine::Ref<engine::Object> sellerFigure;
    engine::Ref<engine::Object> hand;
    /// The hand's animation: triggers "rightIn", "leftIn", "in".
    engine::Ref<engine::Animation> handAnimation;
    /// The text in the normal and in the mirrored speech bubble.
    engine::Ref<engine::Text> instructions;
    engine::Ref<engine::Text> instructionsReverse;
    engine::Ref<engine::Object> comment;
    engine::Ref<engine::Object> commentReverse;
    /// The guide's body, turned to face the target.
    engine::Ref<engine::Image> armatureComponent;
    /// Round and square membrane sprites.
    engine::SpriteName circle;
    engine::SpriteName quadrate;
    /// Shown during a tutorial pause; its button calls DisablePause.
    engine::Ref<engine::Object> pauseButton;
    /// The canvas of the focus layer, shown while windows are shown.
    engine::Ref<engine::Canvas> FocusCanvas;
    /// The canvas into which a target is moved so that it draws above the membrane.
    engine::Ref<engine::Canvas> FocusCanvasObject;
    /// Shown while a window with withPause is up.
    engine::Ref<engine::Object> showButton;

    /// The live manager, or nullptr.
    static TutorialManager* Instance() { return _instance; }

    /// Queues a window (adding shows nothing) with the phrase as its instructions, the object (or none)
    /// as its target, and the options' flags: `AddWindow(phrase, target, {.withTouch = true, .newSystem = true})`.
    void AddWindow(const std::string& phrase, engine::Object* newGameobject, TutorialWindowOptions options);
    /// Queues the window 0.4 s of game time from now.
    void AddWindowWithDelay(const std::string& phrase, engine::Object* newGameobject, TutorialWindowOptions options);
    /// Shows the next window, or sends the guide off between windows of different quadrants, or
    /// ends the tutorial when the queue is empty. Nothing while the guide returns to idle.
    void Show();
    /// Show() after `time` seconds of game time.
    void ShowTutorialWithDelay(float time);
    /// Ends a tutorial pause: hides the pause button, time scale 1, touches again after 0.1 s,
    /// Show(), then onResume.
    void DisablePause();
    /// The quadrant of a scene object's screen point against half the screen: -1 none, 0 right lower,
    /// 1 right upper, 2 left upper, 3 left lower (half the width counts as left, half the height as
    /// lower). A world object's screen point is taken through the main camera.
    int GetCuadrant(const engine::Object* objective) const;
    /// Fades the membrane towards a colour (steps of 0.05 every 0.01 s).
    void ChangeColor(engine::Color NewColor);
    void OnPause();
    void OnResume();
    static bool AlmostEqual(engine::Vec3 v1, engine::Vec3 v2, float precision);
    static bool AlmostEqualColor(engine::Color v1, engine::Color v2, float precision);

    // What tests and game code read.
    size_t QueuedWindows() const { return tutorialList.size(); }
    bool IsInTutorial() const { return isInTutorial; }
    bool IsTutorialActive() const { return isTutorialActive; }
    bool SellerIsOnScreen() const { return SellerIsInScreen; }
    int CurrentCuadrant() const { return cuadrant; }
    /// Screen position of the guide for a quadrant (depth -100); -1 and -2 below the left side.
    engine::Vec3 SellerPosition(int q) const;
    /// The guide's off-screen position (-W, -H, -100).
    engine::Vec3 IdlePosition() const;

    ~TutorialManager() override;
    static void Describe(engine::TypeBuilder<TutorialManager>& b);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void InitialConfig();
    void EnableTutorial();
    void ActivePause();
    void SetSellerPosition(int q);
    void SetCommentPosition(int q);
    void SetSellerDirection(int q);
    void ReturnIdlePosition();
    void ChangePosition(engine::Vec3 NewPosition);
    void InvokeChangeColor();
    void InvokeChangePosition();
    void InvokeReturnIdlePosition();
    /// One glide step; true on arrival.
    bool StepTowardsFinal();
    engine::Routine AddWindowCorroutine(TutorialWindowOptions options);

    /// The button listener of a click window: removes itself, then Show().
    void OnTargetClicked();
    void ListenOnce(engine::Button& button);
    void StopListening();
    /// Moves an object into the focus canvas (its place is remembered, a scene root included).
    void MoveIntoFocus(engine::Object& moved);
    /// Undoes the last move into the focus canvas.
    void UndoFocus();
    /// Sets the alpha of the graphics under the membrane from the membrane's.
    void FadeVeil(float alpha);
    /// Under a canvas (screen pixels) rather than in the world.
    static bool IsInterface(const engine::Object& o);
    /// Screen pixels of an object: an interface element's position, a world object's camera point.
    static engine::Vec3 ScreenPosition(const engine::Object& o);
    /// A target's size for the membrane and the hand: an interface element's rectangle in screen
    /// pixels; a world object's rendered bounds (world units) times 300.
    static engine::Vec2 SizeOf(const engine::Object& o);
    /// The size the large-target test reads: the rectangle in screen pixels, or the rendered bounds
    /// in world units (without the factor).
    static engine::Vec2 MeasureOf(const engine::Object& o);
    /// Screen pixels per unit of the focus canvas (1 at the 540 x 960 reference size).
    float FocusScale() const;
    /// Scales the guide to a fraction of the screen's height, whatever the canvas's scale.
    void SetSellerScale(float fractionOfHeight);

    // The steps of Show() for the window just taken from the queue.
    /// The membrane's sprite, the overlay raised for the first window, the show button.
    void RaiseOverlay(const TutorialWindowOptions& w);
    /// A window without a target: no hand, the membrane over the whole screen; its quadrant (-1).
    int ShowWithoutTarget(engine::Placement* rect);
    /// The membrane over the target, its click listened for or the target focused, the hand and
    /// the guide placed; the window's quadrant. `listening` tells whether a button is listened to.
    int PointAtTarget(const TutorialWindowOptions& w, engine::Object& target, engine::Placement* rect,
                      bool& listening);
    /// A click window listens to the target's button (or its parent's); with newSystem the button's
    /// object moves into the focus canvas. True when a button is listened to.
    bool ListenOrFocus(const TutorialWindowOptions& w, engine::Object& target);
    /// Shows the hand beside a target of screen size `s` at `at`, on its left or right side.
    void PointHand(engine::Vec3 at, engine::Vec2 s, bool left);
    /// The speech bubble and the guide's facing for quadrant q, and the text; without a text the
    /// guide counts as off screen.
    void ShowInstructions(const TutorialWindowOptions& w, int q);
    /// How the window advances (a click, a touch from 0.5 s on) and its pause after 0.5 s.
    void ScheduleAdvance(const TutorialWindowOptions& w, bool listening);

    bool isIntouch = false;
    std::deque<TutorialWindowOptions> tutorialList;
    bool isInTutorial = false;
    bool SellerIsInScreen = false;
    engine::Vec3 FinalPosition{};
    engine::Color FinalColor{1.0f, 1.0f, 1.0f, 0.0f};
    int cuadrant = -2;
    bool isTutorialActive = false;
    engine::Ref<engine::Object> parentOfFocus;
    bool focusMoved_ = false;
    bool resuming_ = false;  // Show() called by DisablePause, whose touch switch is for the next window
    bool focusFromRoot_ = false;
    const engine::Scene* focusScene_ = nullptr;
    engine::Ref<engine::Button> listened_;
    std::vector<std::pair<engine::Ref<engine::Graphic>, float>> veil_;
    static TutorialManager* _instance;
};

}  // namespace Kestro::Tutorial
