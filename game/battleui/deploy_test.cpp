// Deployment driven as a player would through the scripted back end: the deploy phase menu, the
// deployment map on a 160-column map, the scenario editor's use of it and the purchase map view,
// with frames of the screens.
#include "game/battleui/deploy_fixture.h"
#include "game/battleui/screenscript_fixture.h"
#include "game/common/gamemodes.h"
#include "game/map/mapfixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/ai/autodeploy.h"
#include "game/app/app.h"
#include "game/battleui/deploymap.h"
#include "game/battleui/deployphase.h"
#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/recorder.h"
#include "game/map/mapview.h"
#include "game/map/terrain.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "platform/winsys/scripted.h"
#include "testkit/calllog.h"

namespace {

namespace sc = winsys::scripted;

// Brings the hex into view, then clicks it at the next step.
void ThenClickHex(int16_t x, int16_t y, int button = 0) {
    Then([x, y] {
        CentreViewOnHex(x, y, false, gCurrentPlayer);
        DrawMapView(false, gCurrentPlayer);
    });
    Then([x, y, button] { ClickHex(x, y, button); });
}

void ThenShiftClickHex(int16_t x, int16_t y) {
    Then([x, y] {
        CentreViewOnHex(x, y, false, gCurrentPlayer);
        DrawMapView(false, gCurrentPlayer);
        EnableShiftKeyTest();
        sc::SetKeyDown(winsys::VK_SHIFT, true);
    });
    Then([x, y] { ClickHex(x, y); });
    Then([] { sc::SetKeyDown(winsys::VK_SHIFT, false); });
}

void ThenType(const std::string& text) {
    // A player's pace: the line editor reads one key per pass.
    Then([text] {
        sc::Wait(30);
        for (char c : text) {
            sc::TypeText(std::string(1, c));
            sc::Wait(20);
        }
        sc::Key(winsys::VK_RETURN);
    });
}

bool At(int16_t u, int16_t x, int16_t y) {
    return gLoc[u].x == x && gLoc[u].y == y;
}

int16_t gFacingBefore = 0;

class Deployment : public DeployMapScreen {};

TEST_F(Deployment, AttackerDeploysByMouseOnAWideMap) {
    ThenWaitFor(3);
    SnapshotScreen("deployphase_640", 0, false);
    Then([] {
        for (int16_t id : {2, 3, 5, 6, 7, 11})
            EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, id)) << id;
        EXPECT_FALSE(Shown("PASSWORD:"));
    });
    ThenClickButton(3);
    ThenWaitFor(21);
    Then([] { CentreViewOnHex(40, 12, false, 0); });
    SnapshotScreen("deploymap_640", 0);
    Then([] {
        ExpectGoldenFrame("deploymap_640");
        EXPECT_EQ(0, DeploymentScreenUnit());
        EXPECT_EQ(1, gDeploymentActive);
        EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, 24)); // editor only
        EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, 22));
        // The attacker's line: half of 80 less 32.
        for (int16_t y = 0; y < gMaxY; ++y)
            EXPECT_EQ(1, int(HexAt(48, y)->displayMark)) << y;
        EXPECT_EQ(0, int(HexAt(47, 5)->displayMark));
    });
    // A Shift click stacks the tank onto the squad and keeps it in hand.
    ThenShiftClickHex(12, 14);
    Then([] {
        EXPECT_TRUE(At(0, 12, 14));
        EXPECT_EQ(0, DeploymentScreenUnit());
    });
    // A plain click on an empty hex of the zone places it and takes the next unit.
    ThenClickHex(47, 8);
    Then([] {
        EXPECT_TRUE(At(0, 47, 8));
        EXPECT_EQ(1, DeploymentScreenUnit());
    });
    // The line column is refused, and so is a building for a tank.
    ThenClickHex(48, 8);
    ThenClickHex(27, 10);
    Then([] {
        EXPECT_TRUE(At(1, 10, 12));
        EXPECT_EQ(1, DeploymentScreenUnit());
    });
    // A plain click on the squad takes it; it may go onto the building.
    ThenClickHex(12, 14);
    Then([] { EXPECT_EQ(2, DeploymentScreenUnit()); });
    ThenClickHex(27, 10);
    Then([] {
        EXPECT_TRUE(At(2, 27, 10));
        EXPECT_EQ(3, DeploymentScreenUnit());
    });
    // The demolition charge may go up to the half-map column, not beyond.
    ThenClickHex(81, 8);
    Then([] { EXPECT_TRUE(At(3, 14, 14)); });
    ThenClickHex(80, 8);
    Then([] {
        EXPECT_TRUE(At(3, 80, 8));
        EXPECT_EQ(0, DeploymentScreenUnit()); // the formation order wraps
    });
    // A tank is refused on water unless its side lands from the sea.
    ThenClickHex(10, 12);
    ThenClickHex(33, 22);
    Then([] {
        EXPECT_EQ(1, DeploymentScreenUnit());
        EXPECT_TRUE(At(1, 10, 12));
        gBeach = 1;
    });
    ThenClickHex(33, 22);
    Then([] {
        EXPECT_TRUE(At(1, 33, 22));
        EXPECT_EQ(2, DeploymentScreenUnit());
        gBeach = 0;
        gFacingBefore = gLoc[2].direction1;
    });
    // A right click turns the squad's hull only, a tank's hull and turret.
    ThenClickHex(29, 13, 1);
    Then([] {
        EXPECT_EQ(int(HexDirection(27, 10, 29, 13)), int(gLoc[2].direction0));
        EXPECT_EQ(int(gFacingBefore), int(gLoc[2].direction1));
        EXPECT_EQ(int(HexBearing(27, 10, 29, 13)), int(gUnit[2].hullBearing));
    });
    ThenClickHex(47, 8);
    ThenClickHex(45, 12, 1);
    Then([] {
        EXPECT_EQ(0, DeploymentScreenUnit());
        EXPECT_EQ(int(HexDirection(47, 8, 45, 12)), int(gLoc[0].direction0));
        EXPECT_EQ(int(HexDirection(47, 8, 45, 12)), int(gLoc[0].direction1));
        sc::Char('a'); // the whole formation around the cursor, inside the zone
    });
    Then([] {
        for (int16_t u : {0, 1}) {
            EXPECT_LE(HexDistance(gLoc[u].x, gLoc[u].y, 45, 12), 10) << u;
            EXPECT_GE(int(gLoc[u].x), 2);
        }
        gCursorX = 60; // beyond the line: refused
        gCursorY = 12;
        gFacingBefore = gLoc[1].x;
        sc::Char('a');
    });
    // The hot keys: "p" is the previous unit, not the preferences; "d" loads or unloads all and
    // "." turns the hex sides outside the editor.
    Then([] {
        EXPECT_EQ(int(gFacingBefore), int(gLoc[1].x));
        gFacingBefore = gViewX;
        sc::Char('p');
    });
    Then([] {
        EXPECT_EQ(3, DeploymentScreenUnit());
        EXPECT_EQ(int(gFacingBefore), int(gViewX)); // stepping does not move the view
        EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, 810));
        sc::Char('d');
    });
    Then([] {
        EXPECT_TRUE(Shown("[L]oad all or [U]nload all? L/U      Press Esc to cancel"));
        sc::Key(winsys::VK_ESCAPE);
    });
    ThenWaitFor(21);
    Then([] { sc::Char('.'); });
    Then([] {
        EXPECT_EQ(1, int(gPref.PREF_HEX_SIDE));
        gUnitDataShown.clear();
        sc::Char(' ');
    });
    ThenLeaveUnitData();
    Then([] {
        EXPECT_EQ(gUnitDataShown, std::string(gUnit[3].name, strnlen(gUnit[3].name, 15)) + " ");
        sc::Char('q');
    });
    ThenClickButton(6);
    RunSession([] { DeployPhaseMenu(0); });
    EXPECT_EQ(0, gDeploymentActive);
    EXPECT_EQ(0, int(gScenario.turn));
    EXPECT_EQ(0, int(gGameAbandoned));
}

TEST_F(Deployment, DefenderDeploysFromTheRightEdgeUpToColumnEightyOne) {
    ThenWaitFor(21);
    Then([] {
        EXPECT_EQ(4, DeploymentScreenUnit());
        EXPECT_EQ(1, int(HexAt(80, 3)->displayMark));
    });
    ThenClickHex(80, 12);
    Then([] { EXPECT_TRUE(At(4, 120, 10)); });
    ThenClickHex(81, 12);
    Then([] {
        EXPECT_TRUE(At(4, 81, 12));
        sc::Char('q');
    });
    RunSession([] { DeploymentMapScreen(1); });
}

TEST_F(Deployment, EditorLiftsTheLimitsAndOpensItsCommands) {
    gEditorMode = 1;
    // A landing craft on deep water carrying a squad.
    maptest::PutUnit(5, 33, 22, 0, 48, 0);
    gUnit[5].unitClass = 41;
    gUnit[5].formation = 1;
    gUnit[5].formationSlot = 2;
    gUnit[5].men = 2;
    gUnit[5].firstPassenger = 6;
    std::snprintf(gUnit[5].name, sizeof gUnit[5].name, "Landing craft");
    maptest::PutUnit(6, -1, -1, 0, 19, 0);
    gUnit[6].unitClass = 1;
    gUnit[6].men = 4;
    gUnit[6].carriedBy = 5;
    gUnit[6].firstPassenger = -1;
    ThenWaitFor(21);
    SnapshotScreen("deploymap_editor_640", 0);
    // In formation mode the range set for the current unit reaches its formation.
    Then([] {
        gFormationMode = 1;
        gUnit[2].engageRange = 7;
        sc::Char('y');
    });
    ThenWaitFor(19);
    Then([] { sc::Char('4'); });
    ThenWaitFor(21);
    Then([] {
        EXPECT_EQ(4, int(gUnit[0].engageRange));
        EXPECT_EQ(4, int(gUnit[1].engageRange));
        EXPECT_EQ(7, int(gUnit[2].engageRange));
        gFormationMode = 0;
    });
    Then([] {
        for (int16_t id : {13, 23, 24, 198, 200, 203, 999})
            EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, id)) << id;
        EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, 22));
        EXPECT_EQ(0, int(HexAt(48, 5)->displayMark)); // no line in the editor
        sc::Char('d');
    });
    Then([] {
        EXPECT_TRUE(Shown("       EDIT UNIT DATA\n")) << "the unit data editor on the current unit";
        sc::Key(winsys::VK_ESCAPE);
    });
    ThenWaitFor(21);
    Then([] { sc::Char('.'); });
    ThenType("0");
    Then([] {
        EXPECT_EQ(1, int(gScenario.length));
        sc::Char('.');
    });
    ThenType("120");
    Then([] {
        EXPECT_EQ(90, int(gScenario.length));
        sc::Char('.');
    });
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    // The deployment line of a linked campaign: only columns 1..gMaxX - 2; Escape keeps it.
    Then([] {
        EXPECT_EQ(90, int(gScenario.length));
        sc::Char('!');
    });
    ThenType("30");
    Then([] {
        EXPECT_EQ(30, int(gScenario.userCampaignA));
        sc::Char('!');
    });
    ThenType("0");
    Then([] {
        EXPECT_EQ(30, int(gScenario.userCampaignA));
        sc::Char('!');
    });
    ThenType("159");
    Then([] {
        EXPECT_EQ(30, int(gScenario.userCampaignA));
        sc::Char('!');
    });
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    // A click on the enemy takes it and switches the screen side; it goes anywhere.
    ThenClickHex(120, 10);
    Then([] {
        EXPECT_EQ(30, int(gScenario.userCampaignA));
        EXPECT_EQ(4, DeploymentScreenUnit());
        EXPECT_EQ(1, gCurrentPlayer);
    });
    ThenClickHex(20, 5);
    Then([] { EXPECT_TRUE(At(4, 20, 5)); });
    // A refused unload keeps the carrier in hand.
    ThenClickHex(33, 22);
    Then([] {
        EXPECT_EQ(5, DeploymentScreenUnit());
        EXPECT_EQ(0, gCurrentPlayer);
        gScenario.turn = 1; // deep water refuses an unload once the battle runs
        sc::Char('l');
    });
    Then([] {
        EXPECT_EQ(5, DeploymentScreenUnit());
        EXPECT_EQ(5, int(gUnit[6].carriedBy));
        gScenario.turn = 0;
        sc::Char('q');
    });
    RunSession([] { DeploymentMapScreen(0); });
    EXPECT_TRUE(Shown("<<< Landing craft CAN'T UNLOAD HERE>>>"));
    EXPECT_TRUE(Shown("Deployment line for player 1 ("));
}

TEST_F(Deployment, MenuVariantsByGameMode) {
    // A user campaign: no AUTO DEPLOY, and side 0's stored line is used whatever the mission.
    gCampNum = 3;
    gScenario.userCampaignA = 30;
    ThenWaitFor(3);
    Then([] { EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, 2)); });
    ThenClickButton(3);
    ThenWaitFor(21);
    Then([] {
        EXPECT_EQ(1, int(HexAt(30, 7)->displayMark));
        EXPECT_EQ(0, int(HexAt(48, 7)->displayMark));
        sc::Char('q');
    });
    // EXIT GAME answered with anything but y changes nothing; Escape does nothing.
    ThenClickButton(7);
    Then([] { sc::Char('n'); });
    ThenWaitFor(7);
    Then([] {
        EXPECT_EQ(0, int(gScenario.turn));
        EXPECT_EQ(0, int(gGameAbandoned));
        sc::Key(winsys::VK_ESCAPE);
    });
    ThenClickButton(7);
    Then([] { sc::Char('y'); });
    RunSession([] { DeployPhaseMenu(0); });
    EXPECT_EQ(99, int(gScenario.turn));
    EXPECT_EQ(1, int(gGameAbandoned));
    EXPECT_TRUE(Shown("DO YOU REALLY WANT TO END THE GAME ? Y/N "));
}

TEST_F(Deployment, EmailGameAsksThePasswordAndHasNoSave) {
    gCampNum = 0;
    SetPbemPassword(0, "abc");
    gDeployRowBottom[0] = 0;
    sc::Wait(200); // typed at the prompt before the menu
    for (char c : std::string("ABC")) {
        sc::TypeText(std::string(1, c));
        sc::Wait(20);
    }
    sc::Key(winsys::VK_RETURN);
    sc::Wait(20);
    ThenWaitFor(3);
    SnapshotScreen("deployphase_email_640", 0, false);
    Then([] {
        EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, 2));
        EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, 5));
        EXPECT_TRUE(Shown("PASSWORD: ***"));
        ExpectGoldenFrame("deployphase_email_640");
    });
    ThenClickButton(2); // AUTO DEPLOY, then the map to correct it
    ThenWaitFor(21);
    Then([] {
        EXPECT_GT(gDeployRowBottom[0], 0) << "the automatic deployment chose side 0's rows";
        sc::Char('q');
    });
    ThenClickButton(6);
    RunSession([] { DeployPhaseMenu(0); });
    EXPECT_EQ(0, int(gScenario.turn));
}

TEST_F(Deployment, ThreeWrongPasswordsEndTheDeploymentAsQuitDeployDoes) {
    SetPbemPassword(1, "abc");
    const int32_t before = gPbemBlock.failures2;
    gScenario.turn = 0;
    gGameAbandoned = 0;
    const MapObjectRecord placed = gLoc[0];
    sc::Wait(200);
    for (const char* wrong : {"abd", "xyz", "ab"}) {
        for (const char* c = wrong; *c; ++c) {
            sc::TypeText(std::string(1, *c));
            sc::Wait(20);
        }
        sc::Key(winsys::VK_RETURN);
        sc::Wait(20);
    }
    DeployPhaseMenu(1);
    size_t asked = 0;
    for (const std::string& t : gTexts)
        if (t.find(" player wrong password") != std::string::npos) ++asked;
    EXPECT_EQ(3u, asked);
    EXPECT_EQ(0, int(gScenario.turn)) << "the battle goes on";
    EXPECT_EQ(0, int(gGameAbandoned));
    EXPECT_EQ(before, gPbemBlock.failures2);
    EXPECT_EQ(0, std::memcmp(&placed, &gLoc[0], sizeof placed)) << "the units stay where they are";
    EXPECT_FALSE(MenuIsActive(&gScreenMenu)) << "the menu left with the prompts";
    EXPECT_EQ(std::string::npos, gStandInCalls.find("SavePbemTurn"));
}

TEST_F(Deployment, PurchaseMapViewChangesTheBattleMap) {
    gMapChangeAllowed = 1;
    gMine[HexIndex(20, 20)] = 1;
    ThenWaitFor(21);
    SnapshotScreen("viewmap_640", 2);
    Then([] {
        ExpectGoldenFrame("viewmap_640");
        EXPECT_EQ(0, int(gMine[HexIndex(20, 20)]));
        for (int16_t id : {201, 202, 203, 204, 205, 206, 207, 208, 209, 13, 14, 33})
            EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, id)) << id;
        sc::Char('^');
    });
    ThenType("120");
    Then([] {
        EXPECT_EQ(90, int(gScenario.visibility));
        sc::Char('^');
    });
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    Then([] {
        EXPECT_EQ(90, int(gScenario.visibility));
        sc::Char(',');
    });
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    Then([] {
        EXPECT_EQ(0, int(gScenario.location));
        sc::Char(',');
    });
    ThenType("300");
    ThenWaitFor(21);
    Then([] {
        EXPECT_EQ(250, int(gScenario.location));
        EXPECT_STREQ("Shatt al-Arab", gScenario.locationName);
        // Clicks on the view move only the cursor.
        gStandInCalls.clear();
    });
    ThenClickHex(12, 11);
    Then([] {
        EXPECT_EQ(12, gCursorX);
        EXPECT_EQ(-1, DeploymentScreenUnit());
        sc::Char('q');
    });
    RunSession([] { DeploymentMapScreen(2); });
    EXPECT_TRUE(Shown("using KF Vask map location ID 250 -> Shatt al-Arab \n"));
}

TEST_F(Deployment, PlainMapViewOffersZoomAndExit) {
    gMapChangeAllowed = 0;
    ThenWaitFor(21);
    Then([] {
        EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, 9));
        EXPECT_NE(nullptr, MenuFindItem(&gScreenMenu, 10));
        EXPECT_EQ(nullptr, MenuFindItem(&gScreenMenu, 201));
        EXPECT_EQ(1, int(gZoom));
        sc::Char('+');
    });
    Then([] {
        EXPECT_EQ(2, int(gZoom));
        sc::Char('q');
    });
    RunSession([] { DeploymentMapScreen(2); });
}

} // namespace
