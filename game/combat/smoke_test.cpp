/*
 * Exercises smoke density, drift, scatter and smoke fire against the shared battle state. Exact
 * results come from a scripted random hook that suppresses drift, while properties that must hold
 * for many rolls are checked over a run of seeds. SmokeFireTest builds on SmokeTest by adding
 * weapons and a tank with a smoke order.
 */
#include "game/combat/smoke.h"

#include <gtest/gtest.h>

#include "game/combat/firefixture.h"
#include "game/map/mapdraw.h"
#include "game/map/terrain.h"
#include "testkit/scripted_random.h"

namespace {

using namespace firetest;

class SmokeTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetFire(); }
    // The hooks are global, so one left set would carry over into the next test.
    void TearDown() override {
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // First tile of the smoke sheet; subtracting it from a gSmoke entry gives the variant that
    // AddHexSmoke picked.
    static int16_t SmokeSheet() { return int16_t(gTerrainDef[kTerrainSmoke].sheet * kTilesPerSheet); }
};

// No hex ever drifts: the drift roll RandomBelow(100) answers 99 (above 25), the others 0.
int32_t NoDrift(RandomDraw kind, int32_t bound) {
    return kind == RandomDraw::Below && bound == 100 ? 99 : LowDraws(kind, bound);
}

TEST_F(SmokeTest, DensityOfAHundredDecaysToNothingInElevenTurns) {
    RandomHookScope hook(&NoDrift);
    AddHexSmoke(10, 10, 100);
    // The values pin down the truncation in each step: 69 x 0.7 is 48.3 and becomes 48, then 33.6
    // becomes 33. The start gives 69 and not 70.
    const int expected[] = {69, 48, 33, 23, 16, 11, 7, 4, 2, 1, 0};
    for (int want : expected) {
        DecaySmoke();
        EXPECT_EQ(int(Hex(10, 10).smoke), want);
        // The tile goes once the density falls below 15.
        EXPECT_EQ(gSmoke[HexIndex(10, 10)] == kNoTile, want < 15) << "density " << want;
    }
}

TEST_F(SmokeTest, AddingSmokeKeepsItsBoundsAndPicksTheTile) {
    AddHexSmoke(10, 10, 60);
    EXPECT_EQ(int(Hex(10, 10).smoke), 60);
    const int16_t fresh = int16_t(gSmoke[HexIndex(10, 10)] - SmokeSheet());
    EXPECT_TRUE(fresh >= 0 && fresh <= 4) << fresh; // an amount of 49 or more: a fresh cloud
    AddHexSmoke(10, 10, 60);
    EXPECT_EQ(int(Hex(10, 10).smoke), 100);
    // The first and last columns never hold smoke; a burning hex keeps its fire.
    AddHexSmoke(0, 10, 50);
    AddHexSmoke(int16_t(gMaxX - 1), 10, 50);
    EXPECT_EQ(int(Hex(0, 10).smoke), 0);
    EXPECT_EQ(Hex(int16_t(gMaxX - 1), 10).smoke, 0);
    // Set directly, because AddHexSmoke stops at 100 and cannot light a fire.
    Hex(12, 12).smoke = kSmokeBurning;
    AddHexSmoke(12, 12, 50);
    EXPECT_EQ(int(Hex(12, 12).smoke), kSmokeBurning);
    // Thin smoke of 15..29 takes a thin tile, and an amount above 10 switches the overlay on.
    gSmokeShown = 0;
    // gSmokeShown had to be cleared first, since the earlier amounts of 60 had already raised it.
    AddHexSmoke(14, 14, 20);
    const int16_t thin = int16_t(gSmoke[HexIndex(14, 14)] - SmokeSheet());
    EXPECT_TRUE(thin >= 15 && thin <= 19) << thin;
    EXPECT_EQ(gSmokeShown, 1);
}

TEST_F(SmokeTest, AFireSmokesDownwindAndToBothSidesEveryTurn) {
    // Westward, so the three hexes lie in the column the sweep has already passed.
    gScenario.windDirection = 3;
    Hex(10, 10).smoke = kSmokeBurning;
    RandomHookScope hook(&NoDrift);
    for (int turn = 0; turn < 3; ++turn) {
        // Clears the smoke of the turn before, so that each neighbour shows one turn's share and
        // not a sum. The fire is above kSmokeMax and stays.
        for (int i = 0; i < kHexCount; ++i)
            if (gBlock[i].smoke <= kSmokeMax) gBlock[i].smoke = 0;
        DecaySmoke();
        EXPECT_EQ(int(Hex(10, 10).smoke), kSmokeBurning);
        int16_t x, y;
        HexStep(3, 1, 10, 10, x, y);
        EXPECT_EQ(int(Hex(x, y).smoke), 10);
        HexStep(2, 1, 10, 10, x, y);
        EXPECT_EQ(int(Hex(x, y).smoke), 5);
        HexStep(4, 1, 10, 10, x, y);
        EXPECT_EQ(int(Hex(x, y).smoke), 5);
    }
}

TEST_F(SmokeTest, ScatterKeepsEdgeHexesAndLandsOnTheMap) {
    int16_t x, y;
    ScatterHex(9, 0, 5, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 5);
    // Thirty steps from a hex close to the corner can easily leave the map, which puts the final
    // clamping to work.
    for (uint32_t seed = 1; seed < 300; ++seed) {
        SeedTrial(seed);
        ScatterHex(30, 2, 2, x, y);
        EXPECT_TRUE(x >= 0 && x < gMaxX && y >= 0 && y < gMaxY) << x << "," << y;
    }
}

class SmokeFireTest : public SmokeTest {
  protected:
    void SetUp() override {
        SmokeTest::SetUp();
        PutWeapon(1, 3, 2, 20, 30);  // a mortar-like team weapon of warhead 2
        PutWeapon(2, 7, 6, 20, 60);  // a gun of warhead 6
        UnitRecord& u = PutUnit(0, 0, 13, 10, 10); // a tank
        Arm(0, 0, 1, 5);
        u.smokeAmmo = 3;
        // With the tank as its own spotter and an experience of 100, both spotting rolls succeed
        // whatever is drawn.
        u.spotter = 0;
        u.experience = 100;
        u.fireOrder = 1003;
    }
};

TEST_F(SmokeFireTest, SmokeAmountIsTwentyTimesTheWarheadHeldToSixtyAndNinety) {
    FireSmokeAtHex(0, 0, 15, 10);
    // Counts matching hexes over the whole map, so the test does not depend on where the cloud
    // lands. The firer's own hex receives only the warhead size and is not counted.
    int total = 0;
    for (int i = 0; i < kHexCount; ++i)
        if (gBlock[i].smoke == 60) ++total;
    EXPECT_EQ(total, 1) << "warhead 2 lays the minimum of 60";
    // The reset discards what SetUp built, so weapon, unit and order are set up again.
    ResetFire();
    PutWeapon(2, 7, 6, 20, 60);
    PutUnit(0, 0, 13, 10, 10).smokeAmmo = 3;
    Arm(0, 0, 2, 5);
    gUnit[0].spotter = 0;
    gUnit[0].fireOrder = 1003;
    FireSmokeAtHex(0, 0, 15, 10);
    total = 0;
    for (int i = 0; i < kHexCount; ++i)
        if (gBlock[i].smoke == 90) ++total;
    EXPECT_EQ(total, 1) << "warhead 6 lays the maximum of 90";
}

TEST_F(SmokeFireTest, DirectSmokeAtFiveHexesLandsOnTheAimedHex) {
    for (uint32_t seed = 1; seed < 50; ++seed) {
        SeedTrial(seed);
        ResetFire();
        PutWeapon(1, 6, 2, 20, 30);
        PutUnit(0, 0, 13, 10, 10).smokeAmmo = 3;
        Arm(0, 0, 1, 5);
        gUnit[0].spotter = 0;
        gUnit[0].fireOrder = 1003;
        // Five hexes is below the six at which the experience roll starts to matter, so the
        // scatter is 0 for every seed. The remaining 2 rounds show that the call charged exactly
        // one.
        FireSmokeAtHex(0, 0, 15, 10);
        EXPECT_EQ(int(Hex(15, 10).smoke), 60) << "seed " << seed;
        EXPECT_EQ(int(gUnit[0].smokeAmmo), 2);
    }
}

TEST_F(SmokeFireTest, AnUnobservedOffMapMissionScattersByNineSteps) {
    UnitRecord& u = gUnit[0];
    RemoveObject(0);
    u.finished = 1; // off the map
    u.spotter = kNoUnit;
    u.fireOrder = 1002;
    int moved = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SeedTrial(seed);
        // Without this the second shot would reuse the old aim and never scatter. The ammunition
        // and ranging count are restored too, as either could cancel the order during 200 shots.
        gUnitFired = 0;
        u.smokeAmmo = 5;
        u.rangingCount = 0;
        FireSmokeAtHex(0, 0, 20, 20);
        if (gSmokeAim.x != 20 || gSmokeAim.y != 20) ++moved;
        EXPECT_LE(HexDistance(20, 20, int(gSmokeAim.x), int(gSmokeAim.y)), 9);
    }
    // Nine steps can lead back to the start, so some shots may stay on the aimed hex; the bound
    // leaves room for that.
    EXPECT_GT(moved, 150);
}

TEST_F(SmokeFireTest, NoSmokeRoundsLosesTheOrderAndFiresNothing) {
    gUnit[0].smokeAmmo = 0;
    gUnit[0].rangingCount = 2;
    FireSmokeAtHex(0, 0, 15, 10);
    EXPECT_EQ(int(gUnit[0].fireOrder), kNoFireOrder);
    EXPECT_EQ(int(gUnit[0].rangingCount), 0);
    EXPECT_EQ(int(Hex(15, 10).smoke), 0);
    EXPECT_EQ(gUnitFired, 0);
}

TEST_F(SmokeFireTest, TheComputersScreenGoesThreeQuartersTowardTheThreat) {
    // The screen needs a warhead above 3, which the fixture's first weapon does not have.
    Arm(0, 0, 2, 5); // a main gun of warhead 6
    PutUnit(1, 1, 13, 30, 10);
    LaySmokeTowardThreat(0, 1);
    EXPECT_EQ(int(gUnit[0].targetX), 25); // ((10 + 30) / 2 + 30) / 2
    EXPECT_EQ(int(gUnit[0].targetY), 10);
    EXPECT_EQ(int(gUnit[0].spotter), 0);
    // A threat within 4 hexes gets no screen.
    gUnit[0].targetX = 0;
    PutUnit(2, 1, 13, 13, 10);
    // targetX was zeroed beforehand, so a 0 afterwards proves that the call returned before
    // writing an order.
    LaySmokeTowardThreat(0, 2);
    EXPECT_EQ(int(gUnit[0].targetX), 0);
}

} // namespace
