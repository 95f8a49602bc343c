// The start-edge line-up of both sides and of one campaign side, and the whole-formation placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battleui/deployplace.h"
#include "game/battleui/startedges.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitsfixture.h"
#include "game/shell/random.h"
#include "testkit/calllog.h"

namespace {

constexpr uint8_t kTankClass = 13; // tracked armour
constexpr uint8_t kRifleClass = 1; // foot infantry
constexpr uint8_t kCavalryClass = 3;

UnitRecord& Unit(int16_t u, int side, uint8_t cls, int16_t x = -1, int16_t y = -1) {
    UnitRecord& r = gUnit[u];
    r.inUse = 1;
    r.side = uint8_t(side);
    r.unitClass = cls;
    r.men = 4;
    r.speed = 20;
    r.cost = 100;
    r.carriedBy = -1;
    r.firstPassenger = -1;
    r.crewed = cls == kTankClass ? 1 : 0;
    r.vehicle = cls == kTankClass ? 1 : 0;
    r.status = kStatusPinned;
    r.finished = 1;
    gLoc[u].owner = uint16_t(side);
    gLoc[u].shape1 = kNoShape;
    if (gUnitCount <= u) gUnitCount = int16_t(u + 1);
    PlaceObject(u, x, y);
    return r;
}

void Water(int16_t x, int16_t y) {
    HexAt(x, y)->flags |= kHexWater;
}

class StartEdges : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetBattle();
        gMaxX = 40;
        gMaxY = 6; // rows 1..4 take the line-up
        gScenario.turn = 0;
        gScenario.mapSide[0] = 0;
        gScenario.mapSide[1] = 1;
        gScenario.mission[0] = kMissionAdvance;
        gScenario.mission[1] = kMissionDelay;
        gScenario.keepCore = 0;
        gCampNum = 0;
        gEditorMode = 0;
        gStandInCalls.clear();
    }
    void TearDown() override { gRandomHook = nullptr; }
};

TEST_F(StartEdges, BothSidesLineUpOnTheirEdgesWithRowWrapAndDryRows) {
    for (int16_t u = 0; u < 6; ++u)
        Unit(u, 0, kRifleClass);
    Unit(6, 1, kTankClass);
    Unit(7, 1, kTankClass);
    Unit(8, 0, kRifleClass, 10, 3).hullBearing = 90; // already deployed
    Unit(9, 0, kRifleClass).reinforceTurn = 4;
    Water(38, 1); // side 1's first row is water: its tank goes down to row 2
    gWay[3][7] = {5, 5};
    PlaceAllUnitsAtStartEdges(-1);
    // Side 0 on column 1, rows 1..4 then back to row 1 (gMaxY - 2 = 4 is the last).
    const int16_t rows[6] = {1, 2, 3, 4, 1, 2};
    for (int16_t u = 0; u < 6; ++u) {
        EXPECT_EQ(1, int(gLoc[u].x)) << u;
        EXPECT_EQ(rows[u], int(gLoc[u].y)) << u;
        EXPECT_EQ(0, int(gLoc[u].direction0));
        EXPECT_EQ(0, int(gUnit[u].hullBearing));
        EXPECT_EQ(kStatusReady, int(gUnit[u].status));
        EXPECT_EQ(0, int(gUnit[u].finished));
        EXPECT_EQ(2, int(gUnit[u].hqLink));
        EXPECT_EQ(1, int(gLoc[u].hidden));
    }
    EXPECT_EQ(38, int(gLoc[6].x));
    EXPECT_EQ(2, int(gLoc[6].y));
    EXPECT_EQ(38, int(gLoc[7].x));
    EXPECT_EQ(2, int(gLoc[7].y));
    EXPECT_EQ(3, int(gLoc[7].direction0));
    EXPECT_EQ(180, int(gUnit[7].turretBearing));
    // A deployed unit stays, facing the default way outside prepared scenarios.
    EXPECT_EQ(10, int(gLoc[8].x));
    EXPECT_EQ(3, int(gLoc[8].y));
    EXPECT_EQ(0, int(gUnit[8].hullBearing));
    // A reinforcement stays off the map and keeps its off-map flag.
    EXPECT_EQ(-1, int(gLoc[9].x));
    EXPECT_EQ(1, int(gUnit[9].finished));
    EXPECT_EQ(0xFFFF, int(gWay[3][7].x));
    EXPECT_EQ(std::string::npos, gStandInCalls.find("BuyLandingCraft"));
}

TEST_F(StartEdges, PreparedScenarioKeepsFacingsAndWayPoints) {
    gScenario.keepCore = 1;
    Unit(0, 0, kRifleClass, 10, 3).hullBearing = 90;
    gLoc[0].direction0 = 2;
    gWay[0][0] = {5, 5};
    PlaceAllUnitsAtStartEdges(-1);
    EXPECT_EQ(90, int(gUnit[0].hullBearing));
    EXPECT_EQ(2, int(gLoc[0].direction0));
    EXPECT_EQ(5, int(gWay[0][0].x));
}

TEST_F(StartEdges, DefenderDigsInOffMapUnitsStayOffAndDamagedCoreVehiclesStand) {
    gScenario.mission[0] = kMissionAssault; // counted as 3: side 1 digs in
    Unit(0, 1, kRifleClass);
    Unit(1, 0, kRifleClass);
    UnitRecord& art = Unit(2, 0, 10);
    art.offMap = 1;
    UnitRecord& hurt = Unit(3, 0, kTankClass);
    hurt.campaignCore = 1;
    hurt.damage = 50; // half the cost
    hurt.swimSpeed = 3;
    UnitRecord& scratched = Unit(4, 0, kTankClass);
    scratched.campaignCore = 1;
    scratched.damage = 49;
    PlaceAllUnitsAtStartEdges(-1);
    EXPECT_EQ(1, int(gUnit[0].dugIn));
    EXPECT_EQ(0, int(gUnit[1].dugIn));
    EXPECT_EQ(-1, int(gLoc[2].x));
    EXPECT_EQ(1, int(gUnit[2].finished));
    EXPECT_EQ(0, int(gUnit[3].speed));
    EXPECT_EQ(0, int(gUnit[3].swimSpeed));
    EXPECT_EQ(20, int(gUnit[4].speed));
}

TEST_F(StartEdges, RaftsOnlyWhenSideZeroAttacksOverAWideRiver) {
    gWideRiver = 1;
    struct Case {
        uint8_t mission0, mission1;
        bool rafts;
    } cases[] = {{kMissionAssault, kMissionDefend, true},
                 {kMissionAdvance, kMissionDelay, true},
                 {kMissionDefend, kMissionAssault, false}};
    for (const Case& c : cases) {
        ResetBattle();
        gMaxX = 40;
        gMaxY = 6;
        gWideRiver = 1;
        gScenario.mapSide[1] = 1;
        gScenario.mission[0] = c.mission0;
        gScenario.mission[1] = c.mission1;
        Unit(0, 0, kRifleClass);
        Unit(1, 1, kRifleClass);
        Unit(2, 0, kCavalryClass);
        Unit(3, 1, kTankClass);
        PlaceAllUnitsAtStartEdges(-1);
        EXPECT_EQ(c.rafts, int(gUnit[0].carriesBoat) == 1) << int(c.mission0);
        EXPECT_EQ(c.rafts, int(gUnit[1].carriesBoat) == 1) << int(c.mission0);
        EXPECT_EQ(0, int(gUnit[2].carriesBoat));
        EXPECT_EQ(0, int(gUnit[3].carriesBoat));
    }
}

TEST_F(StartEdges, LandingCraftForTheAssaultingSideOfABeachBattle) {
    // A prepared scenario keeps its facings on the start edge, so only the landing-craft purchase
    // turns the assaulting side toward the enemy (side 1 starts on the right: bearing 180).
    gBeach = 1;
    gScenario.keepCore = 1;
    gScenario.mission[1] = kMissionAssault;
    Unit(0, 1, kRifleClass).turretBearing = 0;
    Unit(1, 0, kRifleClass).turretBearing = 0;
    PlaceAllUnitsAtStartEdges(-1);
    EXPECT_EQ(180, int(gUnit[0].turretBearing));
    EXPECT_EQ(0, int(gUnit[1].turretBearing)) << "the defending side buys none";
}

TEST_F(StartEdges, CampaignSideLineUpWithdrawsAndKeepsFixedAuxiliaries) {
    gCampNum = 3;
    UnitRecord& fixed = Unit(0, 0, kRifleClass);
    fixed.auxStatus = 2;
    fixed.entryX = 12;
    fixed.entryY = 3;
    UnitRecord& dead = Unit(1, 0, kTankClass);
    dead.campaignCore = 1;
    dead.status = kStatusDestroyed;
    UnitRecord& wreck = Unit(2, 0, kTankClass);
    wreck.campaignCore = 1;
    wreck.damage = 100; // its whole cost: not placed, withdrawn
    wreck.suppression = 20;
    wreck.heldOffMap = 0;
    UnitRecord& fresh = Unit(3, 0, kTankClass);
    fresh.campaignCore = 1;
    fresh.heldOffMap = 1;
    Unit(4, 0, kRifleClass).reinforceTurn = 5; // lined up with the rest
    Unit(5, 0, 44);                            // an air strike stays off the map
    Unit(6, 1, kRifleClass);                   // the other side is left alone
    PlaceSideUnitsAtStartEdge(0);
    EXPECT_EQ(12, int(gLoc[0].x));
    EXPECT_EQ(3, int(gLoc[0].y));
    EXPECT_EQ(-1, int(gLoc[1].x));
    EXPECT_EQ(1, int(gUnit[1].finished));
    EXPECT_EQ(-1, int(gLoc[2].x));
    EXPECT_EQ(1, int(gUnit[2].heldOffMap));
    EXPECT_EQ(1, int(gUnit[2].offMap));
    EXPECT_EQ(0, int(gUnit[2].suppression));
    EXPECT_EQ(1, int(gLoc[3].x));
    EXPECT_EQ(1, int(gLoc[3].y));
    EXPECT_EQ(0, int(gUnit[3].heldOffMap));
    EXPECT_EQ(1, int(gLoc[4].x));
    EXPECT_EQ(2, int(gLoc[4].y));
    EXPECT_EQ(-1, int(gLoc[5].x));
    EXPECT_EQ(1, int(gUnit[5].finished));
    EXPECT_EQ(-1, int(gLoc[6].x));
}

// Every draw answers 0: no scatter, and a refused hex is tried again unchanged.
int32_t NoScatter(RandomDraw, int32_t) {
    return 0;
}

class FormationDeploy : public StartEdges {
  protected:
    void SetUp() override {
        StartEdges::SetUp();
        gMaxX = 40;
        gMaxY = 40;
        gForm[0].inUse = 1;
        gForm[0].hqUnit = 0;
        for (int16_t u = 0; u < 12; ++u) {
            UnitRecord& r = Unit(u, 0, u == 0 ? kTankClass : kRifleClass, 1, 1);
            r.formation = 0;
            r.formationSlot = uint8_t(u);
            r.finished = 0;
        }
        gLoc[0].direction0 = 5;
        gUnit[0].hullBearing = 297;
    }
};

TEST_F(FormationDeploy, PatternAroundTheCursorKeptInsideTheMap) {
    gRandomHook = NoScatter;
    gCursorX = 20;
    gCursorY = 20;
    DeployFormationAtCursor(0);
    const int16_t expected[12][2] = {{20, 20}, {20, 19}, {20, 21}, {20, 18}, {19, 20}, {19, 19},
                                     {19, 21}, {19, 18}, {20, 22}, {19, 22}, {20, 20}, {20, 19}};
    for (int16_t u = 0; u < 12; ++u) {
        EXPECT_EQ(expected[u][0], int(gLoc[u].x)) << u;
        EXPECT_EQ(expected[u][1], int(gLoc[u].y)) << u;
        EXPECT_EQ(5, int(gLoc[u].direction0));
        EXPECT_EQ(297, int(gUnit[u].hullBearing));
    }
    // From column 0, the centre moves to column 2; with real scatter nobody leaves the rectangle.
    gRandomHook = nullptr;
    SeedRandom(7);
    gCursorX = 0;
    gCursorY = 39;
    for (int run = 0; run < 20; ++run) {
        DeployFormationAtCursor(0);
        for (int16_t u = 0; u < 12; ++u) {
            EXPECT_GE(int(gLoc[u].x), 2);
            EXPECT_LE(int(gLoc[u].x), gMaxX - 3);
            EXPECT_GE(int(gLoc[u].y), 2);
            EXPECT_LE(int(gLoc[u].y), gMaxY - 3);
        }
    }
}

TEST_F(FormationDeploy, TankAvoidsBuildingsUntilFiftyTriesFail) {
    HexAt(20, 20)->flags |= kHexBuilding;
    gCursorX = 20;
    gCursorY = 20;
    // Not scattered, the first retry shifts one column toward the edge (row draws 0 0, column 0 1).
    static std::vector<int32_t> draws;
    draws = {0, 0, 0, 0, 1};
    gRandomHook = [](RandomDraw, int32_t) -> int32_t {
        if (draws.empty()) return 0;
        const int32_t v = draws.front();
        draws.erase(draws.begin());
        return v;
    };
    DeployFormationAtCursor(0);
    EXPECT_EQ(19, int(gLoc[0].x));
    EXPECT_EQ(20, int(gLoc[0].y));
    // Every retry lands on the same building: the 51st try takes it. The rifle squad (slot 10)
    // goes onto the building at once.
    draws.clear();
    DeployFormationAtCursor(0);
    EXPECT_EQ(20, int(gLoc[0].x));
    EXPECT_EQ(20, int(gLoc[0].y));
    EXPECT_EQ(20, int(gLoc[10].x));
    EXPECT_EQ(20, int(gLoc[10].y));
}

TEST_F(FormationDeploy, OnlyAbleUnitsMove) {
    gRandomHook = NoScatter;
    gUnit[1].status = kStatusAbandoned;
    gUnit[2].auxStatus = 2;
    gUnit[3].reinforceTurn = 2;
    gUnit[4].carriedBy = 0;
    gUnit[5].offMap = 1;
    gUnit[6].men = 0;
    gCursorX = 20;
    gCursorY = 20;
    DeployFormationAtCursor(0);
    for (int16_t u = 1; u <= 6; ++u)
        EXPECT_EQ(1, int(gLoc[u].x)) << u;
    EXPECT_EQ(19, int(gLoc[7].x));
}

TEST(DeploymentLine, ZonesOfAHundredAndSixtyColumnMap) {
    ResetBattle();
    gMaxX = 160;
    gCampNum = 0;
    gEditorMode = 0;
    struct Case {
        uint8_t mission, mapSide;
        int16_t line, lastInside, firstOutside;
    } cases[] = {
        {kMissionAssault, 0, 48, 47, 48},
        {kMissionAdvance, 1, 112, 113, 112},
        {kMissionDefend, 0, 80, 79, 80},
        {kMissionDelay, 1, 80, 81, 80},
    };
    for (const Case& c : cases) {
        gScenario.mission[0] = c.mission;
        gScenario.mapSide[0] = c.mapSide;
        EXPECT_EQ(c.line, DeploymentLineColumn(0)) << int(c.mission);
        EXPECT_TRUE(InDeploymentZone(0, c.lastInside)) << int(c.mission);
        EXPECT_FALSE(InDeploymentZone(0, c.firstOutside)) << int(c.mission);
    }
    // A user campaign's stored column holds whatever the mission; elsewhere it is not used.
    gScenario.mission[0] = kMissionAssault;
    gScenario.mapSide[0] = 0;
    SetDeploymentLimitColumn(0, 30);
    EXPECT_EQ(48, DeploymentLineColumn(0));
    gCampNum = 3;
    EXPECT_EQ(30, DeploymentLineColumn(0));
    gCampNum = 0;
    // A demolition charge may go up to the half-map column of an attacking side.
    Unit(0, 0, 134);
    Unit(1, 0, kRifleClass);
    EXPECT_TRUE(MayPlaceOnColumn(0, 0, 80));
    EXPECT_FALSE(MayPlaceOnColumn(0, 0, 81));
    EXPECT_FALSE(MayPlaceOnColumn(0, 1, 80));
    gEditorMode = 1;
    EXPECT_TRUE(MayPlaceOnColumn(0, 1, 150));
    gEditorMode = 0;
}

} // namespace
