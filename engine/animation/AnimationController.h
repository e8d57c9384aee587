#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Describable.h"

namespace engine {

class Value;

/// An animation controller as read from an controllers/<name>.json file: parameters, states
/// playing clips, transitions on conditions, and the clips' curves and events. Parsed and
/// checked once, then shared read-only by every Animation that names it
/// (AnimationControllerLibrary keeps them).
///
/// The file:
/// ```
/// { "parameters": [ {"name": "show", "type": "trigger"}, {"name": "beat", "type": "int", "default": 0},
///                   {"name": "defeated", "type": "bool", "default": false} ],
///   "defaultState": "Hidden",
///   "states": [ {"name": "Hidden"}, {"name": "Show", "clip": "show", "speed": 1, "loop": false} ],
///   "transitions": [
///     {"from": "Hidden", "to": "Show", "conditions": [ {"parameter": "show"} ]},
///     {"from": "any state", "to": "Hit", "conditions": [ {"parameter": "beat", "greater": 0} ]},
///     {"from": "Show", "to": "Idle", "exitTime": 1} ],
///   "clips": [ {"name": "show", "length": 0.5,
///     "curves": [ {"path": "Body", "property": "position.y", "interpolation": "linear",
///                  "keys": [[0, -1], [0.5, 0]]} ],
///     "events": [ {"time": 0.5, "operation": "SetTextCounter", "text": "3"} ]} ] }
/// ```
/// Conditions: a trigger is set (no operator); a bool `equals` true or false; an int
/// `equals`, `notEquals`, `greater` or `less` than an integer. A transition fires when all
/// its conditions hold and, with `exitTime`, once the state has played that fraction of its
/// clip; it consumes the triggers it tested unless `"consume": false`. Transitions from
/// "any state" are checked first and do not restart the current state unless `"toSelf": true`.
/// Curve properties: position.x/y/z, scale.x/y/z (local), rotation.z (local, degrees),
/// active, color.r/g/b/a, alpha, text, fill; interpolation "linear" (default) or "step"
/// (always step for active and text). `path` names a descendant of the animated object,
/// "" for the object itself. Events call the named operation, with an optional `int`,
/// `float` or `text` argument, on every component of the animated object that registers it.
class AnimationController {
public:
    enum class ParameterType : uint8_t { Bool, Int, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        int defaultValue = 0;
    };

    enum class Test : uint8_t { TriggerSet, BoolEquals, IntEquals, IntNotEquals, IntGreater, IntLess };
    struct Condition {
        int parameter = 0;
        Test test = Test::TriggerSet;
        int value = 0;
    };

    static constexpr int kAnyState = -1;
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        /// Fraction of the state's clip (1 = its end; above 1 for later loops).
        float exitTime = 0.0f;
        bool consumeTriggers = true;
        bool toSelf = false;
    };

    enum class Property : uint8_t {
        PositionX, PositionY, PositionZ,
        ScaleX, ScaleY, ScaleZ,
        RotationZ,
        Active,
        ColorR, ColorG, ColorB, ColorA,
        Alpha,
        Text,
        Fill,
    };
    enum class Interpolation : uint8_t { Linear, Step };
    struct Key {
        float time = 0.0f;
        /// The value; for a text curve the index of its text in `texts`.
        float value = 0.0f;
    };
    struct Curve {
        /// Index into Paths().
        int path = 0;
        Property property = Property::PositionX;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key> keys;
        std::vector<std::string> texts;
    };
    struct Event {
        float time = 0.0f;
        std::string operation;
        Arg argument;
    };
    struct Clip {
        std::string name;
        /// Seconds, above 0.
        float length = 1.0f;
        /// The clip's curves are Curves()[firstCurve, firstCurve + curveCount).
        uint32_t firstCurve = 0;
        uint32_t curveCount = 0;
        /// Sorted by time.
        std::vector<Event> events;
    };
    struct State {
        std::string name;
        /// Index into Clips(), or -1 for a state without a clip (it lasts 1 s).
        int clip = -1;
        float speed = 1.0f;
        bool loop = false;
        /// Indices into Transitions() leaving this state, in file order.
        std::vector<int> transitions;
    };

    /// Parses and checks a controller document. On a fault returns nullptr and sets error to
    /// the file and the offending part ("controllers/thief.json: transition 2 (Idle -> Break):
    /// no parameter \"brake\"").
    static std::unique_ptr<AnimationController> Parse(std::string_view name, std::string_view file, std::string_view text,
                                                     std::string& error);

    const std::string& Name() const { return name_; }
    /// "controllers/<name>.json".
    const std::string& File() const { return file_; }
    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }
    /// Indices into Transitions() from "any state", in file order.
    const std::vector<int>& AnyStateTransitions() const { return anyState_; }
    const std::vector<Clip>& Clips() const { return clips_; }
    const std::vector<Curve>& Curves() const { return curves_; }
    /// The distinct curve paths of all clips ("" is the animated object).
    const std::vector<std::string>& Paths() const { return paths_; }
    int DefaultState() const { return defaultState_; }

    /// The index of a parameter or state, or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    /// The length in seconds of what a state plays (1 for a state without a clip).
    double StateLength(int state) const;
    /// The file's name of a curve property ("position.x").
    static std::string_view PropertyName(Property property);

private:
    /// The document's parts, read in this order (each may name what an earlier one declared); on a
    /// fault they set error and return false.
    bool ReadParameters(const Value& doc, const std::string& file, std::string& error);
    bool ReadClips(const Value& doc, const std::string& file, std::string& error);
    bool ReadClip(const Value& clip, const std::string& file, size_t index, std::string& error);
    bool ReadStates(const Value& doc, const std::string& file, std::string& error);
    bool ReadDefaultState(const Value& doc, const std::string& file, std::string& error);
    bool ReadTransitions(const Value& doc, const std::string& file, std::string& error);

    std::string name_;
    std::string file_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<int> anyState_;
    std::vector<Clip> clips_;
    std::vector<Curve> curves_;
    std::vector<std::string> paths_;
    int defaultState_ = 0;
};

}  // namespace engine
