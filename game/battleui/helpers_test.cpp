// The unit and hex helpers, the undo record, the facing arc, the markers, the roster's paging, the
// formation pattern and the firing range fractions.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "game/battleui/facing.h"
#include "game/battleui/mapclicks.h"
#include "game/battleui/markers.h"
#include "game/battleui/rangemenu.h"
#include "game/battleui/roster.h"
#include "game/battleui/targetscreen.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/idtags.h"
#include "game/forces/mapobjects.h"
#include "game/forces/nationcodes.h"
#include "game/forces/typetables.h"
#include "game/forces/unitorder.h"
#include "game/forces/unitsfixture.h"
#include "game/shell/hexgeom.h"

namespace {

UnitRecord& Put(int16_t u, int16_t side, uint16_t formation, uint8_t slot, int16_t x = 10, int16_t y = 10) {
    UnitRecord& r = gUnit[u];
    r.inUse = 1;
    r.side = uint8_t(side);
    r.formation = formation;
    r.formationSlot = slot;
    r.carriedBy = -1;
    r.firstPassenger = -1;
    r.unitClass = 13;
    r.speed = 10;
    gLoc[u].owner = uint16_t(side);
    gLoc[u].shape1 = kNoShape;
    if (gUnitCount <= u) gUnitCount = int16_t(u + 1);
    PlaceObject(u, x, y);
    return r;
}

class Helpers : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetBattle();
        gEditorMode = 0;
        ClearUndoMove();
    }
};

TEST_F(Helpers, FormationOrderStepsWrapsAndSkips) {
    // Formation 2: slots 0, 1 (units 3, 1); formation 5: slot 0 (unit 2); formation 1: slot 4 (unit 0).
    Put(0, 0, 1, 4);
    Put(1, 0, 2, 1);
    Put(2, 0, 5, 0);
    Put(3, 0, 2, 0);
    Put(4, 1, 3, 0); // the other side
    Put(5, 0, 2, 2).status = kStatusAbandoned;
    struct Case {
        int16_t from, next, previous;
    } cases[] = {{0, 3, 2}, {3, 1, 0}, {1, 2, 3}, {2, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.next, NextUnitInFormationOrder(c.from, 0, false)) << c.from;
        EXPECT_EQ(c.previous, PreviousUnitInFormationOrder(c.from)) << c.from;
    }
    EXPECT_EQ(0, NextUnitInFormationOrder(-1, 0, false));
    EXPECT_EQ(5, NextUnitInFormationOrder(1, 0, true)); // all: the abandoned unit counts
    gEditorMode = 1;
    EXPECT_EQ(5, NextUnitInFormationOrder(1, 0, false));
    gEditorMode = 0;
    EXPECT_EQ(2, NextFormationUnit(1));
    EXPECT_EQ(0, NextFormationUnit(2)); // wraps to the lowest formation
    EXPECT_EQ(-1, PreviousUnitInFormationOrder(-1));
}

TEST_F(Helpers, OneFormationDoesNotWrapWithinItself) {
    Put(0, 0, 3, 0);
    Put(1, 0, 3, 1);
    EXPECT_EQ(1, NextUnitInFormationOrder(1, 0, false));
    EXPECT_EQ(0, PreviousUnitInFormationOrder(0));
    EXPECT_EQ(1, NextUnitInFormationOrder(0, 0, false));
}

// The same answers with the units kept by hex (the computer's turn) as by a look at every slot.
TEST_F(Helpers, HexCountsAndFinding) {
    for (const bool byHex : {false, true}) {
        SCOPED_TRACE(byHex ? "kept by hex" : "every slot");
        ResetBattle();
        std::optional<UnitsByHexScope> scope;
        if (byHex) scope.emplace();
        Put(3, 0, 1, 0, 7, 7);
        Put(5, 1, 1, 0, 7, 7);
        gLoc[5].hidden = 1;
        EXPECT_EQ(1, CountUnitsAtHex(7, 7));
        EXPECT_EQ(2, CountAllUnitsAtHex(7, 7));
        EXPECT_EQ(3, FindUnitAtHex(7, 7));
        EXPECT_EQ(-1, FindUnitAtHex(-1, 5));
        EXPECT_EQ(-1, FindUnitAtHex(int16_t(gMaxX), 5));
        EXPECT_EQ(-1, FindUnitAtHex(8, 7));
        // A wreck of a lower slot on the hex: the live unit is found, the wreck only with wrecks asked for.
        Put(1, 1, 1, 0, 7, 7).status = kStatusDestroyed;
        Put(2, 1, 1, 0, 8, 7).status = kStatusDestroyedBurning;
        EXPECT_EQ(3, FindUnitAtHex(7, 7));
        EXPECT_EQ(1, FindUnitOrWreckAtHex(7, 7));
        EXPECT_EQ(-1, FindUnitAtHex(8, 7));
        EXPECT_EQ(2, FindUnitOrWreckAtHex(8, 7));
        EXPECT_EQ(-1, FindUnitOrWreckAtHex(int16_t(gMaxX), 5));
        // An abandoned vehicle is still a unit on its hex.
        gUnit[1].status = kStatusAbandoned;
        EXPECT_EQ(1, FindUnitAtHex(7, 7));
        // A slot out of use, or above the unit count, is no unit; a unit that leaves is found no more.
        gUnit[1].inUse = 0;
        EXPECT_EQ(3, FindUnitAtHex(7, 7));
        gUnit[900].inUse = 1;
        PlaceObject(900, 9, 7);
        EXPECT_EQ(-1, FindUnitOrWreckAtHex(9, 7));
        PlaceObject(3, 9, 7);
        EXPECT_EQ(5, FindUnitAtHex(7, 7));
        EXPECT_EQ(3, FindUnitAtHex(9, 7));
        PlaceObject(3, -1, -1);
        EXPECT_EQ(-1, FindUnitAtHex(9, 7));
        gUnit[900] = {};
        gLoc[900].x = -1;
    }
}

TEST_F(Helpers, UndoRestoresTheRecordedMoveAndKeepsTheRecord) {
    UnitRecord& u = Put(2, 0, 1, 0, 10, 10);
    u.movesUsed = 3;
    u.hullBearing = 90;
    SaveUndoMove(2);
    PlaceObject(2, 12, 10);
    u.movesUsed = 8;
    u.hexesMoved = 2;
    u.hullBearing = 180;
    gLoc[2].direction0 = 3;
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(2, RestoreUndoMove());
        EXPECT_EQ(10, int(gLoc[2].x));
        EXPECT_EQ(3, int(u.movesUsed));
        EXPECT_EQ(0, int(u.hexesMoved));
        EXPECT_EQ(90, int(u.hullBearing));
        EXPECT_EQ(3, int(gLoc[2].direction0)); // the map facing stays that of the undone move
        PlaceObject(2, 12, 10);
    }
    ClearUndoMove(); // a spotted enemy or a shot empties it
    EXPECT_EQ(-1, RestoreUndoMove());
    EXPECT_EQ(12, int(gLoc[2].x));
    SaveUndoMove(int16_t(gUnitCount)); // beyond the unit count: ignored
    EXPECT_EQ(kNoUnit, int(gUndoMove.unit));
}

TEST_F(Helpers, FacingArcEdgesAndTurret) {
    UnitRecord& u = Put(0, 0, 1, 0, 10, 10);
    // Bearings to neighbour hexes: 0 east, 63 south-east.
    const int16_t east = HexBearing(10, 10, 11, 10), se = HexBearing(10, 10, 10, 11);
    u.hullBearing = uint16_t(east + 45);
    EXPECT_TRUE(InFacingArc(0, 11, 10)); // exactly 45 off
    u.hullBearing = uint16_t(east + 46);
    EXPECT_FALSE(InFacingArc(0, 11, 10)); // 46 off
    // An armoured unit with a turret shape looks along its turret.
    u.unitClass = 13;
    gLoc[0].shape1 = 100;
    u.hullBearing = uint16_t(east);
    u.turretBearing = uint16_t(se + 60);
    EXPECT_EQ(classArmoured[13] != 0, !InFacingArc(0, 11, 10));
    // The edge columns keep their marks.
    gBlock[HexIndex(0, 5)].displayMark = 1;
    gBlock[HexIndex(int(gMaxX) - 1, 5)].displayMark = 0;
    MarkFacingArcView(0);
    EXPECT_EQ(1, gBlock[HexIndex(0, 5)].displayMark);
    EXPECT_EQ(0, gBlock[HexIndex(int(gMaxX) - 1, 5)].displayMark);
}

TEST_F(Helpers, TurnRuleByCategory) {
    UnitRecord& fort = Put(0, 0, 1, 0, 10, 10);
    fort.unitClass = kClassFortifications;
    fort.hullBearing = 7;
    TurnUnitTowardHex(0, 14, 10);
    EXPECT_EQ(7, int(fort.hullBearing)); // no turret shape: never turns
    UnitRecord& foot = Put(1, 0, 1, 1, 10, 12);
    foot.unitClass = 1; // infantry
    ASSERT_EQ(kCategoryInfantry, classCategory[1]);
    foot.turretBearing = 7;
    TurnUnitTowardHex(1, 14, 12);
    EXPECT_EQ(0, int(foot.hullBearing));
    EXPECT_EQ(7, int(foot.turretBearing));
}

TEST_F(Helpers, IdTagsAndVictoryFlags) {
    gScenario.nation[0] = gScenario.nation[1] = 10;
    Put(0, 0, 1, 0, 0, 5); // column 0: no tag
    Put(1, 1, 1, 0, 6, 6); // side 1 of the same nation: nation 100's tag
    Put(2, 0, 1, 1, 8, 8);
    for (int16_t u = 0; u < 3; ++u)
        gUnit[u].nation = 10;
    PlaceUnitIdTags();
    EXPECT_LT(int(gLoc[kObjIdTagFirst + 0].x), 0);
    EXPECT_EQ(kNoShape, int(gLoc[kObjIdTagFirst + 0].shape0));
    EXPECT_EQ(6, int(gLoc[kObjIdTagFirst + 1].x));
    EXPECT_EQ(NationFlagFrame(100, 2), int(gLoc[kObjIdTagFirst + 1].shape0));
    EXPECT_EQ(NationFlagFrame(10, 2), int(gLoc[kObjIdTagFirst + 2].shape0));
    EXPECT_EQ(1, int(gLoc[kObjIdTagFirst + 2].hidden));
    gEditorMode = 1;
    PlaceUnitIdTags();
    EXPECT_EQ(0, int(gLoc[kObjIdTagFirst + 2].hidden));
}

TEST_F(Helpers, EntrenchSideByMission) {
    gScenario.turn = 0;
    gScenario.mission[0] = kMissionAssault;
    UnitRecord& tank = Put(0, 0, 1, 0, 5, 5);
    tank.unitClass = 13; // category 1
    UnitRecord& foot = Put(1, 0, 1, 1, 6, 6);
    foot.unitClass = 1;
    EntrenchSide(0);
    EXPECT_EQ(0, int(tank.dugIn));
    EXPECT_EQ(1, int(foot.dugIn));
    EXPECT_GE(int(gLoc[kObjEntrenchFirst + 1].shape0), 1464);
    EXPECT_LE(int(gLoc[kObjEntrenchFirst + 1].shape0), 1466);
    EXPECT_TRUE(gBlock[HexIndex(6, 6)].flags & kHexDugIn);
    gScenario.mission[0] = kMissionDefend;
    EntrenchSide(0);
    EXPECT_EQ(1, int(tank.dugIn));
    EXPECT_GE(int(gLoc[kObjEntrenchFirst].shape0), 1430);
    EXPECT_LE(int(gLoc[kObjEntrenchFirst].shape0), 1433);
    EXPECT_TRUE(gBlock[HexIndex(5, 5)].flags & kHexDugInTrench);
    // Advance, or any turn after 0: nobody digs in.
    UnitRecord& late = Put(2, 0, 1, 2, 7, 7);
    late.unitClass = 1;
    gScenario.mission[0] = kMissionAdvance;
    EntrenchSide(0);
    EXPECT_EQ(0, int(late.dugIn));
}

TEST_F(Helpers, FormationPatternGoals) {
    struct Case {
        int16_t place, side, dx, dy;
    } cases[] = {{0, 0, 0, 0},   {4, 0, -1, 0}, {4, 1, 1, 0},  {9, 1, 1, 2},
                 {53, 0, 0, -2}, {12, 0, 0, 1}, {62, 1, 0, 1}, {19, 0, -1, 2}};
    for (const Case& c : cases) {
        int16_t gx, gy;
        FormationPatternGoal(c.place, c.side, 20, 20, gx, gy);
        EXPECT_EQ(20 + c.dx, gx) << c.place;
        EXPECT_EQ(20 + c.dy, gy) << c.place;
    }
}

TEST_F(Helpers, RosterPagesRepeatTheLastLine) {
    gForm[0].inUse = 1;
    gForm[0].side = 0;
    for (int16_t u = 0; u < 40; ++u)
        Put(u, 0, 0, uint8_t(u));
    gUnit[3].inUse = 0; // holds a list row but no line
    BuildFormationList(0);
    ASSERT_EQ(40, int(gFormationList.count));
    RosterPage p = LayOutRosterPage(0, 0);
    EXPECT_EQ(25, p.shown);
    EXPECT_EQ(39, p.met);
    EXPECT_EQ(25, p.lastRow); // row 3 skipped
    const int16_t next = NextRosterPageStart(p);
    EXPECT_EQ(15, next); // never later than 25 rows before the end
    p = LayOutRosterPage(0, next);
    EXPECT_EQ(25, p.shown);
    EXPECT_EQ(25, p.met);
    for (int16_t u = 25; u < 40; ++u)
        gUnit[u].inUse = 0;
    p = LayOutRosterPage(0, 0);
    EXPECT_EQ(p.met, p.shown); // 24 units: one page, no NEXT
}

TEST_F(Helpers, TargetListWraps) {
    EXPECT_EQ(0, NextTargetEntry(2, 3));
    EXPECT_EQ(2, PreviousTargetEntry(0, 3));
    EXPECT_EQ(1, NextTargetEntry(0, 3));
}

TEST_F(Helpers, LongestUsableRangeAndFractions) {
    UnitRecord& u = Put(0, 0, 1, 0);
    for (int16_t s = 0; s < 4; ++s)
        u.weapon[s] = -1;
    EXPECT_EQ(2, LongestUsableRange(0)); // no usable weapon
    gWeaponTable[5].range = 7;
    u.weapon[1] = 5;
    u.ammo[1][kAmmoHE] = 10;
    EXPECT_EQ(7, LongestUsableRange(0));
    u.slotHit[1] = 1;
    EXPECT_EQ(2, LongestUsableRange(0));
}

} // namespace
