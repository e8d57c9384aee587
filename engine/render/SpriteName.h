#pragma once
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"
#include "engine/render/SpriteCatalog.h"

namespace engine {

/// A sprite by name ("Valvebash/Valiente/idle"); empty means no sprite. In scene data it
/// is checked when the scene loads: a name without its generated PNG refuses the scene.
struct SpriteName {
    std::string name;

    SpriteName() = default;
    SpriteName(std::string n) : name(std::move(n)) {}  // NOLINT: a name reads as a sprite
    SpriteName(const char* n) : name(n ? n : "") {}    // NOLINT
    bool Empty() const { return name.empty(); }
    bool operator==(const SpriteName&) const = default;
};

/// An unset sprite, for fields marked required.
inline bool FieldIsUnset(const SpriteName& s) { return s.Empty(); }

template <>
struct FieldCodec<SpriteName> {
    static const char* TypeName() { return "sprite"; }
    static bool Read(const Value& v, SpriteName& out, LoadContext&, std::string& err) {
        if (v.IsNull()) return (out = SpriteName(), true);
        if (!v.IsString()) return (err = std::string("expected a sprite name, found ") + v.KindName(), false);
        if (v.AsString().empty()) return (out = SpriteName(), true);
        err = SpriteCatalog::Problem(v.AsString());
        if (!err.empty()) return false;
        out = SpriteName(v.AsString());
        SpriteCatalog::NoteChecked(out.name);
        return true;
    }
};

}  // namespace engine
