#pragma once
#include <cstddef>
#include <string>

namespace engine {

/// Rounding and the number formats that labels use.
class Numbers {
public:
    /// Nearest integer, ties to even; NaN gives 0 and infinities clamp to the int range.
    static int RoundToInt(float v);
    /// Clamped conversion: NaN gives 0, out-of-range values clamp to the int range.
    static int ToIntClamped(double v);
    /// Writes v with at most one decimal ("0.#"): 2 -> "2", 1.75 -> "1.8", into buf; returns the length.
    static size_t FormatOneDecimal(float v, char* buf, size_t size);
    /// Writes v rounded to a whole number ("0"), into buf; returns the length.
    static size_t FormatWhole(float v, char* buf, size_t size);
    /// The shortest text that reads back as the same 32-bit float ("1.85", "0.6500002").
    static std::string Shortest(float v);
    /// Formats by pattern "0.#" or "0".
    static std::string Format(float v, const char* pattern);
};

}  // namespace engine
