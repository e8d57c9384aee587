/*
 * Decides whether the video driver in use is one that draws nowhere visible and was not requested,
 * by matching names without regard to case.
 */
#include "app/DisplayCheck.h"

#include <cctype>

namespace {
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, hence the cast to unsigned char.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}
}  // namespace

bool DisplayCheck::NoRealDisplay(std::string_view picked, std::string_view asked) {
    const bool showsNothing = SameName(picked, "offscreen") || SameName(picked, "dummy") || SameName(picked, "evdev");
    if (!showsNothing) return false;
    // SDL reads the variable as a list of names to try, in order.
    while (!asked.empty()) {
        const size_t comma = asked.find(',');
        std::string_view name = asked.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        // Spaces are trimmed first, so "x11, dummy" names dummy and a picked "dummy" is accepted.
        if (SameName(name, picked)) return false;
        // No comma left means this was the last name.
        if (comma == std::string_view::npos) break;
        asked.remove_prefix(comma + 1);
    }
    return true;
}
