#pragma once
#include "basegames/whacamole/WhacAmoleEnemy.h"
#include "engine/events/Event.h"

namespace whac_test {

/// A test enemy that behaves like a game's thief: when it hides it frees its own spot, switches
/// off and tells the test, which may release another at once. It also counts what it sees.
class WhacTestEnemy : public Kestro::BaseGames::WhacAmole::WhacAmoleEnemy {
public:
    static void Describe(engine::TypeBuilder<WhacTestEnemy>& b);

    /// Raised after the enemy has freed its spot and switched off.
    static engine::Event<WhacTestEnemy*> onSwitchedOff;
    static int releases;
    static int releasesIntoOccupiedSpots;
    static int firstFrames;
    static void ResetCounts();

    void Activate(Kestro::BaseGames::WhacAmole::Spot& _spot) override;
    void Deactivate() override;

protected:
    void OnFirstFrame() override;
};

}  // namespace whac_test
