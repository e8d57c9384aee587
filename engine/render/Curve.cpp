/*
 * Builds curves from keys or scene data and evaluates them by linear interpolation. Evaluate needs
 * the keys in time order, which FromKeys sets up.
 */
#include "engine/render/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve Curve::FromKeys(std::vector<Vec2> keys) {
    // Stable, so keys sharing a time keep their given order and can form a step.
    std::stable_sort(keys.begin(), keys.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    Curve c;
    c.keys = std::move(keys);
    return c;
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec2 a = keys[i - 1];
        const Vec2 b = keys[i];
        if (t <= b.x) {
            const float span = b.x - a.x;
            // Keys (0, 2) and (1, 4) at t = 0.25 give 2 + 2 * 0.25 / 1 = 2.5. The span test avoids
            // dividing by zero between keys of equal time.
            return span > 0.0f ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return keys.back().y;
}

bool FieldCodec<Curve>::Read(const Value& v, Curve& out, LoadContext&, std::string& err) {
    if (v.IsNumber()) {
        out = Curve(static_cast<float>(v.AsNumber()));
        return true;
    }
    if (!v.IsArray() || v.Size() == 0) return (err = "expected a number or a list of [time, value] pairs", false);
    std::vector<Vec2> keys;
    keys.reserve(v.Size());
    for (size_t i = 0; i < v.Size(); ++i) {
        const Value& k = v[i];
        if (!k.IsArray() || k.Size() != 2 || !k[0].IsNumber() || !k[1].IsNumber()) {
            return (err = "key " + std::to_string(i) + ": expected [time, value]", false);
        }
        const float t = static_cast<float>(k[0].AsNumber());
        const float y = static_cast<float>(k[1].AsNumber());
        if (!std::isfinite(t) || !std::isfinite(y)) return (err = "key " + std::to_string(i) + ": not a finite number", false);
        keys.push_back({t, y});
    }
    // Written only after every key has passed, so a rejected list leaves out as it was.
    out = Curve::FromKeys(std::move(keys));
    return true;
}

}  // namespace engine
