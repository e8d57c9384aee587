#pragma once
#include <vector>

#include "engine/math/Vec3.h"
#include "games/tankrush/IPositionable.h"

namespace Tarvelo::Tankrush {

/// A column of evenly spaced slots beside the road: slot i lies `spacing` * i above slot 0 along y.
/// Occupants take the next free slot in order of arrival and close up when one leaves; every
/// change of occupancy tells every occupant its slot again. Plain logic, wrapped by LaneBehaviour.
class Lane {
public:
    /// Number of slots (a fraction rounds up: 2.5 gives three).
    float positionQuantity = 0.0f;
    /// Distance between two slots along y, world units; may be negative.
    float spacing = 0.0f;
    /// Slot positions, slot 0 first.
    std::vector<engine::Vec3> positions;
    /// Occupants in order of arrival; occupant i stands in slot i. Not owned.
    std::vector<IPositionable*> items;

    /// The position of slot 0.
    engine::Vec3 Position() const { return lanePosition; }
    /// Empties the lane (old occupants are not told), recomputes the slots, re-sends positions.
    void Initialize();
    /// The slots from the lane position, spacing and quantity.
    void CalculatePositions();
    /// Moves slot 0 (the slots are not recomputed).
    void SetPosition(engine::Vec3 position) { lanePosition = position; }
    void SetSpacing(float _spacing) { spacing = _spacing; }
    /// Fewer occupants than slots.
    bool IsAvailable() const;
    /// Takes the next slot when one is free; a full lane ignores it.
    void Add(IPositionable* item);
    /// Removes the first occurrence if there is one; every occupant is told its slot in either case.
    void Remove(IPositionable* item);

private:
    void UpdateItemPositions();

    engine::Vec3 lanePosition{};
};

}  // namespace Tarvelo::Tankrush
