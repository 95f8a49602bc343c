// The support planner's rules without its screen: which units may take missions, the page rows,
// giving, cancelling and shifting missions, air zones, pre-registered points, and a planned
// bombardment landing; then the op-fire filter edits, the rally hex copies and the HQ menu and
// company pages.
#include <gtest/gtest.h>

#include <cstring>

#include "game/battleui/company.h"
#include "game/battleui/firelist.h"
#include "game/battleui/hqmenu.h"
#include "game/battleui/missionorders.h"
#include "game/battleui/opfilter.h"
#include "game/battleui/pretargets.h"
#include "game/battleui/rally.h"
#include "game/combat/artydelay.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitorder.h"
#include "game/shell/random.h"
#include "game/turn/bombard.h"
#include "game/turn/offmap.h"
#include "game/turn/endturn_fixture.h"
#include "game/turn/turnfixture.h"

namespace {

using turntest::PutUnit;

constexpr uint8_t kFo = 63, kHowitzer = 154, kMortar = 5, kOffMapArty = 10, kInfantry = 4, kHq = 55;
constexpr uint8_t kParaTransport = 60, kTransportAircraft = 61, kLightAircraft = 50, kMineletMrl = 210;

WeaponRecord& Weapon(int16_t i, uint8_t weaponClass, uint8_t range, uint8_t second = 0) {
    WeaponRecord& w = gWeaponTable[i];
    w = WeaponRecord{};
    w.inUse = 1;
    w.weaponClass = weaponClass;
    w.range = range;
    w.sabotRange = second;
    return w;
}

// An indirect-fire unit of side 0 with HE in slot 0, in command.
UnitRecord& Gun(int16_t i, uint8_t unitClass, int16_t weapon, int16_t x = 5, int16_t y = 10) {
    UnitRecord& u = PutUnit(i, 0, unitClass, x, y);
    u.indirectFire = 1;
    u.hqLink = 2;
    u.weapon[0] = weapon;
    u.ammo[0][kAmmoHE] = 50;
    u.rateOfFire = 4;
    u.flying = 0;
    return u;
}

// The spotter (unit 0, side 0) aims at the hex.
UnitRecord& Spotter(int16_t x, int16_t y, uint8_t unitClass = kFo) {
    UnitRecord& s = PutUnit(0, 0, unitClass, 3, 10);
    s.targetX = uint8_t(x);
    s.targetY = uint8_t(y);
    s.vision = 40;
    return s;
}

bool Listed(const FireMissionPage& page, int16_t unit, MissionMark* mark = nullptr) {
    for (int16_t i = 0; i < page.shown; ++i)
        if (page.rows[i].unit == unit) {
            if (mark) *mark = page.rows[i].mark;
            return true;
        }
    return false;
}

class SupportRules : public ::testing::Test {
  protected:
    void SetUp() override {
        turntest::ResetTurnBattle(160, 40);
        std::memset(gPri, 0, sizeof gPri);
        gAirEntryZone = 2;
        gAirExitZone = 6;
        gAirArrivalTurn = 1;
        gBombardmentTurn = 0;
        gCursorX = gCursorY = 0;
        Weapon(1, 7, 100);    // howitzer
        Weapon(2, 7, 30, 0);  // mortar without a minimum range byte
        Weapon(3, 7, 199);
        Weapon(4, 7, 200);
        Weapon(5, 15, 50);    // minelets
    }
};

TEST_F(SupportRules, RangeAndMinimumRangeRefusals) {
    struct Case {
        uint8_t unitClass;
        int16_t weapon;
        int16_t gunX;    // the gun at (gunX, 10), -1 off the map
        int16_t targetX; // the spotter's target at (targetX, 10)
        bool refused;
        const char* what;
    } cases[] = {
        {kHowitzer, 1, 5, 24, true, "19 hexes is inside a howitzer's minimum of 100 / 5"},
        {kHowitzer, 1, 5, 25, false, "20 hexes"},
        {kHowitzer, 1, 5, 105, false, "100 hexes, its range"},
        {kHowitzer, 1, 5, 106, true, "beyond its range"},
        {kMortar, 2, 5, 6, true, "a mortar's minimum is 2 even without its range byte"},
        {kMortar, 2, 5, 7, false, "2 hexes"},
        {kHowitzer, 3, 1, 201, true, "a range of 199 stays 199"},
        {kHowitzer, 4, 1, 201, false, "a range of 200 counts as 1000"},
        {kOffMapArty, 1, -1, 250, false, "off-map artillery off the map has no range limit"},
    };
    for (const Case& c : cases) {
        SetUp();
        Spotter(c.targetX, 10);
        UnitRecord& g = Gun(1, c.unitClass, c.weapon, c.gunX < 0 ? -1 : c.gunX);
        if (c.gunX < 0) g.offMap = 1;
        EXPECT_EQ(c.refused, FireMissionTargetRefused(1, 0)) << c.what;
        const FireMissionPage page = LayOutFireMissionList(0, -1, 0);
        MissionMark mark = MissionMark::None;
        ASSERT_TRUE(Listed(page, 1, &mark)) << c.what;
        EXPECT_EQ(c.refused, mark == MissionMark::Refused) << c.what;
        EXPECT_EQ(!c.refused, gBombardAllowed[1] == 1) << c.what << ": a refused unit cannot take a mission";
    }
}

TEST_F(SupportRules, PermissionsOfTheArtilleryPage) {
    Spotter(40, 10);
    // Minelets: the cluster permission only from turn 3, and only for the minelet classes.
    for (uint8_t turn : {2, 3}) {
        gScenario.turn = turn;
        UnitRecord& m = Gun(1, kMineletMrl, 5, -1);
        m.offMap = 1;
        m.ammo[0][kAmmoHE] = 0;
        m.ammo[0][kAmmoAP] = 10;
        UnitRecord& other = Gun(2, kOffMapArty, 5, -1);
        other.offMap = 1;
        other.ammo[0][kAmmoAP] = 10;
        LayOutFireMissionList(0, -1, 0);
        EXPECT_EQ(turn >= 3, gClusterAllowed[1] == 1) << "turn " << int(turn);
        EXPECT_EQ(0, gClusterAllowed[2]) << "turn " << int(turn);
    }
    // Out of command: listed before the battle only.
    for (uint8_t turn : {0, 1}) {
        gScenario.turn = turn;
        Gun(1, kHowitzer, 1).hqLink = 0;
        EXPECT_EQ(turn == 0, Listed(LayOutFireMissionList(0, -1, 0), 1)) << "turn " << int(turn);
    }
    // An on-map class standing off the map, a unit that moved, a carried one: no row.
    gScenario.turn = 1;
    Gun(1, kHowitzer, 1, -1);
    PlaceObject(1, -1, -1);
    Gun(2, kHowitzer, 1).hexesMoved = 1;
    Gun(3, kHowitzer, 1).carriedBy = 0;
    const FireMissionPage page = LayOutFireMissionList(0, -1, 0);
    EXPECT_EQ(0, page.shown);
}

TEST_F(SupportRules, AMissionThatFiredAllItsRoundsEndsWhenThePageIsLaidOut) {
    Spotter(40, 10);
    UnitRecord& g = Gun(1, kHowitzer, 1);
    g.rateOfFire = 2;
    g.rangingCount = 2;
    g.fireOrder = kOrderMission;
    LayOutFireMissionList(0, -1, 0);
    EXPECT_EQ(int(kNoFireOrder), int(g.fireOrder));
    EXPECT_EQ(0, g.rangingCount);
}

TEST_F(SupportRules, PagesOf21RowsRepeatTheLastRow) {
    Spotter(40, 10);
    for (int16_t i = 1; i <= 21; ++i)
        Gun(i, kHowitzer, 1);
    FireMissionPage page = LayOutFireMissionList(0, -1, 0);
    EXPECT_EQ(21, page.shown);
    EXPECT_FALSE(page.more);
    Gun(22, kHowitzer, 1);
    page = LayOutFireMissionList(0, -1, 0);
    EXPECT_EQ(21, page.shown);
    EXPECT_TRUE(page.more);
    page = LayOutFireMissionList(0, -1, kMissionPageStep);
    ASSERT_EQ(2, page.shown);
    EXPECT_EQ(21, page.rows[0].unit);
    EXPECT_EQ(22, page.rows[1].unit);
}

TEST_F(SupportRules, AirPagesListTheirClassesWithoutRangeChecks) {
    Spotter(150, 10);
    PutUnit(1, 0, kTransportAircraft, 5, 10).damage = 3;
    PutUnit(2, 0, kTransportAircraft, 5, 10); // flying
    PutUnit(3, 0, kParaTransport, -1, -1);
    PutUnit(4, 0, kLightAircraft, 5, 10).carriedBy = 2;
    PutUnit(5, 0, kLightAircraft, 5, 10);
    const FireMissionPage air = LayOutAirMissionList(MissionPageKind::Airborne, 0, 0);
    EXPECT_FALSE(Listed(air, 1)) << "damaged";
    EXPECT_TRUE(Listed(air, 2));
    EXPECT_TRUE(Listed(air, 3)) << "a drop across the whole map";
    EXPECT_EQ(1, gBombardAllowed[3]);
    const FireMissionPage spot = LayOutAirMissionList(MissionPageKind::Spotters, 0, 0);
    EXPECT_FALSE(Listed(spot, 4)) << "carried";
    EXPECT_TRUE(Listed(spot, 5));
}

TEST_F(SupportRules, GiveCancelAndPreBattleTiming) {
    Spotter(40, 10);
    Gun(1, kHowitzer, 1);
    PutUnit(2, 0, kParaTransport, -1, -1);
    PlannerVisit v;
    // Before the battle: bombardment turn 0 makes the mission due at once; arrival turn 3 gives 18.
    gScenario.turn = 0;
    gAirArrivalTurn = 3;
    BeginPlannerVisit(v, 0);
    LayOutFireMissionList(0, -1, 0);
    ASSERT_TRUE(GiveSupportMission(v, 1, kOrderMission));
    EXPECT_EQ(0, gUnit[1].missionTimer);
    EXPECT_EQ(40, gUnit[1].targetX);
    EXPECT_EQ(int(0), int(gUnit[1].spotter));
    EXPECT_EQ(2, gUnit[1].airEntry);
    EXPECT_EQ(6, gUnit[1].airExit);
    EXPECT_FALSE(GiveSupportMission(v, 1, kOrderSmokeMission)) << "no smoke rounds";
    LayOutAirMissionList(MissionPageKind::Airborne, 0, 0);
    ASSERT_TRUE(GiveSupportMission(v, 2, kOrderMission));
    EXPECT_EQ(18, gUnit[2].missionTimer);

    // During the battle: the hex the unit had when the planner opened is the same target.
    gScenario.turn = 2;
    gScenario.year = 80;
    gUnit[1].targetX = 40;
    gUnit[1].targetY = 10;
    gUnit[1].fireOrder = kNoFireOrder;
    BeginPlannerVisit(v, 0);
    gCursorX = 40;
    gCursorY = 10;
    LayOutFireMissionList(0, -1, 0);
    const uint16_t retasked = ArtilleryResponseDelay(1, 0, kRetaskedMission);
    const uint16_t fresh = ArtilleryResponseDelay(1, 0, kNewMission);
    ASSERT_NE(retasked, fresh);
    ASSERT_TRUE(GiveSupportMission(v, 1, kOrderMission));
    EXPECT_EQ(retasked, gUnit[1].missionTimer);
    // Cancelled in this visit (it had fired): the same order takes the full delay.
    gUnit[1].rangingCount = 1;
    CancelSupportMission(v, 1);
    EXPECT_EQ(int(kNoFireOrder), int(gUnit[1].fireOrder));
    EXPECT_EQ(40, gUnit[1].targetX) << "a unit that has fired keeps its target";
    LayOutFireMissionList(0, -1, 0);
    ASSERT_TRUE(GiveSupportMission(v, 1, kOrderMission));
    EXPECT_EQ(ArtilleryResponseDelay(1, 0, kNewMission), gUnit[1].missionTimer);
    // A unit that has not fired loses its target with the cancel.
    CancelSupportMission(v, 1);
    EXPECT_EQ(0, gUnit[1].targetX);
    EXPECT_EQ(0, gUnit[1].targetY);
}

TEST_F(SupportRules, ShiftPenaltiesAndTheirCap) {
    PlannerVisit v;
    struct Case {
        uint8_t spotterClass;
        int16_t x; // the new hex on row 10; the spotter stands at (3, 10)
        uint8_t vision;
        uint8_t before, after;
    } cases[] = {
        {kHq, 21, 40, 10, 11},        // an HQ that sees the hex adds 1
        {kInfantry, 21, 40, 10, 12},  // an infantry spotter that sees it adds 2
        {kFo, 21, 1, 10, 13},         // an observer that cannot see it adds 3
        {kInfantry, 21, 1, 10, 14},   // an infantry spotter that cannot see it adds 4
        {kInfantry, 21, 1, 254, 255}, // capped
    };
    for (const Case& c : cases) {
        SetUp();
        Spotter(20, 10, c.spotterClass).vision = c.vision;
        UnitRecord& g = Gun(1, kHowitzer, 1);
        g.targetX = 20;
        g.targetY = 10;
        g.missionTimer = c.before;
        g.fireOrder = kNoFireOrder;
        g.rangingCount = 3;
        BeginPlannerVisit(v, 0);
        v.shiftUnit = 1;
        ASSERT_TRUE(ShiftSupportMission(v, c.x, 10));
        EXPECT_EQ(c.after, g.missionTimer) << int(c.spotterClass) << " " << int(c.before);
        EXPECT_EQ(c.x, g.targetX);
        EXPECT_EQ(int(kOrderMission), int(g.fireOrder)) << "HE in slot 0 makes an order of a unit without one";
        EXPECT_EQ(3, g.rangingCount) << "a shift keeps the rounds count";
        EXPECT_EQ(-1, v.shiftUnit);
        EXPECT_EQ(c.x, gUnit[0].targetX);
    }
    // Three hexes away: ignored, shift fire stays on.
    v.shiftUnit = 1;
    gUnit[1].targetX = 20;
    EXPECT_FALSE(ShiftSupportMission(v, 23, 10));
    EXPECT_EQ(20, gUnit[1].targetX);
    EXPECT_EQ(1, v.shiftUnit);
}

TEST_F(SupportRules, AirZonesMoveTheOtherZoneAcross) {
    gAirEntryZone = 2;
    gAirExitZone = 3;
    ChooseAirEntryZone(2);
    EXPECT_EQ(6, gAirExitZone);
    gAirEntryZone = 2;
    ChooseAirExitZone(1);
    EXPECT_EQ(1, gAirExitZone);
    EXPECT_EQ(5, gAirEntryZone);
    ChooseAirEntryZone(7);
    EXPECT_EQ(7, gAirEntryZone);
    EXPECT_EQ(1, gAirExitZone) << "7 and 1 are two zones apart";
    ChooseAirExitZone(0);
    EXPECT_EQ(4, gAirEntryZone) << "7 lies next to 0 around the ring";
}

TEST_F(SupportRules, TargetPointCounts) {
    struct Case {
        uint8_t mission0, mission1, year;
        int observers;
        uint8_t ew, rangeFinder, cls;
        int16_t expected;
    } cases[] = {
        {kMissionDefend, kMissionDefend, 60, 2, 0, 0, kFo, 1},
        {kMissionDefend, kMissionDefend, 75, 2, 0, 0, kFo, 3},
        {kMissionAssault, kMissionDefend, 85, 1, 15, 25, 57, 10},
        {kMissionDefend, kMissionAssault, 80, 8, 0, 0, kFo, 10}, // 4 + 8 x 2 = 20
        {kMissionDelay, kMissionAssault, 60, 0, 0, 0, kFo, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        gScenario.mission[0] = c.mission0;
        gScenario.mission[1] = c.mission1;
        gScenario.year = c.year;
        for (int i = 0; i < c.observers; ++i) {
            UnitRecord& o = PutUnit(int16_t(i), 0, c.cls);
            o.ewValue = c.ew;
            o.rangeFinder = c.rangeFinder;
        }
        PutUnit(20, 1, kFo); // the other side's observer counts for nothing here
        EXPECT_EQ(c.expected, AllowedTargetPoints(0)) << int(c.mission0) << " " << int(c.year);
    }
    gEditorMode = 1;
    EXPECT_EQ(10, AllowedTargetPoints(0));
    gEditorMode = 0;
}

TEST_F(SupportRules, TargetPointToggle) {
    gScenario.mission[0] = kMissionAdvance; // 3 points
    gScenario.mission[1] = kMissionDefend;
    gCurrentPlayer = 0;
    auto at = [](int16_t x, int16_t y) {
        gCursorX = x;
        gCursorY = y;
        ToggleTargetPoint(0);
    };
    auto used = [](int k) { return gPri[0][k][0] == 1; };
    auto x = [](int k) { return int(gPri[0][k][2] | gPri[0][k][3] << 8); };
    at(5, 5);
    EXPECT_TRUE(used(0));
    EXPECT_TRUE(IsPreRegisteredTarget(0, 5, 5));
    at(5, 5);
    EXPECT_FALSE(used(0));
    at(6, 6);
    EXPECT_TRUE(used(0));
    EXPECT_EQ(6, x(0)) << "the first free entry again";
    at(7, 7);
    at(8, 8);
    at(9, 9); // all three used: nothing
    EXPECT_FALSE(IsPreRegisteredTarget(0, 9, 9));
    at(7, 7);
    EXPECT_FALSE(used(1));
    // An entry beyond the allowed number stays and counts.
    gPri[0][5][0] = 1;
    gPri[0][5][2] = 30;
    gPri[0][5][4] = 30;
    at(30, 30);
    EXPECT_TRUE(used(5));
    EXPECT_TRUE(IsPreRegisteredTarget(0, 30, 30));
    EXPECT_TRUE(used(1)) << "the toggle set a new point in the free entry instead";
    EXPECT_EQ(1, gPri[0][0][1]) << "the side's points are marked for display";
}

// A bombardment planned on the planner lands on its hex at the end of the other side's turn: an
// observer with GPS fire control and a laser range finder leaves no scatter.
TEST_F(SupportRules, APlannedBombardmentLandsWherePlanned) {
    endturntest::ResetEndTurnBattle(160, 40);
    gScenario.turn = 2;
    WeaponRecord& w = Weapon(6, 7, 200);
    w.warheadSize = 5;
    w.kill[kAmmoHE] = 20;
    UnitRecord& fo = Spotter(25, 18);
    fo.fireControl = 15;
    fo.rangeFinder = 20;
    fo.experience = 90;
    fo.vision = 30;
    PlaceObject(0, 22, 18);
    UnitRecord& b = Gun(1, kOffMapArty, 6, -1);
    b.offMap = 1;
    b.finished = 1;
    b.speed = 0;
    b.ammo[0][kAmmoHE] = 100;
    b.weaponActive[0] = 1;
    b.rateOfFire = 1; // one shell: a second on the same hex would move by one
    PlannerVisit v;
    BeginPlannerVisit(v, 0);
    LayOutFireMissionList(0, -1, 0);
    ASSERT_TRUE(GiveSupportMission(v, 1, kOrderMission));
    b.missionTimer = 0; // the turns of waiting have passed
    SeedRandom(7);
    gLastImpactHex = {-1, -1};
    EndSideTurn(1);
    EXPECT_LT(b.ammo[0][kAmmoHE], 100) << "the battery fired";
    EXPECT_EQ(25, gLastImpactHex.x);
    EXPECT_EQ(18, gLastImpactHex.y);
}

// ---- op-fire filter, rally hex, HQ menu and company pages ----

TEST_F(SupportRules, FilterEditsClampAndKeepTheArmourLimitsInOrder) {
    OpFireFilterRecord f{};
    f.armourMin = 20;
    f.armourMax = 80;
    SetFilterArmourMax(f, 10);
    EXPECT_EQ(20, f.armourMax) << "a maximum below the minimum stores the minimum";
    f.armourMax = 80;
    SetFilterArmourMin(f, 300);
    EXPECT_EQ(80, f.armourMin) << "a minimum above the maximum stores the maximum";
    SetFilterArmourMin(f, kInputCancelled);
    EXPECT_EQ(0, f.armourMin);
    SetFilterArmourMax(f, 999);
    EXPECT_EQ(255, f.armourMax);
    EXPECT_EQ(0, ClampFilterValue(-5));
    EXPECT_EQ(255, ClampFilterValue(256));
    // The radius is capped at the map's larger side; a negative one clears the overwatch.
    f.overwatchX = 10;
    f.overwatchY = 12;
    SetFilterRadius(f, 30000);
    EXPECT_EQ(int(160), int(f.overwatchRadius));
    SetFilterRadius(f, 0);
    EXPECT_EQ(int(0), int(f.overwatchRadius));
    EXPECT_EQ(int(10), int(f.overwatchX));
    SetFilterRadius(f, -1);
    EXPECT_EQ(int(0), int(f.overwatchX));
    EXPECT_EQ(int(0), int(f.overwatchY));
}

TEST_F(SupportRules, PlatoonCopyAndTheOverwatchMarkerKeepToTheirOwn) {
    for (int16_t i = 0; i < 6; ++i)
        PutUnit(i, 0, kInfantry).formation = 3;
    PutUnit(6, 0, kInfantry).formation = 4;
    PutUnit(7, 1, kInfantry).formation = 3; // the other side
    OpFireFilterRecord f{};
    f.afvRange = 12;
    ClearAllOpFireFilters();
    EXPECT_EQ(6, ApplyFilterToFormation(2, f, 3));
    EXPECT_EQ(int(1), int(OpFireFilterOf(5)->active));
    EXPECT_EQ(int(12), int(OpFireFilterOf(5)->afvRange));
    EXPECT_EQ(int(0), int(OpFireFilterOf(6)->active));
    EXPECT_EQ(int(0), int(OpFireFilterOf(7)->active));
    // The overwatch and rally markers use numbers of their own: unit 0's planned-fire marker stays.
    PlaceObject(int16_t(kObjPlannedFireFirst), 9, 9);
    PlaceObject(int16_t(kObjPlannedFireFirst + 2), 8, 8);
    PlaceOverwatchMarker(2, 14, 15);
    PlaceRallyMarker(2, 16, 17);
    EXPECT_EQ(int(14), int(gLoc[kObjOverwatchMarker].x));
    EXPECT_EQ(int(1800), int(gLoc[kObjOverwatchMarker].shape0));
    EXPECT_EQ(int(16), int(gLoc[kObjRallyMarker].x));
    EXPECT_EQ(int(1818), int(gLoc[kObjRallyMarker].shape0));
    PlaceOverwatchMarker(2, -1, -1);
    PlaceRallyMarker(2, 0, 0);
    EXPECT_EQ(int(-1), int(gLoc[kObjOverwatchMarker].x));
    EXPECT_EQ(int(-1), int(gLoc[kObjRallyMarker].x));
    EXPECT_EQ(int(9), int(gLoc[kObjPlannedFireFirst].x));
    EXPECT_EQ(int(8), int(gLoc[kObjPlannedFireFirst + 2].x));
}

// Formations of side 0: 0 a company HQ (unit 0), 1..3 its platoons, 4 a second company with
// platoon 5; side 1 has formation 6.
void BuildCompanies() {
    auto form = [](int16_t f, int16_t side, uint8_t level, int16_t hq, int16_t parent) {
        FormationRecord& r = gForm[f];
        r.inUse = 1;
        r.side = uint16_t(side);
        r.hqLevel = level;
        r.hqUnit = uint16_t(hq);
        r.parentHq = parent < 0 ? kNoUnit : uint16_t(parent);
        r.commandUnit = kNoUnit;
        std::snprintf(r.name, sizeof r.name, "Form %d", int(f));
        PutUnit(hq, side, kInfantry, int16_t(5 + f), 10).formation = uint16_t(f);
    };
    form(0, 0, 1, 0, -1);
    form(1, 0, 0, 10, 0);
    form(2, 0, 0, 20, 0);
    form(3, 0, 0, 30, 0);
    form(4, 0, 1, 40, -1);
    form(5, 0, 0, 50, 40);
    form(6, 1, 0, 60, -1);
}

TEST_F(SupportRules, RallyHexCopiesCountTheirFormations) {
    BuildCompanies();
    EXPECT_EQ(4, CopyRallyHexToCompany(2, 12, 13)) << "the platoon, its company and the two other platoons";
    EXPECT_EQ(int(12), int(gForm[0].fireSettingA));
    EXPECT_EQ(int(13), int(gForm[3].fireSettingB));
    EXPECT_EQ(int(0), int(gForm[5].fireSettingA));
    EXPECT_EQ(2, CopyRallyHexToCompany(4, 7, 8)) << "an HQ and the formations it commands";
    EXPECT_EQ(int(7), int(gForm[5].fireSettingA));
    EXPECT_EQ(int(12), int(gForm[0].fireSettingA));
    EXPECT_EQ(6, CopyRallyHexToForce(0, 3, 4));
    EXPECT_EQ(int(0), int(gForm[6].fireSettingA));
}

TEST_F(SupportRules, PreviousFormationHqWrapsAndSkipsOffBoardHqs) {
    BuildCompanies();
    EXPECT_EQ(20, PreviousFormationHq(30));
    // From the lowest formation: the highest that qualifies.
    EXPECT_EQ(50, PreviousFormationHq(0));
    // An off-board HQ is skipped; an HQ on the edge stands in by a member inside the map.
    gUnit[20].offMap = 1;
    EXPECT_EQ(10, PreviousFormationHq(30));
    PlaceObject(10, 0, 10);
    PutUnit(11, 0, kInfantry, 12, 12).formation = 1;
    EXPECT_EQ(11, PreviousFormationHq(30));
}

TEST_F(SupportRules, HqMenuPagesOf19Formations) {
    for (int16_t f = 0; f < 21; ++f) {
        gForm[f].inUse = 1;
        gForm[f].hqUnit = uint16_t(f);
        PutUnit(f, 0, kInfantry).formation = uint16_t(f);
    }
    BuildFormationList(0);
    HqMenuPage page;
    LayOutHqMenuPage(0, 0, page);
    EXPECT_EQ(19, page.formations);
    EXPECT_TRUE(page.more);
    EXPECT_EQ(19, page.stopFormation) << "the twentieth formation starts the next page";
    EXPECT_TRUE(page.seen[18]);
    EXPECT_FALSE(page.seen[19]);
    LayOutHqMenuPage(0, page.stopFormation, page);
    EXPECT_EQ(2, page.formations);
    EXPECT_FALSE(page.more);
    // A formation whose lines would reach y 436 starts the next page early.
    for (int16_t u = 100; u < 160; ++u)
        PutUnit(u, 0, kInfantry).formation = 2;
    BuildFormationList(0);
    LayOutHqMenuPage(0, 0, page);
    EXPECT_TRUE(page.more);
    EXPECT_EQ(2, page.stopFormation);
    EXPECT_EQ(2, page.formations);
}

TEST_F(SupportRules, CompanyPagesListPlatoonsAndHeadquarters) {
    BuildCompanies();
    EXPECT_EQ(0, CompanyOfFormation(2));
    EXPECT_EQ(4, CompanyOfFormation(4));
    CompanyPage page = LayOutPlatoonPage(0, 0, 0, 100);
    ASSERT_EQ(3, page.count);
    EXPECT_EQ(1, page.rows[0]);
    // A start beyond the last platoon lists from 0 again.
    page = LayOutPlatoonPage(0, 0, 4, 100);
    EXPECT_EQ(3, page.count);
    // Rows end when y passes 375.
    page = LayOutPlatoonPage(0, 0, 0, 350);
    EXPECT_EQ(2, page.count);
    EXPECT_TRUE(page.more);
    EXPECT_EQ(2, page.lastListed);
    // Cross-attaching platoon 2 of company 0: only the other HQ formation; a core platoon only to a
    // core HQ.
    page = LayOutCrossAttachPage(2, 0, 0, 0, 100);
    ASSERT_EQ(1, page.count);
    EXPECT_EQ(4, page.rows[0]);
    gUnit[20].campaignCore = 1;
    EXPECT_EQ(0, LayOutCrossAttachPage(2, 0, 0, 0, 100).count);
    gUnit[40].campaignCore = 1;
    EXPECT_EQ(1, LayOutCrossAttachPage(2, 0, 0, 0, 100).count);
}

} // namespace
