// The victory objective editor and the review map, played on the map through the scripted back end.
#include "game/battleui/screenscript_fixture.h"
#include "game/map/mapfixture.h"

#include <functional>
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/battleui/goldenframe_fixture.h"
#include "game/battleui/objectiveeditor.h"
#include "game/battleui/reviewmap.h"
#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/menu.h"
#include "platform/winsys/scripted.h"
#include "testkit/calllog.h"

namespace {

namespace sc = winsys::scripted;

void ClickHex(int16_t x, int16_t y, int button = 0) {
    Then([x, y, button] {
        int16_t px, py;
        HexToPixelCentre(int16_t(x - gViewX), int16_t(y - gViewY), px, py);
        sc::Click(gPaneRects[0][0] + px, gPaneRects[0][1] + py, button);
    });
}
void Keys(const std::string& text) {
    Then([text] {
        for (char c : text) {
            if (c == '\r')
                sc::Key(winsys::VK_RETURN);
            else
                sc::TypeText(std::string(1, c));
            sc::Wait(20);
        }
    });
}
void Snapshot(const std::string& name, bool golden) {
    Then([name, golden] {
        // The session runs without display pauses, which the map drawing waits on.
        gDisplayDelays = 1;
        DrawMapView(false, gCurrentPlayer);
        DrawOverviewMap(gCurrentPlayer, false);
        gDisplayDelays = 0;
        PresentFrame();
        EXPECT_FALSE(testkit::SaveLastFrame(name).empty());
        if (golden) battleui_test::ExpectGoldenFrame(name);
    });
}

class MapPages : public maptest::MapScreen {
  protected:
    static void SetUpTestSuite() {
        MapScreen::SetUpTestSuite();
        // The zoomed terrain sets are on disk from the start: no test builds one (showing its
        // progress) that an earlier test would have left behind.
        // pager_shapes: the screen shape set the unit data screen draws its buttons from.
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
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        gClickPending = 0;
        gKeyCode = 0;
        gDisplayDelays = 0;
        gTexts.clear();
        gTextDrawHook = RecordText;
        gSteps.clear();
        gNextStep = 0;
        gStandInCalls.clear();
        SetMapZoom(1);
        gDisplayDelays = 1;
        DrawMapView(false, 0);
        gDisplayDelays = 0;
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        for (int s = 0; s < kMenuSlotCount; ++s)
            MenuFreeSlot(int16_t(s));
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        FreeScreenShapes();
        MapScreen::TearDown();
    }
    void Start() {
        gNextStep = 0;
        sc::MouseMove(300, 200);
        sc::Wait(50);
        QueueNextStep();
    }
    void ExpectSessionDone() {
        EXPECT_EQ(gNextStep, gSteps.size()) << "the page left before the session ended";
    }
};

TEST_F(MapPages, TheObjectiveEditorStepsAndItsLimits) {
    for (int k = 0; k < kVictoryHexes; ++k) {
        gScenario.vhX[k] = uint8_t(3 + k % 5);
        gScenario.vhY[k] = uint8_t(4 + k / 5);
        gScenario.vhValue[k] = 50;
        gScenario.vhOwner[k] = 2;
    }
    gScenario.vhValue[0] = 240;
    ThenWaitFor(10);
    Snapshot("objective_editor", true);
    Then([] {
        EXPECT_TRUE(Shown("SET OBJ\n"));
        EXPECT_TRUE(Shown("Objective Value: 240 "));
    });
    ThenClickButton(11);
    ThenClickButton(11); // 245 stays
    ThenClickButton(8);  // previous from 0: 20
    ThenWaitFor(10);
    Then([] { EXPECT_TRUE(Shown("Objective 20")); });
    ThenClickButton(7);  // next from 20: 0
    ThenClickButton(13); // neutral to player 1
    ThenWaitFor(10);
    ClickHex(8, 9, 1); // a right click places it as a left one does
    ThenWaitFor(10);
    Then([] {
        EXPECT_EQ(gScenario.vhX[0], 8);
        EXPECT_EQ(gScenario.vhY[0], 9);
        EXPECT_EQ(gScenario.vhValue[0], 245);
        EXPECT_EQ(gScenario.vhOwner[0], 0);
    });
    // Clear all: N keeps the hexes, 7 every value, 3 leaves the owners.
    ThenClickButton(14);
    Keys("n7\r3\r");
    ThenWaitFor(10);
    ThenClickButton(12); // 7 cannot be lowered
    ThenWaitFor(10);
    Then([] {
        EXPECT_EQ(gScenario.vhX[0], 8);
        for (int k = 0; k < kVictoryHexes; ++k)
            EXPECT_EQ(gScenario.vhValue[k], 7) << k;
        EXPECT_EQ(gScenario.vhOwner[0], 0);
        EXPECT_EQ(gScenario.vhOwner[1], 2);
    });
    // Y clears every hex to 2,2; 251 leaves the values; 1 gives every hex to player 2.
    ThenClickButton(14);
    Keys("y251\r1\r");
    ThenWaitFor(10);
    Keys("q");
    Start();
    ObjectiveEditorScreen();
    ExpectSessionDone();
    for (int k = 0; k < kVictoryHexes; ++k) {
        EXPECT_EQ(gScenario.vhX[k], 2);
        EXPECT_EQ(gScenario.vhY[k], 2);
        EXPECT_EQ(gScenario.vhValue[k], 7);
        EXPECT_EQ(gScenario.vhOwner[k], 1);
    }
    EXPECT_TRUE(Shown("Clear all Victory hexes (Y/N)?"));
}

TEST_F(MapPages, TheReviewMapStepsUnitsAndOpensTheirData) {
    for (int16_t u = 0; u < 8; ++u) {
        PlaceObject(u, -1, -1);
        gUnit[u] = UnitRecord{};
    }
    gUnitCount = 0;
    std::memset(gForm, 0, sizeof gForm);
    // Side 0: unit 0 routed (skipped at the start), 1 and 5; side 1: unit 3.
    maptest::PutUnit(0, 6, 6, 0, 1, 0);
    maptest::PutUnit(1, 7, 6, 0, 1, 0);
    maptest::PutUnit(3, 9, 8, 1, 1, 180);
    maptest::PutUnit(5, 8, 7, 0, 1, 0);
    gUnit[0].status = kStatusRouted;
    for (int16_t u : {0, 1, 5}) {
        gUnit[u].formation = 1;
        gUnit[u].formationSlot = uint8_t(u == 5 ? 1 : u == 1 ? 2 : 0);
    }
    gUnit[3].formation = 2;
    gForm[1].inUse = gForm[2].inUse = 1;
    gForm[1].side = 0;
    gForm[2].side = 1;
    gLoc[3].hidden = 1;
    gUnitDataShown.clear();
    ThenWaitFor(21);
    Snapshot("review_map", true);
    Then([] {
        EXPECT_TRUE(Shown("REVIEW"));
        EXPECT_EQ(gLoc[3].hidden, 0) << "both sides' units shown";
        // Names that tell on the data screens which unit each shows.
        for (int16_t u : {0, 1, 3, 5})
            std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "U%d", u);
    });
    // SPACE opens the current unit's data, so each step shows which unit is current.
    auto current = [] {
        ThenWaitFor(21);
        Keys(" ");
        ThenLeaveUnitData();
    };
    current();         // 5: the routed unit 0 is skipped for the next in formation order
    ClickHex(8, 7, 1); // a right click on the current unit's hex: its data
    ThenLeaveUnitData();
    current();
    ClickHex(8, 7, 0);  // a left click there does not
    ThenClickButton(7); // next by index, wrapping: 0
    current();
    ThenClickButton(7); // 1
    current();
    ThenClickButton(11); // previous in formation order (formation 1: 0, 5, 1): 5
    current();
    ThenClickButton(7);
    ThenClickButton(7);
    ThenClickButton(7); // 0, 1, then side 1's unit 3
    current();
    Then([] { EXPECT_EQ(gCurrentPlayer, 1); });
    ThenWaitFor(21);
    Keys("q");
    Start();
    ReviewMapScreen();
    ExpectSessionDone();
    EXPECT_EQ(gUnitDataShown, "U5 U5 U5 U0 U1 U5 U3 ");
}

} // namespace
