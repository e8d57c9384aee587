#pragma once
#include <charconv>
#include <cstdint>
#include <string_view>

namespace Tarvelo::Deepline {

/// The number of a zone name such as "JellyFish-3": the second piece of the name split at '-',
/// read as a decimal 32-bit integer. A name without a dash, or a second piece that is empty, has
/// anything beside the digits (an optional sign first) or does not fit in 32 bits, gives 0.
inline int32_t ZoneNumber(std::string_view name) {
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos) return 0;
    std::string_view piece = name.substr(dash + 1);
    const size_t next = piece.find('-');
    if (next != std::string_view::npos) piece = piece.substr(0, next);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return 0;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size()) return 0;
    return value;
}

}  // namespace Tarvelo::Deepline
