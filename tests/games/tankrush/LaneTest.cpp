// The lanes: slots from the lane's position, spacing and quantity; arrivals take the next slot,
// departures close up, and every change re-sends every occupant its slot.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "games/tankrush/Lane.h"
#include "games/tankrush/LaneBehaviour.h"
#include "tests/games/tankrush/TankrushFixture.h"

namespace tankrush_test {
namespace {

using engine::Vec3;
using Tarvelo::Tankrush::Lane;
using Tarvelo::Tankrush::LaneBehaviour;

/// An occupant that writes down every slot it is told.
struct Occupant : Tarvelo::Tankrush::IPositionable {
    std::vector<Vec3> told;
    void SetPosition(Vec3 p) override { told.push_back(p); }
    Vec3 Last() const { return told.empty() ? Vec3{-99, -99, -99} : told.back(); }
};

Lane MakeLane(float quantity, float spacing, Vec3 at = {}) {
    Lane lane;
    lane.positionQuantity = quantity;
    lane.SetSpacing(spacing);
    lane.SetPosition(at);
    lane.Initialize();
    return lane;
}

TEST_F(TankrushTest, ALaneBehaviourPutsItsSlotsAtItsObjectNearerTheCamera) {
    engine::Object* o = World().CreateObject("Lane");
    o->SetPosition({1, -4, 0});
    auto* lane = o->AttachComponent<LaneBehaviour>();
    lane->positionQuantity = 3;
    lane->spacing = 2;
    Frames(1);
    o->SetPosition({9, 9, 9});  // the slots were made at the first frame and stay
    EXPECT_EQ(lane->InternalLane().positions, (std::vector<Vec3>{{1, -4, -0.1f}, {1, -2, -0.1f}, {1, 0, -0.1f}}));
}

TEST(LaneTest, SlotCountsAndAvailability) {
    const struct {
        float quantity;
        size_t slots;
    } rows[] = {{0, 0}, {1, 1}, {2.5f, 3}, {3, 3}, {-1, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.quantity);
        Lane lane = MakeLane(row.quantity, -2);
        EXPECT_EQ(lane.positions.size(), row.slots);
        std::vector<Occupant> people(5);
        size_t accepted = 0;
        for (Occupant& p : people) {
            const bool free = lane.IsAvailable();
            lane.Add(&p);
            if (free) ++accepted;
            EXPECT_EQ(lane.items.size(), accepted) << "a full lane ignores Add";
        }
        EXPECT_EQ(accepted, row.slots);
        EXPECT_FALSE(lane.IsAvailable());
        if (row.slots > 0) {
            lane.Remove(&people[0]);
            EXPECT_TRUE(lane.IsAvailable()) << "a departure frees a slot";
        }
    }
}

TEST(LaneTest, ArrivalsTakeTheNextSlotAndDeparturesCloseUp) {
    Lane lane = MakeLane(3, -2, {1, 0, 0});
    Occupant a, b, c, stranger;
    lane.Add(&a);
    lane.Add(&b);
    lane.Add(&c);
    EXPECT_EQ(a.told.size(), 3u) << "every arrival re-sends every occupant";
    EXPECT_EQ(a.Last(), (Vec3{1, 0, 0}));
    EXPECT_EQ(b.Last(), (Vec3{1, -2, 0}));
    EXPECT_EQ(c.Last(), (Vec3{1, -4, 0}));

    lane.Remove(&stranger);  // not in the lane: nobody moves, but everybody hears again
    EXPECT_EQ(lane.items.size(), 3u);
    EXPECT_EQ(a.told.size(), 4u);
    EXPECT_EQ(c.Last(), (Vec3{1, -4, 0}));

    lane.Remove(&a);  // the occupant of slot 0 leaves: the two behind close up
    EXPECT_EQ(lane.items, (std::vector<Tarvelo::Tankrush::IPositionable*>{&b, &c}));
    EXPECT_EQ(b.Last(), (Vec3{1, 0, 0}));
    EXPECT_EQ(c.Last(), (Vec3{1, -2, 0}));
    EXPECT_EQ(a.told.size(), 4u) << "the leaver is not told";

    lane.Initialize();  // empties the lane without telling the old occupants
    EXPECT_TRUE(lane.items.empty());
    EXPECT_EQ(b.told.size(), 4u);
}

}  // namespace
}  // namespace tankrush_test
