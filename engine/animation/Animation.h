#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationControllerField.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class IAlphaTarget;
class IColorTarget;
class IFillTarget;
class ITextTarget;

/// Plays an animation controller on its object (registered "Animation"; fields `controller`,
/// the file's name, `realTime`, `speed`). The animation system advances every enabled
/// animator on an active object once per frame, after the tweens: first the transition whose
/// conditions hold (at most one a frame), then the state's clip: curves are written, then the
/// events whose time was crossed are called, once per crossing, also when a looping clip
/// loops more than once in a frame. In game time it stands still while the time scale is 0;
/// with `realTime` it runs on (the pause menu). Enabling it starts the default state with
/// the parameters at their defaults; curve targets are found then. A clip that does not loop
/// holds its last pose and stops writing once it has played to its end.
class Animation : public Component {
public:
    /// The controller; scene data names it, code may set it with SetController.
    std::shared_ptr<const AnimationController> controller;
    /// Runs in unscaled time (on while the game is paused) instead of game time.
    bool realTime = false;
    /// Multiplies the frame's time (0 stops it).
    float speed = 1.0f;

    static void Describe(TypeBuilder<Animation>& b);
    ~Animation() override;

    /// Replaces the controller; it starts over in its default state.
    void SetController(std::shared_ptr<const AnimationController> c);
    /// Replaces the controller by name; false (and a logged error) when it cannot be loaded.
    bool SetController(std::string_view name);

    // Parameters. Setting an unknown name or a parameter of another type logs an error.
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    /// Sets a trigger until a transition consumes it or ResetTrigger; writes
    /// `trigger <object> <parameter>` to the trace.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;

    // The current state.
    bool IsInState(std::string_view state) const;
    /// "" without a controller.
    std::string_view CurrentStateName() const;
    /// Seconds played in the current state (times its speed), and that over the clip's length
    /// (1 = one pass; it keeps growing while the state plays on).
    double StateTime() const { return time_; }
    double NormalizedTime() const;

    /// Advances by the frame's seconds (before `speed`): called by the animation system.
    void Step(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    struct Binding {
        Ref<Object> object;
        Ref<Component> component;
        IColorTarget* color = nullptr;
        IAlphaTarget* alpha = nullptr;
        ITextTarget* text = nullptr;
        IFillTarget* fill = nullptr;
        int lastKey = -1;
    };

    static void Check(const Animation& a, ValidationReport& report);
    void SetTriggerOperation(const std::string& name) { SetTrigger(name); }
    void ResetTriggerOperation(const std::string& name) { ResetTrigger(name); }

    /// Takes up `controller` when it changed; false when there is none.
    bool Current();
    void Restart();
    void Bind();
    void Enter(int state);
    int ChooseTransition() const;
    bool Holds(const AnimationController::Transition& t) const;
    bool ApplyCurves(const AnimationController::Clip& clip, double time);
    void FireEvents(const AnimationController::Clip& clip, double from, double to, bool fromStart, bool loop);
    bool Fire(const AnimationController::Event& e);
    int Parameter(std::string_view name, AnimationController::ParameterType type, const char* action) const;
    /// A parameter's value; its default while a newly set controller has not started.
    int Value(int parameter) const;
    void ReportMissingTarget(size_t curve, const char* what) const;

    std::shared_ptr<const AnimationController> running_;
    std::vector<int32_t> values_;
    std::vector<Ref<Object>> pathTargets_;
    std::vector<Binding> bindings_;
    int state_ = 0;
    double time_ = 0.0;
    bool entered_ = true;  // the state just started: its first window includes time 0
    bool bound_ = false;
    bool holding_ = false;  // a clip without loop wrote its last pose
    uint32_t generation_ = 0;  // moves on at every restart and state change
    int32_t systemSlot_ = -1;
};

}  // namespace engine
