/*
 * Keeps a material's named floats and sprites as lists of pairs and reads them from scene data
 * objects. Lookups stop at the first match, and Set overwrites a name it finds instead of adding a
 * second entry. The readers replace the whole list and do not merge into it.
 */
#include "engine/render/MaterialParams.h"

#include <cmath>

namespace engine {

void MaterialFloats::Set(std::string_view name, float value) {
    for (auto& [n, v] : values) {
        if (n == name) {
            v = value;
            return;
        }
    }
    values.emplace_back(std::string(name), value);
}

float MaterialFloats::Get(std::string_view name, float fallback) const {
    for (const auto& [n, v] : values) {
        if (n == name) return v;
    }
    return fallback;
}

// Tells an unset name from one set to the fallback value, which Get alone cannot.
bool MaterialFloats::Has(std::string_view name) const {
    for (const auto& f : values) {
        if (f.first == name) return true;
    }
    return false;
}

void MaterialTextures::Set(std::string_view name, const SpriteName& sprite) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].first == name) {
            if (sprite.Empty()) {
                values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                values[i].second = sprite;
            }
            return;
        }
    }
    if (!sprite.Empty()) values.emplace_back(std::string(name), sprite);
}

// Use the pointer before the next Set: adding or removing an entry can move the list's elements.
const SpriteName* MaterialTextures::Get(std::string_view name) const {
    for (const auto& [n, s] : values) {
        if (n == name) return &s;
    }
    return nullptr;
}

bool FieldCodec<MaterialFloats>::Read(const Value& v, MaterialFloats& out, LoadContext&, std::string& err) {
    if (!v.IsObject()) return (err = std::string("expected an object of named numbers, found ") + v.KindName(), false);
    // The list is emptied first and filled as members are read, so a failed read keeps the entries
    // before the bad one: {"_Amplitude": 0.01, "_Speed": "fast"} returns false with _Amplitude
    // already stored.
    out.values.clear();
    for (const auto& [name, value] : v.Members()) {
        if (!value.IsNumber() || !std::isfinite(value.AsNumber())) {
            return (err = "\"" + name + "\": expected a finite number", false);
        }
        out.values.emplace_back(name, static_cast<float>(value.AsNumber()));
    }
    return true;
}

bool FieldCodec<MaterialTextures>::Read(const Value& v, MaterialTextures& out, LoadContext& ctx, std::string& err) {
    if (!v.IsObject()) return (err = std::string("expected an object of named sprites, found ") + v.KindName(), false);
    out.values.clear();
    for (const auto& [name, value] : v.Members()) {
        SpriteName s;
        // Puts the member's name before the sprite reader's reason, so the message tells which
        // entry failed.
        if (!FieldCodec<SpriteName>::Read(value, s, ctx, err)) return (err = "\"" + name + "\": " + err, false);
        out.values.emplace_back(name, s);
    }
    return true;
}

}  // namespace engine
