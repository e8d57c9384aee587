/*
 * Keeps a label's text, font size and alignment, and has the setters move a revision number on
 * when a value really differs. Numbers are formatted on the stack, joined with prefix and suffix
 * in a scratch string and passed to SetText, so a number that reads the same as before leaves the
 * revision alone.
 */
#include "engine/ui/Text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/math/Numbers.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text, "Text");

namespace {
void CheckText(const Text& t, ValidationReport& r) {
    if (t.FontSize() <= 0) r.Fail("fontSize", "must be above 0");
}
}  // namespace

Text::Text() {
    text_.reserve(32);
    scratch_.reserve(32);
}

void Text::Describe(TypeBuilder<Text>& b) {
    b.Inherit<Graphic>()
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("alignment", &Text::alignment_)
        .Operation("SetText", &Text::SetTextOperation)
        .Validate(&CheckText);
}

void Text::SetTextOperation(std::string text) { SetText(text); }

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    ++revision_;
}

void Text::SetInt(int64_t value, std::string_view prefix, std::string_view suffix) {
    // An int64_t needs at most 20 characters with its sign, so to_chars cannot run out of room and
    // its error code is not looked at.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof(buf), value);
    scratch_.assign(prefix.data(), prefix.size());
    scratch_.append(buf, static_cast<size_t>(res.ptr - buf));
    scratch_.append(suffix.data(), suffix.size());
    SetText(scratch_);
}

void Text::SetFloat(float value, const char* pattern, std::string_view prefix, std::string_view suffix) {
    char buf[48];
    // Beyond what a 64-bit integer holds the formatter cannot round: show the limit.
    constexpr float kLimit = 9.0e17f;
    if (value > kLimit) value = kLimit;
    if (value < -kLimit) value = -kLimit;
    // Any pattern other than "0", null included, gives at most one decimal.
    const bool whole = pattern && std::strcmp(pattern, "0") == 0;
    const size_t n = whole ? Numbers::FormatWhole(value, buf, sizeof(buf)) : Numbers::FormatOneDecimal(value, buf, sizeof(buf));
    scratch_.assign(prefix.data(), prefix.size());
    // A reported length of 48 or more is cut to 47, so append never reads past the buffer.
    scratch_.append(buf, n < sizeof(buf) ? n : sizeof(buf) - 1);
    scratch_.append(suffix.data(), suffix.size());
    SetText(scratch_);
}

void Text::SetFontSize(int size) {
    if (size < 1) size = 1;
    if (size == fontSize_) return;
    fontSize_ = size;
    ++revision_;
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    ++revision_;
}

}  // namespace engine
