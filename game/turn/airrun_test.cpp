/*
 * Checks the shared flight rules and the landing rules on a small map that is reset before each
 * test. Aircraft and Descending build the two starting states, a plane waiting off the map with a
 * mission and a unit under its parachute; the tests then call a run, a landing or a single hazard
 * function and read the unit table and map objects. Chance is handled in three ways: scripted
 * draws for exact thresholds, experience 0 to rule out success, and loops over seeds for rules
 * that must hold whatever is rolled.
 */
#include "game/turn/air.h"

#include <gtest/gtest.h>

#include "game/combat/unitstate.h"
#include "game/shell/arith.h"
#include "game/turn/airflight.h"
#include "game/turn/offmap.h"
#include "game/turn/turnfixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace turntest;

constexpr int16_t kW = 40, kH = 40;

class AirRunTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTurnBattle(kW, kH); }
};

// The plane starts off the map with an empty first weapon slot and goes down at 4 points of
// damage. The exit zone is three further on, wrapping at 8: entry 6 gives exit 1.
UnitRecord& Aircraft(int16_t i, uint8_t unitClass, int16_t tx, int16_t ty, uint8_t zone) {
    UnitRecord& u = PutUnit(i, 0, unitClass, -1, -1);
    u.moveClass = kMoveAir;
    u.flying = 1;
    u.finished = 1;
    u.fireOrder = kOrderBombard;
    u.targetX = uint8_t(tx);
    u.targetY = uint8_t(ty);
    u.airEntry = zone;
    u.airExit = uint8_t((zone + 3) % 8);
    u.speed = 30;
    u.armour[kHitHullFront][kAmmoHE] = 4;
    u.weapon[0] = -1;
    return u;
}

// A unit under its parachute on the hex, of the side.
UnitRecord& Descending(int16_t i, uint8_t unitClass, int16_t x, int16_t y) {
    UnitRecord& u = PutUnit(i, 0, unitClass, x, y);
    // LandParatroops acts on units with this flag; a unit without it is left untouched.
    u.landingPending = 1;
    gLoc[i].height = 2;
    return u;
}

using FlyRun = void (*)(int16_t);

TEST_F(AirRunTest, EveryRunEndsForEveryEntryAndTarget) {
    struct Kind {
        const char* name;
        uint8_t unitClass;
        FlyRun run;
    } kinds[] = {{"spotting", 50, FlySpottingRun}, {"glider", 47, FlyToLandingZone}, {"drop", 60, FlyParaDrop},
                 {"bomb", 62, FlyBombRun},         {"dive", 44, DiveAttackRun},      {"strafe", 215, StrafingRun}};
    // The values cover the border, the margin beside it and the middle. The map is square, so they
    // serve for rows too. With zones 0 to 8, of which 8 is out of range and takes the fallback,
    // each kind flies 9 * 64 = 576 runs.
    const int16_t coords[] = {0, 1, 2, 3, 20, kW - 3, kW - 2, kW - 1};
    for (const Kind& k : kinds)
        for (uint8_t zone = 0; zone < 9; ++zone)
            for (int16_t tx : coords)
                for (int16_t ty : coords) {
                    SetUp();
                    // A known value, so the check after the run shows that the flight's own delay
                    // did not stay behind.
                    gPref.PREF_DELAY = 2;
                    UnitRecord& u = Aircraft(0, k.unitClass, tx, ty, zone);
                    if (k.unitClass == 60) {
                        UnitRecord& p = PutUnit(1, 0, 96, -1, -1);
                        p.carriedBy = 0;
                        u.firstPassenger = 1;
                    }
                    k.run(0);
                    SCOPED_TRACE(testing::Message() << k.name << " zone " << int(zone) << " target " << tx << "," << ty);
                    EXPECT_EQ(gPref.PREF_DELAY, 2);
                    EXPECT_EQ(gCursorHidden, 0);
                    EXPECT_EQ(int(u.fireOrder), int(kOrderNone));
                    // A glider is left out because after a good landing it stays on the map where
                    // it came down.
                    if (k.unitClass != 47) {
                        EXPECT_TRUE(u.finished || u.status >= kStatusDestroyed);
                        EXPECT_LT(int(gLoc[0].x), 0);
                    }
                }
}

TEST_F(AirRunTest, EntryHexLiesOnTheLineFromTheTarget) {
    ResetTurnBattle(160, 100);
    struct Case {
        int16_t tx;
        int16_t entryX;
    } cases[] = {{80, 140}, {155, 158}, {158, 159}};
    // The three cases stop for different reasons: 80 uses up its 60 steps and ends at 140, 155
    // meets the margin of 2 at 158, and 158 takes its one compulsory step onto the outer ring at
    // 159, where Flying is false.
    for (const Case& c : cases) {
        Aircraft(0, 50, c.tx, 50, 2); // zone 2: heading E
        AirFlight f(0, 3);
        f.tx = c.tx;
        f.ty = 50;
        f.PlaceAtEntry(60, 2, false);
        EXPECT_EQ(int(f.x), c.entryX) << c.tx;
        EXPECT_EQ(int(f.y), 50);
        EXPECT_EQ(int(f.heading), 3); // back toward the target point
        EXPECT_EQ(f.Flying(), c.entryX < 159);
    }
}

TEST_F(AirRunTest, TargetBeyondTheMapIsMovedOntoIt) {
    UnitRecord& u = Aircraft(0, 50, 200, 7, 1);
    ClampAirTarget(0);
    // Column 200 lies off the 40 wide map and is clamped to 38. Row 7 is already in range, so
    // clamping leaves it alone.
    EXPECT_EQ(int(u.targetX), kW - 2);
    EXPECT_EQ(int(u.targetY), 7);
    u.targetX = 0; // on the map: kept
    ClampAirTarget(0);
    EXPECT_EQ(int(u.targetX), 0);
}

TEST_F(AirRunTest, UnsetZonesFlyInNorthEastOutSouthEast) {
    EXPECT_EQ(AirZoneDirection[1], 5);
    EXPECT_EQ(AirZoneDirection[4], 1);
}

TEST_F(AirRunTest, ComputerEntryByMapSide) {
    UnitRecord& u = Aircraft(0, 44, 20, 12, 0);
    gScenario.mapSide[0] = 0;
    SeedRandom(3);
    ChooseAirEntryExit(0);
    // Row 12 is near the top, so the edge rule overrides the random pair. Entry 3 with exit 1 also
    // shows that the fallback was used: an approach direction of 3 would have given exit 5 here.
    EXPECT_EQ(int(u.airEntry), 3);
    EXPECT_EQ(int(u.airExit), 1);
    u.targetY = 10;
    ChooseAirEntryExit(0);
    EXPECT_EQ(int(u.airExit), 5);
    u.moveClass = kMoveFoot;
    u.airEntry = 7;
    ChooseAirEntryExit(0);
    EXPECT_EQ(int(u.airEntry), 7);
}

TEST_F(AirRunTest, NoTransportFliesOnTurnZero) {
    gScenario.turn = 0;
    UnitRecord& a = Aircraft(0, 60, 20, 20, 1);
    UnitRecord& b = Aircraft(1, 61, 20, 20, 1);
    // The launch returns at the first due transport, so the second one keeps its timer at 0.
    LaunchAirTransportRuns(0);
    EXPECT_EQ(int(a.missionTimer), 6);
    EXPECT_EQ(int(b.missionTimer), 0);
    EXPECT_EQ(int(a.fireOrder), int(kOrderBombard));
}

// A landing zone on the border, or stored beyond the map, gives an entry on the outer ring or
// beyond: the glider never starts its approach (it is not set down at the map's edge instead).
TEST_F(AirRunTest, GliderOnBorderEntryIsAborted) {
    for (int16_t zoneX : {1, 200}) {
        SetUp();
        // Zone 6 leads west, so from column 1 the first outward step already reaches the outer
        // ring.
        UnitRecord& g = Aircraft(0, 47, zoneX, 20, 6);
        g.experience = 0; // no scatter
        FlyToLandingZone(0);
        EXPECT_LT(int(gLoc[0].x), 0) << zoneX;
        EXPECT_EQ(int(g.finished), 1) << zoneX;
        EXPECT_EQ(int(g.fireOrder), int(kOrderNone)) << zoneX;
        EXPECT_EQ(int(g.status), kStatusReady) << zoneX;
    }
}

TEST_F(AirRunTest, GliderCrewRollTakesAQuarterOff) {
    UnitRecord& g = Aircraft(0, 47, 20, 20, 1);
    gScenario.visibility = 5;
    g.experience = 100;
    {
        // With experience 100 a roll of 49 succeeds and 50 fails. Success takes the hazard from 30
        // to 22, the fraction of 22.5 being dropped.
        testkit::ScriptedRandom r({testkit::Below(100, 49)});
        EXPECT_EQ(GliderLandingHazard(0, 20, 20), 22);
        EXPECT_EQ(r.Errors(), "");
    }
    {
        testkit::ScriptedRandom r({testkit::Below(100, 50)});
        EXPECT_EQ(GliderLandingHazard(0, 20, 20), 30);
        EXPECT_EQ(r.Errors(), "");
    }
}

TEST_F(AirRunTest, ParatroopTrainingRoll) {
    gScenario.visibility = 30;
    UnitRecord& p = Descending(0, 96, 20, 20);
    p.experience = 100;
    bool immune = false;
    // Eight men face a hazard of 5 and four men 2, half of it rounded down. A successful roll
    // takes a quarter off: 3.75 becomes 3, and 1.5 becomes 1.
    struct Case {
        uint8_t men;
        int32_t roll;
        int32_t h;
    } cases[] = {{8, 49, 3}, {8, 50, 5}, {4, 49, 1}, {4, 50, 2}};
    for (const Case& c : cases) {
        p.men = c.men;
        testkit::ScriptedRandom r({testkit::Below(100, c.roll)});
        EXPECT_EQ(ParaLandingHazard(0, immune), c.h) << int(c.men) << " " << c.roll;
        EXPECT_EQ(r.Errors(), "");
    }
}

TEST_F(AirRunTest, GliderHazardExamples) {
    UnitRecord& g = Aircraft(0, 47, 20, 20, 1);
    gScenario.visibility = 5;
    EXPECT_EQ(GliderHazard(0, 20, 20), 30);
    EXPECT_EQ(MulFactor(GliderHazard(0, 20, 20), 0.75), 22);
    gDragon[HexIndex(21, 20)] = 1;
    gLoc[kObjDragonFirst].direction1 = 3;
    PlaceObject(kObjDragonFirst, 21, 20);
    EXPECT_EQ(GliderHazard(0, 21, 20) - GliderHazard(0, 20, 20), 85);
    // The damage stays set for the water check below, so its 20 points count there as well, making
    // 115.
    g.damage = 2;
    EXPECT_EQ(GliderHazard(0, 20, 20), 50);
    Hex(22, 20).flags = kHexWater;
    EXPECT_EQ(GliderHazard(0, 22, 20), 95 + 20);
}

TEST_F(AirRunTest, ParatroopHazardInOpenGround) {
    gScenario.visibility = 30;
    UnitRecord& p = Descending(0, 96, 20, 20);
    p.experience = 0; // the training roll fails
    p.men = 8;
    bool immune = false;
    EXPECT_EQ(ParaLandingHazard(0, immune), 5);
    p.men = 4;
    EXPECT_EQ(ParaLandingHazard(0, immune), 2);
    EXPECT_FALSE(immune);
}

TEST_F(AirRunTest, LoneAmmoCarrierNeverLoses) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
        SetUp();
        SeedRandom(seed);
        Hex(20, 20).flags = kHexTrees | kHexBuilding;
        UnitRecord& a = Descending(0, 56, 20, 20);
        a.men = 1;
        LandParatroops(0);
        ASSERT_EQ(a.men, 1);
        ASSERT_EQ(a.landingPending, 0);
    }
}

TEST_F(AirRunTest, LandingLossesAddToDamage) {
    int seen = 0;
    for (uint32_t seed = 0; seed < 100; ++seed) {
        SetUp();
        SeedRandom(seed);
        Hex(20, 20).flags = kHexTrees | kHexBuilding;
        UnitRecord& p = Descending(0, 96, 20, 20);
        p.damage = 7;
        p.men = 9;
        LandParatroops(0);
        // Seeds that kill everyone or no one are passed over; a stick losing 3 of its 9 men must
        // show damage 10.
        if (p.men == 0 || p.men == 9) continue;
        ++seen;
        EXPECT_EQ(int(p.damage), 7 + (9 - p.men));
    }
    // Keeps the test from passing merely because nearly every seed was skipped.
    EXPECT_GT(seen, 10);
}

TEST_F(AirRunTest, StickOnWaterLosesEveryMan) {
    Hex(20, 20).flags = kHexWater;
    UnitRecord& p = Descending(0, 96, 20, 20);
    p.men = 6;
    LandParatroops(0);
    EXPECT_EQ(int(p.men), 0);
    EXPECT_GE(int(p.status), kStatusDestroyed);
}

TEST_F(AirRunTest, StickOnTheOuterRingIsLost) {
    UnitRecord& p = Descending(0, 96, 0, 20);
    LandParatroops(0);
    EXPECT_EQ(int(p.landingPending), 0);
    EXPECT_GE(int(p.status), kStatusDestroyed);
    EXPECT_LT(int(gLoc[0].x), 0);
}

TEST_F(AirRunTest, NoDescendingUnitsChangeNothing) {
    UnitRecord& p = PutUnit(0, 0, 96, 20, 20);
    const UnitRecord before = p;
    LandParatroops(0);
    EXPECT_EQ(std::memcmp(&before, &p, sizeof p), 0);
}

} // namespace
