/*
 * Turns parsed data values into typed C++ fields, and loosely typed operation arguments into
 * parameter types. The compiler picks a FieldCodec specialisation from the field's type; its Read
 * returns false to refuse a value, with the reason in the error text. Codecs for references,
 * assets and templates hold only a name or path in the data and ask the LoadContext for the thing
 * itself, while the list codec calls its element's codec for each item. ArgTraits is the lenient
 * counterpart: it cannot refuse, so an argument that does not convert becomes false, zero, an
 * empty text or nullptr.
 */
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Describable.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/Value.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

// Declared only, which is enough because this code handles templates purely as pointers.
class ObjectTemplate;
class TypeInfo;

/// What field readers may ask of the loader: references inside the scene or template
/// being loaded, templates and configuration assets by name.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// An object by path from the root of what is being loaded ("HUD/GameOver"); nullptr if none.
    virtual Object* ResolveObject(std::string_view path) = 0;
    // On failure the implementation must fill `error`: the template and asset codecs pass it on as
    // their own reason without adding to it.
    virtual const ObjectTemplate* ResolveTemplate(std::string_view name, std::string& error) = 0;
    // The type is passed along because the caller casts the result to it unchecked; an
    // implementation must return nullptr rather than an object of another type.
    virtual Describable* ResolveAsset(std::string_view name, std::type_index type, std::string& error) = 0;
};

/// The registered name of a type, for messages ("Kestro.Sound.SoundManager").
std::string RegisteredName(std::type_index type);

/// Base of configuration assets (shared, named data objects loaded from assets/data/).
class Asset : public Describable {
public:
    const std::string& AssetName() const { return assetName_; }
    void SetAssetName(std::string n) { assetName_ = std::move(n); }

private:
    std::string assetName_;
};

/// Names for the values of an enumeration used in scene data; specialise with ENGINE_ENUM_NAMES.
template <typename E>
struct EnumNames {
    // Without names an enumeration can be read from numbers only, with no range check, since there
    // is no list to compare with.
    static constexpr bool defined = false;
    static std::vector<std::string_view> Names() { return {}; }
};

/// Reads one field type from data. Specialise for new field types.
template <typename T, typename Enable = void>
struct FieldCodec;

namespace detail {
/// A number as written in a refusal ("1e+300", "2.5").
inline std::string NumberText(double d) {
    // Six significant digits, a sign and an exponent such as "-1.23457e+300" take 13 characters,
    // so 32 leave ample room.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", d);
    return buf;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static const char* TypeName() { return "bool"; }
    static bool Read(const Value& v, bool& out, LoadContext&, std::string& err) {
        // The comma expression stores the reason and yields false, so a refusal fits in one
        // return. Numbers are not taken as bools: 0 and 1 are refused here.
        if (!v.IsBool()) return (err = std::string("expected a bool, found ") + v.KindName(), false);
        out = v.AsBool();
        return true;
    }
};

// Covers the integer types of every width and sign except bool, which has its own codec; the
// limits come from T.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* TypeName() { return "int"; }
    static bool Read(const Value& v, T& out, LoadContext&, std::string& err) {
        if (!v.IsNumber()) return (err = std::string("expected an integer, found ") + v.KindName(), false);
        const double d = v.AsNumber();
        // NaN differs from itself and is refused here too. Infinity equals its own floor and
        // passes, but fails the range check below.
        if (d != std::floor(d)) return (err = "expected an integer, found a fraction", false);
        // Checked before the cast, which would otherwise wrap silently: for a uint8_t field 300 is
        // refused rather than stored as 44, and -1 gets the extra hint that the value must be 0 or
        // more.
        if (d < static_cast<double>(std::numeric_limits<T>::lowest()) || d > static_cast<double>(std::numeric_limits<T>::max())) {
            return (err = "value " + (v.IsInt() ? std::to_string(v.AsInt()) : detail::NumberText(d)) + " is out of range" +
                              (std::is_unsigned_v<T> && d < 0 ? " (must be 0 or more)" : ""),
                    false);
        }
        out = static_cast<T>(v.AsInt());
        return true;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* TypeName() { return "float"; }
    static bool Read(const Value& v, T& out, LoadContext&, std::string& err) {
        if (!v.IsNumber()) return (err = std::string("expected a number, found ") + v.KindName(), false);
        out = static_cast<T>(v.AsNumber());
        // Tests the narrowed value, so a number that is finite as a double but too large for a
        // float field is refused. By then `out` has already been written.
        if (!std::isfinite(out)) return (err = "expected a finite number", false);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static const char* TypeName() { return "text"; }
    static bool Read(const Value& v, std::string& out, LoadContext&, std::string& err) {
        if (!v.IsString()) return (err = std::string("expected a text, found ") + v.KindName(), false);
        out = v.AsString();
        return true;
    }
};

namespace detail {
// Fills only as many entries of `out` as the list has, so the caller sets defaults for the
// optional ones beforehand. `out` must have room for maxCount floats.
inline bool ReadFloats(const Value& v, float* out, size_t minCount, size_t maxCount, std::string& err) {
    if (!v.IsArray() || v.Size() < minCount || v.Size() > maxCount) {
        err = "expected a list of " + std::to_string(minCount) +
              (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers";
        return false;
    }
    for (size_t i = 0; i < v.Size(); ++i) {
        // Earlier entries may already be written at this point; the callers read into a local
        // array, so their field stays untouched on failure.
        if (!v[i].IsNumber()) return (err = "expected numbers in the list", false);
        out[i] = static_cast<float>(v[i].AsNumber());
    }
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static const char* TypeName() { return "vector2"; }
    static bool Read(const Value& v, Vec2& out, LoadContext&, std::string& err) {
        float f[2] = {0, 0};
        // Exactly two numbers; there is no default for a missing one.
        if (!detail::ReadFloats(v, f, 2, 2, err)) return false;
        out = {f[0], f[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vec3> {
    static const char* TypeName() { return "vector3"; }
    static bool Read(const Value& v, Vec3& out, LoadContext&, std::string& err) {
        float f[3] = {0, 0, 0};
        // The third number is optional: [1, 2] reads as (1, 2, 0).
        if (!detail::ReadFloats(v, f, 2, 3, err)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static const char* TypeName() { return "colour"; }
    static bool Read(const Value& v, Color& out, LoadContext&, std::string& err) {
        // Alpha may be left out and stays 1, so [1, 0, 0] is an opaque red.
        float f[4] = {1, 1, 1, 1};
        if (!detail::ReadFloats(v, f, 3, 4, err)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

// Accepts a value's name or its number. A name's position in the list is taken as its value, so
// the names must follow enumerators that count up from 0 without gaps.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* TypeName() { return "enum"; }
    static bool Read(const Value& v, E& out, LoadContext&, std::string& err) {
        const auto names = EnumNames<E>::Names();
        if (v.IsNumber()) {
            const int64_t i = v.AsInt();
            // With three names, 0 to 2 are accepted and 3 is refused.
            if (EnumNames<E>::defined && (i < 0 || static_cast<size_t>(i) >= names.size())) {
                return (err = "value " + std::to_string(i) + " is out of range", false);
            }
            out = static_cast<E>(i);
            return true;
        }
        if (v.IsString()) {
            for (size_t i = 0; i < names.size(); ++i) {
                // The match is exact, including case.
                if (names[i] == v.AsString()) {
                    out = static_cast<E>(i);
                    return true;
                }
            }
            err = "unknown value \"" + v.AsString() + "\"";
            return false;
        }
        err = std::string("expected a name or an integer, found ") + v.KindName();
        return false;
    }
};

/// A reference to another object of the scene (or template), written as its path.
template <>
struct FieldCodec<Ref<Object>> {
    static const char* TypeName() { return "object"; }
    static bool Read(const Value& v, Ref<Object>& out, LoadContext& ctx, std::string& err) {
        // Null is a valid way to write "no reference"; a path that finds nothing is an error
        // instead.
        if (v.IsNull()) return (out.reset(), true);
        if (!v.IsString()) return (err = std::string("expected an object path, found ") + v.KindName(), false);
        Object* o = ctx.ResolveObject(v.AsString());
        if (!o) return (err = "no object \"" + v.AsString() + "\"", false);
        out = Ref<Object>(o);
        return true;
    }
};

/// A reference to a component, written as the path of its object.
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, Object>>> {
    static const char* TypeName() { return "component"; }
    static bool Read(const Value& v, Ref<T>& out, LoadContext& ctx, std::string& err) {
        if (v.IsNull()) return (out.reset(), true);
        if (!v.IsString()) return (err = std::string("expected an object path, found ") + v.KindName(), false);
        Object* o = ctx.ResolveObject(v.AsString());
        if (!o) return (err = "no object \"" + v.AsString() + "\"", false);
        // The path names only the object; the component is chosen by the field's type, so the data
        // need not say which one is meant.
        T* c = o->FindComponent<T>();
        if (!c) return (err = "object \"" + v.AsString() + "\" has no " + RegisteredName(std::type_index(typeid(T))), false);
        out = Ref<T>(c);
        return true;
    }
};

/// A configuration asset by name (assets/data/<name>.json), shared for the whole run.
template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static const char* TypeName() { return "asset"; }
    static bool Read(const Value& v, T*& out, LoadContext& ctx, std::string& err) {
        if (v.IsNull()) return (out = nullptr, true);
        if (!v.IsString()) return (err = std::string("expected an asset name, found ") + v.KindName(), false);
        // The reason for a failure comes from the context, which writes straight into `err`.
        Describable* d = ctx.ResolveAsset(v.AsString(), std::type_index(typeid(T)), err);
        if (!d) return false;
        // Unchecked cast from the common base; it relies on the context having matched the type it
        // was given.
        out = static_cast<T*>(d);
        return true;
    }
};

/// An object template by name (assets/templates/<name>.json).
template <>
struct FieldCodec<const ObjectTemplate*> {
    static const char* TypeName() { return "template"; }
    static bool Read(const Value& v, const ObjectTemplate*& out, LoadContext& ctx, std::string& err) {
        if (v.IsNull()) return (out = nullptr, true);
        if (!v.IsString()) return (err = std::string("expected a template name, found ") + v.KindName(), false);
        // Unlike the asset codec this assigns before testing, so a failed lookup leaves the field
        // nullptr.
        out = ctx.ResolveTemplate(v.AsString(), err);
        return out != nullptr;
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static const char* TypeName() { return "list"; }
    static bool Read(const Value& v, std::vector<T>& out, LoadContext& ctx, std::string& err) {
        if (!v.IsArray()) return (err = std::string("expected a list, found ") + v.KindName(), false);
        // Cleared before resizing so that each item starts from its default value instead of what
        // the list held before.
        out.clear();
        out.resize(v.Size());
        for (size_t i = 0; i < v.Size(); ++i) {
            if (!FieldCodec<T>::Read(v[i], out[i], ctx, err)) {
                // Each level of nesting adds its own prefix, so a fault in a list of lists reads
                // "item 2: item 0: ...". The items read before it stay in `out`.
                err = "item " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        return true;
    }
};

// Unset references, for required fields.
template <typename T>
bool FieldIsUnset(const T&) { return false; }
// The more specialised overload wins, so references and pointers are tested while other field
// types count as set, even at 0 or empty.
template <typename T>
bool FieldIsUnset(const Ref<T>& r) { return !r; }
template <typename T>
bool FieldIsUnset(T* const& p) { return p == nullptr; }

// Arguments of operations called by name.
enum class ArgKind : uint8_t { None, Bool, Int, Float, String, Object };

// Gives each parameter type its ArgKind and its conversion from Arg. There is no general
// definition, so a parameter type without a specialisation fails to compile.
template <typename P, typename Enable = void>
struct ArgTraits;

template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool From(const Arg& a) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        // Any integer but 0 is true. A float or a text is not converted and gives false.
        if (auto* i = std::get_if<int>(&a)) return *i != 0;
        return false;
    }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int From(const Arg& a) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        if (auto* f = std::get_if<float>(&a)) {
            // Clamped: converting an out-of-range or NaN float to int is undefined.
            if (std::isnan(*f)) return 0;
            // As a float, 2147483647 rounds up to 2147483648, one past the largest int, so
            // equality must clamp too. The next float below, 2147483520, converts exactly.
            if (*f >= 2147483647.0f) return std::numeric_limits<int>::max();
            if (*f <= -2147483648.0f) return std::numeric_limits<int>::min();
            // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<int>(*f);
        }
        if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
        return 0;
    }
};
template <typename E>
struct ArgTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ArgKind kind = ArgKind::Int;
    static E From(const Arg& a) {
        // Tried first because the integer conversion below does not understand text.
        if (auto* s = std::get_if<std::string>(&a)) {
            const auto names = EnumNames<E>::Names();
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == *s) return static_cast<E>(i);
            }
        }
        // Takes numbers and bools by the integer rules. A text that matches no name also ends here
        // and gives the value 0.
        return static_cast<E>(ArgTraits<int>::From(a));
    }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const Arg& a) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        // Integers beyond 16777216 may be rounded, as a float holds 24 significant bits.
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return 0.0f;
    }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string From(const Arg& a) {
        // Only a text is passed through; numbers and bools are not written out as text.
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return {};
    }
};
template <>
struct ArgTraits<Object*> {
    static constexpr ArgKind kind = ArgKind::Object;
    // The pointer is handed on as stored and nothing here keeps the object alive, so it must still
    // exist when the operation runs.
    static Object* From(const Arg& a) {
        if (auto* o = std::get_if<Object*>(&a)) return *o;
        return nullptr;
    }
};

}  // namespace engine

/// Names the values of an enumeration in order, for scene data and operation arguments.
#define ENGINE_ENUM_NAMES(E, ...)                                                          \
    template <>                                                                            \
    struct engine::EnumNames<E> {                                                          \
        static constexpr bool defined = true;                                              \
        static std::vector<std::string_view> Names() { return {__VA_ARGS__}; }             \
    }
