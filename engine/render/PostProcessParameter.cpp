/*
 * Reads post-processing parameters, float or texture, from objects holding an override flag and a
 * value. Both readers first pass through ReadOverride, which checks the object's shape, and then
 * convert the value by their own rules. A parameter that is not overridden keeps the value it
 * already had.
 */
#include "engine/render/PostProcessParameter.h"

namespace engine {

namespace {

/// Reads {"overrideState": bool, "value": ...}: the flag, and the value's member when set.
const Value* ReadOverride(const Value& v, bool& overrideState, std::string& err) {
    // Callers tell failure by a non-empty err, not by the null result: {"overrideState": false}
    // without a value is valid and also returns null. Text left from an earlier read would look
    // like a failure.
    err.clear();
    if (!v.IsObject()) {
        err = std::string("expected {\"overrideState\": true, \"value\": ...}, found ") + v.KindName();
        return nullptr;
    }
    // Checked before the flag, so a misspelled key is named in the message instead of being
    // reported as a missing bool.
    for (const auto& [key, member] : v.Members()) {
        if (key != "overrideState" && key != "value") {
            err = "unknown key \"" + key + "\" (a parameter has \"overrideState\" and \"value\")";
            return nullptr;
        }
    }
    const Value* flag = v.Get("overrideState");
    if (!flag || !flag->IsBool()) {
        err = "\"overrideState\": expected a bool";
        return nullptr;
    }
    overrideState = flag->AsBool();
    const Value* value = v.Get("value");
    if (overrideState && !value) {
        err = "\"value\": an overridden parameter needs a value";
        return nullptr;
    }
    return value;
}

}  // namespace

bool FieldCodec<FloatParameter>::Read(const Value& v, FloatParameter& out, LoadContext& ctx, std::string& err) {
    bool overridden = false;
    const Value* value = ReadOverride(v, overridden, err);
    if (!err.empty()) return false;
    out.overrideState = overridden;
    // Returns before the value is looked at, so one written beside a false flag is neither checked
    // nor stored.
    if (!overridden) return true;
    float f = 0.0f;
    if (!FieldCodec<float>::Read(*value, f, ctx, err)) return (err = "\"value\": " + err, false);
    // Both bounds are allowed: with a hint of 0 to 1, 1 is accepted and 1.5 refused.
    if (out.hint.ranged && (f < out.hint.min || f > out.hint.max)) {
        err = "\"value\": " + detail::NumberText(f) + " is outside " + detail::NumberText(out.hint.min) + " to " +
              detail::NumberText(out.hint.max);
        return false;
    }
    out.value = f;
    return true;
}

bool FieldCodec<TextureParameter>::Read(const Value& v, TextureParameter& out, LoadContext& ctx, std::string& err) {
    bool overridden = false;
    const Value* value = ReadOverride(v, overridden, err);
    if (!err.empty()) return false;
    out.overrideState = overridden;
    if (!overridden) return true;
    // An explicit null overrides the texture with an empty name, as does an empty string when the
    // parameter is not `uploaded`.
    if (value->IsNull()) return (out.value = SpriteName(), true);
    SpriteName s;
    if (out.uploaded) {
        if (!FieldCodec<SpriteName>::Read(*value, s, ctx, err)) return (err = "\"value\": " + err, false);
    } else {
        // Checked as a sprite field checks it, without naming it to the image loader.
        if (!value->IsString()) return (err = std::string("\"value\": expected a sprite name, found ") + value->KindName(), false);
        if (!value->AsString().empty()) {
            err = SpriteCatalog::Problem(value->AsString());
            if (!err.empty()) return (err = "\"value\": " + err, false);
            s = SpriteName(value->AsString());
        }
    }
    out.value = s;
    return true;
}

}  // namespace engine
