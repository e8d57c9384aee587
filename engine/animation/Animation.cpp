/*
 * Plays an AnimationController's state machine on one object. Each Step takes at most one
 * transition, advances the state's clock, writes the clip's curves to their targets and then calls
 * the clip's events. Values set by name land in values_, which the transition conditions read on a
 * later Step. Targets are looked up in the first Step after a Restart and kept in bindings_, index
 * for index with the controller's curves. Switching objects and calling events can restart or
 * disable this animator, so generation_ is compared after such calls and the rest of the frame is
 * dropped if it moved.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/IAlphaTarget.h"
#include "engine/animation/IColorTarget.h"
#include "engine/animation/IFillTarget.h"
#include "engine/animation/ITextTarget.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animation, "Animation");

namespace {

using Controller = AnimationController;
using Property = AnimationController::Property;

// Loops handled in one frame at most: a clip far shorter than a frame plays no more than this.
constexpr int64_t kMaxLoopsPerStep = 1000;
// Slack for exit times, because a clock summed from frames falls short by rounding: ten steps of
// 0.1 add up to 0.9999999999999999, which would miss an exit time of 1 by a whole frame.
constexpr double kTimeEpsilon = 1e-9;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// The article is part of the word because Parameter puts the result straight after "it is ".
const char* TypeWord(Controller::ParameterType t) {
    switch (t) {
        case Controller::ParameterType::Bool:
            return "a bool";
        case Controller::ParameterType::Int:
            return "an int";
        case Controller::ParameterType::Trigger:
            return "a trigger";
    }
    return "?";
}

// Skips the same components as Fire does. Keep the two filters alike, or Check would accept an
// event that Fire cannot deliver.
bool HasOperation(const Object& o, std::string_view operation) {
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed() || !c->Type()) continue;
        if (c->Type()->FindOperation(operation)) return true;
    }
    return false;
}

template <typename I>
I* FindTarget(const Object& o, Ref<Component>& owner) {
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed()) continue;
        if (I* i = dynamic_cast<I*>(c.get())) {
            owner = Ref<Component>(c.get());
            return i;
        }
    }
    return nullptr;
}

// The value of a curve at a time; returns the index of the key at or before it.
int Sample(const Controller::Curve& curve, double time, float& value) {
    // Needs at least one key, since front() and back() are read unguarded. Times outside the keys
    // take the first or last value; nothing is extrapolated.
    const auto& keys = curve.keys;
    if (time <= keys.front().time) {
        value = keys.front().value;
        return 0;
    }
    if (time >= keys.back().time) {
        value = keys.back().value;
        return static_cast<int>(keys.size()) - 1;
    }
    // The time now lies strictly between the first and last key, so both i and i + 1 exist. With
    // keys at 0, 0.5 and 1, a time of 0.7 finds key 2 and gives i = 1; a time of exactly 0.5 gives
    // i = 1 too.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](double t, const Controller::Key& k) { return t < k.time; });
    const size_t i = static_cast<size_t>(after - keys.begin()) - 1;
    const Controller::Key& a = keys[i];
    const Controller::Key& b = keys[i + 1];
    // Step holds a's value until b is reached. The time test keeps a zero span out of the division
    // below.
    if (curve.interpolation == Controller::Interpolation::Step || b.time <= a.time) {
        value = a.value;
    } else {
        // From 10 at 0.5 to 20 at 1, a time of 0.75 gives f = 0.5 and the value 15.
        const double f = (time - a.time) / static_cast<double>(b.time - a.time);
        value = static_cast<float>(a.value + (b.value - a.value) * f);
    }
    return static_cast<int>(i);
}

}  // namespace

// Clip events can call the operations registered here as well, because Fire looks through the
// object's components and this is one of them. A trigger set that way is seen by the next Step.
void Animation::Describe(TypeBuilder<Animation>& b) {
    b.Field("controller", &Animation::controller)
        .Field("realTime", &Animation::realTime)
        .Field("speed", &Animation::speed)
        .Operation("SetTrigger", &Animation::SetTriggerOperation)
        .Operation("ResetTrigger", &Animation::ResetTriggerOperation)
        .Validate(&Animation::Check);
}

// Scene data is refused when an event calls an operation no component of the object has.
void Animation::Check(const Animation& a, ValidationReport& report) {
    // Negated so that NaN is refused along with negative speeds. 0 is allowed and makes Step stand
    // still.
    if (!(a.speed >= 0.0f)) report.Fail("speed", "must be 0 or more");
    if (!a.controller) return;
    for (const Controller::Clip& clip : a.controller->Clips()) {
        for (const Controller::Event& e : clip.events) {
            if (HasOperation(a.GetObject(), e.operation)) continue;
            report.Fail("controller", a.controller->File() + ": clip \"" + clip.name + "\": event \"" + e.operation +
                                          "\": no component of this object has that operation");
            // One report is enough: later events without a receiver are not listed until this one
            // is mended.
            return;
        }
    }
}

Animation::~Animation() {
    // A slot of 0 or more means the system still lists this animator. The system itself may
    // already be gone, hence the null check.
    if (systemSlot_ >= 0) {
        if (AnimationSystem* s = AnimationSystem::Current()) s->Remove(*this);
    }
}

// Each enable begins again in the default state with default parameter values, so anything set
// while the component was off is lost. Restart comes before Add so that the system gets an
// animator in its starting state.
void Animation::OnEnable() {
    Component::OnEnable();
    Restart();
    if (AnimationSystem* s = AnimationSystem::Current()) s->Add(*this);
}

void Animation::OnDisable() {
    if (AnimationSystem* s = AnimationSystem::Current()) s->Remove(*this);
    Component::OnDisable();
}

// Current restarts only when the pointer differs, so setting the controller that is already
// playing does not disturb it.
void Animation::SetController(std::shared_ptr<const AnimationController> c) {
    controller = std::move(c);
    Current();
}

// When loading fails the previous controller stays in place and plays on.
bool Animation::SetController(std::string_view name) {
    std::string error;
    std::shared_ptr<const AnimationController> c = AnimationControllerLibrary::Load(name, error);
    if (!c) {
        Log::Error(GetObject().Path() + " Animation: " + error);
        return false;
    }
    SetController(std::move(c));
    return true;
}

// The controller field can be assigned without going through SetController. Step and the parameter
// setters call this first, so that state_, time_ and values_ belong to the controller in the
// field. False means there is none to play.
bool Animation::Current() {
    if (running_ != controller) {
        running_ = controller;
        Restart();
    }
    return running_ != nullptr;
}

void Animation::Restart() {
    running_ = controller;
    // Tells an ApplyCurves or Fire further up the call stack that its clip is no longer the one
    // playing.
    ++generation_;
    bound_ = false;
    holding_ = false;
    entered_ = true;
    time_ = 0.0;
    state_ = 0;
    values_.clear();
    if (!running_) return;
    state_ = running_->DefaultState();
    // values_ runs parallel to Parameters(), so an index from FindParameter works in both. Bools,
    // ints and triggers are all kept as int.
    for (const Controller::Parameter& p : running_->Parameters()) values_.push_back(p.defaultValue);
    // Room for the curve targets now: a pooled copy first enabled at load binds in play without allocating.
    pathTargets_.reserve(running_->Paths().size());
    bindings_.reserve(running_->Curves().size());
}

// Unlike Restart this keeps the parameter values and the bindings. Entering the state that is
// already playing starts it over.
void Animation::Enter(int state) {
    state_ = state;
    time_ = 0.0;
    entered_ = true;
    holding_ = false;
    ++generation_;
    // No key has index -1, so a text curve writes its text again on entry even if it lands on the
    // key it showed last.
    for (Binding& b : bindings_) b.lastKey = -1;
}

// Curve targets are found once per enable: paths under the object, then the first component
// taking each kind of value.
void Animation::Bind() {
    // Set even when targets turn out missing, so each is logged once per binding and not once a
    // frame.
    bound_ = true;
    const Controller& c = *running_;
    pathTargets_.clear();
    for (const std::string& path : c.Paths()) {
        Object* o = path.empty() ? &GetObject() : GetObject().Find(path);
        pathTargets_.emplace_back(o);
    }
    bindings_.assign(c.Curves().size(), Binding{});
    for (size_t i = 0; i < c.Curves().size(); ++i) {
        const Controller::Curve& curve = c.Curves()[i];
        Binding& b = bindings_[i];
        // Curves hold an index into Paths(), so those sharing a path share one lookup.
        b.object = pathTargets_[static_cast<size_t>(curve.path)];
        Object* o = b.object.get();
        if (!o) {
            ReportMissingTarget(i, "no such object under it");
            continue;
        }
        switch (curve.property) {
            case Property::ColorR:
            case Property::ColorG:
            case Property::ColorB:
            case Property::ColorA:
                b.color = FindTarget<IColorTarget>(*o, b.component);
                if (!b.color) ReportMissingTarget(i, "no component there takes a colour");
                break;
            case Property::Alpha:
                b.alpha = FindTarget<IAlphaTarget>(*o, b.component);
                // Without an alpha target the colour target's alpha channel serves instead.
                // ApplyCurves follows the same preference.
                if (!b.alpha) b.color = FindTarget<IColorTarget>(*o, b.component);
                if (!b.alpha && !b.color) ReportMissingTarget(i, "no component there takes an alpha or a colour");
                break;
            case Property::Text:
                b.text = FindTarget<ITextTarget>(*o, b.component);
                if (!b.text) ReportMissingTarget(i, "no component there takes a text");
                break;
            case Property::Fill:
                b.fill = FindTarget<IFillTarget>(*o, b.component);
                if (!b.fill) ReportMissingTarget(i, "no component there takes a fill amount");
                break;
            // Position, scale, rotation and Active are written to the object itself and need no
            // component.
            default:
                break;
        }
    }
}

void Animation::ReportMissingTarget(size_t curve, const char* what) const {
    const Controller& c = *running_;
    std::string clipName;
    for (const Controller::Clip& clip : c.Clips()) {
        // A clip owns one unbroken stretch of the controller's curves: firstCurve 4 with
        // curveCount 3 covers 4, 5 and 6.
        if (curve >= clip.firstCurve && curve < clip.firstCurve + clip.curveCount) clipName = clip.name;
    }
    const Controller::Curve& cv = c.Curves()[curve];
    Log::Error(GetObject().Path() + " Animation: " + c.File() + ": clip \"" + clipName + "\" animates " +
               std::string(Controller::PropertyName(cv.property)) + " of \"" + c.Paths()[static_cast<size_t>(cv.path)] +
               "\": " + what);
}

void Animation::Step(float seconds) {
    if (!Current()) return;
    const double dt = static_cast<double>(seconds) * static_cast<double>(speed);
    // Negated so that NaN stops here too. Triggers set while standing still stay set, as no
    // transition is tested.
    if (!(dt > 0.0)) return;  // paused game time or speed 0: the controller stands still
    const std::shared_ptr<const AnimationController> keep = running_;  // an event may replace it
    const Controller& c = *keep;
    if (!bound_) Bind();

    // Judged on the clock as the last Step left it, before dt is added. The state entered here
    // then receives the whole dt in this same Step.
    const int transition = ChooseTransition();
    if (transition >= 0) {
        const Controller::Transition& t = c.Transitions()[static_cast<size_t>(transition)];
        if (t.consumeTriggers) {
            for (const Controller::Condition& cond : t.conditions) {
                // Only the triggers this transition tested are cleared. Others stay set until a
                // transition consumes them, ResetTrigger is called or the animator restarts.
                if (cond.test == Controller::Test::TriggerSet) values_[static_cast<size_t>(cond.parameter)] = 0;
            }
        }
        Enter(t.to);
    }

    const Controller::State& state = c.States()[static_cast<size_t>(state_)];
    const double from = time_;
    // Read and cleared before any curve or event runs: one of those may restart the animator and
    // set entered_ again, and clearing it afterwards would lose the events at time 0.
    const bool fromStart = entered_;
    entered_ = false;
    // The clock is not wrapped when a clip loops. Curves and events fold it into a pass for
    // themselves.
    time_ += dt * static_cast<double>(state.speed);
    // A state without a clip still runs its clock, so exit times work there.
    if (state.clip < 0) return;
    const Controller::Clip& clip = c.Clips()[static_cast<size_t>(state.clip)];
    const double length = static_cast<double>(clip.length);

    // Once a clip that does not loop has written its end pose it stops writing, which leaves its
    // targets free for other code until a state is entered again.
    if (!holding_ && clip.curveCount > 0) {
        double at = time_;
        if (state.loop) {
            // With a length of 2, a clock of 5 samples the curves at 1.
            at = std::fmod(time_, length);
        } else if (at >= length) {
            at = length;
            // With a length of 1, a clock of 1.2 samples the curves at exactly 1 this once, so the
            // last key is reached whatever the frame rate.
            holding_ = true;
        }
        if (!ApplyCurves(clip, at)) return;
    }
    FireEvents(clip, from, time_, fromStart, state.loop);
}

// All conditions must hold together. A transition with neither conditions nor an exit time holds
// at once.
bool Animation::Holds(const Controller::Transition& t) const {
    if (t.hasExitTime && NormalizedTime() + kTimeEpsilon < static_cast<double>(t.exitTime)) return false;
    for (const Controller::Condition& cond : t.conditions) {
        const int v = values_[static_cast<size_t>(cond.parameter)];
        bool ok = false;
        switch (cond.test) {
            case Controller::Test::TriggerSet:
                ok = v != 0;
                break;
            case Controller::Test::BoolEquals:
                ok = (v != 0) == (cond.value != 0);
                break;
            case Controller::Test::IntEquals:
                ok = v == cond.value;
                break;
            case Controller::Test::IntNotEquals:
                ok = v != cond.value;
                break;
            case Controller::Test::IntGreater:
                ok = v > cond.value;
                break;
            case Controller::Test::IntLess:
                ok = v < cond.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Any-state transitions are tried before the state's own, and within a list the first that holds
// wins, so the order in the controller is the priority.
int Animation::ChooseTransition() const {
    const Controller& c = *running_;
    for (int i : c.AnyStateTransitions()) {
        const Controller::Transition& t = c.Transitions()[static_cast<size_t>(i)];
        // Without this a condition that stays true, such as a bool, would enter the same state
        // again on each Step and the clip would never get past its start.
        if (t.to == state_ && !t.toSelf) continue;
        if (Holds(t)) return i;
    }
    for (int i : c.States()[static_cast<size_t>(state_)].transitions) {
        if (Holds(c.Transitions()[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

// Expects the time already folded into the clip. Returns false when an Active curve restarted this
// animator or switched it off; the caller must then leave the clip's events alone.
bool Animation::ApplyCurves(const Controller::Clip& clip, double time) {
    const uint32_t generation = generation_;
    const auto& curves = running_->Curves();
    // i counts over all the controller's curves, not just this clip's, which is why it indexes
    // bindings_ too.
    for (uint32_t i = clip.firstCurve; i < clip.firstCurve + clip.curveCount; ++i) {
        const Controller::Curve& curve = curves[i];
        Binding& b = bindings_[i];
        Object* o = b.object.get();
        if (!o) continue;
        float v = 0.0f;
        const int key = Sample(curve, time, v);
        switch (curve.property) {
            case Property::PositionX:
            case Property::PositionY:
            case Property::PositionZ: {
                // Read, change one axis, write back: separate X, Y and Z curves must not overwrite
                // each other or an axis that has no curve.
                Vec3 p = o->LocalPosition();
                (curve.property == Property::PositionX ? p.x : curve.property == Property::PositionY ? p.y : p.z) = v;
                o->SetLocalPosition(p);
                break;
            }
            case Property::ScaleX:
            case Property::ScaleY:
            case Property::ScaleZ: {
                Vec3 s = o->LocalScale();
                (curve.property == Property::ScaleX ? s.x : curve.property == Property::ScaleY ? s.y : s.z) = v;
                o->SetLocalScale(s);
                break;
            }
            case Property::RotationZ: {
                const Quat q = o->LocalRotation();
                if (q.x == 0.0f && q.y == 0.0f) {  // a turn about z only, as in 2D: no Euler round trip
                    // A quaternion holds half the angle: 90 degrees gives a half of 45, so z and w
                    // both come to about 0.707.
                    const float half = v * kDegreesToRadians * 0.5f;
                    o->SetLocalRotation({0.0f, 0.0f, std::sin(half), std::cos(half)});
                } else {
                    Vec3 e = o->LocalAngles();
                    e.z = v;
                    o->SetLocalAngles(e);
                }
                break;
            }
            case Property::Active:
                // An interpolated curve from 0 to 1 switches the object on halfway between the
                // keys.
                o->Switch(v >= 0.5f);
                // With an empty path the object switched is the animator's own, so the call can
                // disable or restart it. Going on would then write curves of a clip that no longer
                // plays.
                if (generation != generation_ || !IsOnAndEnabled()) return false;
                break;
            case Property::ColorR:
            case Property::ColorG:
            case Property::ColorB:
            case Property::ColorA:
                if (b.color && b.component) {
                    Color col = b.color->AnimatedColor();
                    (curve.property == Property::ColorR   ? col.r
                     : curve.property == Property::ColorG ? col.g
                     : curve.property == Property::ColorB ? col.b
                                                          : col.a) = v;
                    b.color->SetAnimatedColor(col);
                }
                break;
            case Property::Alpha:
                if (b.alpha && b.component) {
                    b.alpha->SetAnimatedAlpha(v);
                } else if (b.color && b.component) {
                    Color col = b.color->AnimatedColor();
                    col.a = v;
                    b.color->SetAnimatedColor(col);
                }
                break;
            case Property::Text:
                // Text is written only when the key changes, not once a frame. The key's value is
                // an index into the curve's texts: 2 picks texts[2].
                if (b.text && b.component && key != b.lastKey) {
                    b.lastKey = key;
                    b.text->SetAnimatedText(curve.texts[static_cast<size_t>(curve.keys[static_cast<size_t>(key)].value)]);
                }
                break;
            case Property::Fill:
                if (b.fill && b.component) b.fill->SetAnimatedFill(v);
                break;
        }
    }
    return true;
}

// Calls the events in (from, to] of the clip's time, or [from, to] when the state just started;
// a looping clip is walked one pass at a time, each later pass starting at 0 inclusive.
void Animation::FireEvents(const Controller::Clip& clip, double from, double to, bool fromStart, bool loop) {
    if (clip.events.empty()) return;
    const double length = static_cast<double>(clip.length);
    // Returns false once Fire does, which ends the whole walk and not just this pass.
    auto window = [&](double a, bool inclusive, double b) {
        for (const Controller::Event& e : clip.events) {
            const double t = static_cast<double>(e.time);
            // Relies on the clip's events being sorted by time.
            if (t > b) break;
            // With a = 0.5, an event at 0.5 is skipped unless inclusive, because the Step that
            // ended at 0.5 has already called it.
            if (inclusive ? t < a : t <= a) continue;
            if (!Fire(e)) return false;
        }
        return true;
    };
    if (!loop) {
        if (!fromStart && from >= length) return;
        // With a length of 1, a Step from 0.9 to 1.3 covers (0.9, 1]. The next one starts at 1.3
        // and returns above, so an event at the very end is called once.
        window(from, fromStart, std::min(to, length));
        return;
    }
    // Passes are counted in double: a tiny clip played fast has more passes than an int64 holds.
    const double first = std::floor(from / length);
    const double last = std::floor(to / length);
    // Negated so that NaN takes this bounded branch as well and never reaches the conversion to
    // int64_t.
    if (!(last - first <= static_cast<double>(kMaxLoopsPerStep))) {
        // The last kMaxLoopsPerStep whole passes, then the pass the clip is in now.
        for (int64_t k = 0; k < kMaxLoopsPerStep; ++k) {
            if (!window(0.0, true, length)) return;
        }
        window(0.0, true, std::fmod(to, length));
        return;
    }
    const int64_t passes = static_cast<int64_t>(last - first);
    // With a length of 2, a Step from 1.5 to 4.5 covers (1.5, 2], then [0, 2], then [0, 0.5]. A
    // Step ending exactly on 4 calls the events at 0 of the new pass, and the next Step starts
    // after them, so none is called twice.
    for (int64_t k = 0; k <= passes; ++k) {
        const double base = (first + static_cast<double>(k)) * length;
        const bool head = k == 0;
        if (!window(head ? from - base : 0.0, head ? fromStart : true, std::min(to - base, length))) return;
    }
}

// Calls the event's operation on every component of the object that registers it; false when
// the call restarted, changed or switched off this animator (the rest of the frame is dropped).
bool Animation::Fire(const Controller::Event& e) {
    // Expects the caller to keep the controller alive, as Step does, because e lives in it and an
    // operation may replace it.
    const uint32_t generation = generation_;
    Object& o = GetObject();
    bool received = false;
    // By index: an operation may add components.
    for (size_t i = 0; i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        if (c->IsDestroyed() || !c->Type() || !c->Type()->FindOperation(e.operation)) continue;
        received = true;
        c->CallOperation(e.operation, e.argument);
        if (generation != generation_ || !IsOnAndEnabled()) return false;
    }
    // SetController does not run Check, and components can go after loading, so an event may still
    // find no receiver here. It is logged and play goes on.
    if (!received) {
        Log::Error(o.Path() + " Animation: " + running_->File() + ": event \"" + e.operation +
                   "\": no component of this object has that operation");
    }
    return true;
}

// Gives an index into values_, or -1 after logging why. It looks in controller and not in
// running_, so a setter must call Current first for the index to fit values_. action is only the
// caller's name for the log.
int Animation::Parameter(std::string_view name, Controller::ParameterType type, const char* action) const {
    const AnimationController* c = controller.get();
    if (!c) {
        Log::Error(GetObject().Path() + " Animation: " + action + " \"" + std::string(name) + "\": no controller");
        return -1;
    }
    const int p = c->FindParameter(name);
    if (p < 0) {
        Log::Error(GetObject().Path() + " Animation: " + action + " \"" + std::string(name) + "\": " + c->File() +
                   " has no such parameter");
        return -1;
    }
    const Controller::ParameterType actual = c->Parameters()[static_cast<size_t>(p)].type;
    // Types must match exactly: SetInteger on a bool is refused, not converted.
    if (actual != type) {
        Log::Error(GetObject().Path() + " Animation: " + action + " \"" + std::string(name) + "\": it is " +
                   TypeWord(actual) + " in " + c->File());
        return -1;
    }
    return p;
}

// After the controller field was changed but before Current caught up, values_ still belongs to
// the old controller. The default is what Restart is about to put there, so that is the answer.
int Animation::Value(int parameter) const {
    const size_t p = static_cast<size_t>(parameter);
    return running_ == controller ? values_[p] : controller->Parameters()[p].defaultValue;
}

void Animation::SetBool(std::string_view name, bool value) {
    // Catching up first matters: a value written before a pending restart would be wiped by it.
    Current();
    const int p = Parameter(name, Controller::ParameterType::Bool, "SetBool");
    if (p >= 0) values_[static_cast<size_t>(p)] = value ? 1 : 0;
}

void Animation::SetInteger(std::string_view name, int value) {
    Current();
    const int p = Parameter(name, Controller::ParameterType::Int, "SetInteger");
    if (p >= 0) values_[static_cast<size_t>(p)] = value;
}

void Animation::SetTrigger(std::string_view name) {
    Trace::Write("trigger", GetObject().Name(), name);
    Current();
    const int p = Parameter(name, Controller::ParameterType::Trigger, "SetTrigger");
    // A trigger is a flag and not a count: setting it twice before a Step is the same as setting
    // it once.
    if (p >= 0) values_[static_cast<size_t>(p)] = 1;
}

void Animation::ResetTrigger(std::string_view name) {
    Current();
    const int p = Parameter(name, Controller::ParameterType::Trigger, "ResetTrigger");
    if (p >= 0) values_[static_cast<size_t>(p)] = 0;
}

bool Animation::GetBool(std::string_view name) const {
    const int p = Parameter(name, Controller::ParameterType::Bool, "GetBool");
    return p >= 0 && Value(p) != 0;
}

// 0 also stands for a failed lookup, which is told apart only by the log.
int Animation::GetInteger(std::string_view name) const {
    const int p = Parameter(name, Controller::ParameterType::Int, "GetInteger");
    return p >= 0 ? Value(p) : 0;
}

bool Animation::IsTriggerSet(std::string_view name) const {
    const int p = Parameter(name, Controller::ParameterType::Trigger, "IsTriggerSet");
    return p >= 0 && Value(p) != 0;
}

// CurrentStateName is empty without a controller, so an empty name is ruled out here to keep it
// from matching.
bool Animation::IsInState(std::string_view state) const { return CurrentStateName() == state && !state.empty(); }

std::string_view Animation::CurrentStateName() const {
    const AnimationController* c = running_ == controller ? running_.get() : controller.get();
    if (!c) return {};
    // As in Value, a controller not yet caught up with answers with the state it will start in.
    const int s = running_ == controller ? state_ : c->DefaultState();
    return c->States()[static_cast<size_t>(s)].name;
}

// Not limited to 1: a clock of 5 over a StateLength of 2 gives 2.5. A controller that Current has
// not caught up with reads as 0, its clock at the start.
double Animation::NormalizedTime() const {
    if (!running_ || running_ != controller) return 0.0;
    return time_ / running_->StateLength(state_);
}

}  // namespace engine
