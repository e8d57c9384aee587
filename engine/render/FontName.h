#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine {

/// A font by name: the file name of a TrueType font without ".ttf" ("DejaVuSans",
/// "DejaVuSans-Bold", from fonts-dejavu-core), found among the fonts fontconfig lists, or in the
/// folder TARVELO_FONTS names. Scene data naming a missing font is refused.
struct FontName {
    std::string name = kRegular;

    static constexpr const char* kRegular = "DejaVuSans";
    static constexpr const char* kBold = "DejaVuSans-Bold";

    FontName() = default;
    FontName(std::string n) : name(std::move(n)) {}  // NOLINT: a name reads as a font
    FontName(const char* n) : name(n ? n : "") {}    // NOLINT
    bool operator==(const FontName&) const = default;

    /// The folder TARVELO_FONTS names, "" when unset (the fonts are found through fontconfig).
    static std::string Folder();
    /// The font's file: in Folder() when set, else the file fontconfig lists; "" when none.
    static std::string Path(std::string_view name);
    /// Why a font name is refused ("" when its file exists).
    static std::string Problem(std::string_view name);
};

template <>
struct FieldCodec<FontName> {
    static const char* TypeName() { return "font"; }
    static bool Read(const Value& v, FontName& out, LoadContext&, std::string& err) {
        if (!v.IsString()) return (err = std::string("expected a font name, found ") + v.KindName(), false);
        err = FontName::Problem(v.AsString());
        if (!err.empty()) return false;
        out = FontName(v.AsString());
        return true;
    }
};

}  // namespace engine
