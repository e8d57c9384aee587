#pragma once

#include <cstdint>
#include <string_view>

namespace sfxgen {

/// Small deterministic random source (splitmix64). The same seed gives the same
/// numbers on every platform, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed);

    /// A stable seed derived from a clip name (FNV-1a), so each clip has its own.
    static std::uint64_t seedFor(std::string_view name);

    std::uint64_t nextBits();
    /// Uniform in [0, 1).
    double uniform();
    /// Uniform in [lo, hi).
    double range(double lo, double hi);
    /// Uniform in [-1, 1).
    double bipolar();
    /// Integer uniform in [lo, hi); lo when the range is empty.
    int integer(int lo, int hi);
    bool chance(double probability);

private:
    std::uint64_t state_ = 0;
};

} // namespace sfxgen
