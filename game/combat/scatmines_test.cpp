/*
 * Checks scattered mines on a fresh battle, first by calling ScatterMinesAtHex directly and then
 * through whole missions. The direct tests follow one hex's marker and flags over repeated salvoes
 * and try hexes that must stay clear. The mission tests look at the rounds spent, the ammunition
 * kind and the cluster flag after each shot, and at how often mines appear or where the aircraft
 * ends up.
 */
#include "game/combat/scatmines.h"

#include <gtest/gtest.h>

#include "game/combat/reactionfixture.h"

namespace {

class ScatterMinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetReactionBattle();
        gCurrentPlayer = 1;
    }
    void TearDown() override { gDisplayDelays = 1; }
};

int16_t MarkerOn(int16_t x, int16_t y) {
    for (int o = kObjMinefieldFirst; o < kObjMinefieldFirst + kObjMinefieldCount; ++o)
        if (gLoc[o].x == x && gLoc[o].y == y) return int16_t(o);
    return -1;
}

// Each salvo adds 4 to 10 mines up to 30; the marker shows the count in three steps; both sides know
// the mines.
TEST_F(ScatterMinesTest, RepeatedFireRaisesTheCountToThirty) {
    int16_t last = 0;
    // Twelve salvoes are enough whatever is drawn: at 4 mines each, the eighth already reaches the
    // cap of 30.
    for (int salvo = 0; salvo < 12; ++salvo) {
        ScatterMinesAtHex(15, 15);
        const int16_t m = MarkerOn(15, 15);
        ASSERT_GE(m, 0);
        const int16_t count = gLoc[m].direction1;
        if (last < kMostScatteredMines) {
            // Both bounds are capped: after 25 mines the next count must lie in 29 to 30, after 27
            // it must be exactly 30.
            EXPECT_GE(count, std::min<int16_t>(int16_t(last + 4), kMostScatteredMines));
            EXPECT_LE(count, std::min<int16_t>(int16_t(last + 10), kMostScatteredMines));
        } else {
            EXPECT_EQ(count, kMostScatteredMines);
        }
        const int shape = count < 20 ? 1426 : count < 30 ? 1427 : 1428;
        EXPECT_EQ(int(gLoc[m].shape0), shape) << "count " << count;
        EXPECT_EQ(int(gLoc[m].shape1), int(kNoShape));
        EXPECT_EQ(int(gLoc[m].owner), 1);
        EXPECT_EQ(gLoc[m].hidden, 0);
        last = count;
    }
    EXPECT_EQ(last, kMostScatteredMines);
    EXPECT_EQ(gMine[HexIndex(15, 15)], 1);
    EXPECT_EQ(gMineDetect[HexIndex(15, 15)], 1);
    EXPECT_EQ(MarkerOn(15, 15), kObjMinefieldFirst + kObjMinefieldCount - 1) << "the last free marker";
}

TEST_F(ScatterMinesTest, NoMinesOnWireOrTheMapEdge) {
    gWire[HexIndex(15, 15)] = 1;
    ScatterMinesAtHex(15, 15);
    ScatterMinesAtHex(0, 15);
    ScatterMinesAtHex(15, int16_t(gMaxY - 1));
    // Far outside the map: the call must return before it works out a hex index for the wire
    // lookup.
    ScatterMinesAtHex(-1, 400);
    EXPECT_EQ(MarkerOn(15, 15), -1);
    EXPECT_EQ(gMine[HexIndex(15, 15)], 0);
    EXPECT_EQ(gMine[HexIndex(0, 15)], 0);
}

// A scatterable-mine mission spends AP rounds and leaves mines on its hex four times in a hundred.
TEST_F(ScatterMinesTest, MinesLaidByAScatterableMineOrder) {
    PutWeapon(1, 7, 6, 20, 40);
    PutUnit(0, 0, 21, 5, 5).fireOrder = 1006;
    int mined = 0;
    const int salvoes = 2000;
    for (int i = 0; i < salvoes; ++i) {
        Arm(0, 0, 1, 10, 10);
        // Clearing the flag lets each salvo count for itself in the sum; the marker record stays,
        // so it can still be found after the loop.
        gMine[HexIndex(20, 20)] = 0;
        FireScatterableAtHex(0, 0, 20, 20);
        EXPECT_EQ(gUnit[0].ammo[0][kAmmoAP], 9);
        EXPECT_EQ(gShotAmmoKind, 1);
        EXPECT_EQ(gClusterShot, 0);
        mined += gMine[HexIndex(20, 20)];
    }
    // Of 2000 salvoes about 80 should leave mines; the tolerance accepts roughly 50 to 110.
    EXPECT_NEAR(double(mined) / salvoes, 0.04, 0.015);
    EXPECT_GE(MarkerOn(20, 20), 0);
}

// An attack aircraft flies over the aim hex along its heading; its load falls one hex short.
TEST_F(ScatterMinesTest, AttackAircraftMakesItsPass) {
    // Weapon class 15 alone selects the AP rounds here, as the aircraft has no order 1006.
    PutWeapon(1, 15, 2, 20, 1);
    PutUnit(0, 0, 44, 5, 20);
    gLoc[0].direction0 = 0; // heading east
    Arm(0, 0, 1, 0, 4);
    FireScatterableAtHex(0, 0, 20, 20);
    EXPECT_EQ(int(gLoc[0].x), 21);
    EXPECT_EQ(int(gLoc[0].y), 20);
    EXPECT_EQ(gShotAmmoKind, 1) << "minelets fire their AP count";
    EXPECT_EQ(gUnit[0].ammo[0][kAmmoAP], 3);
    EXPECT_EQ(gClusterShot, 0);
}

} // namespace
