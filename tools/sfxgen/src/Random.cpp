/*
 * Every draw is built on nextBits(), which advances the state once, so adding or removing a draw
 * shifts all later values from the same object.
 */
#include "Random.h"

namespace sfxgen {

Random::Random(std::uint64_t seed) : state_(seed) {}

std::uint64_t Random::seedFor(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        // The cast gives bytes above 127 the same hash whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t Random::nextBits()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::uniform()
{
    // 53 high bits -> [0, 1).
    return static_cast<double>(nextBits() >> 11) * (1.0 / 9007199254740992.0);
}

double Random::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

double Random::bipolar() { return 2.0 * uniform() - 1.0; }

int Random::integer(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    // Widened before subtracting, since hi - lo can overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return lo + static_cast<int>(nextBits() % span);
}

// As uniform() stays below 1, a probability of 1 always succeeds and 0 never does.
bool Random::chance(double probability) { return uniform() < probability; }

} // namespace sfxgen
