#pragma once
#include "engine/events/Delegate.h"

namespace Kestro::BaseGames::WhacAmole {

class Spot;

/// Called with a spot when its enemy hides after its active time; stored without allocating.
using EnemyCallback = engine::Delegate<void(Spot&)>;

}  // namespace Kestro::BaseGames::WhacAmole
