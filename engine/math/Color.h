/*
 * Plain colour value that compares channels exactly and never clamps them.
 */
#pragma once

namespace engine {

/// A colour as four floats from 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    // t is not limited: from 0.2 to 0.6, t = 3 gives 1.4.
    static Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Its colour is black, so fading from it to white passes through half-transparent grey.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
