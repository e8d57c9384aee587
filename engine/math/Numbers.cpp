/*
 * Turns floats into clamped integers and into short label text. Rounding goes through nearbyint in
 * double, which takes ties to even in the default rounding mode, and a cast to an integer type
 * follows only after the range is checked. FormatOneDecimal hands over to FormatWhole when no
 * decimal can be shown.
 */
#include "engine/math/Numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

int Numbers::ToIntClamped(double v) {
    if (std::isnan(v)) return 0;
    // Both limits return before the cast, since casting an out-of-range double to int is
    // undefined.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int Numbers::RoundToInt(float v) { return ToIntClamped(std::nearbyint(static_cast<double>(v))); }

namespace {
size_t WriteInt(long long whole, bool negative, char* buf, size_t size) {
    char tmp[32];
    auto res = std::to_chars(tmp, tmp + sizeof(tmp), whole);
    size_t n = static_cast<size_t>(res.ptr - tmp);
    size_t at = 0;
    if (negative && at < size) buf[at++] = '-';
    for (size_t i = 0; i < n && at < size; ++i) buf[at++] = tmp[i];
    if (at < size) buf[at] = '\0';
    return at;
}
}  // namespace

size_t Numbers::FormatWhole(float v, char* buf, size_t size) {
    if (size == 0) return 0;
    if (!std::isfinite(v)) return static_cast<size_t>(std::snprintf(buf, size, "%s", std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity")));
    const double r = std::nearbyint(static_cast<double>(v));
    if (std::fabs(r) >= 9.0e18) return static_cast<size_t>(std::snprintf(buf, size, "%.0f", r));  // beyond long long
    // Tested after rounding, so -0.4 becomes -0.0, which is not below zero, and prints "0".
    const bool negative = r < 0.0;
    return WriteInt(static_cast<long long>(std::fabs(r)), negative, buf, size);
}

size_t Numbers::FormatOneDecimal(float v, char* buf, size_t size) {
    if (size == 0) return 0;
    if (!std::isfinite(v)) return FormatWhole(v, buf, size);
    // Round the float's exact value at one decimal, ties to even.
    const double tenths = std::nearbyint(static_cast<double>(v) * 10.0);
    if (std::fabs(tenths) >= 9.0e18) return FormatWhole(v, buf, size);  // no decimal left to show at this size
    // The sign travels apart from the digits: -0.5 gives -5 tenths, whose whole part 0 would lose
    // it, yet the text is "-0.5".
    const bool negative = tenths < 0.0;
    const long long t = static_cast<long long>(std::fabs(tenths));
    size_t at = WriteInt(t / 10, negative && t != 0, buf, size);
    // A zero decimal is left out, so 3 prints "3"; so is one that lacks room for point, digit and
    // terminator.
    if (t % 10 != 0 && at + 2 < size) {
        buf[at++] = '.';
        buf[at++] = static_cast<char>('0' + t % 10);
        buf[at] = '\0';
    }
    return at;
}

std::string Numbers::Shortest(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, res.ptr);
}

std::string Numbers::Format(float v, const char* pattern) {
    // The largest float has 39 digits before the point, so sign and terminator still fit.
    char buf[48];
    size_t n = 0;
    if (std::strcmp(pattern, "0.#") == 0) {
        n = FormatOneDecimal(v, buf, sizeof(buf));
    } else {
        n = FormatWhole(v, buf, sizeof(buf));
    }
    return std::string(buf, n);
}

}  // namespace engine
