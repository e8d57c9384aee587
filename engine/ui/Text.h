#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/animation/ITextTarget.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// An interface label in DejaVu Sans, laid out inside its rectangle by alignment and
/// wrapped at its width. The renderer rasterizes it again only when Revision()
/// changes: setting the same text again changes nothing and allocates nothing, and
/// numbers are formatted into a reused buffer.
class Text : public Graphic, public ITextTarget {
public:
    Text();

    const std::string& GetText() const { return text_; }
    /// Replaces the text; the revision moves on only when it differs.
    void SetText(std::string_view text);
    void SetAnimatedText(std::string_view text) override { SetText(text); }
    /// Shows prefix + the integer + suffix ("Score: 12"), without allocating once warm.
    void SetInt(int64_t value, std::string_view prefix = {}, std::string_view suffix = {});
    /// Shows prefix + the number by pattern "0.#" (at most one decimal) or "0" (whole) + suffix.
    void SetFloat(float value, const char* pattern = "0.#", std::string_view prefix = {}, std::string_view suffix = {});

    /// Font size in its canvas's units (reference pixels on a screen canvas).
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    /// Moves on at every change of text, font size or alignment: what the renderer compares.
    uint64_t Revision() const { return revision_; }

    static void Describe(TypeBuilder<Text>& b);

private:
    void SetTextOperation(std::string text);
    std::string text_;
    std::string scratch_;
    int fontSize_ = 32;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    uint64_t revision_ = 1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
