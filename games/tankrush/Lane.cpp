#include "games/tankrush/Lane.h"

#include <algorithm>

namespace Tarvelo::Tankrush {

void Lane::Initialize() {
    items.clear();
    CalculatePositions();
    UpdateItemPositions();
}

void Lane::CalculatePositions() {
    positions.clear();
    for (int i = 0; static_cast<float>(i) < positionQuantity; ++i) {
        positions.push_back({lanePosition.x, lanePosition.y + static_cast<float>(i) * spacing, lanePosition.z});
    }
    items.reserve(positions.size());  // arrivals then allocate nothing
}

bool Lane::IsAvailable() const { return positionQuantity > static_cast<float>(items.size()); }

void Lane::Add(IPositionable* item) {
    if (!IsAvailable()) return;
    items.push_back(item);
    UpdateItemPositions();
}

void Lane::Remove(IPositionable* item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
    UpdateItemPositions();
}

void Lane::UpdateItemPositions() {
    // A slot for every occupant holds while the quantity is unchanged since the slots were made;
    // an occupant beyond the slots (the quantity raised later) is left where it is.
    const size_t n = std::min(items.size(), positions.size());
    for (size_t i = 0; i < n; ++i) {
        if (items[i]) items[i]->SetPosition(positions[i]);
    }
}

}  // namespace Tarvelo::Tankrush
