/*
 * Tests the overrun of abandoned vehicles, the wreck markers and the ring difference. Each battle
 * test places units by slot, runs one of the two passes and reads the unit's status and its marker
 * object, where an x of -1 means that no marker is shown. Several tests change the same battle
 * step by step, so their order matters.
 */
#include "game/combat/wrecks.h"

#include <gtest/gtest.h>

#include "game/combat/reactionfixture.h"
#include "game/combat/shots.h"

namespace {

class WrecksTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetReactionBattle(); }
    // The flag is global, so it is put back to 1 for the tests that follow.
    void TearDown() override { gDisplayDelays = 1; }
};

const MapObjectRecord& Marker(int16_t unit) {
    return gLoc[kObjWreckFirst + unit];
}
bool MarkerOnHex(int16_t unit, int16_t x, int16_t y) {
    return Marker(unit).x == x && Marker(unit).y == y;
}

// An abandoned vehicle survives alone on its hex or beside a pinned enemy; an enemy in good order
// overruns it: it is marked destroyed and leaves a wreck.
TEST_F(WrecksTest, AbandonedVehicleOverrunByAnEnemyInGoodOrder) {
    PutUnit(0, 0, 13, 10, 10).status = kStatusAbandoned;
    gUnit[0].cost = 120;
    // The enemy is in good order but on another hex, so only the position protects the vehicle;
    // the next step moves it in but pins it.
    PutUnit(1, 1, 1, 12, 12);
    DestroyOverrunAbandoned();
    EXPECT_EQ(gUnit[0].status, kStatusAbandoned) << "alone on its hex";
    PlaceObject(1, 10, 10);
    gUnit[1].status = kStatusPinned;
    DestroyOverrunAbandoned();
    EXPECT_EQ(gUnit[0].status, kStatusAbandoned) << "a pinned enemy does not overrun it";
    gUnit[1].status = kStatusReady;
    PutUnit(2, 0, 1, 10, 10); // a friend in good order does not count
    DestroyOverrunAbandoned();
    EXPECT_GE(gUnit[0].status, kStatusDestroyed);
    EXPECT_EQ(gLoc[0].hidden, 0);
    EXPECT_TRUE(MarkerOnHex(0, 10, 10));
    // The wreck is one of three shapes starting at kWreckShape, so the test checks a range.
    EXPECT_GE(int(Marker(0).shape0), kWreckShape);
    EXPECT_LT(int(Marker(0).shape0), kWreckShape + 3);
    EXPECT_EQ(int(Marker(0).owner), 2);
}

// An overrun helicopter hulk does not blow up: it is only marked destroyed, and the squad on its
// hex keeps its men.
TEST_F(WrecksTest, AnOverrunHelicopterDoesNotExplode) {
    PutUnit(0, 0, 53, 10, 10).status = kStatusAbandoned;
    UnitRecord& squad = PutUnit(1, 1, 1, 10, 10);
    DestroyOverrunAbandoned();
    EXPECT_EQ(gUnit[0].status, kStatusDestroyed);
    EXPECT_EQ(int(gLoc[0].x), 10) << "still on its hex";
    // An explosion on the shared hex would cost the squad some of its five men or its good order.
    EXPECT_EQ(squad.men, 5);
    EXPECT_EQ(squad.status, kStatusReady);
}

TEST_F(WrecksTest, NoOverrunOnTheMapEdge) {
    // Everything else calls for an overrun; only column 0, an edge hex, prevents it.
    PutUnit(0, 0, 13, 0, 10).status = kStatusAbandoned;
    PutUnit(1, 1, 1, 0, 10);
    DestroyOverrunAbandoned();
    EXPECT_EQ(gUnit[0].status, kStatusAbandoned);
}

TEST_F(WrecksTest, MarkersFollowStatusAndKind) {
    PutUnit(0, 0, 9, 10, 10);  // field gun, category 3
    PutUnit(1, 0, 0, 11, 10);  // fortification
    PutUnit(2, 0, 13, 12, 10); // tank
    PutUnit(3, 0, 13, 13, 10); // tank with its crew out
    // A marker is put out beforehand so that the update has something to remove.
    PlaceObject(kObjWreckFirst + 0, 10, 10);
    gUnit[2].status = kStatusAbandoned;
    gUnit[3].status = kStatusAbandoned;
    // Any link that is not negative will do; unit 4 need not exist.
    gUnit[3].crewLink = 4;
    UpdateWreckMarkers();
    EXPECT_EQ(int(Marker(0).x), -1) << "a gun in use shows no marker";
    EXPECT_EQ(int(Marker(1).x), -1);
    EXPECT_TRUE(MarkerOnHex(2, 12, 10)) << "an abandoned hulk without a crew";
    EXPECT_EQ(int(Marker(2).shape0), kHulkShape);
    EXPECT_EQ(int(Marker(2).shape1), kHulkShape);
    EXPECT_EQ(int(Marker(3).x), -1) << "its crew is linked: left as it is";

    // The gun and the fortification showed no marker while in use and must gain one now that they
    // are lost.
    gUnit[0].status = kStatusDestroyed;
    gUnit[1].status = kStatusDestroyedBurning;
    UpdateWreckMarkers();
    EXPECT_TRUE(MarkerOnHex(0, 10, 10));
    EXPECT_EQ(int(Marker(0).shape0), kHulkShape);
    EXPECT_TRUE(MarkerOnHex(1, 11, 10));
    EXPECT_GE(int(Marker(1).shape0), kRuinedFortShape);
    EXPECT_LE(int(Marker(1).shape0), kRuinedFortShape + 1);
    EXPECT_EQ(int(Marker(1).shape1), kHulkShape);
    EXPECT_EQ(int(Marker(1).direction0), 5);
    EXPECT_EQ(int(Marker(1).owner), 2);
    EXPECT_EQ(Marker(1).hidden, 0);
}

TEST_F(WrecksTest, WrapDeltaOnTheDirectionRing) {
    // On a ring of six, 0 to 5 is 5, more than 3, and becomes -1. A difference of exactly 3 keeps
    // its sign, so 0 to 3 and 3 to 0 differ.
    struct Case {
        int16_t a, b, want;
    } cases[] = {{5, 0, 1}, {0, 5, -1}, {0, 3, 3}, {3, 0, -3}, {2, 2, 0}, {1, 4, 3}, {4, 1, -3}, {0, 2, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(WrapDelta(c.a, c.b, 6), c.want) << c.a << " to " << c.b;
    // The same rule in degrees: 10 - 350 is -340, and one turn added gives 20.
    EXPECT_EQ(WrapDelta(350, 10, 360), 20);
    EXPECT_EQ(WrapDelta(10, 350, 360), -20);
}

} // namespace
