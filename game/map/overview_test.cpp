#include "game/map/overview.h"

#include "game/common/battlestate.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/map/mapfixture.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "platform/winsys/scripted.h"

namespace {

using maptest::MapScreen;

class OverviewTest : public MapScreen {
  protected:
    static int BoxPixel(int x, int y) { return gfx::GetPixel(gPanes[7], x, y); }
    static void SetHex(int16_t x, int16_t y, uint32_t flags, int16_t elevation,
                       int16_t id = kTerrainSummerClear) {
        HexRecord& h = gBlock[HexIndex(x, y)];
        h.flags = flags;
        h.elevation = elevation;
        gTerId[HexIndex(x, y)] = id;
    }
};

TEST_F(OverviewTest, HexColoursFollowTheRulesInOrder) {
    struct Case {
        int16_t x, y;
        uint32_t flags;
        int16_t elevation, id;
        int colour;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 1, 24},
        {1, 1, kHexSwamp, 0, 1, 212},
        {1, 1, kHexField, 0, 1, 96},
        {1, 1, kHexField, 0, 231, 100},          // paddy rows
        {1, 1, kHexRough, 15, 1, 25},            // height above 9 over rough
        {1, 1, kHexTallGrass, 45, 1, 35},        // the height bands come later
        {1, 1, kHexWater, -1, 1, 230},           // shallow water
        {1, 1, kHexWater, -2, 1, 127},           // deep
        {1, 1, kHexStream, -1, 1, 240},          // ford
        {2, 2, kHexTrees, 0, 1, 210},            // trees dot the even hexes
        {3, 2, kHexTrees, 0, 1, 24},             // and leave the others
        {2, 2, kHexTrees | kHexRoad, 0, 1, 146}, // a road over trees shows the road
        {2, 2, kHexTrees | kHexPavedRoad, 0, 1, 3},
        {2, 2, kHexRoad | kHexRailway, 0, 1, 1}, // the railway last of all
        {1, 1, kHexBuilding, 0, 1, 4},
        {1, 1, kHexImpassable, 0, 1, 89},
        {1, 1, 0, 0, 483, 5},
    };
    for (const Case& c : cases) {
        SetHex(c.x, c.y, c.flags, c.elevation, c.id);
        EXPECT_EQ(OverviewHexColour(c.x, c.y), c.colour)
            << std::hex << c.flags << std::dec << " " << c.elevation;
    }
    gScenario.season = kSeasonWinter;
    gScenario.month = 2;
    SetHex(1, 1, 0, 0, kThickIceTerrainId);
    EXPECT_EQ(OverviewHexColour(1, 1), 9);
}

TEST_F(OverviewTest, WindowClampsToTheMap) {
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhX[k] = gScenario.vhY[k] = 222;
    gMaxX = 160;
    gMaxY = 200;
    CentreViewOnHex(159, 199, false, 0);
    EXPECT_EQ(gOverviewX, 60);
    EXPECT_EQ(gOverviewY, 120);
    gMaxX = 60;
    gMaxY = 60;
    CentreViewOnHex(30, 30, false, 0);
    EXPECT_EQ(gOverviewX, -40);
    EXPECT_EQ(gOverviewY, 0);
    // The picture and the marks stay aligned: map column 0 lands at box column 40.
    SetHex(0, 0, kHexImpassable, 0);
    DrawOverviewMap(0, false);
    EXPECT_EQ(BoxPixel(40, 0), 89);
    EXPECT_EQ(BoxPixel(39, 0), 0);
}

TEST_F(OverviewTest, VictoryHexesAndUnitsAsTheSideSeesThem) {
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhX[k] = gScenario.vhY[k] = 222;
    gScenario.vhX[0] = 30;
    gScenario.vhY[0] = 5;
    gSelectedFormation = 3;
    gUnit[3].formation = 3;
    DrawOverviewMap(0, true);
    testkit::SaveLastFrame("overview_box");
    // The 40-column test map sits at box column 60 (the window origin is -60).
    ASSERT_EQ(gOverviewX, -60);
    auto at = [](int x, int y) { return BoxPixel(x + 60, y); };
    EXPECT_EQ(at(30, 5), 13);
    EXPECT_EQ(at(31, 6), 13);
    EXPECT_EQ(at(14, 13), 10); // a unit of the selected formation: a 2 x 2 block
    EXPECT_EQ(at(15, 14), 10);
    EXPECT_EQ(at(8, 13), 14);  // another own unit: one pixel
    EXPECT_EQ(at(20, 12), 15); // an enemy: two pixels side by side
    EXPECT_EQ(at(21, 12), 15);
    EXPECT_NE(at(24, 14), 15); // the hidden enemy gun is not shown
    // The view outline is drawn in colour 15 at the view origin.
    EXPECT_EQ(BoxPixel(gViewX - gOverviewX, gViewY - gOverviewY + 1), 15);
    // With the flags preference at 2 no victory hex is marked.
    gPref.PREF_OBJ_FLAGS = 2;
    DrawOverviewMap(0, false);
    EXPECT_NE(at(30, 5), 13);
    // While an air run resolves for the computer's side, the box shows what the other side sees.
    gCompSide = 1;
    DrawOverviewMap(1, false);
    EXPECT_EQ(at(8, 13), 15); // side 1 sees side 0's unit as an enemy
    gAirRunActive = 1;
    DrawOverviewMap(1, false);
    EXPECT_EQ(at(8, 13), 14); // as its own, drawn for side 0
    gAirRunActive = 0;
    gCompSide = 2;
    // The golden picture: a map whose flags, heights and ids come from a fixed pattern, so that it
    // shows the colour rules and marks alone, whatever the terrain builders make of the test map.
    const uint32_t kFlags[] = {0,           kHexSwamp,   kHexField, kHexRough,     kHexTallGrass, kHexWater,
                               kHexStream,  kHexTrees,   kHexRoad,  kHexPavedRoad, kHexBuilding,  kHexGrass,
                               kHexRailway, kHexSoftSand};
    for (int16_t x = 0; x < gMaxX; ++x)
        for (int16_t y = 0; y < gMaxY; ++y)
            SetHex(x, y, kFlags[(x / 3 + y / 4 * 5) % 14] | (x == y ? kHexTrench : 0),
                   int16_t((x + y) % 11 * 9 - 2));
    gPref.PREF_OBJ_FLAGS = 1;
    DrawOverviewMap(0, false);
    std::vector<uint8_t> box;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            box.push_back(uint8_t(BoxPixel(x, y)));
    ExpectGolden("overview_box", box);
}

TEST_F(OverviewTest, ClicksRecentreAndKeepTheCursorOnTheMap) {
    const int16_t* r = gPaneRects[7];
    DrawOverviewMap(0, false);
    ASSERT_EQ(gOverviewX, -60); // a 40-column map in a 100-column box
    // Top-left pixel of the box: the window's origin, kept on the map.
    gMouseX = r[0];
    gMouseY = r[1];
    gLeftButton = 1;
    ASSERT_TRUE(HandleOverviewClick(0, true));
    EXPECT_EQ(gCursorX, 0);
    EXPECT_EQ(gCursorY, 0);
    EXPECT_EQ(gSelectedUnit, -1);
    EXPECT_EQ(gLastClickPct, -1);
    // Beyond the map's last row: the cursor stays on the map.
    gMouseX = r[0] + 80;
    gMouseY = r[1] + 70;
    ASSERT_TRUE(HandleOverviewClick(0, true));
    EXPECT_EQ(gCursorX, 20);
    EXPECT_EQ(gCursorY, 29);
    // Without moving the cursor the view still follows; outside the box nothing happens.
    gMouseX = r[0] + 70;
    gMouseY = r[1] + 10;
    ASSERT_TRUE(HandleOverviewClick(0, false));
    EXPECT_EQ(gCursorX, 20);
    gMouseX = r[0] - 1;
    EXPECT_FALSE(HandleOverviewClick(0, true));
    gLeftButton = 0;
    gMouseX = r[0] + 5;
    EXPECT_FALSE(HandleOverviewClick(0, true));
}

} // namespace
