#include "game/mapedit/mapedit.h"

#include "game/map/mapfixture.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/upcalls.h"
#include "game/files/saveblock.h"
#include "game/map/edittools.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/mapedit/genscreen.h"
#include "game/menus/savelists.h"
#include "game/shell/hexgeom.h"
#include "game/shell/menu.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"

namespace {

namespace sc = winsys::scripted;

std::vector<std::string> gTexts;

void RecordText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gTexts.push_back(text ? text : "");
}

bool Shown(const std::string& part) {
    for (const std::string& t : gTexts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// A session is a list of steps run in order on the screen's own pumps: each step queues its input,
// then the next step is queued behind it, so positions are worked out against the screen as it
// stands when the step's turn comes, a few passes after the last step's input. A step that finds the screen
// not ready yet (its button not added) is tried again on the next pump.
std::vector<std::function<bool()>> gSteps;
size_t gNextStep = 0;
int gRetries = 0;
int gSession = 0; // a step chain left queued by an earlier session stops at once

void RunNextStep();
void QueueNextStep() {
    const int session = gSession;
    sc::Call([session] {
        if (session == gSession) RunNextStep();
    });
}

void RunNextStep() {
    if (gNextStep >= gSteps.size()) return;
    if (gSteps[gNextStep]()) {
        ++gNextStep;
        gRetries = 0;
    } else {
        ASSERT_LT(++gRetries, 10000) << "step " << gNextStep << " never became ready";
    }
    // A few passes of the screen go by before the next step, so the input is taken in full first.
    sc::Wait(30);
    QueueNextStep();
}

void Then(std::function<void()> step) {
    gSteps.push_back([step] {
        step();
        return true;
    });
}

// A click on the centre of the screen menu's button with the id, once the button is there (and,
// for a list screen, once its Exit item is there too).
void ThenClickButton(int16_t id, bool onList = false) {
    gSteps.push_back([id, onList] {
        MenuItem* item = MenuFindItem(&gScreenMenu, id);
        if (!item || gScreenMenu.slot < 0) return false;
        if (onList && !MenuFindItem(&gScreenMenu, kEscapeId)) return false;
        const int16_t* r = gPaneRects[gScreenMenu.pane];
        sc::Click(r[0] + (item->x0 + item->x1) / 2, r[1] + (item->y0 + item->y1) / 2);
        return true;
    });
}

// A click on the centre of a hex of the map view.
void ClickHex(int16_t x, int16_t y, int button = 0) {
    int16_t px, py;
    HexToPixelCentre(int16_t(x - gViewX), int16_t(y - gViewY), px, py);
    const int sx = gPaneRects[0][0] + px, sy = gPaneRects[0][1] + py;
    int16_t hx = -1, hy = -1, pct = 0;
    ASSERT_TRUE(PixelToHex(0, sx, sy, hx, hy, pct)) << x << "," << y << " is not in view";
    ASSERT_EQ(x, hx);
    ASSERT_EQ(y, hy);
    sc::Click(sx, sy, button);
}

// Typed at a player's pace: an input line reads one key a pass.
void Type(const std::string& text) {
    for (char c : text) {
        sc::Char(c);
        sc::Wait(15);
    }
}

void Enter() {
    sc::Wait(15);
    sc::Key(winsys::VK_RETURN);
}

void Escape() {
    sc::Key(winsys::VK_ESCAPE);
}

// The frame as it stands: the map view is drawn only while the display pauses are on, and the session
// runs without them (their waits would take the player's input), so these show the panel and bars.
void Snapshot(const std::string& name) {
    Then([name] {
        sc::Call([name] {
            PresentFrame();
            EXPECT_FALSE(testkit::SaveLastFrame(name).empty());
        });
    });
}

// Pixels of the last frame in a rectangle of the screen that are not the colour given.
int CountOtherThan(int x0, int y0, int x1, int y1, uint8_t colour) {
    const sc::Frame* f = sc::LastFrame();
    if (!f) return -1;
    int n = 0;
    for (int y = y0; y < y1 && y < f->height; ++y)
        for (int x = x0; x < x1 && x < f->width; ++x)
            n += f->pixels[size_t(y * f->width + x)] != colour;
    return n;
}

// The panel as the frame shows it: every button cell of the grid drawn whole (its picture covers
// its 30 x 28 cell), the Help button under it, and the title's box with its text inside the panel.
void ExpectPanelDrawn() {
    Then([] {
        sc::Call([] {
            PresentFrame();
            const int16_t* panel = gPaneRects[1];
            for (int row = 1; row <= 12; ++row)
                for (int x : {4, 36, 68}) {
                    const int sx = panel[0] + x, sy = panel[1] + 20 + 30 * (row - 1);
                    EXPECT_EQ(CountOtherThan(sx, sy, sx + 30, sy + 28, 0), 30 * 28)
                        << "row " << row << " x " << x;
                }
            EXPECT_GT(CountOtherThan(panel[0] + 25, panel[1] + 380, panel[0] + 95, panel[1] + 400, 0), 1000);
            const MenuItem* title = gScreenMenu.firstItem;
            ASSERT_NE(title, nullptr);
            EXPECT_STREQ(title->label, "    MAP EDIT\n");
            EXPECT_LE(title->x1, panel[2] - panel[0]);
            // The box's right edge is drawn, inside the panel, and the text's ink lies within the box.
            const sc::Frame* f = sc::LastFrame();
            ASSERT_NE(f, nullptr);
            const int right = panel[0] + title->x1 - 1;
            EXPECT_NE(f->pixels[size_t((panel[1] + title->y0 + 4) * f->width + right)], 0);
            const uint8_t face =
                f->pixels[size_t((panel[1] + title->y0 + 4) * f->width + panel[0] + title->x0 + 5)];
            EXPECT_GT(CountOtherThan(panel[0] + title->x0 + 3, panel[1] + title->y0 + 3, right - 2,
                                     panel[1] + title->y1 - 3, face),
                      40);
        });
    });
}

// The map as the session left it, drawn with the pauses on.
void SnapshotMap(const std::string& name) {
    gDisplayDelays = 1;
    DrawMapView(false, 0);
    DrawOverviewMap(2, false);
    gDisplayDelays = 0;
    PresentFrame();
    EXPECT_FALSE(testkit::SaveLastFrame(name).empty());
}

class MapEditTest : public maptest::MapScreen {
  protected:
    static void SetUpTestSuite() {
        MapScreen::SetUpTestSuite();
        maptest::RunSampleStep(folder_->Path(), "editbuttons");
        maptest::RunSampleStep(folder_->Path(), "fonts");
    }

    void SetUp() override {
        MapScreen::SetUp();
        winsys::InstallWindowProc(MainWindowProc);
        gMainWindow = window_;
        sc::KeepFrames(2);
        gKfFont1 = gFont1 = gFont2;
        // The screen's standard font is the game's own default font, so the frames show the panel
        // as a player sees it.
        gKfFont4 = static_cast<uint8_t*>(LoadWholeFile("game data/fonts/kffont4.dat", nullptr));
        ASSERT_NE(gKfFont4, nullptr);
        std::vector<std::vector<uint8_t>> help(25, std::vector<uint8_t>(size_t(70 * 20), 6));
        gMenuBut1Shapes = static_cast<uint8_t*>(screenkit_test::MakeShapes(help, 70, 20));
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
        gOverviewBlocked = 0;
        // The timed pauses are for the eye: a player's input would land inside them.
        gDisplayDelays = 0;
        gScenario.location = 999;
        gScenario.region = 0;
        gScenario.mission[0] = kMissionAdvance;
        gScenario.mission[1] = kMissionDefend;
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
        gEditorMode = 1;
        gBeach = gWideRiver = 0;
        gJungle = 0;
        gTexts.clear();
        gTextDrawHook = RecordText;
        gSteps.clear();
        gNextStep = 0;
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        for (int s = 0; s < kMenuSlotCount; ++s)
            MenuFreeSlot(int16_t(s));
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        FreeScreenShapes();
        gEditorMode = 0;
        MapScreen::TearDown();
    }

    // Runs the screen over the queued steps; they must end it.
    static void RunSession() {
        // The pointer starts over the map, away from the scrolling edges; the first step waits for
        // the panel to be built.
        sc::MouseMove(300, 200);
        gSteps.insert(gSteps.begin(),
                      [] { return gScreenMenu.slot >= 0 && MenuFindItem(&gScreenMenu, 300) != nullptr; });
        ++gSession;
        gNextStep = 0;
        QueueNextStep();
        MapEditScreen();
        EXPECT_EQ(gNextStep, gSteps.size()) << "the screen left before the session ended";
    }

    static HexRecord Hex(int x, int y) { return gBlock[HexIndex(x, y)]; }
};

TEST_F(MapEditTest, EditingSessionWithToolsOfBothPages) {
    gScenario.month = 6;
    Then([] {});
    Snapshot("mapedit_page0");
    ExpectPanelDrawn();
    // Water by its button, then a left click on the map.
    ThenClickButton(12);
    Then([] { ClickHex(10, 8); });
    // The level-1 hill by its key "h" and the right-click brush.
    Then([] {
        EXPECT_EQ(kToolWater, MapEditScreenState().tool);
        EXPECT_TRUE(Hex(10, 8).flags & kHexWater);
        sc::Char('h');
    });
    Then([] { ClickHex(8, 5, 1); });
    // A fill of radius 2 with the rough tool (key "r") round the cursor hex.
    Then([] { EXPECT_EQ(9, MapEditScreenState().tool); });
    ThenClickButton(112);
    Then([] {
        Type("2");
        Enter();
    });
    Then([] {
        EXPECT_EQ(2, MapEditScreenState().fillRange);
        sc::Char('r');
    });
    ThenClickButton(111);
    Snapshot("mapedit_edits");
    // A secondary road from a start hex to an end hex.
    Then([] { EXPECT_EQ(kToolRough, MapEditScreenState().tool); });
    ThenClickButton(14);
    Then([] { ClickHex(3, 10); });
    Then([] {
        EXPECT_TRUE(MapEditScreenState().lineStarted[0]);
        EXPECT_EQ(1, Hex(3, 10).displayMark);
        ClickHex(9, 10);
    });
    Snapshot("mapedit_road");
    // The second page by its key; a trench line, then a beach hex by its button.
    Then([] {
        EXPECT_FALSE(MapEditScreenState().lineStarted[0]);
        EXPECT_EQ(0, Hex(3, 10).displayMark);
        sc::Char('n');
    });
    Then([] { EXPECT_EQ(1, MapEditScreenState().page); });
    ThenClickButton(309);
    Then([] { ClickHex(4, 14); });
    Then([] { ClickHex(8, 14); });
    Snapshot("mapedit_page1");
    ExpectPanelDrawn();
    // The beach-landing question: yes, then side 0 takes the assault.
    Then([] { sc::Char('$'); });
    Then([] { sc::Char('y'); });
    Then([] { sc::Char('0'); });
    // The river-crossing question clears the beach flag; side 0 already assaults, so no side prompt.
    Then([] {
        EXPECT_EQ(1, gBeach);
        EXPECT_EQ(kMissionAssault, gScenario.mission[0]);
        EXPECT_EQ(kMissionDefend, gScenario.mission[1]);
        sc::Char('^');
    });
    Then([] { sc::Char('y'); });
    // The region prompt: 300 is held to 250; no new map.
    Then([] {
        EXPECT_EQ(1, gWideRiver);
        EXPECT_EQ(0, gBeach);
        sc::Char(',');
    });
    Then([] {
        Type("300");
        Enter();
    });
    Then([] { sc::Char('n'); });
    Then([] { sc::Char('|'); });
    // Quit: a click answers no, then "q" and "y" leave.
    Then([] { EXPECT_EQ(250, gScenario.location); });
    ThenClickButton(26);
    Then([] { sc::Click(300, 300); });
    Then([] {
        EXPECT_FALSE(MapEditScreenState().exit);
        sc::Char('q');
    });
    Then([] { sc::Char('y'); });
    RunSession();
    SnapshotMap("mapedit_session_map");

    // The brush made seven level-1 hexes round (8, 5); the fill turned the disc round it rough.
    int hills = 0;
    for (int x = 5; x <= 11; ++x)
        for (int y = 2; y <= 8; ++y)
            if (Hex(x, y).elevation == 10) ++hills;
    EXPECT_EQ(7, hills);
    EXPECT_TRUE(Hex(8, 5).flags & kHexRough);
    int rough = 0;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y)
            if ((Hex(x, y).flags & kHexRough) && HexDistance(8, 5, int16_t(x), int16_t(y)) < 2) ++rough;
    EXPECT_EQ(7, rough);
    // The road runs from its start to its end hex, every hex on the way a road hex.
    EXPECT_NE(kNoTile, gRoad[HexIndex(3, 10)]);
    EXPECT_NE(kNoTile, gRoad[HexIndex(9, 10)]);
    for (int x = 3; x <= 9; ++x)
        EXPECT_TRUE(Hex(x, 10).flags & (kHexRoad | kHexWoodBridge)) << x;
    EXPECT_TRUE(Hex(4, 14).flags & kHexTrench);
    EXPECT_TRUE(Hex(8, 14).flags & kHexTrench);
    EXPECT_TRUE(Shown("Secondary Road"));
    EXPECT_TRUE(Shown("Trench"));
    EXPECT_TRUE(Shown("NEITHER side is assigned the assault, and this is a BEACH map!"));
    EXPECT_TRUE(Shown("Egypt will conduct an amphibious assault against Poland"));
    EXPECT_TRUE(Shown("Currently using KF Vask map location ID #250 -> Shatt al-Arab"));
    EXPECT_TRUE(Shown("Really exit (have you saved your edits?) Y/N "));
}

// A single road piece laid on a hex where a crossing piece waits (the start hex clicked twice) is
// merged with it into the junction, and the junction stays: only the river-layer lines take their
// refitted tile. Here the road's neighbours give the south-west to north-east piece, the waiting
// piece is east-west, and the junction is the four-way 938.
TEST_F(MapEditTest, SingleRoadPieceKeepsItsJunction) {
    int16_t nx, ny, sx, sy;
    HexStep(5, 1, 10, 10, nx, ny);
    HexStep(2, 1, 10, 10, sx, sy);
    for (auto [x, y] : {std::pair{nx, ny}, std::pair{sx, sy}}) {
        gRoad[HexIndex(x, y)] = LineTileNumber(937);
        gBlock[HexIndex(x, y)].flags |= kHexRoad;
    }
    gField[HexIndex(10, 10)] = LineTileNumber(936);
    ThenClickButton(14);
    Then([] { ClickHex(10, 10); });
    Then([] { ClickHex(10, 10); });
    Then([] { Escape(); });
    RunSession();
    EXPECT_EQ(gRoad[HexIndex(10, 10)], LineTileNumber(938));
    EXPECT_EQ(gField[HexIndex(10, 10)], kNoTile);
    EXPECT_TRUE(Hex(10, 10).flags & kHexRoad);
}

// The generator places its buildings in its own mode: after the equals-sign regeneration the
// editor's building mode (one variable with the placer's mode) is 0, which the message bar names
// "random size" for the building tool still chosen; the next press of the button chooses multiple hex.
TEST_F(MapEditTest, RegenerationLeavesTheBuildingModeAtRandomSize) {
    ThenClickButton(17);
    Then([] {
        EXPECT_EQ(2, gBuildingSizeMode);
        gTexts.clear();
        sc::Char('=');
    });
    Then([] {
        EXPECT_EQ(0, gBuildingSizeMode);
        EXPECT_EQ(kToolWoodenHouse, MapEditScreenState().tool);
        EXPECT_TRUE(Shown("random size"));
    });
    ThenClickButton(17);
    Then([] {
        EXPECT_EQ(2, gBuildingSizeMode);
        Escape();
    });
    RunSession();
}

TEST_F(MapEditTest, KeysSharedByButtonsPickTheFirstInTableOrder) {
    struct Case {
        uint8_t season, month;
        char key;
        int16_t tool;
    };
    // "w" is water, or thick ice in deep winter, never trees; "s" is the stream or the frozen stream,
    // which lays the stream tool; "t" the level-3 hill before the top level cycle.
    const Case cases[] = {
        {kSeasonSummer, 6, 'w', kToolWater},  {kSeasonWinter, 1, 'w', kToolThickIce},
        {kSeasonWinter, 1, 's', kToolStream}, {kSeasonSummer, 6, 't', 29},
        {kSeasonSummer, 6, 'h', 9},           {kSeasonSummer, 6, 'g', 19},
    };
    for (const Case& c : cases) {
        gScenario.season = c.season;
        gScenario.month = c.month;
        gSteps.clear();
        gNextStep = 0;
        int16_t chosen = -1;
        Then([&c] { sc::Char(c.key); });
        Then([&chosen] {
            chosen = MapEditScreenState().tool;
            Escape();
        });
        RunSession();
        EXPECT_EQ(c.tool, chosen) << c.key << " in season " << int(c.season);
    }
}

// Without the tool buttons' set the editor says which file is missing; Escape leaves.
TEST_F(MapEditTest, AMissingButtonSetIsNamed) {
    std::filesystem::remove(folder_->Path() + "/game data/graphics/newbut.shp");
    FreeScreenShapes();
    sc::MouseMove(300, 200);
    sc::Wait(200); // once the panel is up
    sc::Key(winsys::VK_ESCAPE);
    MapEditScreen();
    EXPECT_TRUE(Shown("\"game data/graphics/newbut.shp\" is missing or damaged"));
    maptest::RunSampleStep(folder_->Path(), "editbuttons");
}

// Escape at the fill range and hex height prompts changes nothing; at the city grid's, whose size
// is kept to 1..99, it places a grid of one.
TEST_F(MapEditTest, CancelledPromptsChangeNothingButTheCityGridsPlacesOne) {
    const HexRecord before = Hex(12, 9);
    std::vector<int16_t> paved(gPaved, gPaved + kHexCount);
    ThenClickButton(112);
    Then([] { Escape(); });
    Then([] {
        EXPECT_EQ(5, MapEditScreenState().fillRange);
        ClickHex(12, 9);
    });
    Then([] { sc::Char('*'); });
    Then([] { Escape(); });
    Then([before] {
        EXPECT_EQ(before.elevation, Hex(12, 9).elevation);
        sc::Char('n');
    });
    ThenClickButton(23);
    Then([] { Escape(); });
    Then([&paved] {
        EXPECT_FALSE(std::equal(paved.begin(), paved.end(), gPaved)) << "no city grid placed";
        EXPECT_EQ(0, MapEditScreenState().tool);
        // A height typed at the prompt is taken, water depths too.
        sc::Char('*');
    });
    Then([] {
        Type("-3");
        Enter();
    });
    Then([] { Escape(); });
    RunSession();
    EXPECT_EQ(-3, Hex(12, 9).elevation);
}

TEST_F(MapEditTest, MapTextLabelsComeAndGo) {
    gBlock[HexIndex(10, 10)].label = 0;
    ThenClickButton(307);
    Then([] { ClickHex(10, 10); });
    Then([] {
        Type("Old Mill");
        Enter();
    });
    Then([] {
        const uint8_t label = Hex(10, 10).label;
        ASSERT_GT(label, 0);
        EXPECT_STREQ("Old Mill", gMapText[label]);
        ClickHex(10, 10);
    });
    Then([] { Enter(); }); // an empty text takes the label off and frees its entry
    Snapshot("mapedit_text");
    Then([] { Escape(); });
    RunSession();
    EXPECT_EQ(0, Hex(10, 10).label);
    EXPECT_EQ(3, FindFreeMapLabel());
    // With all 99 labels in use a hex without one gets none.
    for (int k = 1; k < kMapTextCount; ++k)
        std::snprintf(gMapText[k], kMapTextLength, "label %d", k);
    ApplyEditorTool(11, 11, kToolMapText);
    EXPECT_EQ(0, Hex(11, 11).label);
}

// The map file keeps every table the editor changes: hexes, field and terrain layers and labels.
TEST_F(MapEditTest, EditedMapSavesAndLoadsBackIdentical) {
    ThenClickButton(13);
    Then([] { ClickHex(6, 6, 1); });
    Then([] { Escape(); });
    RunSession();
    ASSERT_TRUE(Hex(6, 6).flags & kHexTrees);
    const std::vector<uint8_t> block(reinterpret_cast<const uint8_t*>(gBlock),
                                     reinterpret_cast<const uint8_t*>(gBlock) + sizeof gBlock);
    const std::vector<int16_t> field(gField, gField + kHexCount);
    const std::vector<int16_t> terrain(gTerrain, gTerrain + kHexCount);
    const std::string text(&gMapText[0][0], sizeof gMapText);
    std::filesystem::create_directories("maps");
    ASSERT_TRUE(WriteSaveFile(kSaveMap, 0, 0, gMapBlockIds));

    ApplyEditorToolInRadius(6, 6, kToolClear, -1);
    std::memset(gMapText, 0, sizeof gMapText);
    ASSERT_TRUE(ReadSaveFile(kSaveMap, 0, 0, gMapBlockIds));
    EXPECT_EQ(0, std::memcmp(block.data(), gBlock, block.size()));
    EXPECT_TRUE(std::equal(field.begin(), field.end(), gField));
    EXPECT_TRUE(std::equal(terrain.begin(), terrain.end(), gTerrain));
    EXPECT_EQ(0, std::memcmp(text.data(), gMapText, text.size()));
}

// The whole path a player takes: the editor's save button, a row of the map save list, Enter on the
// offered name; then the map load list brings the same map back.
TEST_F(MapEditTest, MapSavedThroughTheSaveListLoadsBackThroughTheLoadList) {
    sc::SetWatchdog(20000);
    std::filesystem::create_directories("maps"); // the game folder's map folder
    ThenClickButton(13);
    Then([] { ClickHex(6, 6, 1); });
    ThenClickButton(33);
    ThenClickButton(2, true); // row 0 of the list, once the list is up
    Then([] { Enter(); });
    Then([] { Escape(); });
    RunSession();
    ASSERT_TRUE(Hex(6, 6).flags & kHexTrees);
    ASSERT_TRUE(winsys::FileExists(winsys::ResolvePath("maps/kfmap00.dat")));
    const std::vector<uint8_t> block(reinterpret_cast<const uint8_t*>(gBlock),
                                     reinterpret_cast<const uint8_t*>(gBlock) + sizeof gBlock);
    const std::vector<int16_t> terrain(gTerrain, gTerrain + kHexCount);

    ApplyEditorToolInRadius(6, 6, kToolClear, -1);
    sc::Wait(30);
    sc::Click(333 + 5, 70 + 5);
    ASSERT_TRUE(LoadMapListScreen());
    EXPECT_EQ(0, std::memcmp(block.data(), gBlock, block.size()));
    EXPECT_TRUE(std::equal(terrain.begin(), terrain.end(), gTerrain));
}

} // namespace
