#include "game/mapedit/genscreen.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/upcalls.h"
#include "game/map/mapfixture.h"
#include "game/map/mapgen.h"
#include "game/shell/datapaths.h"
#include "game/shell/input.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"

namespace {

namespace sc = winsys::scripted;
using maptest::MapScreen;

class GenScreenTest : public MapScreen {
  protected:
    static void SetUpTestSuite() {
        MapScreen::SetUpTestSuite();
        maptest::RunSampleStep(folder_->Path(), "mapbuttons");
    }
    void SetUp() override {
        MapScreen::SetUp();
        // Keys and clicks reach the game's input state as in the program.
        winsys::InstallWindowProc(MainWindowProc);
        sc::SetWatchdog(20000);
        gMaxX = 80;
        gMaxY = 60;
        std::memset(&gScenario, 0, sizeof gScenario);
        gScenario.location = 0;
        gScenario.season = kSeasonSummer;
        gScenario.month = 6;
        gScenario.year = 44;
        gScenario.region = 2;
        gScenario.mission[1] = kMissionDefend;
        gScenario.mapSide[1] = 1;
        gEditorMode = 0;
        gCamp = 0;
        gCampNum = 0;
        gWideRiver = gBeach = 0;
        gPresetRiverWidth = -1;
        gLastGenArid = gLastGenSavannah = 0;
        SetRailwayChance(30);
        for (int o = 0; o < kMapObjectCount; ++o) {
            gLoc[o].x = -1;
            gLoc[o].y = -1;
        }
        sc::TakeFrames();
    }

    // A click on the value of the k-th row of the panel (winter maps drop two rows before Season).
    static void ClickRow(int k) {
        const int16_t* r = gPaneRects[1];
        sc::Click(r[0] + 90, r[1] + 100 + 10 * k + 3);
        sc::Wait(20);
    }
    static void Type(const std::string& text) {
        for (char c : text) {
            sc::TypeText(std::string(1, c));
            sc::Wait(20);
        }
        sc::Key(winsys::VK_RETURN);
        sc::Wait(20);
    }
    static void Press(char key) {
        sc::TypeText(std::string(1, key));
        sc::Wait(40);
    }

    // The overview box as drawn: how many of its pixels over the map show their hex's own colour
    // (the rest are marks), and how many show a colour.
    static void OverviewMatch(int& matching, int& overMap, int& ofColour, uint8_t colour) {
        matching = overMap = ofColour = 0;
        gfx::Pane* box = gPanes[7];
        for (int by = 0; by < gfx::PaneHeight(box); ++by)
            for (int bx = 0; bx < gfx::PaneWidth(box); ++bx) {
                const int x = bx + gOverviewX, y = by + gOverviewY;
                if (!IsOnMap(x, y)) continue;
                ++overMap;
                const int p = gfx::GetPixel(box, bx, by);
                matching += p == OverviewHexColour(int16_t(x), int16_t(y));
                ofColour += p == colour;
            }
    }

    // The whole map at one pixel per hex, three times enlarged, in the overview's colours.
    static void SaveWholeMap(const std::string& name) {
        const sc::Frame* last = sc::LastFrame();
        ASSERT_NE(last, nullptr);
        sc::Frame f;
        f.width = gMaxX * 3;
        f.height = gMaxY * 3;
        f.palette = last->palette;
        f.pixels.resize(size_t(f.width * f.height));
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                f.pixels[size_t(y * f.width + x)] = OverviewHexColour(int16_t(x / 3), int16_t(y / 3));
        EXPECT_TRUE(testkit::WritePng(f, testkit::FramesDir() + "/" + name + ".png"));
    }
};

// The player changes values, with the clamps applied as typed: rough below zero stays, a road code
// of 300 is 255, a terrain modifier of 8 is 7, an empty base size is 1; summer with jungle; then
// generates and quits.
TEST_F(GenScreenTest, ValuesAreClampedAsTypedAndTheMapGenerates) {
    ClickRow(9);
    Type("-5");
    ClickRow(15);
    Type("300");
    ClickRow(16);
    Type("8");
    ClickRow(3);
    Type("");
    ClickRow(1);
    Type("-5");
    ClickRow(21);
    Type("1");
    Type("1");
    Press('g');
    sc::Call([] {
        testkit::SaveLastFrame("genscreen_generated");
        // The new map is drawn in the map view in many colours, and the panel shows its rows.
        const sc::Frame* f = sc::LastFrame();
        ASSERT_NE(f, nullptr);
        bool seen[256] = {};
        int colours = 0, panel = 0;
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width; ++x) {
                const uint8_t p = f->pixels[size_t(y * f->width + x)];
                const bool inMap = x < gPaneRects[0][2] && y >= gPaneRects[0][1] && y < gPaneRects[0][3];
                if (inMap && !seen[p]) seen[p] = true, ++colours;
                panel += x >= gPaneRects[1][0] && y >= 100 && y < 330 && p != 0;
            }
        EXPECT_GE(colours, 12);
        EXPECT_GT(panel, 1500);
    });
    Press('q');
    MapGeneratorScreen();

    EXPECT_EQ(GenScreenValue(17), -5);
    EXPECT_EQ(GenScreenValue(9), 255);
    EXPECT_EQ(GenScreenValue(24), 7);
    EXPECT_EQ(GenScreenValue(13), 1);
    EXPECT_EQ(GenScreenValue(10), 0);
    EXPECT_EQ(gScenario.season, kSeasonSummer);
    EXPECT_EQ(gScenario.region, 3);
    EXPECT_EQ(gJungle, 1);
    EXPECT_EQ(gMapChanged, 1);
    int trees = 0;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y)
            trees += (gBlock[HexIndex(x, y)].flags & kHexTrees) != 0;
    EXPECT_GT(trees, 0);
}

// Every clamp of the screen's store, from the table of limits.
TEST_F(GenScreenTest, StoreClampsEachVariable) {
    struct Case {
        int16_t id;
        int32_t typed, stored;
    };
    const Case cases[] = {{8, -5, 0},   {8, 5000, 999},  {12, 20, 15}, {13, 0, 1},    {13, -5, 1},
                          {18, -5, -5}, {17, 1200, 999}, {9, 9, 5},    {9, -1, 255},  {9, 254, 5},
                          {24, -1, 7},  {24, 6, 6},      {25, -2, 0},  {23, 150, 150}};
    for (const Case& c : cases) {
        GenScreenStore(c.id, c.typed);
        EXPECT_EQ(GenScreenValue(c.id), c.stored) << "id " << c.id << " typed " << c.typed;
    }
    GenScreenStore(27, 1);
    EXPECT_EQ(GenScreenValue(27), 1);
    GenScreenStore(28, 1);
    EXPECT_EQ(GenScreenValue(28), 1);
    EXPECT_EQ(GenScreenValue(27), 0);
    GenScreenStore(28, 7);
    EXPECT_EQ(GenScreenValue(28), 0);
    // Winter turns both off, and the location's table stays as it was.
    const uint8_t winterChance = gRegionTerrainTable[0][kRegionClimate];
    GenScreenStore(27, 1);
    GenScreenStore(29, 2);
    EXPECT_EQ(gScenario.season, kSeasonWinter);
    EXPECT_EQ(GenScreenValue(27), 0);
    EXPECT_EQ(gRegionTerrainTable[0][kRegionClimate], winterChance);
    GenScreenStore(29, 5);
    EXPECT_EQ(gScenario.season, kSeasonWinter);
}

// On a winter map the panel has no Arid and Savannah rows: Season follows Marsh.
TEST_F(GenScreenTest, WinterPanelDropsAridAndSavannah) {
    gScenario.season = kSeasonWinter;
    ClickRow(19);
    Type("0");
    Press('q');
    MapGeneratorScreen();
    EXPECT_EQ(gScenario.season, kSeasonDesert);
}

// Without the screen's button set the panel says which file is missing; Escape leaves.
TEST_F(GenScreenTest, AMissingButtonSetIsNamed) {
    std::filesystem::remove(folder_->Path() + "/game data/graphics/newbut.shp");
    FreeScreenShapes();
    static std::vector<std::string> texts;
    texts.clear();
    gTextDrawHook = [](gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* t) {
        texts.push_back(t ? t : "");
    };
    sc::Wait(200); // once the panel is up
    sc::Key(winsys::VK_ESCAPE);
    MapGeneratorScreen();
    gTextDrawHook = nullptr;
    EXPECT_NE(
        std::find(texts.begin(), texts.end(), "\"game data/graphics/newbut.shp\" is missing or damaged"),
        texts.end());
    maptest::RunSampleStep(folder_->Path(), "mapbuttons");
}

// The river question of a wide river on a map 50 or more wide, answered by a key; a click reads
// as width 1.
TEST_F(GenScreenTest, RiverWidthQuestionAnsweredByTheScript) {
    gRiverRequested = 1;
    sc::Wait(20);
    sc::TypeText("4");
    GenerateMap(0, 2, 2, 2, 3, 4, 50, 50);
    EXPECT_EQ(gLastWidthTyped, '4');
    int water = 0;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y)
            water += (gBlock[HexIndex(x, y)].flags & kHexWater) != 0;
    EXPECT_GT(water, gMaxY * 4);

    gRiverRequested = 1;
    sc::Wait(20);
    sc::Click(100, 100);
    GenerateMap(0, 2, 2, 2, 3, 4, 50, 50);
    EXPECT_EQ(gLastWidthTyped, 0);
}

TEST_F(GenScreenTest, RailwayChanceAndFreeLabel) {
    SetRailwayChance(101);
    EXPECT_EQ(gRailwayChance, 0);
    SetRailwayChance(-1);
    EXPECT_EQ(gRailwayChance, 0);
    SetRailwayChance(100);
    EXPECT_EQ(gRailwayChance, 100);
    std::memset(gMapText, 0, sizeof gMapText);
    gMapText[1][0] = 'A';
    EXPECT_EQ(FindFreeMapLabel(), 2);
    for (int k = 0; k < kMapTextCount; ++k)
        gMapText[k][0] = 'x';
    gMapText[0][0] = 0;
    EXPECT_EQ(FindFreeMapLabel(), -1);
}

// Generated maps drawn as a player sees them, to be looked at: farmland, a winter forest, desert,
// jungle, a river crossing and a city on the full map.
TEST_F(GenScreenTest, FramesOfGeneratedMaps) {
    struct Case {
        const char* name;
        int location, width, height;
        uint8_t season, region;
        uint32_t seed;
        bool river;
    };
    const Case cases[] = {
        {"farmland", 0, 100, 80, kSeasonSummer, 2, 3, false},
        {"winter", 249, 100, 80, kSeasonWinter, 2, 4, false},
        {"desert", 143, 100, 80, kSeasonDesert, 0, 5, false},
        {"jungle", 129, 100, 80, kSeasonSummer, 3, 6, false},
        {"river", 0, 100, 80, kSeasonSummer, 2, 7, true},
        {"full", 0, 160, 200, kSeasonSummer, 2, 8, false},
    };
    // The zoomed terrain sheets are built once, with their progress pauses.
    sc::SetWatchdog(10'000'000);
    for (const Case& c : cases) {
        gMaxX = c.width;
        gMaxY = c.height;
        gScenario.location = uint16_t(c.location);
        gScenario.season = c.season;
        gScenario.region = c.region;
        gWideRiver = 0;
        gPresetRiverWidth = c.river ? 3 : -1;
        gRiverRequested = c.river;
        SeedRandom(c.seed);
        SCOPED_TRACE(c.name);
        GenerateMapForRegion(false);
        gPresetRiverWidth = -1;
        SetMapZoom(1);
        CentreViewOnHex(int16_t(gScenario.vhX[0]), int16_t(gScenario.vhY[0]), false, 2);
        DrawMapView(false, 2);
        DrawOverviewMap(2, false);
        RefreshScreenForPane(5);
        EXPECT_FALSE(testkit::SaveLastFrame(std::string("generated_") + c.name).empty());
        SaveWholeMap(std::string("generated_whole_") + c.name);
        // The map view is painted all over in the map's colours; the overview shows every hex in
        // its own colour but for the marks, the river map's water among them from top to bottom.
        const std::vector<uint8_t> view = MapPixels();
        EXPECT_LT(CountColour(view, 0), int(view.size()) / 100);
        EXPECT_GE(DistinctColours(view), 12);
        uint8_t waterColour = 0;
        for (int i = 0; i < kHexCount && !waterColour; ++i)
            if (gTerId[i] == kTerrainWater)
                waterColour = OverviewHexColour(int16_t(i / kMapRows), int16_t(i % kMapRows));
        int matching, overMap, ofWater;
        OverviewMatch(matching, overMap, ofWater, waterColour);
        EXPECT_GT(overMap, 4000);
        EXPECT_GT(matching, overMap * 97 / 100);
        if (c.river) {
            EXPECT_GE(ofWater, gMaxY);
        }
    }
    // A city: urbanisation 8 lays city sections with their street grid.
    gMaxX = 100;
    gMaxY = 80;
    gScenario.location = 0;
    gScenario.season = kSeasonSummer;
    gScenario.region = 2;
    SeedRandom(9);
    GenerateMap(2, 2, 8, 3, 3, 4, 50, 50);
    int streets = 0;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y)
            streets += gCityBlockLayer[HexIndex(x, y)] != 0;
    EXPECT_GT(streets, 400);
    CentreViewOnHex(int16_t(gScenario.vhX[0]), int16_t(gScenario.vhY[0]), false, 2);
    DrawMapView(false, 2);
    DrawOverviewMap(2, false);
    RefreshScreenForPane(5);
    EXPECT_FALSE(testkit::SaveLastFrame("generated_city").empty());
    SaveWholeMap("generated_whole_city");
}

} // namespace
