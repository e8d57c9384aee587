#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/math/Vec2.h"

namespace engine {

/// A value along a normalised position (0..1): keys (time, value), linear between them,
/// flat before the first and after the last. No keys: the constant 1. Scene data writes
/// a number (a constant) or a list of [time, value] pairs.
struct Curve {
    std::vector<Vec2> keys;

    Curve() = default;
    /// A constant curve.
    explicit Curve(float value) : keys{{0.0f, value}} {}
    /// From (time, value) keys; sorts them by time.
    static Curve FromKeys(std::vector<Vec2> keys);
    float Evaluate(float t) const;
};

template <>
struct FieldCodec<Curve> {
    static const char* TypeName() { return "curve"; }
    static bool Read(const Value& v, Curve& out, LoadContext&, std::string& err);
};

}  // namespace engine
