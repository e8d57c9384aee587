/*
 * Counts activations and first frames across all test enemies and raises an event once an enemy
 * has switched off. The counts are static and carry over between tests until ResetCounts runs,
 * which leaves the event's listeners in place.
 */
#include "tests/basegames/whacamole/WhacTestEnemy.h"

#include "basegames/whacamole/Spot.h"

namespace whac_test {

using Kestro::BaseGames::WhacAmole::Spot;
using Kestro::BaseGames::WhacAmole::WhacAmoleEnemy;

engine::Event<WhacTestEnemy*> WhacTestEnemy::onSwitchedOff;
int WhacTestEnemy::releases = 0;
int WhacTestEnemy::releasesIntoOccupiedSpots = 0;
int WhacTestEnemy::firstFrames = 0;

void WhacTestEnemy::Describe(engine::TypeBuilder<WhacTestEnemy>& b) { b.Inherit<WhacAmoleEnemy>(); }

void WhacTestEnemy::ResetCounts() {
    releases = 0;
    releasesIntoOccupiedSpots = 0;
    firstFrames = 0;
}

void WhacTestEnemy::Activate(Spot& _spot) {
    ++releases;
    // The spot marks itself occupied after this call: here it must still be free.
    if (_spot.ocupied) ++releasesIntoOccupiedSpots;
    WhacAmoleEnemy::Activate(_spot);
}

void WhacTestEnemy::Deactivate() {
    Spot* s = spot.get();
    // A spot that now holds a different enemy is left alone, so a late Deactivate cannot free it.
    if (s && s->Enemy() == this) s->Release();
    WhacAmoleEnemy::Deactivate();
    onSwitchedOff.Raise(this);
}

void WhacTestEnemy::OnFirstFrame() {
    WhacAmoleEnemy::OnFirstFrame();
    ++firstFrames;
}

ENGINE_REGISTER_COMPONENT(WhacTestEnemy, "WhacTest.Enemy");

}  // namespace whac_test
