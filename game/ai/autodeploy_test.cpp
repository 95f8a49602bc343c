/*
 * Checks the computer's deployment at three scales: single rules such as the base column and the
 * hold line, hand-built formations on a clear map, and whole generated battles. The hand-built
 * tests call ClearField first and PutFormation second, since the second reads the map width the
 * first has set. Results are read back from the globals the deployment writes: the cursor, the
 * unit locations in gLoc and the formation's order value. Where chance plays a part, a test either
 * seeds the generator and compares exact outcomes, or runs many seeds and checks the range they
 * cover.
 */
#include "game/ai/autodeploy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/ai/followup.h"
#include "game/battleui/startedges.h"
#include "game/common/mapviewvars.h"
#include "game/common/special.h"
#include "game/forces/unitsfixture.h"
#include "game/turn/battle_fixture.h"
#include "game/turn/movecost.h"

namespace {

constexpr uint8_t kInfantry = 1, kMainBattleTank = 59;

// A clear map of the width and one side's formation of units of one class; side 1 attacks from
// the right edge.
void ClearField(int w, int h) {
    ResetBattle();
    gMaxX = w;
    gMaxY = h;
    gScenario.turn = 0;
    gScenario.length = 30;
    gScenario.mission[0] = kMissionDefend;
    gScenario.mission[1] = kMissionAssault;
    gScenario.mapSide[0] = 0;
    gScenario.mapSide[1] = 1;
    gCompSide = 2;
    std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
}

// The unit in slot 0 doubles as the HQ. Everyone starts in column gMaxX - 2, one row apart from
// row 5: on a map 100 wide, unit 0 stands at 98,5 and an eleventh unit at 98,15, which the
// placement tests use to recognise a unit that was not moved.
void PutFormation(int16_t formation, int16_t side, uint8_t unitClass, int16_t first, int count) {
    gForm[formation].inUse = 1;
    gForm[formation].side = uint16_t(side);
    gForm[formation].hqUnit = uint16_t(first);
    gForm[formation].orderValue = 10;
    for (int i = 0; i < count; ++i) {
        UnitRecord& u = PutUnit(int16_t(first + i), side, unitClass, int16_t(gMaxX - 2), int16_t(5 + i));
        u.formation = uint16_t(formation);
        u.formationSlot = uint8_t(i);
    }
}

// Each case sets every input it varies, so none leaks into the next, and gRiverRandom is held at 0
// to keep the expected columns fixed. On this map of 160 columns an attacker starts a quarter in
// from its own edge, at 40 or 120, while a defender stands within two columns of the centre, 80.
TEST(AutoDeployZone, BaseColumnsOfAttackersAndDefenders) {
    struct Case {
        const char* what;
        uint8_t mission, mapSide, beach, river;
        int expected;
    } cases[] = {
        {"attacker from the right", kMissionAssault, 1, 0, 0, 120},
        {"attacker from the left", kMissionAdvance, 0, 0, 0, 40},
        {"attacker over a north-south river (0.6 x 160 truncates to 95)", kMissionAssault, 1, 0, 1, 95},
        {"attacker from the sea keeps its quarter", kMissionAssault, 0, 1, 1, 40},
        {"defender on the right", kMissionDefend, 1, 0, 0, 81},
        {"defender on the left", kMissionDelay, 0, 0, 0, 79},
        {"defender behind a wide river", kMissionDefend, 1, 0, 1, 82},
        {"defender of a beach", kMissionDefend, 1, 1, 0, 78},
    };
    for (const Case& c : cases) {
        ClearField(160, 100);
        gScenario.mission[1] = c.mission;
        gScenario.mapSide[1] = c.mapSide;
        gBeach = c.beach;
        gWideRiver = c.river;
        gRiverRandom = 0;
        EXPECT_EQ(DeployBaseColumn(1), c.expected) << c.what;
    }
}

// The cursor column of each placement of a single formation, over many seeds.
std::set<int> CursorColumns(uint8_t unitClass, int seeds) {
    // An ordered set, so a caller reads the lowest and highest column from its two ends.
    std::set<int> columns;
    for (int seed = 1; seed <= seeds; ++seed) {
        ClearField(160, 100);
        PutFormation(0, 1, unitClass, 0, 4);
        SeedRandom(uint32_t(seed));
        // The -1 marks a run that never moved the cursor; such a run is left out instead of
        // counting as a column.
        gCursorX = -1;
        ComputerDeploySide(1);
        if (gCursorX >= 0) columns.insert(gCursorX);
    }
    return columns;
}

// Infantry must reach both 120, the base column, and 130, ten columns nearer its own edge. These
// are exact ends, so the seed count matters: with too few seeds an end might not be drawn. Tanks
// are only held within 124 to 132, and more than five different columns show that their draw
// really spreads.
TEST(AutoDeployZone, AttackerCursorColumnsOnAWideMap) {
    const std::set<int> infantry = CursorColumns(kInfantry, 150);
    ASSERT_FALSE(infantry.empty());
    EXPECT_EQ(*infantry.begin(), 120);
    EXPECT_EQ(*infantry.rbegin(), 130);
    const std::set<int> tanks = CursorColumns(kMainBattleTank, 150);
    ASSERT_FALSE(tanks.empty());
    EXPECT_GE(*tanks.begin(), 124);
    EXPECT_LE(*tanks.rbegin(), 132);
    EXPECT_GT(tanks.size(), 5u);
}

TEST(AutoDeployFollowUp, HoldLineAndForceHqOfAnAttackerOnTheRight) {
    // For a side on the right, smaller columns lie towards the enemy. The line is column 112, so
    // the first column behind it is 113.
    ClearField(160, 100);
    EXPECT_EQ(HoldLineColumn(1), 112);
    EXPECT_EQ(HoldLineColumn(0), 80) << "a defender holds the centre column";
    std::set<int> hqColumns;
    for (int seed = 1; seed <= 60; ++seed) {
        ClearField(160, 100);
        // Takes units 0 to 2: unit 0 is the HQ whose column is collected, and the other two are
        // then moved to the hexes under test.
        PutFormation(0, 1, kInfantry, 0, 3);
        PlaceObject(1, 100, 50); // beyond the hold line
        PlaceObject(2, 159, 30); // on the edge column
        SeedRandom(uint32_t(seed));
        PlaceForceHqAndHoldLine(1, 1);
        hqColumns.insert(int(gLoc[0].x));
        EXPECT_EQ(int(gLoc[1].x), 113) << "moved to the first column behind the line";
        EXPECT_EQ(int(gLoc[1].y), 50);
        EXPECT_EQ(int(gLoc[2].x), 113) << "an edge hex counts as beyond the line";
    }
    // The HQ's column varies with the seed, from 13 down to 8 columns short of the map width of
    // 160.
    EXPECT_EQ(*hqColumns.begin(), 147);
    EXPECT_EQ(*hqColumns.rbegin(), 152);
}

TEST(AutoDeployPlacement, ElevenPlaceableUnitsLeaveTheLastWhereItWas) {
    ClearField(100, 60);
    gScenario.mission[1] = kMissionDefend;
    PutFormation(0, 1, 2 /* an infantry weapon team */, 0, 11);
    // PlaceFormationAroundCursor is called directly here, so the test has to set the cursor
    // itself.
    gCursorX = 60;
    gCursorY = 30;
    PlaceFormationAroundCursor(0, 1, DeployBaseColumn(1), kMissionDefend, 11);
    for (int16_t u = 0; u < 10; ++u) {
        EXPECT_GE(int(gLoc[u].x), DeployBaseColumn(1)) << "unit " << u << " stays behind the base column";
        EXPECT_LE(std::abs(gLoc[u].y - 30), 40);
    }
    EXPECT_EQ(int(gLoc[10].x), 98) << "the eleventh stays on its start hex";
    EXPECT_EQ(int(gLoc[10].y), 15);
}

TEST(AutoDeployPlacement, FlankBoxSupportKeepsItsMarkAndAFullBoxMovesNobody) {
    ClearField(100, 60);
    PutFormation(0, 1, 9 /* field gun */, 0, 2);
    SeedRandom(3);
    ComputerDeploySide(1);
    // PutFormation wrote 10, so a 9 here can only come from the deployment.
    EXPECT_EQ(gForm[0].orderValue, 9);
    EXPECT_GE(int(gLoc[0].x), 90) << "the rear box of the right side";
    // Every hex of the box taken: the gun stays where it is.
    ClearField(100, 60);
    PutFormation(0, 1, 9, 0, 1);
    // Fills every inner hex, not just the box, so the test holds wherever the box lies. The gun
    // must then still be on 98,5, its start hex.
    for (int x = 1; x < 99; ++x)
        for (int y = 1; y < 59; ++y)
            gHexOccupancy[HexIndex(x, y)] = 1;
    PlaceFormationInFlankBox(0, 0);
    EXPECT_EQ(int(gLoc[0].x), 98);
    EXPECT_EQ(int(gLoc[0].y), 5);
}

// A generated battle deployed by the computer on both sides.
class DeployedBattle : public battletest::HeadlessBattle {
  public:
    // The missions are written after the reset and the map generation, so neither can replace the
    // pair the test asked for, and before forces are bought and placed. With both false, side 0 is
    // left at its start edge for the caller to deploy.
    void Deploy(int width, int height, uint32_t seed, uint8_t mission0, uint8_t mission1, bool both = true) {
        setup_.seed = seed;
        setup_.width = int16_t(width);
        setup_.height = int16_t(height);
        setup_.unitsPerSide = 90;
        ResetState();
        SeedRandom(seed);
        GenerateBattleMap();
        gScenario.mission[0] = mission0;
        gScenario.mission[1] = mission1;
        gScenario.turn = 0;
        gCompSide = 3;
        for (int16_t side = 0; side < 2; ++side)
            BuyForces(side);
        CountUnits(-1);
        PlaceAllUnitsAtStartEdges(-1);
        ComputerDeploySide(1);
        if (both) ComputerDeploySide(0);
    }
};

// Returns the faults as text, empty when there are none, so a failing test names the units. The
// walk stops once the text reaches 300 characters, so checked is a full count only when few faults
// are found.
std::string Misplaced(int& checked) {
    std::string out;
    checked = 0;
    for (int16_t u = 0; u < gUnitCount && out.size() < 300; ++u) {
        const UnitRecord& r = gUnit[u];
        // Skips units with no place of their own to judge, such as passengers and reinforcements
        // due on a later turn.
        if (r.inUse != 1 || r.carriedBy >= 0 || r.finished != 0 || r.offMap != 0 || r.reinforceTurn != 0 ||
            r.status >= kStatusAbandoned)
            continue;
        ++checked;
        const int x = gLoc[u].x, y = gLoc[u].y;
        const std::string id = "unit " + std::to_string(u) + " (class " + std::to_string(r.unitClass) +
                               ") at " + std::to_string(x) + "," + std::to_string(y);
        // Reported once and left there, because the checks below need a hex on the map.
        if (!IsOnMap(x, y) || IsEdgeHex(int16_t(x), int16_t(y))) {
            out += id + " off the inner map; ";
            continue;
        }
        // A boat stays where its formation was put when the map has no open water on its side.
        const bool boat = r.moveClass == kMoveBoat || r.moveClass == kMoveAssaultBoat;
        if (!boat && IsImpassableCost(MoveCost(int16_t(x), int16_t(y), u, 0)))
            out += id + " on a hex it cannot enter; ";
        // The comparison is strict: a unit standing on the line's own column counts as beyond it.
        const int line = HoldLineColumn(r.side);
        const bool behind = gScenario.mapSide[r.side] == 1 ? x > line : x < line;
        if (!behind) out += id + " beyond its hold line " + std::to_string(line) + "; ";
    }
    return out;
}

TEST(AutoDeployProperty, EveryDeployedUnitStandsOnTheMapInsideItsZone) {
    const uint8_t missions[][2] = {{kMissionAssault, kMissionDefend},
                                   {kMissionDefend, kMissionAdvance},
                                   {kMissionAdvance, kMissionAdvance},
                                   {kMissionDelay, kMissionAssault}};
    DeployedBattle battle;
    for (int width : {20, 100, 160})
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            // Seeds 1 to 10 use each pairing at least twice for every width; seeds 4 and 8, for
            // example, take the first.
            const uint8_t* m = missions[seed % 4];
            battle.Deploy(width, width == 20 ? 30 : 60, seed, m[0], m[1]);
            int checked = 0;
            EXPECT_EQ(Misplaced(checked), "") << "width " << width << " seed " << seed;
            // Without this count, a battle that put nobody on the map would pass with no faults.
            EXPECT_GT(checked, 100) << "both forces stand on the map";
        }
}

// The formation types come from the deploying side's own orders of battle, whichever nation's file
// was read last: the same seed deploys the side the same way after its own file as after one whose
// formations are all companies.
TEST(AutoDeployProperty, TheSideDeploysByItsOwnFormationTypesWhateverFileWasReadLast) {
    DeployedBattle battle;
    int differing = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        battle.Deploy(100, 60, seed, kMissionAssault, kMissionDefend, false);
        // Static storage keeps these large tables off the stack; each seed overwrites them before
        // they are read.
        static MapObjectRecord start[kMapObjectCount], after[2][kMapObjectCount];
        static FormationRecord forms[kFormationSlots];
        static UnitRecord units[kUnitSlots];
        std::memcpy(start, gLoc, sizeof gLoc);
        std::memcpy(forms, gForm, sizeof gForm);
        std::memcpy(units, gUnit, sizeof gUnit);
        // Both runs start from the same copied state and differ only in the file read last.
        for (int run = 0; run < 2; ++run) {
            std::memcpy(gLoc, start, sizeof gLoc);
            std::memcpy(gForm, forms, sizeof gForm);
            std::memcpy(gUnit, units, sizeof gUnit);
            // Hexes filled by the first run would otherwise block the second and make the results
            // differ for the wrong reason.
            std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
            if (run == 0) {
                LoadOobFile(gScenario.nation[0]);
            } else {
                // The other nation's file, whose formations are all companies.
                uint8_t* other = LoadOobFile(gScenario.nation[1]);
                ASSERT_NE(other, nullptr);
                for (int entry = 1; entry < kOobFormationEntries; ++entry)
                    SetOobByte(other, kOobFormType, entry, 2);
            }
            // Seeded after the file is loaded, so both runs enter the deployment with the same
            // random sequence.
            SeedRandom(seed + 100);
            ComputerDeploySide(0);
            std::memcpy(after[run], gLoc, sizeof gLoc);
            ForgetOobCache(); // the altered file in memory is read afresh from the folder
        }
        // Compares the whole location table byte by byte, adding at most one per seed however many
        // units differ.
        differing += std::memcmp(after[0], after[1], sizeof after[0]) != 0;
    }
    EXPECT_EQ(differing, 0) << "seeds whose deployment changed with the file read before it";
}

} // namespace
