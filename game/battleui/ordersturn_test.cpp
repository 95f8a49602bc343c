// A hot-seat turn for each side through the phase menu and the orders map, driven as a player would
// through the scripted back end, with frames of the screens.
#include "game/battleui/mapshot_fixture.h"
#include "game/common/gamemodes.h"
#include "game/files/pbemslots.h"
#include "game/map/mapfixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/battleui/newhq.h"
#include "game/battleui/ordersmap.h"
#include "game/battleui/phasemenu.h"
#include "game/battleui/roster.h"
#include "game/combat/sighting.h"
#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/files/pbem.h"
#include "game/files/recorder.h"
#include "game/files/saveblock.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitorder.h"
#include "game/map/mapview.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"
#include "testkit/calllog.h"

namespace {

namespace sc = winsys::scripted;

// Typed at the password prompt that opens before any step runs.
void TypePassword(const std::string& text) {
    sc::Wait(200);
    for (char c : text) {
        sc::TypeText(std::string(1, c));
        sc::Wait(20);
    }
    sc::Key(winsys::VK_RETURN);
    sc::Wait(20);
}

int gShotsBefore = 0;
int gMovesBefore = 0;
int gStopX = 0;

// The unit's shots of a fresh turn (FireWeapon fires every shot it has).
void FreshShots(int16_t u) {
    for (uint8_t& n : gUnit[u].shots)
        n = 0;
    gUnit[u].fireSignature = 0;
}

// The range menu's items one under the other at the title's column, inside the right panel.
void ExpectRangeItemsInPanel() {
    const int16_t width = int16_t(gPaneRects[gScreenMenu.pane][2] - gPaneRects[gScreenMenu.pane][0]);
    for (int16_t id = 2; id <= 19; ++id) {
        const MenuItem* item = MenuFindItem(&gScreenMenu, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(20, item->x0) << id;
        EXPECT_LE(item->x1, width) << id;
        if (id > 2) {
            EXPECT_GT(item->y0, MenuFindItem(&gScreenMenu, int16_t(id - 1))->y0) << id;
        }
    }
}

class OrdersTurn : public maptest::MapScreen {
  protected:
    static void SetUpTestSuite() {
        MapScreen::SetUpTestSuite();
        // The zoomed terrain sets are on disk from the start, so no test builds one (showing its
        // progress) that an earlier test would have left behind.
        for (const char* step :
             {"folders", "interface", "mapbuttons", "texts", "pager_shapes", "zoomterrain"})
            maptest::RunSampleStep(folder_->Path(), step);
    }

    void SetUp() override {
        MapScreen::SetUp();
        winsys::InstallWindowProc(MainWindowProc);
        gMainWindow = window_;
        sc::KeepFrames(2);
        gKfFont4 = gKfFont1 = gFont1 = gFont2;
        LoadGraphicsShapes();
        ResetScreenKitState();
        gTexts.clear();
        gTextDrawHook = RecordText;
        gSteps.clear();
        gNextStep = 0;
        gStandInCalls.clear();
        SetUpForces();
        SetMapZoom(1);
        // The zoomed terrain is built once here, so no frame of the session shows its progress.
        gDisplayDelays = 1;
        DrawMapView(false, 0);
        gDisplayDelays = 0;
        // The cycle's stop puts the game palette back.
        std::memcpy(gGamePalette, gfx::Palette(), sizeof gGamePalette);
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        for (int s = 0; s < kMenuSlotCount; ++s)
            MenuFreeSlot(int16_t(s));
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        FreeScreenShapes();
        // The recorder's channels live in the heap that the fixture's teardown frees.
        for (int16_t ch = 0; ch < 3; ++ch)
            CloseRecorderChannel(ch);
        MapScreen::TearDown();
    }

    static void LoadGraphicsShapes() {
        gMenuBut1Shapes = static_cast<uint8_t*>(LoadGraphicsFile("menubut1.shp"));
        ASSERT_NE(gMenuBut1Shapes, nullptr);
    }

    // Two tanks and an infantry platoon with its carrier for side 0; two enemy tanks that side 0
    // sees.
    static void SetUpForces() {
        for (int16_t u = 0; u < 8; ++u) {
            PlaceObject(u, -1, -1);
            gUnit[u] = UnitRecord{};
        }
        gUnitCount = 0;
        std::memset(gLosList, 0, sizeof gLosList);
        WeaponRecord& gun = gWeaponTable[1];
        std::snprintf(gun.name, sizeof gun.name, "75mm gun");
        gun.weaponClass = 2;
        gun.warheadSize = 4;
        gun.accuracy = 90;
        gun.range = 20;
        gun.penetration[kAmmoAP] = 80;
        gun.kill[kAmmoHE] = 20;
        gun.inUse = 1;
        auto unit = [](int16_t u, int16_t x, int16_t y, int side, uint16_t icon, uint8_t cls,
                       uint16_t formation, uint8_t slot, const char* name) {
            maptest::PutUnit(u, x, y, side, icon, side == 0 ? 0 : 180);
            UnitRecord& r = gUnit[u];
            r.unitClass = cls;
            r.formation = formation;
            r.formationSlot = slot;
            r.firstPassenger = -1;
            r.speed = 30;
            r.men = 4;
            r.size = 3;
            r.vision = 40;
            r.experience = 70;
            r.morale = 70;
            r.rateOfFire = 8;
            r.engageRange = 3;
            r.fireOrder = kNoFireOrder;
            r.unitType = 65535;
            for (int s = 0; s < 4; ++s)
                r.weapon[s] = -1;
            r.weapon[0] = 1;
            r.weaponActive[0] = 1;
            r.ammo[0][kAmmoHE] = 20;
            r.ammo[0][kAmmoAP] = 20;
            std::snprintf(r.name, sizeof r.name, "%s", name);
        };
        unit(0, 10, 10, 0, 13, 13, 0, 0, "Leader tank");
        unit(1, 10, 12, 0, 13, 13, 0, 1, "Wing tank");
        unit(2, 12, 14, 0, 19, 1, 1, 0, "Rifle squad");
        unit(3, 14, 14, 0, 48, 20, 1, 1, "Carrier");
        unit(4, 18, 10, 1, 25, 13, 2, 0, "Enemy tank A");
        unit(5, 20, 13, 1, 25, 13, 2, 1, "Enemy tank B");
        // The enemy carries a machine gun that cannot hurt a tank, and holds its reaction fire
        // (firing range 0) until a step of the session asks for it.
        WeaponRecord& mg = gWeaponTable[2];
        std::snprintf(mg.name, sizeof mg.name, "MG");
        mg.weaponClass = 1;
        mg.warheadSize = 1;
        mg.accuracy = 60;
        mg.range = 20;
        mg.kill[kAmmoHE] = 2;
        mg.inUse = 1;
        for (int16_t e : {4, 5}) {
            gUnit[e].weapon[0] = 2;
            gUnit[e].engageRange = 0;
        }
        gUnit[3].capacity = 110;
        gUnit[0].smokeAmmo = 5;
        gUnit[0].smokeDischargers = 2;
        for (int16_t f = 0; f < 3; ++f) {
            gForm[f].inUse = 1;
            gForm[f].side = f < 2 ? 0 : 1;
        }
        gLosList[0][4] = gLosList[0][5] = 1;
        gLosList[1][4] = 1;
        gScenario.turn = 3;
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
        gScenario.mapSide[0] = 0;
        gScenario.mapSide[1] = 1;
        gScenario.vhX[0] = 20;
        gScenario.vhY[0] = 12;
        gScenario.vhOwner[0] = 2;
        gCompSide = 2;
        std::memset(&gEmail, 0, sizeof gEmail);
        gTurnEnded = 0;
        gNoBattleReport = 0;
        gPbemFinishLater = 0;
        gGameAbandoned = 0;
        FLAGCheatOn = 0;
    }

    static void RunPhase(int16_t side, bool expected = true) {
        sc::MouseMove(300, 200);
        ++gSession;
        gNextStep = 0;
        QueueNextStep();
        EXPECT_EQ(expected, OrdersPhaseMenu(side));
        EXPECT_EQ(gNextStep, gSteps.size()) << "the screen left before the session ended";
    }
};

TEST_F(OrdersTurn, HotSeatTurnOfEachSide) {
    // Side 0: the hot-seat menu shows all four commands and no password line.
    ThenWaitFor(5);
    SnapshotScreen("phasemenu_640", 0, false);
    Then([] {
        for (int16_t id : {2, 3, 4, 5})
            EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, id)) << id;
        EXPECT_FALSE(Shown("PASSWORD:"));
    });
    ThenClickButton(2);
    ThenWaitFor(26);
    Then([] {
        EXPECT_EQ(0, gOrdersUnit); // the first unit in use of the side
        EXPECT_EQ(0, gCurrentPlayer);
        // Auto-saved to slot 0 at entry.
        char name[256];
        ASSERT_TRUE(BuildSaveFileName(name, sizeof name, kSaveGame, 0, 0));
        EXPECT_TRUE(std::filesystem::exists(winsys::ResolvePath(name))) << name;
    });
    SnapshotScreen("ordersmap_640", 0);
    // Selection by a click on an own unit.
    Then([] { ClickHex(10, 12); });
    Then([] {
        EXPECT_EQ(1, gOrdersUnit);
        EXPECT_EQ(1, gHqMenuPick);
        // The enemy tank opens fire within 20 hexes.
        gUnit[4].engageRange = 20;
        ClickHex(16, 12);
    });
    // The move stops on the reaction fire short of its goal, and the shot emptied the undo record.
    Then([] {
        EXPECT_EQ(1, int(gCombatOccurred));
        EXPECT_LT(int(gLoc[1].x), 16);
        EXPECT_GT(int(gLoc[1].x), 10);
        EXPECT_EQ(12, int(gLoc[1].y));
        EXPECT_EQ(kNoUnit, int(gUndoMove.unit));
        EXPECT_EQ(1, gOrdersUnit);
        gUnit[4].engageRange = 0;
        gStopX = gLoc[1].x;
    });
    ThenClickButton(13);
    Then([] {
        EXPECT_EQ(gStopX, int(gLoc[1].x)); // nothing to undo
        gMovesBefore = gUnit[1].movesUsed;
        ClickHex(int16_t(gStopX - 1), 12);
    });
    Then([] {
        EXPECT_EQ(gStopX - 1, int(gLoc[1].x));
        EXPECT_GT(int(gUnit[1].movesUsed), gMovesBefore);
    });
    ThenClickButton(13);
    Then([] {
        EXPECT_EQ(gStopX, int(gLoc[1].x));                // undone to where the second move began
        EXPECT_EQ(gMovesBefore, int(gUnit[1].movesUsed)); // and can move again
        sc::Char('a');                                    // formation mode
    });
    Then([] {
        EXPECT_EQ(1, gFormationMode);
        ClickHex(14, 8);
    });
    // The formation moved into its pattern: slot 0 on the hex, slot 1 one row above, unless the
    // clicked hex costs less than 2 points, which sends every member to the hex itself.
    Then([] {
        const bool pattern = MoveCost(14, 8, 1, 0) >= 2;
        EXPECT_EQ(14, int(gLoc[0].x));
        EXPECT_EQ(8, int(gLoc[0].y));
        EXPECT_EQ(14, int(gLoc[1].x));
        EXPECT_EQ(pattern ? 7 : 8, int(gLoc[1].y));
        sc::Char('a');
    });
    // Fire by clicking a seen enemy: it becomes the target and the unit fires at once.
    Then([] {
        EXPECT_EQ(0, gFormationMode);
        gStandInCalls.clear();
        sc::Char('p'); // the previous unit in formation order: slot 0 before slot 1
    });
    Then([] {
        EXPECT_EQ(0, gOrdersUnit);
        ClickHex(18, 10);
    });
    Then([] {
        EXPECT_EQ(4, int(gUnit[0].fireOrder));
        // A shot was fired: the slot counts it for this turn.
        EXPECT_GT(int(gUnit[0].shots[0]), 0);
        gShotsBefore = gUnit[0].shots[0];
        sc::Char('f'); // FIRE at the set target
    });
    Then([] {
        EXPECT_GT(int(gUnit[0].shots[0]), gShotsBefore);
        EXPECT_EQ(222, int(gUnit[0].missionTimer));
        sc::Char('t');
    });
    // The TARGET screen opens on the present target; next wraps through both, t sets it.
    ThenWaitFor(8);
    SnapshotScreen("target_640", 0);
    Then([] { sc::Char('n'); });
    Then([] { sc::Char('t'); });
    ThenWaitFor(26);
    Then([] {
        EXPECT_EQ(5, int(gUnit[0].fireOrder));
        sc::Char('z'); // area fire through the hex picker, cancelled
    });
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    ThenWaitFor(26);
    Then([] {
        // The cancelled pick leaves the unit without a fire order, its target off the map.
        EXPECT_EQ(kNoFireOrder, gUnit[0].fireOrder);
        EXPECT_EQ(6, int(gUnit[0].missionTimer));
        EXPECT_EQ(gMaxX + 1, int(gUnit[0].targetX));
        EXPECT_EQ(gMaxY + 1, int(gUnit[0].targetY));
        FreshShots(0);
        sc::Char('z');
    });
    Then([] { ClickHex(17, 9); });
    ThenWaitFor(26);
    Then([] {
        EXPECT_EQ(1004, int(gUnit[0].fireOrder));
        EXPECT_EQ(17, int(gUnit[0].targetX));
        EXPECT_EQ(9, int(gUnit[0].targetY));
        FreshShots(0);
        sc::Char('x'); // direct smoke
    });
    Then([] { ClickHex(16, 9); });
    ThenWaitFor(26);
    Then([] {
        EXPECT_EQ(1003, int(gUnit[0].fireOrder));
        EXPECT_EQ(16, int(gUnit[0].targetX));
        gUnit[0].fireOrder = 4;
        FreshShots(0);
        gShotsBefore = 0;
        sc::Char('.'); // any command redraws, and the redraw sees that the unit may fire again
    });
    Then([] {
        EXPECT_EQ(1, int(gOrdersUnitCanFire));
        sc::Char('.');
    });
    Then([] { sc::Char('w'); }); // one weapon only: the panel waits for its slot
    SnapshotScreen("singleweapon_640", 0, false);
    Then([] { sc::Char('1'); });
    ThenWaitFor(26);
    Then([] {
        EXPECT_GT(int(gUnit[0].shots[0]), gShotsBefore);
        EXPECT_EQ(0, int(gWeaponSlotChoice));
        gStandInCalls.clear();
        sc::Char('d');
    });
    // A right click on an empty hex turns the unit toward it; on its own hex it opens its data.
    Then([] {
        EXPECT_EQ(1, int(gUnit[0].smokeDischargers));
        ClickHex(16, 12, 1);
    });
    Then([] {
        EXPECT_EQ(int(HexBearing(14, 8, 16, 12)), int(gUnit[0].hullBearing));
        EXPECT_EQ(int(HexDirection(14, 8, 16, 12)), int(gLoc[0].direction0));
        gUnitDataShown.clear();
        ClickHex(14, 8, 1);
    });
    ThenLeaveUnitData();
    Then([] {
        EXPECT_EQ(gUnitDataShown, std::string(gUnit[0].name, strnlen(gUnit[0].name, 15)) + " ");
        ClickHex(12, 14);
    });
    // Load refusals: the enemy, itself, a carrier two hexes off.
    Then([] {
        EXPECT_EQ(2, gOrdersUnit);
        sc::Char('l');
    });
    ThenWaitFor(7);
    Then([] { ClickHex(18, 10); });
    Then([] { ClickHex(12, 14); });
    Then([] { ClickHex(14, 14); });
    Then([] { sc::Char('q'); });
    ThenWaitFor(26);
    SnapshotScreen("ordersmap_after_640", 0);
    // End of the turn.
    ThenClickButton(26);
    Then([] { sc::Char('y'); });
    RunPhase(0);
    EXPECT_EQ(1, gTurnEnded);
    EXPECT_EQ(3, gScenario.turn);
    EXPECT_TRUE(Shown("<<<WRONG PLAYER>>>"));
    EXPECT_TRUE(Shown("<<<CAN'T LOAD SELF>>>"));
    EXPECT_TRUE(Shown("<<< Carrier IS TOO FAR AWAY>>>"));
    EXPECT_TRUE(Shown("Do you want to end your turn now? Y/N"));

    // Side 1: the first unit of the side is current; END GAME ends the battle.
    gSteps.clear();
    gTexts.clear();
    ThenClickButton(2);
    ThenWaitFor(219);
    Then([] { EXPECT_EQ(4, gOrdersUnit); });
    SnapshotScreen("ordersmap_side1_640", 1);
    ThenClickButton(219);
    Then([] { sc::Char('y'); });
    RunPhase(1);
    EXPECT_EQ(99, gScenario.turn);
    EXPECT_EQ(1, gNoBattleReport);
    EXPECT_EQ(0, gTurnEnded);
    EXPECT_TRUE(Shown("Do you really want to end the game  Y/N "));
}

TEST_F(OrdersTurn, LargeScreenRosterAndFiringRange) {
    FreeGraphicsBuffers();
    gBaseWidth = 1024;
    gBaseHeight = 768;
    gFullScreenClientWidth = 1024;
    gFullScreenClientHeight = 768;
    ApplyScreenSize();
    CreateGraphicsBuffers();
    ASSERT_NE(gScreenBuffer, nullptr);
    gDisplayDelays = 1;
    DrawMapView(false, 0);
    gDisplayDelays = 0;
    gUnit[0].engageRange = 2;
    gUnit[1].engageRange = 9;
    ThenClickButton(2);
    ThenWaitFor(26);
    SnapshotScreen("ordersmap_1024", 0);
    Then([] {
        EXPECT_EQ(1024, gScreenWidth);
        ExpectGoldenFrame("ordersmap_1024");
    });
    ThenClickButton(910);
    ThenWaitFor(kEscapeId);
    SnapshotScreen("roster_1024", 0, false);
    // A unit line goes to the unit; the line ids stay apart from the page buttons.
    Then([] {
        EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, kRosterNextId));
        ClickButton(int16_t(kRosterUnitIdBase + 2));
    });
    ThenWaitFor(26);
    Then([] {
        EXPECT_EQ(2, gOrdersUnit);
        ClickHex(10, 10);
    });
    // The firing range menu after the roster: its items stand in the panel. QUIT with FORM shown
    // gives the formation the unit's present limit and clears their filters; 4 with FORM as well.
    Then([] {
        EXPECT_EQ(0, gOrdersUnit);
        OpFireFilterOf(1)->active = 1;
        sc::Char('y');
    });
    ThenWaitFor(19);
    SnapshotScreen("rangemenu_1024", 0);
    Then(ExpectRangeItemsInPanel);
    Then([] { sc::Char('a'); });
    Then([] {
        EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, 17));
        ClickButton(19);
    });
    ThenWaitFor(26);
    Then([] {
        EXPECT_EQ(2, int(gUnit[0].engageRange));
        EXPECT_EQ(2, int(gUnit[1].engageRange));
        EXPECT_EQ(0, int(OpFireFilterOf(1)->active));
        sc::Char('y');
    });
    ThenWaitFor(19);
    Then([] { sc::Char('a'); });
    Then([] { sc::Char('4'); });
    ThenWaitFor(26);
    Then([] {
        EXPECT_EQ(4, int(gUnit[0].engageRange));
        EXPECT_EQ(4, int(gUnit[1].engageRange));
        EXPECT_EQ(2, int(gUnit[2].engageRange) == 4 ? 0 : 2); // another formation keeps its own
    });
    ThenClickButton(26);
    Then([] { sc::Char('y'); });
    RunPhase(0);
    EXPECT_TRUE(Shown("   RANGE"));
    EXPECT_TRUE(Shown("FORM "));
}

// The range menu lays its items out alike after every screen that sets a margin of its own.
TEST_F(OrdersTurn, RangeMenuItemsStandInThePanelAfterOtherScreens) {
    gUnit[0].radio = 1;
    ThenClickButton(2);
    ThenWaitFor(910);
    for (int key : {'h', 'j', 'l', '^', 'b', 'y'}) {
        Then([key] { sc::Char(key); });
        gSteps.push_back([] { return MenuFindItem(&gScreenMenu, 910) == nullptr; });
        Then([] { sc::Key(winsys::VK_ESCAPE); });
        ThenWaitFor(910);
        Then([] { sc::Char('y'); });
        ThenWaitFor(19);
        Then(ExpectRangeItemsInPanel);
        Then([] { sc::Key(winsys::VK_ESCAPE); });
        ThenWaitFor(910);
    }
    ThenClickButton(26);
    Then([] { sc::Char('y'); });
    RunPhase(0);
}

// The orders map's frame before a sub-screen, to compare with the frame after it.
std::vector<uint8_t> gBaseFrame;

// Pixels of the last snapshot that differ from the frame before, with their bounding box.
std::string FrameDifference() {
    const sc::Frame* f = sc::LastFrame();
    if (!f || f->pixels.size() != gBaseFrame.size()) return "the frame size changed";
    int n = 0, x0 = f->width, y0 = f->height, x1 = -1, y1 = -1;
    for (int y = 0; y < f->height; ++y)
        for (int x = 0; x < f->width; ++x) {
            const size_t i = size_t(y) * size_t(f->width) + size_t(x);
            if (f->pixels[i] == gBaseFrame[i]) continue;
            ++n;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (n == 0) return "";
    return std::to_string(n) + " pixels in (" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" +
           std::to_string(x1) + "," + std::to_string(y1) + ")";
}

// The commands leave hex marks and move the cursor as their rules say; the frames compare the rest.
void SameMarksAndCursor() {
    ClearHexMarks();
    gCursorX = 12;
    gCursorY = 12;
}

// Every sub-screen of the orders map, left at once, gives the orders map back as it was: panes,
// view size, margins, fonts and inks are the map's again.
TEST_F(OrdersTurn, SubScreensLeaveTheOrdersMapAsTheyFoundIt) {
    gUnit[0].radio = 1; // may call the support planner
    // The test map's planned-fire marker goes when the planner leaves, as planned fire does.
    RemoveObject(int16_t(kObjPlannedFireFirst + 3));
    struct SubScreen {
        const char* name;
        int key;
    };
    static const SubScreen kScreens[] = {
        {"planner", 'b'},  {"opfilter", '0'}, {"rangemenu", 'y'}, {"hqmenu", 'h'},   {"roster", 'j'},
        {"loadmenu", 'l'}, {"rally", '^'},    {"target", 't'},    {"areafire", 'z'}, {"smoke", 'x'},
        {"saves", 's'},    {"help", '?'},     {"security", '1'},  {"planner2", 'b'},
    };
    ThenClickButton(2);
    ThenWaitFor(26);
    Then(SameMarksAndCursor);
    SnapshotScreen("substate_before_640", 0);
    Then([] { gBaseFrame = gLastFrame; });
    for (const SubScreen& s : kScreens) {
        const std::string name = s.name;
        const int key = s.key;
        Then([key] { sc::Char(key); });
        // Open: the orders map's menu is gone (the security report opens no menu of its own).
        if (key != '1') gSteps.push_back([] { return MenuFindItem(&gScreenMenu, 910) == nullptr; });
        Then([] { sc::Key(winsys::VK_ESCAPE); });
        ThenWaitFor(910);
        Then(SameMarksAndCursor);
        SnapshotScreen("substate_" + name + "_640", 0);
        Then([name] { EXPECT_EQ("", FrameDifference()) << "after the " << name << " screen"; });
    }
    ThenClickButton(26);
    Then([] { sc::Char('y'); });
    RunPhase(0);
}

// In the hex picker of area fire the pointer over the map is the gun sight only over hexes the
// firing unit sees.
TEST_F(OrdersTurn, AreaFirePickerPointerFollowsTheUnitsSight) {
    gPointers[0] = winsys::LoadSystemCursor(winsys::SystemCursor::Arrow);
    gPointers[1] = winsys::LoadSystemCursor(winsys::SystemCursor::Cross);
    gPointers[2] = winsys::LoadSystemCursor(winsys::SystemCursor::Wait);
    gUnit[0].vision = 3;
    static int16_t seen[2], unseen[2];
    ThenClickButton(2);
    ThenWaitFor(26);
    Then([] { sc::Char('z'); });
    gSteps.push_back([] { return MenuFindItem(&gScreenMenu, 910) == nullptr; });
    Then([] {
        seen[0] = unseen[0] = -1;
        for (int16_t y = 1; y < gMaxY - 1; ++y)
            for (int16_t x = 1; x < gMaxX - 1; ++x) {
                if (x < gViewX + 1 || x >= gViewX + gViewCols - 1 || y < gViewY + 1 ||
                    y >= gViewY + gViewRows - 1)
                    continue;
                if (CountAllUnitsAtHex(x, y) != 0) continue;
                const int16_t r = SightRange(0, int16_t(-x), int16_t(-y));
                int16_t* slot = r < 99 ? seen : r > 99 ? unseen : nullptr;
                if (slot && slot[0] < 0) slot[0] = x, slot[1] = y;
            }
        ASSERT_GE(seen[0], 0);
        ASSERT_GE(unseen[0], 0);
        int16_t px, py;
        HexToPixelCentre(int16_t(seen[0] - gViewX), int16_t(seen[1] - gViewY), px, py);
        sc::MouseMove(gPaneRects[0][0] + px, gPaneRects[0][1] + py);
    });
    Then([] {
        EXPECT_EQ(gPointers[1], winsys::CurrentCursor()) << "over " << seen[0] << "," << seen[1];
        int16_t px, py;
        HexToPixelCentre(int16_t(unseen[0] - gViewX), int16_t(unseen[1] - gViewY), px, py);
        sc::MouseMove(gPaneRects[0][0] + px, gPaneRects[0][1] + py);
    });
    Then([] {
        EXPECT_EQ(gPointers[0], winsys::CurrentCursor()) << "over " << unseen[0] << "," << unseen[1];
        sc::Key(winsys::VK_ESCAPE);
    });
    ThenWaitFor(26);
    Then([] { EXPECT_EQ(0, int(gTargetPointer)) << "the arrow everywhere once the picker is left"; });
    ThenClickButton(26);
    Then([] { sc::Char('y'); });
    RunPhase(0);
}

TEST_F(OrdersTurn, EmailGameShowsStartTurnAlone) {
    SetPbemPassword(0, "abc");
    gPbemSlot = 1;
    gPBEMMode = 0;
    gPbemBlock = {};
    TypePassword("ABC"); // letter case does not count
    ThenWaitFor(2);
    SnapshotScreen("phasemenu_email_640", 0, false);
    Then([] {
        EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, 3));
        EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, 5));
        EXPECT_TRUE(Shown("PASSWORD: ***"));
        EXPECT_TRUE(Shown(" player enter your password"));
        ExpectGoldenFrame("phasemenu_email_640");
    });
    ThenClickButton(2);
    ThenWaitFor(26);
    Then([] {
        // The PBEM game was saved before any order, with one load counted.
        char name[256];
        ASSERT_TRUE(BuildSaveFileName(name, sizeof name, kSavePbemGame, 1, 0));
        EXPECT_TRUE(std::filesystem::exists(winsys::ResolvePath(name))) << name;
        EXPECT_EQ(1, gPbemBlock.loads[0]);
    });
    ThenClickButton(13);
    Then([] { sc::Char('k'); });
    // Putting the turn aside keeps the battle and the side to move.
    ThenClickButton(219);
    Then([] { sc::Char('y'); });
    Then([] { sc::Char('k'); });
    RunPhase(0);
    EXPECT_TRUE(Shown("Undo may not be used in email games.  Press a key to continue..."));
    EXPECT_TRUE(Shown("SAVE this turn now and finish it later? Y/N "));
    EXPECT_EQ(1, gPbemFinishLater);
    EXPECT_EQ(3, int(gScenario.phase));
    EXPECT_EQ(3, int(gScenario.turn));
    EXPECT_EQ(0, gTurnEnded);
}

TEST_F(OrdersTurn, AgainstTheComputerLaterTurnsOpenTheMapAtOnce) {
    gCompSide = 1;
    ThenWaitFor(26);
    Then([] { EXPECT_FALSE(Shown("START TURN")); });
    ThenClickButton(26);
    Then([] { sc::Char('y'); });
    RunPhase(0);
    EXPECT_EQ(1, gTurnEnded);
}

TEST_F(OrdersTurn, DebugKeysOnlyOutsidePasswordGames) {
    FLAGCheatOn = 1;
    ThenClickButton(2);
    ThenWaitFor(26);
    Then([] { sc::Char('3'); });
    RunPhase(0);
    EXPECT_EQ(3, gForcedResult);
    EXPECT_EQ(99, int(gScenario.turn));
    std::snprintf(gEmail.password[1], kPasswordLength, "x");
    EXPECT_FALSE(DebugCommandsAllowed());
}

TEST_F(OrdersTurn, GetNewHqMovesAUnitIntoTheClickedFormation) {
    gForm[1].hqUnit = 3;
    gForm[1].hqLevel = 0;
    gCurrentPlayer = 0;
    AssignUnitToNewHq(3);
    EXPECT_TRUE(Shown("Platoon HQ units may not"));
    EXPECT_EQ(1, int(gUnit[3].formation));
    // A formation bought in a campaign's support purchase keeps its units.
    gForm[1].campaignMode = 2;
    AssignUnitToNewHq(2);
    EXPECT_TRUE(Shown("Support units may not"));
    EXPECT_TRUE(Shown("be assigned new HQs"));
    EXPECT_EQ(1, int(gUnit[2].formation));
    gForm[1].campaignMode = 1;
    // The page draws from the map screen's shape set.
    ASSERT_TRUE(LoadShapeFile("newbut.shp"));
    CentreViewOnHex(10, 10, false, 0);
    ThenWaitFor(5);
    Then([] { ClickHex(10, 12); });
    sc::MouseMove(300, 200);
    ++gSession;
    gNextStep = 0;
    QueueNextStep();
    AssignUnitToNewHq(2);
    EXPECT_EQ(gNextStep, gSteps.size());
    EXPECT_EQ(0, int(gUnit[2].formation));
    EXPECT_EQ(2, int(gUnit[2].formationSlot)); // the members it found there
    EXPECT_TRUE(Shown("UNIT ASSIGNED TO "));
}

} // namespace

// Three wrong passwords end the side's phase before the map and before any save, also where the
// computer-opponent shortcut would skip the menu: a side with a password is always asked.
TEST_F(OrdersTurn, ThreeWrongPasswordsEndThePhaseWithoutSaving) {
    SetPbemPassword(0, "abc");
    gPBEMMode = 0;
    for (uint16_t compSide : {uint16_t(2), uint16_t(1)}) {
        SCOPED_TRACE(compSide);
        gCompSide = compSide;
        gScenario.turn = 3;
        gPbemSlot = 2;
        gPbemBlock = {};
        gTexts.clear();
        TypePassword("abd");
        TypePassword("cba");
        TypePassword("abcd");
        RunPhase(0, false);
        EXPECT_TRUE(Shown(" player wrong password"));
        EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, 26)) << "the orders map never opened";
        char name[256];
        ASSERT_TRUE(BuildSaveFileName(name, sizeof name, kSavePbemGame, 2, 0));
        EXPECT_FALSE(std::filesystem::exists(winsys::ResolvePath(name)));
        EXPECT_EQ(0, gPbemBlock.loads[0]);
    }
    gCompSide = 2;
}

namespace {

// The orders map and its sub-screens as a player sees them: the sample folder's fonts and inks.
class OrdersTurnSampleArt : public OrdersTurn {
  protected:
    static void SetUpTestSuite() {
        OrdersTurn::SetUpTestSuite();
        maptest::RunSampleStep(folder_->Path(), "fonts");
    }
    void SetUp() override {
        OrdersTurn::SetUp();
        auto font = [](const char* file) {
            return static_cast<uint8_t*>(
                LoadWholeFile((std::string("game data/fonts/") + file).c_str(), nullptr));
        };
        gFont1 = font("font1.dat");
        gFont2 = font("font2.dat");
        gKfFont4 = font("kffont4.dat");
        gKfFont1 = font("kffont1.dat");
        gKfFont6 = font("kffont6.dat");
        ASSERT_TRUE(gFont1 && gFont2 && gKfFont4 && gKfFont1 && gKfFont6);
        // The game's colour maps: glyph ink 9 in each map's ink, the font's key see-through.
        int32_t key = 0;
        std::memcpy(&key, gFont1 + 12, sizeof key);
        for (auto& map : gTextColourMaps) {
            std::memset(map, 0, 256);
            if (key >= 0 && key <= 255) map[key] = 255;
        }
        ResetScreenKitState();
        SetFont(gKfFont4);
        gTextLeftMargin = 0;
    }
    static void UseScreenWidth(int width, int height) {
        if (width == 640) return;
        FreeGraphicsBuffers();
        gBaseWidth = width;
        gBaseHeight = height;
        gFullScreenClientWidth = width;
        gFullScreenClientHeight = height;
        ApplyScreenSize();
        CreateGraphicsBuffers();
    }
};

// Every labelled button of the screen menu holds its label: the text fits the button's face.
void ExpectLabelsFitTheirButtons(const char* screen) {
    const uint8_t* saved = gCurrentFont;
    const uint8_t pitch = gFixedPitch;
    for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next) {
        if (!i->shapes || !i->label[0]) continue;
        gCurrentFont = i->font;
        gFixedPitch = i->fixedPitch;
        EXPECT_LE(TextWidth(i->label), i->x1 - i->x0)
            << screen << ": \"" << i->label << "\" (" << i->id << ")";
    }
    gCurrentFont = saved;
    gFixedPitch = pitch;
}

// The HQ menu, the range menu and the op-fire filter from the orders map, at the screen's width.
void WalkSubScreens(int width) {
    const std::string w = std::to_string(width);
    ThenClickButton(2);
    ThenWaitFor(910);
    SnapshotScreen("sample_ordersmap_" + w, 0);
    Then([] { sc::Char('h'); });
    ThenWaitFor(12);
    SnapshotScreen("sample_hqmenu_" + w, 0, false);
    Then([] {
        // The unit rows of the page are plain lines 7 pixels apart, as high as their font: a row
        // reaches at most the next row's top line, and a click on a row's letters picks that row.
        const MenuItem* previous = nullptr;
        for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next) {
            if (i->id < 5000 || i->id >= 6000) continue;
            EXPECT_EQ(FontLineHeight(i->font), i->y1 - i->y0) << i->label;
            if (previous && previous->y0 + 7 == i->y0) {
                EXPECT_LE(previous->y1, i->y0 + 1) << previous->label << " over " << i->label;
            }
            previous = i;
        }
        ExpectLabelsFitTheirButtons("HQ menu");
        sc::Key(winsys::VK_ESCAPE);
    });
    ThenWaitFor(910);
    Then([] { sc::Char('y'); });
    ThenWaitFor(19);
    SnapshotScreen("sample_rangemenu_" + w, 0);
    Then([] {
        ExpectRangeItemsInPanel();
        sc::Key(winsys::VK_ESCAPE);
    });
    ThenWaitFor(910);
    Then([] { sc::Char('0'); });
    ThenWaitFor(31);
    SnapshotScreen("sample_opfilter_" + w, 0);
    Then([] {
        for (int16_t id : {26, 27, 28}) {
            const MenuItem* save = MenuFindItem(&gScreenMenu, id);
            ASSERT_NE(save, nullptr);
            EXPECT_GT(save->x1 - save->x0, 0) << "the save button " << id << " has a face";
        }
        ExpectLabelsFitTheirButtons("op-fire filter");
        // The title stands inside the panel.
        EXPECT_TRUE(Shown("OP FIRE FILTER"));
        sc::Key(winsys::VK_ESCAPE);
    });
    ThenWaitFor(26);
    ThenClickButton(26);
    Then([] { sc::Char('y'); });
}

TEST_F(OrdersTurnSampleArt, SubScreensAt640) {
    WalkSubScreens(640);
    RunPhase(0);
}

TEST_F(OrdersTurnSampleArt, SubScreensAt1024) {
    UseScreenWidth(1024, 768);
    gDisplayDelays = 1;
    DrawMapView(false, 0);
    gDisplayDelays = 0;
    WalkSubScreens(1024);
    RunPhase(0);
}

} // namespace
