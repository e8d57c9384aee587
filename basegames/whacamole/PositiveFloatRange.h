#pragma once

namespace Kestro::BaseGames::WhacAmole {

/// A range of non-negative seconds [A, B] from which release intervals are drawn. Holders share
/// one range (std::shared_ptr), so a reduction made through one holder is seen by all.
class PositiveFloatRange {
public:
    /// Throws PositiveFloatRangeException unless 0 <= _A <= _B.
    PositiveFloatRange(float _A, float _B);

    float LowerLimit() const { return A; }
    float UpperLimit() const { return B; }
    /// A float drawn uniformly from [A, B], both ends included, from the engine's random source.
    float GetRandom() const;
    /// A = _newA; throws PositiveFloatRangeException unless 0 <= _newA < B.
    void UpdateLowerLimit(float _newA);
    /// B = _newB; throws PositiveFloatRangeException unless _newB > A.
    void UpdateUpperLimit(float _newB);

private:
    float A = 0.0f;
    float B = 0.0f;
};

}  // namespace Kestro::BaseGames::WhacAmole
