// The end of a side's turn: the sequence, drowning, the next side's preparation and the carry-over
// of shots.
#include "game/turn/endturn.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/forces/mapobjects.h"
#include "game/turn/endturn_fixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace endturntest;
using testkit::Below;
using testkit::ScriptedRandom;

class EndTurnTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetEndTurnBattle(); }
    static void DeepWater(int16_t x, int16_t y, uint32_t extra = 0) {
        Hex(x, y).flags = kHexWater | extra;
        Hex(x, y).elevation = -2;
    }
};

TEST_F(EndTurnTest, UnitsOnDeepWaterWithoutMeansToStayAfloatDrown) {
    struct Case {
        const char* what;
        uint8_t unitClass;
        int16_t x, y;
        uint32_t extraFlags;
        int16_t elevation;
        bool drowns;
    } cases[] = {
        {"a tank on deep water", 13, 20, 20, 0, -2, true},
        {"infantry on deep water", 1, 20, 20, 0, -3, true},
        {"shallow water", 13, 20, 20, 0, -1, false},
        {"a wooden bridge", 13, 20, 20, kHexWoodBridge, -2, false},
        {"a stone bridge", 13, 20, 20, kHexStoneBridge, -2, false},
        {"a ford", 13, 20, 20, kHexStream, -2, false},
        {"a swamp", 13, 20, 20, kHexSwamp, -2, false},
        {"a hovercraft", 239, 20, 20, 0, -2, false},
        {"an aircraft", 44, 20, 20, 0, -2, false},
        {"column 0", 13, 0, 20, 0, -2, false},
        {"row 0", 13, 20, 0, 0, -2, false},
    };
    for (const Case& c : cases) {
        SetUp();
        UnitRecord& u = PutUnit(0, 0, c.unitClass, c.x, c.y);
        Hex(c.x, c.y).flags = kHexWater | c.extraFlags;
        Hex(c.x, c.y).elevation = c.elevation;
        DrownUnitsInDeepWater();
        EXPECT_EQ(u.status >= kStatusDestroyed, c.drowns) << c.what;
        EXPECT_EQ(int(gLoc[0].x) == -1, c.drowns) << c.what;
    }
    // A swimmer, a carried unit, an exempt unit and a waiting reinforcement stay afloat too.
    for (int k = 0; k < 4; ++k) {
        SetUp();
        DeepWater(20, 20);
        UnitRecord& u = PutUnit(0, 0, 13);
        if (k == 0) u.swimSpeed = 3;
        if (k == 1) u.carriedBy = 5;
        if (k == 2) u.drownExempt = 1;
        if (k == 3) u.reinforceTurn = 4;
        DrownUnitsInDeepWater();
        EXPECT_LT(int(u.status), int(kStatusDestroyed)) << k;
    }
}

TEST_F(EndTurnTest, MineletsOfOnMapLaunchersFireOnce) {
    PutWeapon(1, 15, 2, 20);
    PutWeapon(2, 7, 10, 40);
    for (int16_t i = 0; i < 3; ++i) {
        PutUnit(i, 0, i == 0 ? 137 : i == 1 ? 210 : 211, -1, -1);
        Arm(i, 0, 1, 5);
        Arm(i, 1, 2, 5);
    }
    gUnit[3].weapon[0] = 1; // a slot of a free unit slot counts as well
    gUnitCount = 4;
    DrownUnitsInDeepWater();
    EXPECT_EQ(int(gUnit[0].slotHit[0]), 1);
    EXPECT_EQ(int(gUnit[0].slotHit[1]), 0);
    EXPECT_EQ(int(gUnit[1].slotHit[0]), 0) << "off-map minelet artillery keeps firing";
    EXPECT_EQ(int(gUnit[2].slotHit[0]), 0);
    EXPECT_EQ(int(gUnit[3].slotHit[0]), 1);
}

TEST_F(EndTurnTest, UnitsThatStayedPutDigIn) {
    struct Case {
        const char* what;
        uint8_t unitClass;
        uint32_t flags;
        uint8_t hexesMoved;
        bool carried, digs;
    } cases[] = {
        {"infantry on a dug-in hex", 1, kHexDugIn, 0, false, true},
        {"a weapon team on a dug-in hex", 4, kHexDugIn, 0, false, true},
        {"a tank on a dug-in hex", 13, kHexDugIn, 0, false, false},
        {"a tank on a vehicle dug-in hex", 13, kHexDugInTrench, 0, false, true},
        {"infantry on a vehicle dug-in hex", 1, kHexDugInTrench, 0, false, false},
        {"a helicopter on a vehicle dug-in hex", 53, kHexDugInTrench, 0, false, false},
        {"a tank on a trench", 13, kHexTrench, 0, false, true},
        {"a tank that moved", 13, kHexTrench, 2, false, false},
        {"a carried unit", 13, kHexTrench, 0, true, false},
        {"open ground", 13, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        UnitRecord& u = PutUnit(0, 1, c.unitClass);
        u.experience = 0; // no infantry forgets its move
        Hex(20, 20).flags = c.flags;
        u.hexesMoved = c.hexesMoved;
        if (c.carried) u.carriedBy = 3;
        PrepareSideTurn(1);
        EXPECT_EQ(int(u.dugIn), c.digs ? 1 : 0) << c.what;
    }
}

TEST_F(EndTurnTest, PreparationResetsTheTurnsCountersForTheSideOnly) {
    UnitRecord& u = PutUnit(0, 1, 13);
    u.aiTargeted = 7;
    u.hexesMoved = 4;
    u.movesUsed = 9;
    u.fireExposure = 2;
    u.aiHandled = 1;
    u.moveDirection = 2;
    u.missionTimer = 20;
    u.unloadedThisTurn = 1;
    UnitRecord& plane = PutUnit(1, 1, 44, -1, -1);
    plane.finished = 1;
    plane.status = kStatusRetreating;
    plane.missionTimer = 5;
    UnitRecord& other = PutUnit(2, 0, 13);
    other.hexesMoved = 4;
    PrepareSideTurn(1);
    EXPECT_EQ(int(u.aiTargeted), 3);
    EXPECT_EQ(int(u.movedForSighting), 4);
    EXPECT_EQ(int(u.hexesMoved) + u.movesUsed + u.fireExposure + u.aiHandled + u.unloadedThisTurn, 0);
    EXPECT_EQ(int(u.moveDirection), 9);
    EXPECT_EQ(int(u.missionTimer), 14);
    EXPECT_EQ(int(plane.missionTimer), 0);
    EXPECT_EQ(int(plane.status), int(kStatusReady)) << "an aircraft home again is ready";
    EXPECT_EQ(int(other.hexesMoved), 4);
}

TEST_F(EndTurnTest, InfantryMayForgetItsMoveByExperience) {
    for (int draw : {19, 20}) {
        SetUp();
        UnitRecord& u = PutUnit(0, 0, 1);
        u.experience = 70;
        u.hexesMoved = 3;
        ScriptedRandom random({Below(100, draw)});
        PrepareSideTurn(0);
        EXPECT_EQ(random.Errors(), "");
        EXPECT_EQ(int(u.movedForSighting), draw < 20 ? 0 : 3) << draw;
        EXPECT_EQ(int(u.dugIn), 0);
    }
}

// A unit whose slots may fire 7 shots a turn: rate 12 over warhead 3 with experience 100.
UnitRecord& SevenShotUnit(int16_t i, int16_t side) {
    PutWeapon(1, 6, 3, 30);
    UnitRecord& u = PutUnit(i, side, 13);
    u.rateOfFire = 12;
    u.experience = 100;
    Arm(i, 0, 1, 20);
    Arm(i, 1, 1, 20);
    return u;
}

TEST_F(EndTurnTest, ShotsCarryOverAtHalfTheirCount) {
    UnitRecord& u = SevenShotUnit(0, 1);
    u.shots[0] = 9;
    u.shots[1] = 5;
    u.fireSignature = 2;
    u.revealedByFire = 1;
    UnitRecord& b = SevenShotUnit(1, 1);
    b.shots[0] = 9;
    b.fireOrder = 1001;
    gLeader[700].rallyStrain = 3;
    HalveShotsFired(1);
    EXPECT_EQ(int(u.shots[0]), 2) << "capped at the 7 less the signature 2 available, then halved";
    EXPECT_EQ(int(u.shots[1]), 2);
    EXPECT_EQ(int(u.fireSignature) + u.revealedByFire, 0);
    EXPECT_EQ(int(b.shots[0]), 0) << "a bombardment mission starts fresh";
    EXPECT_EQ(int(gLeader[700].rallyStrain), 0);
}

TEST_F(EndTurnTest, ASideEndsItsTurnWithAtMostHalfItsRateSpent) {
    UnitRecord& u = SevenShotUnit(0, 0);
    u.shots[0] = 9;
    u.shots[1] = 2;
    u.fireSignature = 1;
    UnitRecord& b = SevenShotUnit(1, 0);
    b.shots[0] = 9;
    b.fireOrder = 1001;
    b.fireSignature = 1;
    CapCarriedOverShots(0);
    EXPECT_EQ(int(u.shots[0]), 3) << "(7 less the signature 1) / 2";
    EXPECT_EQ(int(u.shots[1]), 2);
    EXPECT_EQ(int(u.fireSignature), 0);
    EXPECT_EQ(int(b.shots[0]), 9);
    EXPECT_EQ(int(b.fireSignature), 1);
}

TEST_F(EndTurnTest, TheSequenceHoldsDueReinforcementsOffAndDrownsBeforeRetreats) {
    UnitRecord& due = PutUnit(0, 0, 1, 10, 10);
    due.reinforceTurn = 5;
    DeepWater(20, 20);
    UnitRecord& routed = PutUnit(1, 0, 13, 20, 20);
    routed.status = kStatusRouted;
    routed.suppression = 60;
    gCursorHidden = 1;
    EndSideTurn(0);
    EXPECT_EQ(int(due.finished), 1);
    EXPECT_GE(int(routed.status), int(kStatusDestroyed));
    EXPECT_EQ(int(gLoc[1].x), -1) << "a drowned unit does not retreat";
    EXPECT_EQ(int(gCursorHidden), 0);
    EXPECT_EQ(int(gRetreatPassActive), 0);
}

TEST_F(EndTurnTest, SmokeDecaysFromTheEndOfTheThirdTurnOn) {
    for (int turn = 1; turn <= 4; ++turn) {
        SetUp();
        gScenario.turn = uint8_t(turn);
        Hex(20, 20).smoke = 50;
        EndSideTurn(0);
        if (turn <= 2) {
            EXPECT_EQ(int(Hex(20, 20).smoke), 50) << turn;
        } else {
            EXPECT_LT(int(Hex(20, 20).smoke), 50) << turn;
        }
    }
}

} // namespace
