#include "engine/animation/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/data/RenamedNames.h"
#include "engine/data/Value.h"

namespace engine {

namespace {

constexpr std::string_view kAnyStateName = "any state";

struct NamedProperty {
    std::string_view name;
    AnimationController::Property property;
};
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
    explicit Reader(std::string& error) : error_(error) {}

    bool Fail(const std::string& where, const std::string& message) {
        error_ = where + ": " + message;
        return false;
    }
    bool OnlyKeys(const Value& v, const std::string& where, std::initializer_list<std::string_view> keys) {
        if (!v.IsObject()) return Fail(where, std::string("expected an object, found ") + v.KindName());
        for (const auto& [key, value] : v.Members()) {
            (void)value;
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) return Fail(where, "unknown key " + Quote(key));
        }
        return true;
    }
    bool Text(const Value& v, const char* key, const std::string& where, std::string& out, bool required) {
        const Value* f = v.Get(key);
        if (!f) return required ? Fail(where, std::string("needs a \"") + key + "\"") : true;
        if (!f->IsString()) return Fail(where, std::string(key) + ": expected a text, found " + f->KindName());
        out = f->AsString();
        return true;
    }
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
    bool Integer(const Value& v, const std::string& where, const char* key, int& out) {
        if (!v.IsNumber() || v.AsNumber() != std::floor(v.AsNumber()) || std::fabs(v.AsNumber()) > 2147483647.0) {
            return Fail(where, std::string(key) + ": expected an integer");
        }
        out = static_cast<int>(v.AsInt());
        return true;
    }
    const Value* List(const Value& v, const char* key, const std::string& where, bool& ok) {
        const Value* f = v.Get(key);
        if (f && !f->IsArray()) ok = Fail(where, std::string(key) + ": expected a list, found " + f->KindName());
        return f && f->IsArray() ? f : nullptr;
    }

private:
    std::string& error_;
};

}  // namespace

int AnimationController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimationController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string_view AnimationController::PropertyName(Property property) {
    for (const NamedProperty& p : kProperties) {
        if (p.property == property) return p.name;
    }
    return "?";
}

double AnimationController::StateLength(int state) const {
    if (state < 0 || static_cast<size_t>(state) >= states_.size()) return 1.0;
    const int clip = states_[static_cast<size_t>(state)].clip;
    return clip < 0 ? 1.0 : static_cast<double>(clips_[static_cast<size_t>(clip)].length);
}

std::unique_ptr<AnimationController> AnimationController::Parse(std::string_view name, std::string_view file,
                                                              std::string_view text, std::string& error) {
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
    if (!r.OnlyKeys(doc, f, {"comment", "parameters", "defaultState", "states", "transitions", "clips"})) return nullptr;
    bool ok = true;

    // Parameters.
    if (const Value* list = r.List(doc, "parameters", f, ok)) {
        for (size_t i = 0; i < list->Size(); ++i) {
            const Value& p = (*list)[i];
            std::string where = f + ": parameter " + std::to_string(i);
            if (!r.OnlyKeys(p, where, {"name", "type", "default"})) return nullptr;
            Parameter param;
            std::string type;
            if (!r.Text(p, "name", where, param.name, true) || !r.Text(p, "type", where, type, true)) return nullptr;
            where = f + ": parameter " + Quote(param.name);
            if (param.name.empty()) return (r.Fail(where, "a parameter needs a name"), nullptr);
            if (c->FindParameter(param.name) >= 0) return (r.Fail(where, "is declared twice"), nullptr);
            const Value* def = p.Get("default");
            if (type == "bool") {
                param.type = ParameterType::Bool;
                if (def && !def->IsBool()) return (r.Fail(where, "default: expected a bool"), nullptr);
                param.defaultValue = def && def->AsBool() ? 1 : 0;
            } else if (type == "int") {
                param.type = ParameterType::Int;
                if (def && !r.Integer(*def, where, "default", param.defaultValue)) return nullptr;
            } else if (type == "trigger") {
                param.type = ParameterType::Trigger;
                if (def) return (r.Fail(where, "a trigger has no default"), nullptr);
            } else {
                return (r.Fail(where, "type: expected \"bool\", \"int\" or \"trigger\", found " + Quote(type)), nullptr);
            }
            c->parameters_.push_back(std::move(param));
        }
    }
    if (!ok) return nullptr;

    // Clips (before the states, which name them).
    if (const Value* list = r.List(doc, "clips", f, ok)) {
        for (size_t i = 0; i < list->Size(); ++i) {
            const Value& v = (*list)[i];
            std::string where = f + ": clip " + std::to_string(i);
            if (!r.OnlyKeys(v, where, {"name", "length", "curves", "events"})) return nullptr;
            Clip clip;
            if (!r.Text(v, "name", where, clip.name, true)) return nullptr;
            where = f + ": clip " + Quote(clip.name);
            for (const Clip& other : c->clips_) {
                if (other.name == clip.name) return (r.Fail(where, "is declared twice"), nullptr);
            }
            if (!r.Number(v, "length", where, clip.length, true)) return nullptr;
            if (!(clip.length > 0.0f)) return (r.Fail(where, "length: must be above 0 seconds"), nullptr);
            clip.firstCurve = static_cast<uint32_t>(c->curves_.size());
            if (const Value* curves = r.List(v, "curves", where, ok)) {
                for (size_t k = 0; k < curves->Size(); ++k) {
                    const Value& cv = (*curves)[k];
                    const std::string at = where + ": curve " + std::to_string(k);
                    if (!r.OnlyKeys(cv, at, {"path", "property", "interpolation", "keys"})) return nullptr;
                    Curve curve;
                    std::string path, property, interpolation;
                    if (!r.Text(cv, "path", at, path, false) || !r.Text(cv, "property", at, property, true) ||
                        !r.Text(cv, "interpolation", at, interpolation, false)) {
                        return nullptr;
                    }
                    const auto prop = std::find_if(std::begin(kProperties), std::end(kProperties),
                                                   [&](const NamedProperty& p) { return p.name == property; });
                    if (prop == std::end(kProperties)) return (r.Fail(at, "unknown property " + Quote(property) + RenamedNames::Hint(property)), nullptr);
                    curve.property = prop->property;
                    const bool discrete = curve.property == Property::Active || curve.property == Property::Text;
                    if (interpolation.empty()) {
                        curve.interpolation = discrete ? Interpolation::Step : Interpolation::Linear;
                    } else if (interpolation == "step") {
                        curve.interpolation = Interpolation::Step;
                    } else if (interpolation == "linear" && !discrete) {
                        curve.interpolation = Interpolation::Linear;
                    } else if (interpolation == "linear") {
                        return (r.Fail(at, "an " + property + " curve steps from key to key"), nullptr);
                    } else {
                        return (r.Fail(at, "interpolation: expected \"linear\" or \"step\", found " + Quote(interpolation)),
                                nullptr);
                    }
                    const Value* keys = cv.Get("keys");
                    if (!keys || !keys->IsArray() || keys->Size() == 0) {
                        return (r.Fail(at, "needs \"keys\": a list of [time, value]"), nullptr);
                    }
                    for (size_t n = 0; n < keys->Size(); ++n) {
                        const Value& kv = (*keys)[n];
                        const std::string kat = at + ": key " + std::to_string(n);
                        if (!kv.IsArray() || kv.Size() != 2 || !kv[0].IsNumber()) {
                            return (r.Fail(kat, "expected [time, value]"), nullptr);
                        }
                        Key key;
                        key.time = static_cast<float>(kv[0].AsNumber());
                        if (!(key.time >= 0.0f && key.time <= clip.length)) {
                            return (r.Fail(kat, "time must lie within the clip's length"), nullptr);
                        }
                        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
                            return (r.Fail(kat, "keys must be in time order"), nullptr);
                        }
                        const Value& value = kv[1];
                        if (curve.property == Property::Text) {
                            if (!value.IsString()) return (r.Fail(kat, "a text curve's value is a text"), nullptr);
                            key.value = static_cast<float>(curve.texts.size());
                            curve.texts.push_back(value.AsString());
                        } else if (curve.property == Property::Active && value.IsBool()) {
                            key.value = value.AsBool() ? 1.0f : 0.0f;
                        } else if (value.IsNumber() && std::isfinite(value.AsNumber())) {
                            key.value = static_cast<float>(value.AsNumber());
                        } else {
                            return (r.Fail(kat, std::string("expected a number, found ") + value.KindName()), nullptr);
                        }
                        curve.keys.push_back(key);
                    }
                    auto p = std::find(c->paths_.begin(), c->paths_.end(), path);
                    curve.path = static_cast<int>(p - c->paths_.begin());
                    if (p == c->paths_.end()) c->paths_.push_back(path);
                    c->curves_.push_back(std::move(curve));
                }
            }
            if (!ok) return nullptr;
            clip.curveCount = static_cast<uint32_t>(c->curves_.size()) - clip.firstCurve;
            if (const Value* events = r.List(v, "events", where, ok)) {
                for (size_t k = 0; k < events->Size(); ++k) {
                    const Value& ev = (*events)[k];
                    const std::string at = where + ": event " + std::to_string(k);
                    if (!r.OnlyKeys(ev, at, {"time", "operation", "int", "float", "text"})) return nullptr;
                    Event event;
                    if (!r.Number(ev, "time", at, event.time, true)) return nullptr;
                    if (!r.Text(ev, "operation", at, event.operation, false)) return nullptr;
                    if (event.operation.empty()) return (r.Fail(at, "an event needs an operation"), nullptr);
                    const std::string named = where + ": event " + Quote(event.operation);
                    if (!(event.time >= 0.0f && event.time <= clip.length)) {
                        return (r.Fail(named, "time must lie within the clip's length"), nullptr);
                    }
                    int arguments = 0;
                    if (const Value* a = ev.Get("int")) {
                        int i = 0;
                        if (!r.Integer(*a, named, "int", i)) return nullptr;
                        event.argument = i;
                        ++arguments;
                    }
                    if (const Value* a = ev.Get("float")) {
                        if (!a->IsNumber()) return (r.Fail(named, "float: expected a number"), nullptr);
                        event.argument = static_cast<float>(a->AsNumber());
                        ++arguments;
                    }
                    if (const Value* a = ev.Get("text")) {
                        if (!a->IsString()) return (r.Fail(named, "text: expected a text"), nullptr);
                        event.argument = a->AsString();
                        ++arguments;
                    }
                    if (arguments > 1) return (r.Fail(named, "takes one argument at most"), nullptr);
                    clip.events.push_back(std::move(event));
                }
            }
            if (!ok) return nullptr;
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const Event& a, const Event& b) { return a.time < b.time; });
            c->clips_.push_back(std::move(clip));
        }
    }
    if (!ok) return nullptr;

    // States.
    const Value* states = r.List(doc, "states", f, ok);
    if (!ok) return nullptr;
    if (!states || states->Size() == 0) return (r.Fail(f, "needs \"states\": a list of at least one state"), nullptr);
    for (size_t i = 0; i < states->Size(); ++i) {
        const Value& v = (*states)[i];
        std::string where = f + ": state " + std::to_string(i);
        if (!r.OnlyKeys(v, where, {"name", "clip", "speed", "loop"})) return nullptr;
        State state;
        std::string clip;
        if (!r.Text(v, "name", where, state.name, true)) return nullptr;
        where = f + ": state " + Quote(state.name);
        if (state.name.empty() || state.name == kAnyStateName) return (r.Fail(where, "is not a state name"), nullptr);
        if (c->FindState(state.name) >= 0) return (r.Fail(where, "is declared twice"), nullptr);
        if (!r.Text(v, "clip", where, clip, false) || !r.Number(v, "speed", where, state.speed, false) ||
            !r.Flag(v, "loop", where, state.loop)) {
            return nullptr;
        }
        if (!(state.speed >= 0.0f)) return (r.Fail(where, "speed: must be 0 or more"), nullptr);
        if (!clip.empty()) {
            for (size_t k = 0; k < c->clips_.size(); ++k) {
                if (c->clips_[k].name == clip) state.clip = static_cast<int>(k);
            }
            if (state.clip < 0) return (r.Fail(where, "no clip " + Quote(clip)), nullptr);
        }
        c->states_.push_back(std::move(state));
    }
    if (const Value* def = doc.Get("defaultState")) {
        if (!def->IsString()) return (r.Fail(f, "defaultState: expected a state name"), nullptr);
        c->defaultState_ = c->FindState(def->AsString());
        if (c->defaultState_ < 0) return (r.Fail(f, "defaultState: no state " + Quote(def->AsString())), nullptr);
    }

    // Transitions.
    if (const Value* list = r.List(doc, "transitions", f, ok)) {
        for (size_t i = 0; i < list->Size(); ++i) {
            const Value& v = (*list)[i];
            std::string where = f + ": transition " + std::to_string(i);
            if (!r.OnlyKeys(v, where, {"from", "to", "conditions", "exitTime", "consume", "toSelf"})) return nullptr;
            Transition t;
            std::string from, to;
            if (!r.Text(v, "from", where, from, true) || !r.Text(v, "to", where, to, true)) return nullptr;
            where += " (" + from + " -> " + to + ")";
            t.from = from == kAnyStateName ? kAnyState : c->FindState(from);
            if (from != kAnyStateName && t.from < 0) return (r.Fail(where, "no state " + Quote(from)), nullptr);
            t.to = c->FindState(to);
            if (t.to < 0) return (r.Fail(where, "no state " + Quote(to)), nullptr);
            t.hasExitTime = v.Get("exitTime") != nullptr;
            if (!r.Number(v, "exitTime", where, t.exitTime, false) || !r.Flag(v, "consume", where, t.consumeTriggers) ||
                !r.Flag(v, "toSelf", where, t.toSelf)) {
                return nullptr;
            }
            if (t.hasExitTime && !(t.exitTime >= 0.0f)) return (r.Fail(where, "exitTime: must be 0 or more"), nullptr);
            if (const Value* conditions = r.List(v, "conditions", where, ok)) {
                for (size_t k = 0; k < conditions->Size(); ++k) {
                    const Value& cv = (*conditions)[k];
                    const std::string at = where + ": condition " + std::to_string(k);
                    if (!r.OnlyKeys(cv, at, {"parameter", "equals", "notEquals", "greater", "less"})) return nullptr;
                    std::string param;
                    if (!r.Text(cv, "parameter", at, param, true)) return nullptr;
                    Condition cond;
                    cond.parameter = c->FindParameter(param);
                    if (cond.parameter < 0) return (r.Fail(where, "no parameter " + Quote(param)), nullptr);
                    const ParameterType type = c->parameters_[static_cast<size_t>(cond.parameter)].type;
                    const Value* op = nullptr;
                    const char* opName = nullptr;
                    int operators = 0;
                    for (const char* name : {"equals", "notEquals", "greater", "less"}) {
                        if (const Value* o = cv.Get(name)) {
                            op = o;
                            opName = name;
                            ++operators;
                        }
                    }
                    const std::string pat = where + ": parameter " + Quote(param);
                    if (operators > 1) return (r.Fail(pat, "a condition has one operator"), nullptr);
                    if (type == ParameterType::Trigger) {
                        if (op) return (r.Fail(pat, "a trigger condition takes no operator"), nullptr);
                        cond.test = Test::TriggerSet;
                    } else if (type == ParameterType::Bool) {
                        if (!op || std::string_view(opName) != "equals" || !op->IsBool()) {
                            return (r.Fail(pat, "a bool condition is {\"equals\": true or false}"), nullptr);
                        }
                        cond.test = Test::BoolEquals;
                        cond.value = op->AsBool() ? 1 : 0;
                    } else {
                        if (!op) return (r.Fail(pat, "an int condition needs equals, notEquals, greater or less"), nullptr);
                        if (!r.Integer(*op, pat, opName, cond.value)) return nullptr;
                        const std::string_view n(opName);
                        cond.test = n == "equals"      ? Test::IntEquals
                                    : n == "notEquals" ? Test::IntNotEquals
                                    : n == "greater"   ? Test::IntGreater
                                                       : Test::IntLess;
                    }
                    t.conditions.push_back(cond);
                }
            }
            if (!ok) return nullptr;
            if (t.conditions.empty() && !t.hasExitTime) {
                return (r.Fail(where, "needs conditions or an exit time"), nullptr);
            }
            if (t.from == kAnyState && t.conditions.empty()) {
                return (r.Fail(where, "a transition from any state needs conditions"), nullptr);
            }
            const int index = static_cast<int>(c->transitions_.size());
            if (t.from == kAnyState) {
                c->anyState_.push_back(index);
            } else {
                c->states_[static_cast<size_t>(t.from)].transitions.push_back(index);
            }
            c->transitions_.push_back(std::move(t));
        }
    }
    if (!ok) return nullptr;
    return c;
}

}  // namespace engine
