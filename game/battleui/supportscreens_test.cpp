// The support planner, the op-fire filter, the HQ menu, the company structure and the rally point
// screens driven as a player would through the scripted back end, with frames of each.
#include "game/battleui/mapshot_fixture.h"
#include "game/files/pbem.h"
#include "game/map/mapfixture.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/battleui/company.h"
#include "game/battleui/firelist.h"
#include "game/battleui/hqmenu.h"
#include "game/battleui/missionorders.h"
#include "game/battleui/opfilter.h"
#include "game/battleui/planner.h"
#include "game/battleui/rally.h"
#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/map/mapview.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "platform/winsys/scripted.h"
#include "testkit/calllog.h"

namespace {

namespace sc = winsys::scripted;

// Each test queues its player actions and checks first, with Then, ThenClickButton, ThenWaitFor
// and SnapshotScreen, and only then calls Run, which opens the screen that plays them.
// Expectations inside a Then see the screen while it is open; those after Run see what it left
// behind. The screens work on global tables, so SetUp rebuilds forces, menus, fonts and mouse
// state for every test.
class SupportScreens : public maptest::MapScreen {
  protected:
    // The base suite set-up comes first because the loop below already dereferences folder_.
    static void SetUpTestSuite() {
        MapScreen::SetUpTestSuite();
        // The zoomed terrain sets are on disk from the start: no test builds one (showing its
        // progress) that an earlier test would have left behind.
        for (const char* step :
             {"folders", "interface", "mapbuttons", "texts", "pager_shapes", "zoomterrain"})
            maptest::RunSampleStep(folder_->Path(), step);
    }

    // The base set-up has to run before window_ is handed to gMainWindow, and the forces must
    // stand before the first DrawMapView, which paints the map the tests start from.
    void SetUp() override {
        MapScreen::SetUp();
        winsys::InstallWindowProc(MainWindowProc);
        gMainWindow = window_;
        sc::KeepFrames(2);
        // All these font pointers share the one font in gFont2, so text set in any of them comes
        // out in the same face and a null font cannot change a frame.
        gKfFont4 = gKfFont1 = gFont1 = gFont2;
        gMenuBut1Shapes = static_cast<uint8_t*>(LoadGraphicsFile("menubut1.shp"));
        gMenuBut3Shapes = static_cast<uint8_t*>(LoadGraphicsFile("menubut3.shp"));
        // A missing button sheet ends the set-up here, so the failure names the art and not some
        // later drawing call.
        ASSERT_NE(gMenuBut1Shapes, nullptr);
        ASSERT_NE(gMenuBut3Shapes, nullptr);
        ResetScreenKitState();
        gTexts.clear();
        gTextDrawHook = RecordText;
        // Steps, recorded texts and logged calls are globals that outlive a test; a leftover step
        // would be played in the next test's session.
        gSteps.clear();
        gNextStep = 0;
        gStandInCalls.clear();
        gPref.PREF_DELAY = 0;
        // The help line shows what lies under the mouse: every test starts from the same state.
        gHelpShownId = gHelpShownUnit = -1;
        // -1 lies outside the window and the unit table, so no earlier hover, click or selection
        // can match the first real one.
        gHelpMouseX = gHelpMouseY = -1;
        gLastClickX = gLastClickY = -1;
        gSelectedUnit = -1;
        SetUpForces();
        SetMapZoom(1);
        // The flag is raised for this one draw only and is back at 0 before any screen opens.
        gDisplayDelays = 1;
        DrawMapView(false, 0);
        gDisplayDelays = 0;
        std::memcpy(gGamePalette, gfx::Palette(), sizeof gGamePalette);
    }
    // Undoes SetUp in reverse: the text hook goes first so nothing more is recorded, menus are
    // closed before the shapes their buttons draw from are freed, and the base class tears down
    // last.
    void TearDown() override {
        gTextDrawHook = nullptr;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        for (int s = 0; s < kMenuSlotCount; ++s)
            MenuFreeSlot(int16_t(s));
        // Puts the menu back to an empty state by hand, so the next test cannot find items or
        // pointers of a closed one.
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        FreeScreenShapes();
        MapScreen::TearDown();
    }

    // Side 0: an observer (HQ of company 0), an off-map battery and a mortar of platoon 1 under it,
    // platoon 2 under the company too; side 1: an enemy tank.
    static void SetUpForces() {
        // Clears more slots than the five units below need. CompanyStructureAndCrossAttachment
        // fills slot 5, and without this its unit would still stand on the map in the next test.
        for (int16_t u = 0; u < 8; ++u) {
            PlaceObject(u, -1, -1);
            gUnit[u] = UnitRecord{};
        }
        gUnitCount = 0;
        std::memset(gLosList, 0, sizeof gLosList);
        // Record 1 is the battery's gun. Its range of 200 hexes takes in the whole distance to any
        // target used here.
        WeaponRecord& gun = gWeaponTable[1];
        gun = WeaponRecord{};
        std::snprintf(gun.name, sizeof gun.name, "105mm How");
        gun.weaponClass = 7;
        gun.warheadSize = 5;
        gun.range = 200;
        gun.kill[kAmmoHE] = 20;
        gun.inUse = 1;
        WeaponRecord& mortar = gWeaponTable[2];
        // The mortar starts as a copy of the gun, so class, warhead size and HE effect are equal
        // and only the name and the two ranges set below tell them apart.
        mortar = gun;
        std::snprintf(mortar.name, sizeof mortar.name, "81mm Mortar");
        mortar.range = 30;
        mortar.sabotRange = 2;
        // Fills one unit slot with the same middling crew values, so tests differ only in
        // position, side, class and formation. It must follow the clearing loop, since fields not
        // named here are expected to be zero.
        auto unit = [](int16_t u, int16_t x, int16_t y, int side, uint16_t icon, uint8_t cls,
                       uint16_t formation, uint8_t slot, const char* name) {
            maptest::PutUnit(u, x, y, side, icon, side == 0 ? 0 : 180);
            UnitRecord& r = gUnit[u];
            r.unitClass = cls;
            r.formation = formation;
            r.formationSlot = slot;
            // Zero would be wrong for these links because it is a valid unit number: a zeroed
            // record would claim the observer as passenger and carrier.
            r.firstPassenger = -1;
            r.carriedBy = -1;
            r.speed = 10;
            r.men = 4;
            r.vision = 40;
            r.experience = 70;
            r.morale = 70;
            r.rateOfFire = 4;
            r.hqLink = 2;
            // A fire order can hold a target's unit number, so a zero left here would read as an
            // order to fire at unit 0.
            r.fireOrder = kNoFireOrder;
            r.unitType = 65535;
            r.leader = 65535;
            // Empty weapon slots are marked -1, since 0 is a valid index into the weapon table.
            // The loop further down then arms slot 0 of units 1 and 2.
            for (int s = 0; s < 4; ++s)
                r.weapon[s] = -1;
            std::snprintf(r.name, sizeof r.name, "%s", name);
        };
        unit(0, 10, 10, 0, 19, 63, 0, 0, "Observer");
        unit(1, 3, 3, 0, 48, 10, 1, 0, "Battery");
        // The battery is first put on the map to get its record filled in, then lifted off again
        // and flagged, which leaves a unit with full data and no hex.
        PlaceObject(1, -1, -1);
        gUnit[1].offMap = 1;
        gUnit[1].finished = 1;
        unit(2, 8, 12, 0, 48, 5, 1, 1, "Mortar");
        unit(3, 12, 14, 0, 19, 4, 2, 0, "Rifle squad");
        unit(4, 20, 13, 1, 25, 13, 3, 0, "Enemy tank");
        // g serves as both unit and weapon number: unit 1, the battery, gets weapon 1, the
        // howitzer, and unit 2, the mortar, gets weapon 2.
        for (int16_t g : {1, 2}) {
            gUnit[g].indirectFire = 1;
            gUnit[g].weapon[0] = g;
            gUnit[g].weaponActive[0] = 1;
            gUnit[g].ammo[0][kAmmoHE] = 40;
        }
        // Only the mortar carries smoke, which is why the planner test expects smoke to be refused
        // for unit 1 and allowed for unit 2.
        gUnit[2].smokeAmmo = 5;
        // hq and parent are unit numbers, not formation numbers. Formations 1 and 2 have parent 0,
        // the observer, who is the hqUnit of formation 0, and that is what ties them to A Company.
        auto form = [](int16_t f, int side, uint8_t level, uint16_t hq, uint16_t parent, const char* name) {
            FormationRecord& r = gForm[f];
            r.inUse = 1;
            r.side = uint16_t(side);
            r.hqLevel = level;
            r.hqUnit = hq;
            r.parentHq = parent;
            r.commandUnit = kNoUnit;
            std::snprintf(r.name, sizeof r.name, "%s", name);
        };
        form(0, 0, 1, 0, kNoUnit, "A Company");
        form(1, 0, 0, 2, 0, "Fire Support");
        form(2, 0, 0, 3, 0, "1st Platoon");
        form(3, 1, 0, 4, kNoUnit, "Enemy");
        // Turn 3 puts the battle under way; tests of the screens before battle set the turn to 0
        // themselves.
        gScenario.turn = 3;
        gScenario.year = 80;
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
        gCompSide = 2;
        std::memset(&gEmail, 0, sizeof gEmail);
        gCurrentPlayer = 0;
        // Zones 2 and 6 lie well apart, a starting point the zone buttons in the planner test rely
        // on.
        gAirEntryZone = 2;
        gAirExitZone = 6;
        ClearAllOpFireFilters();
    }

    // Plays the queued steps against the screen, which must return by itself, so the last step has
    // to be one that leaves it. gNextStep restarts at 0 but gSteps is kept: a test that calls Run
    // twice must clear gSteps in between or the first session is played again. The final check
    // catches steps that were never reached.
    static void Run(std::function<void()> screen) {
        sc::MouseMove(300, 200);
        ++gSession;
        gNextStep = 0;
        QueueNextStep();
        screen();
        EXPECT_EQ(gNextStep, gSteps.size()) << "the screen left before the session ended";
    }
};

// One long session over the pages of the full planner. Each step builds on the last, so moving a
// click changes what the later checks should see. In these rows the button number is a base plus
// the unit number: 2001 bombards with unit 1, 3002 lays smoke with unit 2 and 6001 shifts unit 1.
TEST_F(SupportScreens, FullPlannerGivesAndShiftsAMission) {
    // The observer's own target hex is where missions are aimed: the battery's targetX becomes 16
    // once its button is clicked.
    gUnit[0].targetX = 16;
    gUnit[0].targetY = 12;
    ThenWaitFor(2001);
    SnapshotScreen("planner_bombard_640", 0);
    Then([] {
        ExpectGoldenFrame("planner_bombard_640");
        EXPECT_TRUE(Shown("BOMBARD"));
        EXPECT_TRUE(Shown("Spotting unit is"));
        // The mortar is 8 hexes from the target: no minimum-range refusal; the battery off the map.
        EXPECT_EQ(1, gBombardAllowed[1]);
        EXPECT_EQ(1, gBombardAllowed[2]);
        EXPECT_EQ(1, gSmokeAllowed[2]);
        EXPECT_EQ(0, gSmokeAllowed[1]);
        EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, 8001)) << "two rows: no next page";
    });
    ThenClickButton(2001);
    Then([] {
        EXPECT_EQ(int(kOrderMission), int(gUnit[1].fireOrder));
        EXPECT_EQ(16, gUnit[1].targetX);
        EXPECT_EQ(0, int(gUnit[1].spotter));
        // Its marker is on the target hex while the planner is open.
        EXPECT_EQ(16, int(gLoc[kObjPlannedFireFirst + 1].x));
    });
    ThenClickButton(3002);
    Then([] { EXPECT_EQ(int(kOrderSmokeMission), int(gUnit[2].fireOrder)); });
    // Shift the battery's fire one hex.
    ThenClickButton(6001);
    // While shift fire is on the page switch does nothing.
    ThenClickButton(77);
    // Waiting for the shift button again gives the click on 77 time to be served, so the check
    // that follows would notice a changed page.
    ThenWaitFor(6001);
    Then([] { EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, 2001)) << "still the BOMBARD page"; });
    Then([] { ClickHex(17, 12); });
    // The shift moves the battery's aim and the observer's target together, both from 16 to 17, so
    // the next mission would start from the new hex.
    Then([] {
        EXPECT_EQ(17, gUnit[1].targetX);
        EXPECT_EQ(17, gUnit[0].targetX);
    });
    // The zone buttons: shown, entry zone 3 moves the exit zone off its neighbour.
    ThenClickButton(6);
    // Entry buttons count from 10000, so this is entry zone 3. It is not next to exit zone 6, and
    // the exit stays as it was.
    ThenClickButton(10003);
    Then([] {
        EXPECT_EQ(3, gAirEntryZone);
        EXPECT_EQ(6, gAirExitZone);
    });
    // Exit buttons count from 10600, so this is exit zone 2. The zone just clicked is kept and the
    // other one gives way: entry jumps from 3 to 6.
    ThenClickButton(10602);
    Then([] {
        EXPECT_EQ(2, gAirExitZone);
        EXPECT_EQ(6, gAirEntryZone) << "entry 3 lay next to exit 2";
    });
    // With the shift finished the same button now does switch, to the spotter plane page, which is
    // empty because these forces have no planes.
    ThenClickButton(77);
    ThenWaitFor(77);
    Then([] { EXPECT_TRUE(Shown("NO SPOTTER PLANES AVAILABLE!")); });
    SnapshotScreen("planner_spotters_640", 0);
    ThenClickButton(kExitChosen);
    Run([] { EXPECT_EQ(kPlannerLeft, SupportPlannerScreen(0, kPlannerFull)); });
    EXPECT_EQ(-1, int(gLoc[kObjPlannedFireFirst + 1].x)) << "the markers go with the planner";
    EXPECT_EQ(0, gPlannerActive);
}

// With the turn at 0 the planner offers the bombardment turn, buttons 9000 and 9001, and the
// priority target hexes, button 7.
TEST_F(SupportScreens, PreBattlePlannerTurnsAndTargetPoints) {
    gScenario.turn = 0;
    gScenario.mission[0] = kMissionAdvance;
    gScenario.mission[1] = kMissionDefend;
    gUnit[0].targetX = 16;
    gUnit[0].targetY = 12;
    gBombardmentTurn = 0;
    gAirArrivalTurn = 1;
    ThenWaitFor(9000);
    Then([] { EXPECT_TRUE(Shown("Priority tgt hex (5)")) << "Advance 3, the observer 1, the year 1"; });
    // Three steps up from 0 and one back down with 9001 give turn 2, so both directions are tried.
    // The mission timer checked later follows from it: 6 x 2 = 12.
    for (int k = 0; k < 3; ++k)
        ThenClickButton(9000);
    ThenClickButton(9001);
    Then([] { EXPECT_EQ(2, gBombardmentTurn); });
    ThenClickButton(2001);
    Then([] { EXPECT_EQ(12, gUnit[1].missionTimer) << "6 x the bombardment turn"; });
    ThenClickButton(7);
    // Button 7 registers the hex under the cursor, so the check reads the cursor and not the
    // observer's target.
    Then([] { EXPECT_TRUE(IsPreRegisteredTarget(0, gCursorX, gCursorY)); });
    SnapshotScreen("planner_prebattle_640", 0);
    ThenClickButton(kExitChosen);
    Run([] { SupportPlannerScreen(0, kPlannerFull); });
}

TEST_F(SupportScreens, HexPickerReturnsTheDistanceOfASeenHex) {
    // The hex goes in as negated coordinates, -11 and -10 for hex 11,10. If the observer could not
    // see it the click would prove nothing, so the test stops here.
    ASSERT_LT(SightRange(0, -11, -10), 99) << "the session needs a hex the observer sees";
    Then([] { ClickHex(11, 10); }); // at once: the first pass takes the click
    // From the observer at 10,10 to the picked hex 11,10 is one hex, hence 1. The picked hex is
    // also left in the observer's target fields.
    Run([] { EXPECT_EQ(1, SupportPlannerScreen(0, kPlannerHexPicker)); });
    EXPECT_EQ(11, gUnit[0].targetX);
    // Without this the second Run would start again with the click on 11,10.
    gSteps.clear();
    ThenWaitFor(2);
    // The observer's own hex is a valid pick at distance 0, so a caller cannot take 0 for a
    // cancelled pick.
    Then([] { ClickHex(10, 10); });
    Run([] { EXPECT_EQ(0, SupportPlannerScreen(0, kPlannerHexPicker)); });
}

// The screen edits a working copy: clicks change what is drawn, and only button 19 writes it to
// the unit's filter record. The test checks the record before and after applying, and once more
// after leaving with an edit pending.
TEST_F(SupportScreens, OpFireFilterEditsAppliesAndLeaves) {
    ThenWaitFor(19);
    Then([] { EXPECT_TRUE(Shown("(NOT Filtered)")); });
    ThenClickButton(10); // circle AFV
    // Choosing the AFV circle makes the next map click set its centre, the overwatch hex 13,11.
    Then([] { ClickHex(13, 11); });
    ThenWaitFor(19);
    SnapshotScreen("opfilter_640", 0, false);
    Then([] {
        ExpectGoldenFrame("opfilter_640");
        EXPECT_EQ(13, int(gLoc[kObjOverwatchMarker].x));
        EXPECT_EQ(0, OpFireFilterOf(0)->active) << "nothing applied yet";
    });
    ThenClickButton(19);
    Then([] {
        const OpFireFilterRecord* f = OpFireFilterOf(0);
        EXPECT_EQ(1, f->active);
        EXPECT_EQ(1, f->circleAfv);
        EXPECT_EQ(13, int(f->overwatchX));
        EXPECT_EQ(11, int(f->overwatchY));
    });
    ThenWaitFor(19);
    Then([] { EXPECT_TRUE(Shown("(FILTERED)")); });
    // A standard filter comes without an overwatch hex and inactive; applying it activates it.
    ThenClickButton(22);
    ThenWaitFor(19);
    Then([] { EXPECT_TRUE(Shown("(NOT Filtered)")); });
    ThenClickButton(19);
    Then([] {
        const OpFireFilterRecord* f = OpFireFilterOf(0);
        EXPECT_EQ(1, f->active);
        EXPECT_EQ(int(kNoOverwatch), int(f->overwatchX));
        EXPECT_EQ(0, int(f->overwatchRadius));
    });
    // Button 12 turns on the infantry circle in the working copy only; leaving without button 19
    // drops it, so circleInfantry is still 0 after Run.
    ThenClickButton(12); // an edit left unapplied
    ThenClickButton(kExitChosen);
    Run([] { OpFireFilterScreen(0); });
    EXPECT_EQ(0, OpFireFilterOf(0)->circleInfantry);
    EXPECT_EQ(-1, int(gLoc[kObjOverwatchMarker].x)) << "the marker leaves with the screen";
}

TEST_F(SupportScreens, AStandardFilterThatCannotBeSavedIsToldInABoxAndTheOldFileStays) {
    const std::string old = "[opfire1]\r\nAFVEngagementRange=7\r\n";
    // The old file must be written before FailingWrites exists, because from then until the test
    // ends writes to that file fail as on a full disk.
    ASSERT_TRUE(folder_->Write("game data/opfire.INI", old));
    testkit::FailingWrites full("opfire.INI");
    ThenClickButton(26); // SAVE current scheme as Standard Filter 1
    Then([] {
        EXPECT_FALSE(testkit::SaveLastFrame("opfilter_save_failed").empty());
        EXPECT_TRUE(Shown("File save failed!.  Press any key to continue ..."));
        EXPECT_TRUE(Shown("game data/opfire.INI"));
        EXPECT_TRUE(Shown(std::strerror(ENOSPC)));
        // The box waits for a key; without this one the session would hang and never reach the
        // steps below.
        sc::Key(winsys::VK_SPACE);
    });
    ThenWaitFor(19);
    ThenClickButton(kExitChosen);
    Run([] { OpFireFilterScreen(0); });
    // Comparing the whole text shows that the failed save neither emptied the file nor left half
    // of a new one in its place.
    EXPECT_EQ(folder_->Read("game data/opfire.INI"), old);
}

// The rally hex is kept in the formation's fireSettingA (x) and fireSettingB (y), so unit 2's
// click is looked up in formation 1.
TEST_F(SupportScreens, RallyPointSetAndCopiedToTheCompany) {
    int16_t unit = 2; // a member: the page works on its formation's HQ
    ThenWaitFor(19);
    Then([] { ClickHex(14, 9); });
    ThenWaitFor(19);
    Then([] {
        EXPECT_EQ(14, gForm[1].fireSettingA);
        EXPECT_EQ(9, gForm[1].fireSettingB);
        EXPECT_EQ(14, int(gLoc[kObjRallyMarker].x));
        EXPECT_EQ(-1, int(gLoc[kObjPlannedFireFirst].x)) << "unit 0's planned-fire marker is left alone";
    });
    // Off the map and the buttons: the help line shows no hover details.
    Then([] { sc::MouseMove(600, 300); });
    ThenWaitFor(19);
    SnapshotScreen("rally_640", 0);
    Then([] {
        ExpectGoldenFrame("rally_640");
        EXPECT_TRUE(Shown("Rally Hex: 14,9"));
    });
    ThenClickButton(19);
    ThenWaitFor(19);
    Then([] {
        // The three are the company itself and its two platoons, formations 0, 1 and 2. Formation
        // 3 is the enemy's and must keep its 0.
        EXPECT_TRUE(Shown("3 Formations changed in this Company"));
        EXPECT_EQ(14, gForm[0].fireSettingA);
        EXPECT_EQ(14, gForm[2].fireSettingA);
        EXPECT_EQ(0, gForm[3].fireSettingA);
    });
    // Button 18 clears the rally hex of the shown formation; 0 stands for none set.
    ThenClickButton(18);
    ThenWaitFor(19);
    Then([] { EXPECT_EQ(0, gForm[1].fireSettingA); });
    ThenClickButton(kExitChosen);
    Run([&unit] { RallyPointScreen(unit); });
    // The screen is handed this variable, so the check makes sure the caller still has the same
    // unit after it returns.
    EXPECT_EQ(2, unit);
    EXPECT_EQ(2, gHqMenuPick);
    EXPECT_EQ(-1, int(gLoc[kObjRallyMarker].x));
}

TEST_F(SupportScreens, HqMenuControlsPicksAndEditorPrompts) {
    // The reaction and HQ level prompts, buttons 8 and 9, are tried in editor mode, with reaction
    // turn 7 as a value that Escape must leave alone.
    gEditorMode = 1;
    gForm[1].reactionTurn = 7;
    ThenWaitFor(7);
    SnapshotScreen("hqmenu_640", 0, false);
    Then([] {
        ExpectGoldenFrame("hqmenu_640");
        EXPECT_TRUE(Shown("FORMATION"));
        EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, 8)) << "REACTION in the editor";
    });
    // The control buttons replace each other: after 2001 sets gFormCon[1] the menu shows 3001,
    // which clears it and brings 2001 back. Waiting for the other button proves that the menu was
    // rebuilt.
    ThenClickButton(2001);
    ThenWaitFor(3001);
    Then([] { EXPECT_EQ(1, gFormCon[1]); });
    ThenClickButton(3001);
    ThenWaitFor(2001);
    Then([] { EXPECT_EQ(0, gFormCon[1]); });
    // Escape at the reaction-turn prompt keeps the turn.
    ThenClickButton(8);
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    ThenWaitFor(7);
    Then([] { EXPECT_EQ(7, gForm[1].reactionTurn); });
    ThenClickButton(9);
    Then([] { sc::TypeText("3\r"); });
    ThenWaitFor(7);
    Then([] { EXPECT_EQ(3, gForm[1].hqLevel); });
    // Escape acts differently in the two prompts: the reaction turn is kept, but the level just
    // typed as 3 falls to 0.
    ThenClickButton(9);
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    ThenWaitFor(7);
    Then([] { EXPECT_EQ(0, gForm[1].hqLevel) << "Escape makes it a platoon"; });
    // 5003 picks entry 3, which is what gHqMenuPick holds once button 7 has closed the menu.
    ThenClickButton(5003);
    ThenClickButton(7);
    Run([] { EXPECT_EQ(2, HqMenu(1)); });
    EXPECT_EQ(3, gHqMenuPick);
}

TEST_F(SupportScreens, CompanyStructureAndCrossAttachment) {
    gScenario.turn = 0;
    // Copying A Company gives the second one the same side and HQ level, so it can take over
    // platoons; only its HQ unit and name are changed.
    gForm[4] = gForm[0];
    gForm[4].hqUnit = 5;
    std::snprintf(gForm[4].name, sizeof gForm[4].name, "B Company");
    maptest::PutUnit(5, 6, 6, 0, 19, 0);
    gUnit[5].formation = 4;
    gUnit[5].leader = 65535;
    std::snprintf(gUnit[5].name, sizeof gUnit[5].name, "B HQ");
    ThenWaitFor(903);
    SnapshotScreen("company_640", 0, false);
    Then([] {
        EXPECT_TRUE(Shown("STRUCTURE OF"));
        EXPECT_TRUE(Shown("HQ Platoon"));
    });
    // The first 903 opens cross-attachment for the support platoon. On the page that follows, 903
    // makes the transfer, and 900 then leaves the structure screen.
    ThenClickButton(903);
    ThenWaitFor(903);
    Then([] { EXPECT_TRUE(Shown("Cross Attaching Support Platoon")); });
    SnapshotScreen("crossattach_640", 0, false);
    ThenClickButton(903);
    ThenWaitFor(900);
    ThenClickButton(900);
    Run([] { CompanyStructureScreen(2, 0); });
    // parentHq names a unit, so 5 is B HQ, the hqUnit given to formation 4 above.
    EXPECT_EQ(5, int(gForm[1].parentHq)) << "the first platoon moved under B Company";
}

} // namespace
