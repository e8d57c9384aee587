/*
 * Turns a controller's JSON text into a checked AnimationController, or into an error text that
 * names the part at fault. Parse runs the member readers over one document in a fixed order; they
 * resolve names to indices, so a later reader looks its names up in what an earlier one stored.
 * The free functions read single entries into a struct of the caller, which stores the entry once
 * it has passed. The first fault ends the parse: false travels back up to Parse, which drops the
 * half-filled controller.
 */
#include "engine/animation/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/data/RenamedNames.h"
#include "engine/data/Value.h"

namespace engine {

namespace {

// Reserved: ReadState refuses it as a state's name, so in a transition's "from" it cannot also
// mean a declared state.
constexpr std::string_view kAnyStateName = "any state";

struct NamedProperty {
    std::string_view name;
    AnimationController::Property property;
};
// Searched in both directions: ReadCurve goes from name to property, PropertyName from property to
// name. A property without a row here could not be used in a document and would print as "?". The
// order of the rows does not matter, as both searches compare row by row.
constexpr NamedProperty kProperties[] = {
    {"position.x", AnimationController::Property::PositionX}, {"position.y", AnimationController::Property::PositionY},
    {"position.z", AnimationController::Property::PositionZ}, {"scale.x", AnimationController::Property::ScaleX},
    {"scale.y", AnimationController::Property::ScaleY},       {"scale.z", AnimationController::Property::ScaleZ},
    {"rotation.z", AnimationController::Property::RotationZ}, {"on", AnimationController::Property::Active},
    {"color.r", AnimationController::Property::ColorR},       {"color.g", AnimationController::Property::ColorG},
    {"color.b", AnimationController::Property::ColorB},       {"color.a", AnimationController::Property::ColorA},
    {"alpha", AnimationController::Property::Alpha},          {"text", AnimationController::Property::Text},
    {"fill", AnimationController::Property::Fill},
};

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Reads a document part by part; every refusal names the part it is in.
class Reader {
public:
    // Keeps a reference to the caller's string, which must outlive the reader. That reference is
    // its whole state, so the member functions can each make their own Reader over the same error.
    explicit Reader(std::string& error) : error_(error) {}

    // The result is false in all cases, so a caller can record the fault and leave in one
    // statement: `return r.Fail(...)`.
    bool Fail(const std::string& where, const std::string& message) {
        error_ = where + ": " + message;
        return false;
    }
    // Run first on an entry, since it also proves that the value is an object before the callers
    // look keys up in it. A misspelt optional key is refused here; otherwise it would pass as
    // absent and its default would apply silently.
    bool OnlyKeys(const Value& v, const std::string& where, std::initializer_list<std::string_view> keys) {
        if (!v.IsObject()) return Fail(where, std::string("expected an object, found ") + v.KindName());
        for (const auto& [key, value] : v.Members()) {
            (void)value;
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) return Fail(where, "unknown key " + Quote(key));
        }
        return true;
    }
    // An absent optional key leaves `out` as it was, so the default in the caller's struct stands.
    // `required` asks for presence alone: an empty text passes, and callers that need a non-empty
    // one test for it themselves.
    bool Text(const Value& v, const char* key, const std::string& where, std::string& out, bool required) {
        const Value* f = v.Get(key);
        if (!f) return required ? Fail(where, std::string("needs a \"") + key + "\"") : true;
        if (!f->IsString()) return Fail(where, std::string(key) + ": expected a text, found " + f->KindName());
        out = f->AsString();
        return true;
    }
    // Follows the same rule as Text for absent keys. Ranges are left to the caller, as they differ
    // from field to field.
    bool Number(const Value& v, const char* key, const std::string& where, float& out, bool required) {
        const Value* f = v.Get(key);
        if (!f) return required ? Fail(where, std::string("needs a \"") + key + "\"") : true;
        if (!f->IsNumber() || !std::isfinite(f->AsNumber())) {
            return Fail(where, std::string(key) + ": expected a number, found " + f->KindName());
        }
        out = static_cast<float>(f->AsNumber());
        return true;
    }
    bool Flag(const Value& v, const char* key, const std::string& where, bool& out) {
        const Value* f = v.Get(key);
        if (!f) return true;
        if (!f->IsBool()) return Fail(where, std::string(key) + ": expected a bool, found " + f->KindName());
        out = f->AsBool();
        return true;
    }
    // Takes the value itself, not the object that holds it; `key` serves the message. 2.5 is
    // refused because its floor is 2, NaN because it is unequal to itself, and infinity by the
    // magnitude test, so the cast stays within int. The bounds are symmetric, which makes
    // -2147483647 the lowest value accepted.
    bool Integer(const Value& v, const std::string& where, const char* key, int& out) {
        if (!v.IsNumber() || v.AsNumber() != std::floor(v.AsNumber()) || std::fabs(v.AsNumber()) > 2147483647.0) {
            return Fail(where, std::string(key) + ": expected an integer");
        }
        out = static_cast<int>(v.AsInt());
        return true;
    }
    // A null result means either an absent key or a value of the wrong type, and `ok` tells them
    // apart. It is set to false for the wrong type and otherwise left alone, so the caller must
    // start it as true and test it after the call.
    const Value* List(const Value& v, const char* key, const std::string& where, bool& ok) {
        const Value* f = v.Get(key);
        if (f && !f->IsArray()) ok = Fail(where, std::string(key) + ": expected a list, found " + f->KindName());
        return f && f->IsArray() ? f : nullptr;
    }

private:
    std::string& error_;
};

using Controller = AnimationController;

// One entry of "parameters": its name, type and default.
bool ReadParameter(Reader& r, const Value& p, const std::string& f, size_t i, const Controller& c,
                   Controller::Parameter& param) {
    // The entry is named by its index until its name has been read, then by the name, which is
    // easier to find in the file.
    std::string where = f + ": parameter " + std::to_string(i);
    if (!r.OnlyKeys(p, where, {"name", "type", "default"})) return false;
    std::string type;
    if (!r.Text(p, "name", where, param.name, true) || !r.Text(p, "type", where, type, true)) return false;
    where = f + ": parameter " + Quote(param.name);
    if (param.name.empty()) return r.Fail(where, "a parameter needs a name");
    // The controller holds the entries before this one at this point, so of two equal names the
    // second is reported.
    if (c.FindParameter(param.name) >= 0) return r.Fail(where, "is declared twice");
    const Value* def = p.Get("default");
    if (type == "bool") {
        param.type = Controller::ParameterType::Bool;
        if (def && !def->IsBool()) return r.Fail(where, "default: expected a bool");
        // Bools are kept as 0 or 1 in the same int field that the int parameters use. A missing
        // default counts as false.
        param.defaultValue = def && def->AsBool() ? 1 : 0;
    } else if (type == "int") {
        param.type = Controller::ParameterType::Int;
        // Without a default the value stays at the 0 the struct starts with.
        if (def && !r.Integer(*def, where, "default", param.defaultValue)) return false;
    } else if (type == "trigger") {
        param.type = Controller::ParameterType::Trigger;
        if (def) return r.Fail(where, "a trigger has no default");
    } else {
        return r.Fail(where, "type: expected \"bool\", \"int\" or \"trigger\", found " + Quote(type));
    }
    return true;
}

// A curve's "keys": [time, value] pairs in time order within the clip; a text curve keeps its
// texts and stores their indices as values.
bool ReadKeys(Reader& r, const Value& cv, const std::string& at, float clipLength, Controller::Curve& curve) {
    const Value* keys = cv.Get("keys");
    // An empty list is refused too, so a curve that has been read holds at least one key.
    if (!keys || !keys->IsArray() || keys->Size() == 0) return r.Fail(at, "needs \"keys\": a list of [time, value]");
    for (size_t n = 0; n < keys->Size(); ++n) {
        const Value& kv = (*keys)[n];
        const std::string kat = at + ": key " + std::to_string(n);
        if (!kv.IsArray() || kv.Size() != 2 || !kv[0].IsNumber()) return r.Fail(kat, "expected [time, value]");
        Controller::Key key;
        key.time = static_cast<float>(kv[0].AsNumber());
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused as well. Both ends are allowed: in a clip of 0.5 s, keys at 0 and at 0.5 pass.
        if (!(key.time >= 0.0f && key.time <= clipLength)) {
            return r.Fail(kat, "time must lie within the clip's length");
        }
        // Compares with the last key accepted. Equal times pass, so two keys may share one moment
        // and keep their file order.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
            return r.Fail(kat, "keys must be in time order");
        }
        const Value& value = kv[1];
        if (curve.property == Controller::Property::Text) {
            if (!value.IsString()) return r.Fail(kat, "a text curve's value is a text");
            // The index must be taken before the text is appended. Texts are not merged: keys with
            // "3", "2", "3" get the values 0, 1, 2 and `texts` holds three entries.
            key.value = static_cast<float>(curve.texts.size());
            curve.texts.push_back(value.AsString());
        } else if (curve.property == Controller::Property::Active && value.IsBool()) {
            // True and false become 1 and 0 for this property. A number is accepted for it as
            // well, through the next branch.
            key.value = value.AsBool() ? 1.0f : 0.0f;
        } else if (value.IsNumber() && std::isfinite(value.AsNumber())) {
            key.value = static_cast<float>(value.AsNumber());
        } else {
            return r.Fail(kat, std::string("expected a number, found ") + value.KindName());
        }
        curve.keys.push_back(key);
    }
    return true;
}

// One entry of a clip's "curves": the property it drives, how it interpolates, and its keys. The
// curve's path is returned as written; the caller numbers it.
bool ReadCurve(Reader& r, const Value& cv, const std::string& at, float clipLength, Controller::Curve& curve,
               std::string& path) {
    if (!r.OnlyKeys(cv, at, {"path", "property", "interpolation", "keys"})) return false;
    std::string property, interpolation;
    if (!r.Text(cv, "path", at, path, false) || !r.Text(cv, "property", at, property, true) ||
        !r.Text(cv, "interpolation", at, interpolation, false)) {
        return false;
    }
    const auto prop = std::find_if(std::begin(kProperties), std::end(kProperties),
                                   [&](const NamedProperty& p) { return p.name == property; });
    if (prop == std::end(kProperties)) {
        return r.Fail(at, "unknown property " + Quote(property) + RenamedNames::Hint(property));
    }
    curve.property = prop->property;
    // These two properties have no values in between: one is on or off, and the other's key values
    // are indices into `texts`, where a blend of 0 and 1 would name no text.
    const bool discrete =
        curve.property == Controller::Property::Active || curve.property == Controller::Property::Text;
    // Reached when the key is absent and also when it is an empty text; the default then depends
    // on the property.
    if (interpolation.empty()) {
        curve.interpolation = discrete ? Controller::Interpolation::Step : Controller::Interpolation::Linear;
    } else if (interpolation == "step") {
        curve.interpolation = Controller::Interpolation::Step;
    } else if (interpolation == "linear" && !discrete) {
        curve.interpolation = Controller::Interpolation::Linear;
    } else if (interpolation == "linear") {
        // Left for "linear" on a discrete property, since the branch above took the other
        // properties. It gets its own message because the word itself is valid.
        return r.Fail(at, "an " + property + " curve steps from key to key");
    } else {
        return r.Fail(at, "interpolation: expected \"linear\" or \"step\", found " + Quote(interpolation));
    }
    // Must come after the property is set, because ReadKeys decides by it whether a key's value is
    // a text, a bool or a number.
    return ReadKeys(r, cv, at, clipLength, curve);
}

// One entry of a clip's "events": its time within the clip, the operation and at most one argument.
bool ReadEvent(Reader& r, const Value& ev, const std::string& where, size_t k, float clipLength,
               Controller::Event& event) {
    const std::string at = where + ": event " + std::to_string(k);
    if (!r.OnlyKeys(ev, at, {"time", "operation", "int", "float", "text"})) return false;
    if (!r.Number(ev, "time", at, event.time, true)) return false;
    // Read as optional so that a missing operation and an empty one both end in the message below.
    if (!r.Text(ev, "operation", at, event.operation, false)) return false;
    if (event.operation.empty()) return r.Fail(at, "an event needs an operation");
    const std::string named = where + ": event " + Quote(event.operation);
    if (!(event.time >= 0.0f && event.time <= clipLength)) {
        return r.Fail(named, "time must lie within the clip's length");
    }
    // Counts the argument keys present. With two of them the later would overwrite the earlier in
    // `event.argument`, which is why the entry is refused below. With none, the argument keeps its
    // default.
    int arguments = 0;
    if (const Value* a = ev.Get("int")) {
        int i = 0;
        if (!r.Integer(*a, named, "int", i)) return false;
        event.argument = i;
        ++arguments;
    }
    if (const Value* a = ev.Get("float")) {
        if (!a->IsNumber()) return r.Fail(named, "float: expected a number");
        // The key decides the type that is stored, not the look of the number: "int": 2 assigns an
        // int, "float": 2 assigns a float.
        event.argument = static_cast<float>(a->AsNumber());
        ++arguments;
    }
    if (const Value* a = ev.Get("text")) {
        if (!a->IsString()) return r.Fail(named, "text: expected a text");
        event.argument = a->AsString();
        ++arguments;
    }
    if (arguments > 1) return r.Fail(named, "takes one argument at most");
    return true;
}

// One entry of "states": its name, the clip it plays (already read), speed and looping.
bool ReadState(Reader& r, const Value& v, const std::string& f, size_t i, const Controller& c,
               Controller::State& state) {
    std::string where = f + ": state " + std::to_string(i);
    if (!r.OnlyKeys(v, where, {"name", "clip", "speed", "loop"})) return false;
    std::string clip;
    if (!r.Text(v, "name", where, state.name, true)) return false;
    where = f + ": state " + Quote(state.name);
    if (state.name.empty() || state.name == kAnyStateName) return r.Fail(where, "is not a state name");
    // As with parameters, `c` holds just the states before this one, so the repeated entry is the
    // one reported.
    if (c.FindState(state.name) >= 0) return r.Fail(where, "is declared twice");
    // Optional keys: what the file leaves out keeps the struct's defaults, speed 1 and no looping.
    if (!r.Text(v, "clip", where, clip, false) || !r.Number(v, "speed", where, state.speed, false) ||
        !r.Flag(v, "loop", where, state.loop)) {
        return false;
    }
    // 0 is a legal speed; negative values are not.
    if (!(state.speed >= 0.0f)) return r.Fail(where, "speed: must be 0 or more");
    if (!clip.empty()) {
        // Relies on ReadClips having run. Clip names are unique by then, so at most one index
        // matches, and -1 after the loop means that there was none.
        for (size_t k = 0; k < c.Clips().size(); ++k) {
            if (c.Clips()[k].name == clip) state.clip = static_cast<int>(k);
        }
        // Reached for a clip that was named but not found. A state that names no clip skips this
        // block and keeps -1, which StateLength treats as one second.
        if (state.clip < 0) return r.Fail(where, "no clip " + Quote(clip));
    }
    return true;
}

// One entry of a transition's "conditions": a declared parameter and the test its type allows.
bool ReadCondition(Reader& r, const Value& cv, const std::string& where, size_t k, const Controller& c,
                   Controller::Condition& cond) {
    const std::string at = where + ": condition " + std::to_string(k);
    if (!r.OnlyKeys(cv, at, {"parameter", "equals", "notEquals", "greater", "less"})) return false;
    std::string param;
    if (!r.Text(cv, "parameter", at, param, true)) return false;
    // Conditions refer to parameters by index, which works because the parameters were read first
    // and their order does not change afterwards.
    cond.parameter = c.FindParameter(param);
    if (cond.parameter < 0) return r.Fail(where, "no parameter " + Quote(param));
    const Controller::ParameterType type = c.Parameters()[static_cast<size_t>(cond.parameter)].type;
    const Value* op = nullptr;
    const char* opName = nullptr;
    int operators = 0;
    // Looks for all four operators and does not stop at the first, so that {"greater": 0, "less":
    // 5} is counted as two and refused. A range needs two conditions on the same parameter.
    for (const char* name : {"equals", "notEquals", "greater", "less"}) {
        if (const Value* o = cv.Get(name)) {
            op = o;
            opName = name;
            ++operators;
        }
    }
    const std::string pat = where + ": parameter " + Quote(param);
    if (operators > 1) return r.Fail(pat, "a condition has one operator");
    if (type == Controller::ParameterType::Trigger) {
        // The parameter's name is the whole condition for a trigger, so any operator is a fault.
        if (op) return r.Fail(pat, "a trigger condition takes no operator");
        cond.test = Controller::Test::TriggerSet;
    } else if (type == Controller::ParameterType::Bool) {
        // `!op` has to be tested first: without an operator `opName` is null, and a string_view
        // must not be built from null.
        if (!op || std::string_view(opName) != "equals" || !op->IsBool()) {
            return r.Fail(pat, "a bool condition is {\"equals\": true or false}");
        }
        cond.test = Controller::Test::BoolEquals;
        // Uses the same 0 or 1 as a bool parameter's default, so the two can be compared as ints.
        cond.value = op->AsBool() ? 1 : 0;
    } else {
        if (!op) return r.Fail(pat, "an int condition needs equals, notEquals, greater or less");
        if (!r.Integer(*op, pat, opName, cond.value)) return false;
        const std::string_view n(opName);
        // The last case needs no test of its own: `n` is one of the four names in the loop above,
        // so what is left is "less".
        cond.test = n == "equals"      ? Controller::Test::IntEquals
                    : n == "notEquals" ? Controller::Test::IntNotEquals
                    : n == "greater"   ? Controller::Test::IntGreater
                                       : Controller::Test::IntLess;
    }
    return true;
}

// One entry of "transitions": the states it joins (already read), exit time, trigger use and conditions.
bool ReadTransition(Reader& r, const Value& v, const std::string& f, size_t i, const Controller& c,
                    Controller::Transition& t) {
    std::string where = f + ": transition " + std::to_string(i);
    if (!r.OnlyKeys(v, where, {"from", "to", "conditions", "exitTime", "consume", "toSelf"})) return false;
    std::string from, to;
    if (!r.Text(v, "from", where, from, true) || !r.Text(v, "to", where, to, true)) return false;
    where += " (" + from + " -> " + to + ")";
    // kAnyState and FindState's "not found" are both -1. The next line therefore compares the text
    // again, or a misspelt state would be taken for any state.
    t.from = from == kAnyStateName ? Controller::kAnyState : c.FindState(from);
    if (from != kAnyStateName && t.from < 0) return r.Fail(where, "no state " + Quote(from));
    t.to = c.FindState(to);
    if (t.to < 0) return r.Fail(where, "no state " + Quote(to));
    // Kept apart from the number because 0 is a valid exit time and is also the field's default;
    // the value alone could not tell "exitTime": 0 from none.
    t.hasExitTime = v.Get("exitTime") != nullptr;
    if (!r.Number(v, "exitTime", where, t.exitTime, false) || !r.Flag(v, "consume", where, t.consumeTriggers) ||
        !r.Flag(v, "toSelf", where, t.toSelf)) {
        return false;
    }
    if (t.hasExitTime && !(t.exitTime >= 0.0f)) return r.Fail(where, "exitTime: must be 0 or more");
    bool ok = true;
    if (const Value* conditions = r.List(v, "conditions", where, ok)) {
        for (size_t k = 0; k < conditions->Size(); ++k) {
            Controller::Condition cond;
            if (!ReadCondition(r, (*conditions)[k], where, k, c, cond)) return false;
            t.conditions.push_back(cond);
        }
    }
    // A "conditions" value that is not a list gave null above and skipped the loop. Without this
    // line the checks below would replace its message with a misleading one.
    if (!ok) return false;
    if (t.conditions.empty() && !t.hasExitTime) return r.Fail(where, "needs conditions or an exit time");
    // An exit time alone got past the check above, but it is not enough here: {"from": "any
    // state", "to": "Hit", "exitTime": 1} is refused until it also has a condition.
    if (t.from == Controller::kAnyState && t.conditions.empty()) {
        return r.Fail(where, "a transition from any state needs conditions");
    }
    return true;
}

}  // namespace

// Also used while the parameters are still being read, where -1 means that the name is free.
// Callers must test for -1 before they use the result as an index.
int AnimationController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Works on the states stored so far, so it serves both the duplicate check in ReadState and the
// lookups made once all states are in.
int AnimationController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The view points at a string literal, so it stays valid for the whole run of the program.
std::string_view AnimationController::PropertyName(Property property) {
    for (const NamedProperty& p : kProperties) {
        if (p.property == property) return p.name;
    }
    return "?";
}

// Accepts any index: one out of range gives 1, like a state without a clip. ReadClip refuses
// lengths that are not above 0, so the result for a parsed controller can be used as a divisor.
// The state's speed is not included.
double AnimationController::StateLength(int state) const {
    if (state < 0 || static_cast<size_t>(state) >= states_.size()) return 1.0;
    const int clip = states_[static_cast<size_t>(state)].clip;
    return clip < 0 ? 1.0 : static_cast<double>(clips_[static_cast<size_t>(clip)].length);
}

std::unique_ptr<AnimationController> AnimationController::Parse(std::string_view name, std::string_view file,
                                                              std::string_view text, std::string& error) {
    // Filled in place by the readers. On a failed return the unique_ptr frees it, so the readers
    // need not undo what they have already appended.
    auto c = std::make_unique<AnimationController>();
    c->name_ = std::string(name);
    c->file_ = std::string(file);
    const std::string f(file);
    Reader r(error);

    Value doc;
    std::string parseError;
    if (!ParseJson(text, doc, parseError)) {
        error = f + ":" + parseError;
        return nullptr;
    }
    // "comment" is accepted as a key but not read, which leaves room for a note in the file.
    if (!r.OnlyKeys(doc, f, {"comment", "parameters", "defaultState", "states", "transitions", "clips"})) return nullptr;
    // Clips before the states, which name them; states before the default state and the transitions.
    if (!c->ReadParameters(doc, f, error) || !c->ReadClips(doc, f, error) || !c->ReadStates(doc, f, error) ||
        !c->ReadDefaultState(doc, f, error) || !c->ReadTransitions(doc, f, error)) {
        return nullptr;
    }
    return c;
}

// The list may be absent: List then leaves `ok` true and the controller has no parameters. The
// entry reader gets `*this` to check names against the parameters already stored.
bool AnimationController::ReadParameters(const Value& doc, const std::string& f, std::string& error) {
    Reader r(error);
    bool ok = true;
    if (const Value* list = r.List(doc, "parameters", f, ok)) {
        for (size_t i = 0; i < list->Size(); ++i) {
            Parameter param;
            if (!ReadParameter(r, (*list)[i], f, i, *this, param)) return false;
            parameters_.push_back(std::move(param));
        }
    }
    return ok;
}

// The list is optional, as states without a clip are allowed.
bool AnimationController::ReadClips(const Value& doc, const std::string& f, std::string& error) {
    Reader r(error);
    bool ok = true;
    if (const Value* list = r.List(doc, "clips", f, ok)) {
        for (size_t i = 0; i < list->Size(); ++i) {
            if (!ReadClip((*list)[i], f, i, error)) return false;
        }
    }
    return ok;
}

bool AnimationController::ReadClip(const Value& v, const std::string& f, size_t i, std::string& error) {
    Reader r(error);
    std::string where = f + ": clip " + std::to_string(i);
    if (!r.OnlyKeys(v, where, {"name", "length", "curves", "events"})) return false;
    Clip clip;
    if (!r.Text(v, "name", where, clip.name, true)) return false;
    where = f + ": clip " + Quote(clip.name);
    for (const Clip& other : clips_) {
        if (other.name == clip.name) return r.Fail(where, "is declared twice");
    }
    // Has to be known before the curves and events are read, since their times are checked against
    // it.
    if (!r.Number(v, "length", where, clip.length, true)) return false;
    if (!(clip.length > 0.0f)) return r.Fail(where, "length: must be above 0 seconds");

    // Curves, their paths numbered across all clips.
    bool ok = true;
    // All clips share one curve vector, and a clip owns an unbroken range of it. If the first clip
    // has 2 curves and the second 3, the ranges start at 0 and 2 with counts 2 and 3. This holds
    // because a clip's curves are all appended before the next clip is begun.
    clip.firstCurve = static_cast<uint32_t>(curves_.size());
    if (const Value* curves = r.List(v, "curves", where, ok)) {
        for (size_t k = 0; k < curves->Size(); ++k) {
            Curve curve;
            std::string path;
            if (!ReadCurve(r, (*curves)[k], where + ": curve " + std::to_string(k), clip.length, curve, path)) {
                return false;
            }
            // Gives equal paths the same number. The curves "Body", "", "Body" get 0, 1, 0 and
            // `paths_` holds two entries. For a new path `p` is the end, so its distance is the
            // index the path is about to get; it must be computed before push_back, which may
            // invalidate `p`.
            auto p = std::find(paths_.begin(), paths_.end(), path);
            curve.path = static_cast<int>(p - paths_.begin());
            if (p == paths_.end()) paths_.push_back(path);
            curves_.push_back(std::move(curve));
        }
    }
    // Tells a "curves" value of the wrong type from an absent one; a clip may have no curves at
    // all.
    if (!ok) return false;
    clip.curveCount = static_cast<uint32_t>(curves_.size()) - clip.firstCurve;

    // Events, sorted by time.
    if (const Value* events = r.List(v, "events", where, ok)) {
        for (size_t k = 0; k < events->Size(); ++k) {
            Event event;
            if (!ReadEvent(r, (*events)[k], where, k, clip.length, event)) return false;
            clip.events.push_back(std::move(event));
        }
    }
    if (!ok) return false;
    // A stable sort, so events with equal times keep their file order. With times 0.5 (A), 0 (B),
    // 0.5 (C) the result is B, A, C.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    clips_.push_back(std::move(clip));
    return true;
}

bool AnimationController::ReadStates(const Value& doc, const std::string& f, std::string& error) {
    Reader r(error);
    bool ok = true;
    const Value* states = r.List(doc, "states", f, ok);
    if (!ok) return false;
    // A missing list and an empty one are both refused. A parsed controller thus has at least one
    // state, and index 0, the initial default state, is valid.
    if (!states || states->Size() == 0) return r.Fail(f, "needs \"states\": a list of at least one state");
    for (size_t i = 0; i < states->Size(); ++i) {
        State state;
        if (!ReadState(r, (*states)[i], f, i, *this, state)) return false;
        states_.push_back(std::move(state));
    }
    return true;
}

bool AnimationController::ReadDefaultState(const Value& doc, const std::string& f, std::string& error) {
    Reader r(error);
    const Value* def = doc.Get("defaultState");
    // Without the key `defaultState_` stays 0, the first state in the file.
    if (!def) return true;
    if (!def->IsString()) return r.Fail(f, "defaultState: expected a state name");
    // Holds -1 when the name is unknown, but the false returned below makes Parse discard the
    // controller.
    defaultState_ = FindState(def->AsString());
    if (defaultState_ < 0) return r.Fail(f, "defaultState: no state " + Quote(def->AsString()));
    return true;
}

bool AnimationController::ReadTransitions(const Value& doc, const std::string& f, std::string& error) {
    Reader r(error);
    bool ok = true;
    if (const Value* list = r.List(doc, "transitions", f, ok)) {
        for (size_t i = 0; i < list->Size(); ++i) {
            Transition t;
            if (!ReadTransition(r, (*list)[i], f, i, *this, t)) return false;
            // The index the transition will have once it is pushed at the end of the loop.
            const int index = static_cast<int>(transitions_.size());
            // An any-state transition has -1 in `from`, which must not be used as an index into
            // `states_`. For Hidden -> Show, any state -> Hit, Show -> Idle the lists become: any
            // state {1}, Hidden {0}, Show {2}.
            if (t.from == kAnyState) {
                anyState_.push_back(index);
            } else {
                states_[static_cast<size_t>(t.from)].transitions.push_back(index);
            }
            // Comes last because the move empties `t`, whose `from` is still needed above.
            transitions_.push_back(std::move(t));
        }
    }
    return ok;
}

}  // namespace engine
