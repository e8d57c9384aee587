/*
 * Holds one shared generator state that Seed fills and Next advances; Value and both Range
 * overloads draw through Next. Results depend on the order and number of draws, so an added or
 * dropped draw shifts those after it.
 */
#include "engine/math/Random.h"

namespace engine {

uint32_t Random::state_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x1234567u};

namespace {
uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t s = seed;
    const uint64_t a = SplitMix(s);
    const uint64_t b = SplitMix(s);
    state_[0] = static_cast<uint32_t>(a);
    state_[1] = static_cast<uint32_t>(a >> 32);
    state_[2] = static_cast<uint32_t>(b);
    state_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would stay zero and yield nothing but zeros.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

uint32_t Random::Next() {
    const uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so both ends of [0, 1] can come up.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    // Returns without a draw, so the sequence does not advance; the negated test also catches NaN
    // bounds.
    if (!(max > min)) return min;
    const float v = min + (max - min) * Value();
    // Float rounding can carry the sum past max.
    return v > max ? max : v;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow int. Scaling then replaces a modulo: a
    // draw of 0x80000000 with span 6 gives 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(Next()) * span) >> 32));
}

}  // namespace engine
