// Deployment driven as a player would through the scripted back end: the deploy phase menu, the
// deployment map on a 160-column map, the scenario editor's use of it and the purchase map view,
// with frames of the screens.
#include "game/map/mapfixture.h"
#include "game/battleui/screenscript_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/battleui/buildmenu.h"
#include "game/ai/obstacles.h"
#include "game/common/mapobjects.h"
#include "game/common/resources.h"
#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/records.h"
#include "game/common/saveglobals.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/files/recorder.h"
#include "game/map/mapview.h"
#include "game/map/terrain.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/standins/notices.h"
#include "platform/winsys/scripted.h"

namespace {

namespace sc = winsys::scripted;

std::vector<uint8_t> gLastFrame;
void SnapshotScreen(const std::string& name, int16_t side, bool map = true) {
    Then([name, side, map] {
        gDisplayDelays = 1;
        if (map) DrawMapView(false, side);
        if (map) DrawOverviewMap(side, false);
        gDisplayDelays = 0;
        PresentFrame();
        EXPECT_FALSE(testkit::SaveLastFrame(name).empty());
        gLastFrame.clear();
        const sc::Frame* f = sc::LastFrame();
        if (f) gLastFrame = f->pixels;
    });
}

uint64_t Fnv(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// Compares the last snapshot's hash with the stored one; VASK_UPDATE_EXPECTED=1 rewrites it.
void ExpectGoldenFrame(const std::string& name) {
    const std::filesystem::path file = testkit::SourcePath("game/battleui/testdata/" + name + ".hash");
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv(gLastFrame)));
    const char* update = std::getenv("VASK_UPDATE_EXPECTED");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << hash << "\n";
        return;
    }
    std::ifstream in(file);
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, hash) << name << ": the frame changed; look at it and rerun with VASK_UPDATE_EXPECTED=1 "
                            << "if the change is meant";
}

class BuildMenu : public maptest::MapScreen {
  protected:
    static void SetUpTestSuite() {
        MapScreen::SetUpTestSuite();
        for (const char* step : {"folders", "interface", "mapbuttons", "texts", "pager_shapes"})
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
        ASSERT_TRUE(LoadShapeFile("newbut.shp")); // the deployment screen's picture set
        gPzButShapes = static_cast<uint8_t*>(LoadGraphicsFile("pzbut.shp"));
        ASSERT_NE(gPzButShapes, nullptr);
        ResetTextColours();
        gStateColourMaps[0] = gTextColourMaps[1];
        gStateColourMaps[1] = gTextColourMaps[2];
        gStateColourMaps[2] = gTextColourMaps[4];
        gStateColourMaps[3] = gTextColourMaps[5];
        gStateColourMaps[4] = gTextColourMaps[3];
        gItemAfterDrawHook = ResetTextColours;
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        gClickPending = 0;
        gClickedItemId = gHoverItemId = -1;
        gKeyCode = 0;
        gDisplayDelays = 0;
        gTexts.clear();
        gTextDrawHook = RecordText;
        gSteps.clear();
        gNextStep = 0;
        gStandInCalls.clear();
        gStandInNotices = false;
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
        auto unit = [](int16_t u, int16_t x, int16_t y, int side, uint16_t icon, uint8_t cls, uint16_t formation,
                       uint8_t slot, const char* name) {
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
};


// The page's actions on hex (20, 10) of side 0 (left edge, limit column 80).
BuildPage PageAt(int16_t x, int16_t y) {
    BuildPage p;
    p.hexX = x;
    p.hexY = y;
    return p;
}

int16_t FieldAt(int16_t x, int16_t y) {
    return ObjectOfRangeAt(kObjFieldWorkFirst, kObjFieldWorkLast, x, y);
}

TEST_F(BuildMenu, HalfTestAndItsUserCampaignLimit) {
    gCurrentPlayer = 0;
    gMaxX = 100;
    EXPECT_EQ(BuildLimitColumn(0), 50);
    gCampNum = 3;
    gScenario.userCampaignA = 40;
    EXPECT_TRUE(InOwnBuildHalf(40));
    EXPECT_FALSE(InOwnBuildHalf(41));
    gCurrentPlayer = 1;
    gScenario.userCampaignB = 40;
    EXPECT_TRUE(InOwnBuildHalf(40));
    EXPECT_FALSE(InOwnBuildHalf(39));
    EXPECT_FALSE(InOwnBuildHalf(-1)) << "no build hex yet: fails on map side 1";
    gCurrentPlayer = 0;
    EXPECT_TRUE(InOwnBuildHalf(-1)) << "and passes on map side 0";
    gScenario.userCampaignA = 3;
    EXPECT_EQ(BuildLimitColumn(0), 5);
    gScenario.userCampaignA = 98;
    EXPECT_EQ(BuildLimitColumn(0), 95);
    gEditorMode = 1;
    EXPECT_TRUE(InOwnBuildHalf(99)) << "the editor opens both halves";
    gEditorMode = 0;
    gCampNum = 0;
}

TEST_F(BuildMenu, MinefieldStrengthShapesAndPoints) {
    gCurrentPlayer = 0;
    gMineBuy2[0] = 100;
    BuildPage p = PageAt(20, 20);
    ASSERT_TRUE(AddMinefieldAtBuildHex(p));
    ASSERT_TRUE(AddMinefieldAtBuildHex(p));
    const int16_t o = FieldAt(20, 20);
    ASSERT_GE(o, 0);
    EXPECT_EQ(int(gLoc[o].shape0), 1427);
    EXPECT_EQ(int(gLoc[o].hidden), 1);
    ASSERT_TRUE(SubtractMinefieldAtBuildHex(p));
    EXPECT_EQ(int(gLoc[o].shape0), 1426);
    ASSERT_TRUE(SubtractMinefieldAtBuildHex(p));
    EXPECT_EQ(int(gLoc[o].x), -1) << "taken off the map";
    EXPECT_EQ(gMine[HexIndex(20, 20)], 0);
    EXPECT_EQ(gMineBuy2[0], 100) << "every point came back";
    // Ninety additions reach 900; the ninety-first spends nothing.
    for (int k = 0; k < 90; ++k)
        ASSERT_TRUE(AddMinefieldAtBuildHex(p)) << k;
    EXPECT_EQ(int(gLoc[FieldAt(20, 20)].direction1), 900);
    EXPECT_EQ(int(gLoc[FieldAt(20, 20)].shape0), 1429);
    EXPECT_FALSE(AddMinefieldAtBuildHex(p));
    EXPECT_EQ(gMineBuy2[0], 10);
    // Nothing without points, nothing on the other half or in column 0.
    gMineBuy2[0] = 0;
    BuildPage q = PageAt(22, 20);
    EXPECT_FALSE(AddMinefieldAtBuildHex(q));
    gMineBuy2[0] = 5;
    BuildPage far = PageAt(int16_t(gMaxX / 2 + 1), 20);
    EXPECT_FALSE(AddMinefieldAtBuildHex(far));
    BuildPage border = PageAt(0, 20);
    EXPECT_FALSE(AddMinefieldAtBuildHex(border));
    EXPECT_EQ(gMineBuy2[0], 5);
}

TEST_F(BuildMenu, WireAndMinesExcludeEachOtherAndTeethLevelABuilding) {
    gCurrentPlayer = 0;
    gMineBuy2[0] = 10;
    BuildPage mined = PageAt(20, 20), wired = PageAt(22, 20), manned = PageAt(10, 10);
    ASSERT_TRUE(AddMinefieldAtBuildHex(mined));
    EXPECT_FALSE(AddWireAtBuildHex(mined));
    ASSERT_TRUE(AddWireAtBuildHex(wired));
    EXPECT_EQ(gWire[HexIndex(22, 20)], 1);
    EXPECT_FALSE(AddMinefieldAtBuildHex(wired));
    // A unit's hex refuses wire but takes mines and teeth.
    std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
    gHexOccupancy[HexIndex(10, 10)] = 1;
    EXPECT_FALSE(AddWireAtBuildHex(manned));
    EXPECT_TRUE(AddMinefieldAtBuildHex(manned));
    EXPECT_TRUE(AddDragonsTeethAtBuildHex(manned));
    ASSERT_TRUE(RemoveWireAtBuildHex(wired));
    EXPECT_EQ(gWire[HexIndex(22, 20)], 0);
    EXPECT_EQ(gMineBuy2[0], 7);
    // Dragon's teeth in a building hex level it.
    BuildPage house = PageAt(24, 20);
    gBlock[HexIndex(24, 20)].flags = kHexBuilding | kHexPavedRoad;
    gPaved[HexIndex(24, 20)] = 5;
    ASSERT_TRUE(AddDragonsTeethAtBuildHex(house));
    EXPECT_EQ(uint32_t(gBlock[HexIndex(24, 20)].flags), 2u);
    EXPECT_EQ(gPaved[HexIndex(24, 20)], kNoTile);
    ASSERT_TRUE(SubtractDragonsTeethAtBuildHex(house));
    EXPECT_EQ(gDragon[HexIndex(24, 20)], 0);
}

TEST_F(BuildMenu, TrenchesOfTheMapGiveAPointBackAndLinesStopWithThePoints) {
    gCurrentPlayer = 0;
    gMineBuy2[0] = 0;
    BuildPage p = PageAt(30, 20);
    gBlock[HexIndex(30, 20)].flags |= kHexTrench;
    ASSERT_TRUE(RemoveFireTrenchAtBuildHex(p));
    EXPECT_EQ(gMineBuy2[0], 1) << "a trench that came with the map";
    EXPECT_EQ(uint32_t(gBlock[HexIndex(30, 20)].flags) & kHexTrench, 0u);
    // One point left: a line of new trench hexes stops where it runs out and ends trench laying.
    ToggleTrenchLaying(p);
    ASSERT_TRUE(p.trenchMode);
    TrenchClick(p, 30, 20);
    TrenchClick(p, 36, 20);
    EXPECT_FALSE(p.trenchMode);
    EXPECT_EQ(gMineBuy2[0], 0);
    EXPECT_EQ(p.hexX, 36) << "the end hex becomes the build hex";
    ToggleTrenchLaying(p);
    EXPECT_FALSE(p.trenchMode) << "arming needs a point";
}

TEST_F(BuildMenu, ScriptedSession) {
    gCurrentPlayer = 0;
    gViewSide = 0;
    gMineBuy2[0] = 6;
    gCursorX = 20;
    gCursorY = 16;
    Then([] { CentreViewOnHex(20, 16, false, 0); });
    ThenWaitFor(2);
    SnapshotScreen("buildmenu_open_640", 0);
    Then([] {
        ExpectGoldenFrame("buildmenu_open_640");
        EXPECT_TRUE(Shown("BUILD"));
        EXPECT_TRUE(Shown("MOVE CURSOR TO BUILD HEX"));
        EXPECT_TRUE(Shown("Build Points 6"));
        sc::Char('6'); // the cursor one hex east becomes the build hex
    });
    ThenClickButton(2);
    ThenClickButton(2);
    Then([] {
        EXPECT_EQ(gMineBuy2[0], 4);
        EXPECT_EQ(gMine[HexIndex(21, 16)], 1);
        sc::Char('6');
    });
    ThenClickButton(11);
    Then([] {
        EXPECT_EQ(gWire[HexIndex(22, 16)], 1);
        sc::Char('3');
    });
    ThenClickButton(4);
    Then([] { EXPECT_EQ(gDragon[HexIndex(gCursorX, gCursorY)], 1); });
    ThenClickButton(9);
    SnapshotScreen("buildmenu_trench_640", 0);
    Then([] {
        EXPECT_TRUE(Shown("Laying Trenches - select start & end points"));
        EXPECT_TRUE(Shown("Build Points 2"));
    });
    ThenClickButton(8);
    RunSession([] { BuildMenuScreen(); });
    EXPECT_EQ(gMineBuy2[0], 2);
}

} // namespace
