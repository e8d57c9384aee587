#pragma once
#include <memory>
#include <string>

#include "engine/animation/AnimationControllerLibrary.h"
#include "engine/core/FieldCodec.h"

namespace engine {

/// An animation controller field in scene data, written as the controller's name
/// (controllers/<name>.json): a missing or refused file refuses the scene as it loads.
template <>
struct FieldCodec<std::shared_ptr<const AnimationController>> {
    static const char* TypeName() { return "animation controller"; }
    static bool Read(const Value& v, std::shared_ptr<const AnimationController>& out, LoadContext&, std::string& err) {
        if (v.IsNull()) return (out.reset(), true);
        if (!v.IsString()) return (err = std::string("expected a controller name, found ") + v.KindName(), false);
        out = AnimationControllerLibrary::Load(v.AsString(), err);
        return out != nullptr;
    }
};

/// A required controller field is unset while it names no controller.
inline bool FieldIsUnset(const std::shared_ptr<const AnimationController>& c) { return !c; }

}  // namespace engine
