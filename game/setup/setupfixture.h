// A battle flow on the scripted screen: a temporary game folder with the report's and the save
// lists' pictures, two small forces, the stand-in phase screens logging into gStandInCalls, and a
// hook through which a test plays the part of a stood-in screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/saveblock.h"
#include "game/forces/emptybattle.h"
#include "game/forces/unitsfixture.h"
#include "game/menus/savelists.h"
#include "game/setup/newbattle.h"
#include "game/shell/datapaths.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"
#include "testkit/calllog.h"
#include "testkit/testkit.h"

namespace setuptest {

namespace sc = winsys::scripted;

inline std::function<void(const std::string&, int)> gOnStandIn;

// Compares the frame's hash with the one kept in the source tree's testdata; VASK_UPDATE_EXPECTED=1
// rewrites it.
inline void ExpectGolden(const std::string& name, const sc::Frame& frame) {
    testkit::ExpectGoldenHash("game/setup/testdata", name, frame.pixels, "drawing");
}

// The phase screens as the battle loop's tests see them: logged, the orders menu giving its answer
// and ending the turn.
inline bool gStandInOrdersAnswer = true;
inline bool OrdersPhaseMenuDouble(int16_t side) {
    gTurnEnded = 1;
    StandInLog("OrdersPhaseMenu", side);
    return gStandInOrdersAnswer;
}
// The purchase screen's double: logged, answering as the test says.
inline bool gStandInPurchaseAnswer = true;
inline bool PurchaseScreenDouble(int16_t side) {
    StandInLog("PurchaseScreen", side);
    return gStandInPurchaseAnswer;
}
inline int16_t PrintUnitListDouble(uint8_t, int16_t, uint8_t, uint8_t, int16_t) {
    StandInLog("UnitListPanel");
    return -1;
}
inline void EntrenchSideDouble(int16_t side) {
    StandInLog("EntrenchSide", side);
}
// The setup screen and the location set-up as logged doubles: the flow's tests set the choices
// through the hook; no turns are added.
inline void BattleSetupScreenDouble() {
    StandInLog("BattleSetupScreen");
}
inline void SetUpBattleLocationDouble() {
    StandInLog("SetUpBattleLocation");
}
inline int16_t ComputeExtraTurnsDouble(int16_t) {
    return 0;
}
// The computer's turn stands in as a logged call; it clears the take-over request as the real one does.
inline void ComputerTurnDouble(int16_t side) {
    gTakeOverRequested = 0;
    StandInLog("ComputerTurn", side);
}
inline void DeployPhaseMenuDouble(int16_t side) {
    StandInLog("DeployPhaseMenu", side);
}
inline void PlaceAllUnitsAtStartEdgesDouble(int16_t side) {
    StandInLog("PlaceAllUnitsAtStartEdges", side);
}
// The password each side's security menu double sets (null or "" none); the organiser of a
// tournament (phase 222) gets one, so the opening menu's loop that waits for it ends.
inline const char* gTestPassword[2] = {nullptr, nullptr};
inline void SecurityMenuDouble(int16_t side) {
    StandInLog("SecurityMenuScreen", side);
    if (side < 0 || side > 1) return;
    if (gTestPassword[side])
        SetPbemPassword(side, gTestPassword[side]);
    else
        SetPbemPassword(side, gScenario.phase == 222 ? "x" : "");
}
// The real save, logged.
inline PbemSaveResult SavePbemTurnLogged(int16_t side, int16_t force) {
    StandInLog("SavePbemTurn", side);
    return SavePbemTurn(side, force);
}
inline void ComputerDeploySideDouble(int16_t side) {
    StandInLog("ComputerDeploySide", side);
}

inline std::vector<uint8_t> Boxes(int count, int w, int h, uint8_t colour) {
    std::vector<uint8_t> pixels(size_t(w * h), colour);
    for (int x = 0; x < w; ++x)
        pixels[size_t(x)] = pixels[size_t((h - 1) * w + x)] = 10;
    std::vector<gfx::ShapeFileImage> images(size_t(count),
                                            {gfx::EncodeShapeImage(pixels.data(), w, h, size_t(w)), -1});
    return gfx::WriteShapeFile(images);
}

class BattleFlow : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(folder.Write("game data/graphics/BIGLCD.SHP", Boxes(1, 640, 480, 2)));
        ASSERT_TRUE(folder.Write("game data/graphics/BIGLCD2.SHP", Boxes(1, 640, 480, 1)));
        ASSERT_TRUE(folder.Write("game data/graphics/BATTLE.SHP", Boxes(200, 90, 20, 4)));
        for (const char* dir : {"saved games", "scenarios", "PBEM Games", "Tournaments", "maps"})
            ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/" + dir));
        gKfFont1 = gKfFont4 = font_;
        gDisplayDelays = 0;
        ResetBattle();
        gEmail = {};
        gPbemBlock = {};
        gComputerPlayer[0] = gComputerPlayer[1] = 0;
        gPref.PREF_POINT0 = gPref.PREF_POINT1 = 0;
        gScenario.phase = 0;
        gScenario.turn = 0;
        gScenario.year = 80;
        gScenario.month = 6;
        gScenario.season = kSeasonSummer;
        gScenario.visibility = 30;
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gMaxX = gMaxY = 40;
        gPref.PREF_MAP_WIDTH = gPref.PREF_MAP_HEIGHT = 40;
        gCompBuy[0] = gCompBuy[1] = 0;
        gCompDeploy[0] = gCompDeploy[1] = 0;
        gPurchaseMode = 1;
        gCustomMap = 0;
        gStopFlag = 0;
        gTurnEnded = 0;
        gNoBattleReport = 0;
        gForcedResult = 0;
        gGameAbandoned = 0;
        gTakeOverRequested = 0;
        FLAGCheatOn = 0;
        gPbemSlot = 0;
        gTestPassword[0] = gTestPassword[1] = "";
        gSecurityMenuCall = SecurityMenuDouble;
        gSavePbemTurnCall = SavePbemTurnLogged;
        gStandInOrdersAnswer = true;
        gOrdersPhaseMenuCall = OrdersPhaseMenuDouble;
        gEntrenchSideCall = EntrenchSideDouble;
        gBattleSetupScreenCall = BattleSetupScreenDouble;
        gSetUpBattleLocationCall = SetUpBattleLocationDouble;
        gComputeExtraTurnsCall = ComputeExtraTurnsDouble;
        gComputerTurnCall = ComputerTurnDouble;
        gDeployPhaseMenuCall = DeployPhaseMenuDouble;
        gPlaceAllUnitsAtStartEdgesCall = PlaceAllUnitsAtStartEdgesDouble;
        gComputerDeploySideCall = ComputerDeploySideDouble;
        gPurchaseScreenCall = PurchaseScreenDouble;
        gPrintUnitListCall = PrintUnitListDouble;
        gStandInPurchaseAnswer = true;
        gStandInCalls.clear();
        gOnStandIn = nullptr;
        gStandInHook = [](const char* name, int a) {
            if (gOnStandIn) gOnStandIn(name, a);
        };
        GetCentringOffset(ox, oy);
    }
    void TearDown() override {
        gStandInHook = nullptr;
        gOnStandIn = nullptr;
        gTestPassword[0] = gTestPassword[1] = nullptr;
        gSecurityMenuCall = SecurityMenuScreen;
        gSavePbemTurnCall = SavePbemTurn;
        FreeScreenShapes();
        gKfFont1 = gKfFont4 = nullptr;
        gDisplayDelays = 1;
        ScreenFixture::TearDown();
    }
    // n infantry units of the side on the map, from slot first, in a formation of the side (formation
    // 0 for side 0, 1 for side 1), as a saved game must have them.
    static void Force(int16_t side, int16_t first, int n) {
        gForm[side].inUse = 1;
        gForm[side].side = uint16_t(side);
        for (int k = 0; k < n; ++k) {
            UnitRecord& u = PutUnit(int16_t(first + k), side, 1, int16_t(5 + 2 * k + side * 20), 5);
            u.cost = 20;
            u.formation = uint16_t(side);
        }
    }
    void ClickAt(int x, int y) {
        sc::Wait(30);
        sc::Click(ox + x + 5, oy + y + 5);
    }
    // The save list's row of the slot, then Enter on the offered name.
    void SaveInRow(int r) {
        ClickAt(333, 70 + 14 * r);
        sc::Wait(20);
        sc::Key(winsys::VK_RETURN);
        sc::Wait(20);
    }
    // Continue on the battle report.
    void ContinueReport() { ClickAt(48, 400); }
    static int Count(const std::string& what) {
        int n = 0;
        for (size_t at = gStandInCalls.find(what); at != std::string::npos;
             at = gStandInCalls.find(what, at + 1))
            ++n;
        return n;
    }
    // What the opening menu leaves before it loads a slot: a cleared battle.
    static void ForgetTheGame() {
        ClearBattleTables();
        gEmail = {};
        gPbemBlock = {};
    }
    testkit::TempGameFolder folder;
    int32_t ox = 0, oy = 0;
};

} // namespace setuptest
