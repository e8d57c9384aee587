#pragma once
#include <cstdint>

namespace engine {

/// The game's one seedable random source (xoshiro128**). Every draw of the game
/// goes through it so that a run is reproducible from its seed and its input.
class Random {
public:
    /// Reseeds the shared source.
    static void Seed(uint64_t seed);
    /// A float uniform in the closed range [min, max]; min when max <= min.
    static float Range(float min, float max);
    /// An integer uniform in the half-open range [min, max); min when max <= min.
    static int Range(int min, int max);
    /// A float uniform in [0, 1].
    static float Value();
    /// The next raw 32 bits.
    static uint32_t Next();

private:
    static uint32_t state_[4];
};

}  // namespace engine
