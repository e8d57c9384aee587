/*
 * Guards a pair of limits: the constructor and both updates test new values before storing them,
 * so a throw leaves an existing range unchanged, and GetRandom draws between the limits as they
 * stand at that moment.
 */
#include "basegames/whacamole/PositiveFloatRange.h"

#include <cstdio>
#include <string>

#include "basegames/whacamole/PositiveFloatRangeException.h"
#include "engine/math/Random.h"

namespace Kestro::BaseGames::WhacAmole {

namespace {
// The general format of a 32-bit float, at most 7 significant digits: 1.85, 0.6500002, 1E-05.
std::string General(float v) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof(buf), "%.7g", static_cast<double>(v));
    std::string s(buf, n > 0 ? static_cast<size_t>(n) : 0);
    for (char& c : s) {
        if (c == 'e') c = 'E';
    }
    return s;
}
}  // namespace

PositiveFloatRange::PositiveFloatRange(float _A, float _B) {
    if (_A > _B) throw PositiveFloatRangeException("Value A cannot be greater than B");
    if (_A < 0.0f || _B < 0.0f) throw PositiveFloatRangeException("Values cannot be under 0");
    A = _A;
    B = _B;
}

float PositiveFloatRange::GetRandom() const { return engine::Random::Range(A, B); }

void PositiveFloatRange::UpdateLowerLimit(float _newA) {
    // Stricter than the constructor: a range of 2 to 2 can be built, but raising A to B is
    // refused.
    if (_newA < 0.0f || _newA >= B) {
        throw PositiveFloatRangeException("New lower limit value cannot be " + General(_newA) +
                                          " It's negative or higher than " + General(B));
    }
    A = _newA;
}

void PositiveFloatRange::UpdateUpperLimit(float _newB) {
    // To move 2..3 down to 0.5..1, lower A first; setting B to 1 while A is 2 throws.
    if (_newB <= A) {
        throw PositiveFloatRangeException("New upper limit value cannot be " + General(_newB) + " it's lower tan " +
                                          General(A));
    }
    B = _newB;
}

}  // namespace Kestro::BaseGames::WhacAmole
