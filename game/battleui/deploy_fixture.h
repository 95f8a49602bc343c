// The deployment screen's test fixture: a 160-column map of open ground with a few units of
// each side, the screen's button sets and golden frames of its snapshots.
#pragma once

#include "game/ai/autodeploy.h"
#include "game/app/app.h"
#include "game/battleui/deploymap.h"
#include "game/battleui/deployphase.h"
#include "game/battleui/mapshot_fixture.h"
#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/recorder.h"
#include "game/map/mapfixture.h"
#include "game/map/mapview.h"
#include "game/map/terrain.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "platform/winsys/scripted.h"
#include "testkit/calllog.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace sc = winsys::scripted;

class DeployMapScreen : public maptest::MapScreen {
  protected:
    static void SetUpTestSuite() {
        MapScreen::SetUpTestSuite();
        // The zoomed terrain sets are on disk from the start: no test builds one (showing its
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
        gMenuBut1Shapes = static_cast<uint8_t*>(LoadGraphicsFile("menubut1.shp"));
        ASSERT_NE(gMenuBut1Shapes, nullptr);
        if (buildButtons_) {
            ASSERT_TRUE(LoadShapeFile("newbut.shp")); // the deployment screen's picture set
            gPzButShapes = static_cast<uint8_t*>(LoadGraphicsFile("pzbut.shp"));
            ASSERT_NE(gPzButShapes, nullptr);
        }
        ResetScreenKitState();
        gTexts.clear();
        gTextDrawHook = RecordText;
        gSteps.clear();
        gNextStep = 0;
        gStandInCalls.clear();
        SetUpBattle();
        SetMapZoom(1);
        // Every zoomed terrain set is built (or read back from its file) here, and its progress
        // bar wiped, so no frame depends on which test came first.
        for (int16_t set = 0; set < kTerrainRunSlots; ++set)
            BuildZoomTerrainShapes(set);
        gDisplayDelays = 1;
        DrawMapView(false, 0);
        DrawOverviewMap(0, false);
        gDisplayDelays = 0;
        FillPaneRecorded(3, 0);
        FillPaneRecorded(4, 0);
        std::memcpy(gGamePalette, gfx::Palette(), sizeof gGamePalette);
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        gEditorMode = 0;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        for (int s = 0; s < kMenuSlotCount; ++s)
            MenuFreeSlot(int16_t(s));
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        FreeScreenShapes();
        for (int16_t ch = 0; ch < 3; ++ch)
            CloseRecorderChannel(ch);
        MapScreen::TearDown();
    }

    // The test map widened to 160 columns of open ground. Side 0 attacks from the left with two
    // tanks, a rifle squad and a demolition charge; side 1 defends the right with a tank.
    static void SetUpBattle() {
        gMaxX = 160;
        for (int16_t x = 40; x < 160; ++x)
            for (int16_t y = 0; y < gMaxY; ++y) {
                SetHexBaseTerrain(x, y, TerrainKindRow(kTerrainSummerClear, 0));
                gBlock[HexIndex(x, y)].flags = kHexGrass;
            }
        BuildEdgeTiles();
        for (int16_t u = 0; u < 8; ++u) {
            PlaceObject(u, -1, -1);
            gUnit[u] = UnitRecord{};
        }
        gUnitCount = 0;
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
            r.fireOrder = kNoFireOrder;
            r.unitType = 65535;
            for (int s = 0; s < 4; ++s)
                r.weapon[s] = -1;
            std::snprintf(r.name, sizeof r.name, "%s", name);
        };
        unit(0, 10, 10, 0, 13, 13, 0, 0, "Leader tank");
        unit(1, 10, 12, 0, 13, 13, 0, 1, "Wing tank");
        unit(2, 12, 14, 0, 19, 1, 1, 0, "Rifle squad");
        unit(3, 14, 14, 0, 19, 134, 1, 1, "Charge");
        unit(4, 120, 10, 1, 25, 13, 2, 0, "Enemy tank");
        for (int16_t f = 0; f < 3; ++f) {
            gForm[f].inUse = 1;
            gForm[f].side = f < 2 ? 0 : 1;
        }
        gForm[0].hqUnit = 0;
        gForm[1].hqUnit = 2;
        gForm[2].hqUnit = 4;
        gScenario.turn = 0;
        gScenario.length = 20;
        gScenario.visibility = 30;
        gScenario.location = 0;
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
        gScenario.mapSide[0] = 0;
        gScenario.mapSide[1] = 1;
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gScenario.userCampaignA = gScenario.userCampaignB = 0;
        gScenario.vhX[0] = 20;
        gScenario.vhY[0] = 12;
        gScenario.vhOwner[0] = 2;
        gCompSide = 2;
        gCampNum = 0;
        gBeach = 0;
        gWideRiver = 0;
        gEditorMode = 0;
        gMapChangeAllowed = 0;
        std::memset(&gEmail, 0, sizeof gEmail);
        std::memset(gMine, 0, sizeof gMine);
        gGameAbandoned = 0;
        gFormationMode = 0;
        gPref.PREF_HEX_SIDE = 0;
        // The overview keeps its picture until told the map changed.
        MarkOverviewStale();
    }

    static void RunSession(const std::function<void()>& screen) {
        sc::MouseMove(300, 200);
        ++gSession;
        gNextStep = 0;
        QueueNextStep();
        screen();
        EXPECT_EQ(gNextStep, gSteps.size()) << "the screen left before the session ended";
    }

  protected:
    // The build page's buttons: their picture sets are loaded as the deployment screen does.
    bool buildButtons_ = false;
};

} // namespace
