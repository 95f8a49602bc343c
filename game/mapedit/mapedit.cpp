#include "game/mapedit/mapedit.h"

#include <cstdio>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/nations.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/opfire.h"
#include "game/files/pbem.h"
#include "game/files/prefs.h"
#include "game/forces/mapobjects.h"
#include "game/map/edittools.h"
#include "game/map/fixup.h"
#include "game/map/hedges.h"
#include "game/map/lines.h"
#include "game/map/mapdraw.h"
#include "game/map/mapgen.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/rivers.h"
#include "game/map/roadbuild.h"
#include "game/map/setters.h"
#include "game/map/streams.h"
#include "game/map/terrain.h"
#include "game/map/towns.h"
#include "game/map/viewstate.h"
#include "game/map/zoomterrain.h"
#include "game/mapedit/genscreen.h"
#include "game/menus/savelists.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/setup/locationtable.h"
#include "game/shell/screenloop.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "game/unitinfo/statusline.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/winsys.h"

namespace {

constexpr int kMessageBar = 3;
constexpr int16_t kKeyEnter = 13;
constexpr int kLineTools = 7;

MapEditState gEd;

// ---- climate of the battle as the button panel sees it ----

bool IsDesert() {
    return IsDesertSeason();
}
bool IsSummer() {
    return IsSummerSeason();
}
bool IsWinter() {
    return IsWinterSeason();
}
int Month() {
    return gScenario.month;
}
// January, February or December in winter.
bool IsMidWinter() {
    return IsWinter() && (Month() <= 2 || Month() == 12);
}
bool IsDrySummer() {
    return IsSummer() && !gJungle && gScenario.region < 3 && (Month() < 4 || Month() > 10);
}
// Deep winter, when the ice buttons take the stream and water cells.
bool IsIceSeason() {
    return IsWinter() && !gJungle && Month() < 3;
}

void ChooseBaseTerrainBySeason() {
    if (IsSummer()) {
        gBaseTerrainKind = kTerrainSummerClear;
        AdjustSummerBaseTerrain();
    } else if (IsWinter()) {
        gBaseTerrainKind = kTerrainWinterClear;
    } else {
        gBaseTerrainKind = kTerrainDesertClear;
        AdjustDesertBaseTerrain();
    }
}

// ---- the generator's pending options and the editor's copy ----

void TakeLastGeneration(EditorGeneratorSettings& g) {
    g.frozenRiver = gFrozenRiver;
    g.arid = gLastGenArid;
    g.savannah = gLastGenSavannah;
    g.fieldsA = gLastGenAltFieldsA;
    g.fieldsB = gLastGenAltFieldsB;
    g.climateCode = gLastGenSeasonCode;
    g.roadsideCode = gLastGenRoadsideMode;
    g.townLevel = gLastGenTownDensity;
}

void LoadPendingOptions(const EditorGeneratorSettings& g) {
    gFreezeRivers = g.frozenRiver;
    gAridTerrain = g.arid;
    gSavannahTerrain = g.savannah;
    gAltFieldsA = g.fieldsA;
    gAltFieldsB = g.fieldsB;
    gSeasonCode = g.climateCode;
    gRoadsideMode = g.roadsideCode;
    gTownDensity = g.townLevel;
}

void StorePendingOptions(EditorGeneratorSettings& g) {
    g.frozenRiver = gFreezeRivers;
    g.arid = gAridTerrain;
    g.savannah = gSavannahTerrain;
    g.fieldsA = gAltFieldsA;
    g.fieldsB = gAltFieldsB;
    g.climateCode = gSeasonCode;
    g.roadsideCode = gRoadsideMode;
    g.townLevel = gTownDensity;
}

// ---- message bar ----

void FillBar(int colour) {
    if (gPanes[kMessageBar]) gfx::FillPane(gPanes[kMessageBar], colour);
    gCurrentPane = kMessageBar;
}

void ClearBar() {
    FillBar(0);
    gTextBackground = -1;
    gTextLeftMargin = 0;
    RefreshScreen();
}

void StandardText() {
    SetFont(gKfFont4);
    gTextColourMaps[0][9] = 10;
}

// Waits for the answer to a prompt already shown: the key in lower case, 0 for a click.
int16_t AnswerKey() {
    RefreshScreen();
    WaitForKeyOrClick();
    int16_t key = gKeyCode;
    gKeyCode = 0;
    if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
    return key;
}

int16_t AskYesNo(const char* prompt, int16_t x, int16_t y, int fill) {
    if (fill >= 0) FillBar(fill);
    gCurrentPane = kMessageBar;
    if (fill >= 0) gTextBackground = -1;
    PrintAt(x, y, "%s", prompt);
    return AnswerKey();
}

// The region messages name the place only for a code that has a name.
void PrintLocation(const char* lead, int16_t x, int16_t y) {
    const uint16_t code = gScenario.location;
    if (code < kRegionNameCount && gRegionNames[code])
        PrintAt(x, y, "%s KF Vask map location ID #%d -> %s \n", lead, code, gRegionNames[code]);
    else
        PrintAt(x, y, "%s KF Vask map location ID #%d \n", lead, code);
}

void ShowLocation(const char* lead) {
    FillBar(12);
    gTextLeftMargin = 1;
    PrintLocation(lead, 3, 3);
    RefreshScreen();
}

void ShowBarMessage(const char* text, uint32_t ms) {
    FillBar(0);
    PrintAt(5, 5, "%s", text);
    RefreshScreen();
    Delay(ms);
}

// ---- the button panel ----

int16_t ColumnX(int col) {
    return int16_t(4 + 32 * (col - 1));
}
int16_t RowY(int row) {
    return int16_t(20 + 30 * (row - 1));
}

// Adds the panel's buttons (add) or only registers their help texts.
void LayOutButtons(bool add) {
    const bool p0 = gEd.page == 0;
    auto button = [add](int row, int col, int16_t id, char key, int16_t frame, const char* label,
                        const char* help) {
        SetHelpText(id, "%s", help);
        if (add)
            MenuAddButtonWithKey(&gScreenMenu, id, ColumnX(col), RowY(row), gScreenShapes, frame,
                                 int16_t(key), "%s", label ? label : "");
    };
    button(1, 1, 2, '+', 300, nullptr, "Zoom the Map\n");
    button(1, 2, 3, '-', 305, nullptr, "Unzoom the Map\n");
    button(1, 3, 27, 'x', 310, nullptr, "Clear the Entire Map and Start Over [N]\n");

    const int16_t clearFrame = IsWinter() ? 946 : IsDesert() ? 420 : IsDrySummer() ? 996 : 315;
    if (p0)
        button(2, 1, 7, 'c', clearFrame, nullptr, "Clear All Terrain From Hex - Add Level Terrain [C]\n");
    else
        button(2, 1, 77, 'c', clearFrame, nullptr,
               "Add clear terrain to hex following the contours of the existing map");
    if (IsWinter() && (Month() < 3 || Month() > 11))
        button(2, 2, 65, 'u', 961, nullptr, "Add Winter Swamp Terrain to hex \n");
    else if (gJungle)
        button(2, 2, 66, 'u', 966, nullptr, "Make Swamp Terrain in Hex [U]\n");
    else
        button(2, 2, 8, 'u', 320, nullptr, "Make Swamp Terrain in Hex [U]\n");
    if (!p0)
        button(2, 3, 69, 'r', 991, nullptr, "Add Grey Rough to hex\n");
    else if (IsSummer())
        button(2, 3, 70, 'r', 325, nullptr, "Add Rough to hex\n");
    else if (IsWinter())
        button(2, 3, 72, 'r', 986, nullptr, "Add Winter Rough to hex\n");
    else
        button(2, 3, 71, 'r', 981, nullptr, "Add Desert Rough to hex\n");

    button(3, 1, 9, 'h', 330, nullptr, "Create a Level 1 Hill in the Hex [H]\n");
    button(3, 2, 10, 'y', 335, nullptr, "Create a Level 2 Hill in the Hex [B]\n");
    button(3, 3, 29, 't', 340, nullptr, "Create a Level 3 Hill in the Hex\n");

    char level[8], levelHelp[48];
    std::snprintf(level, sizeof level, "%u", unsigned(gEd.topHillLevel));
    std::snprintf(levelHelp, sizeof levelHelp, "Create a Level %d Hill in the Hex\n", int(gEd.topHillLevel));
    button(4, 1, 36, 'i', 340, "4", "Create a Level 4 Hill in the Hex\n");
    button(4, 2, 37, 'p', 340, level, levelHelp);
    button(4, 3, 38, 't', 340, "+", "Cycle Through Top Hill Levels\n");

    if (!p0)
        button(5, 1, 308, 's', 560, nullptr, "Add Hedgerows to hex\n");
    else if (IsIceSeason())
        button(5, 1, 75, 's', 1016, nullptr, "Add Frozen Stream to Hex \n");
    else
        button(5, 1, 16, 's', 345, nullptr, "Make a Stream - Set Start and End Points [P]\n");
    if (!p0)
        button(5, 2, 309, 'w', 565, nullptr, "Add Trench Line to hex\n");
    else if (IsIceSeason())
        button(5, 2, 74, 'w', 1011, nullptr, "Add Thick Ice to Hex \n");
    else
        button(5, 2, 12, 'w', 350, nullptr, "Make a Water Hex [W]\n");
    if (p0)
        button(5, 3, 13, 'w', gJungle ? 655 : 355, nullptr, "Add Trees to Hex [T]\n");
    else
        button(5, 3, 82, 'w', 1056, nullptr, "Add Short Grass to Hex \n");

    if (IsMidWinter())
        button(6, 1, 63, 'f', 956, nullptr, "Add Mid Winter Cultivated Fields to hex\n");
    else if (IsWinter())
        button(6, 1, 64, 'f', 185, nullptr, "Add Light Snow Cultivated Fields to hex\n");
    else if (IsSummer())
        button(6, 1, 22, 'f', 360, nullptr, "Add Wheat Crops to Hex [Y]\n");
    else if (p0)
        button(6, 1, 67, 'f', 971, nullptr, "Add Red sand to hex\n");
    else
        button(6, 1, 68, 'f', 976, nullptr, "Add Grey sand to hex\n");
    if (IsWinter())
        button(6, 2, 303, 'v', 195, nullptr, "Add Winter Snowdrifts to hex\n");
    else if (IsDesert())
        button(6, 2, 57, 'v', 936, nullptr, "Add Black Volcanic sand to hex\n");
    else
        button(6, 2, 28, 'v', 365, nullptr, "Add Green Crops to Hex \n");
    if (!p0)
        button(6, 3, 84, 'g', 1066, nullptr, "Add Forest Ground Cover to Hex \n");
    else if (IsWinter())
        button(6, 3, 302, 'g', 190, nullptr, "Add Winter Grass to hex\n");
    else if (IsSummer())
        button(6, 3, 19, 'g',
               IsSummer() && !gJungle && gScenario.region != 3 && (Month() < 4 || Month() > 10) ? 1001 : 370,
               nullptr, "Add High Grass to Hex [G]\n");
    else
        button(6, 3, 58, 'g', 941, nullptr, "Add soft sand to Hex [G]\n");

    if (p0) {
        button(7, 1, 17, 'h', 375, nullptr, "Add a Wooden Building to Hex [H]\n");
        button(7, 2, 18, 'b', 380, nullptr, "Add a Concrete/Stone Building to Hex \n");
        button(7, 3, 31, 'g', 385, nullptr, "Add a Special Building to the Hex \n");
        button(8, 1, 14, 'd', 395, nullptr, "Make a Secondary Road - Set Start and End Points [D]\n");
        button(8, 2, 15, 'p', 400, nullptr, "Make a Paved Road - Set Start and End Points [P]\n");
        if (gJungle)
            button(8, 3, 304, 'c', 880, nullptr, "Add Paddy Fields to hex \n");
        else if (IsWinter())
            button(8, 3, 73, 'a', 1006, nullptr, "Add Crop Stubble Fields to Hex \n");
        else if (IsDesert())
            button(8, 3, 76, 'a', 1021, nullptr, "Add Red Sand Rough to Hex \n");
        else
            button(8, 3, 62, 'a', 951, nullptr, "Add Tilled Fields to Hex \n");
        button(9, 1, 305, 'p', 885, nullptr, "Add Impassable Terrain to hex\n");
        button(9, 2, 301, 'o', 895, nullptr, "Add Orchards in this hex\n");
        button(9, 3, 307, 'b', 675, nullptr, "Add Descriptive Text to hex\n");
        button(10, 1, 78, 'b', 1036, nullptr, "Add Bare Earth to Hex \n");
        button(10, 2, 79, 'b', 1041, nullptr, "Add Beach Sand to Hex \n");
        button(10, 3, 306, 'c', 890, nullptr, "Add Muddy Terrain to hex\n");
        button(11, 1, 121, 'j', gJungle ? 660 : 665, nullptr,
               gJungle ? "Toggle Palm Trees Off \n" : "Toggle Palm Trees On \n");
        button(11, 2, 111, 'f', 625, nullptr, "Fill Area with Current Terrain \n");
        button(11, 3, 112, 'f', 630, nullptr, "Set Terrain Fill Range \n");
    } else {
        button(7, 1, 80, 'h', 1046, nullptr, "Add Brick Cobblestones to Hex \n");
        button(7, 2, 81, 'b', 1051, nullptr, "Add Stone Cobblestones to Hex \n");
        button(7, 3, 83, 'g', 1061, nullptr, "Add Short Grass to Hex \n");
        button(8, 1, 310, 'd', 575, nullptr, "Make a Railway Line - Set Start and End Points [D]");
        button(8, 2, 311, 'p', 570, nullptr, "Make a Tramline - Set Start and End Points [D]");
        button(8, 3, 21, 'l', 405, nullptr, "Add a Strip of Beach - Make Half of the Map into Ocean\n");
        button(9, 1, 30, 'p', 620, nullptr, "Make a Pavement Hex \n");
        button(9, 2, 20, 'o', 410, nullptr, "Convert All Streams into Wide Rivers [O]\n");
        button(9, 3, 101, 'b', 420, nullptr, "Make a Beach Hex \n");
        button(10, 1, 102, 'b', 425, nullptr, "Add Light Damage to Hex \n");
        button(10, 2, 103, 'b', 430, nullptr, "Add Heavy Damage to Hex \n");
        button(10, 3, 23, 'c', 390, nullptr, "Add a Section of City-Grid \n");
        button(11, 1, 85, 'j', 1071, nullptr, "Add Red Earth to Hex \n");
        button(11, 2, 312, 'f', 1026, nullptr, "Goto the Map Generator");
        button(11, 3, 313, 'f', 720, nullptr, "Input new Map Region Code");
    }
    button(12, 1, 33, 'e', 445, nullptr, "Save the Current Map to Disk [F]\n");
    button(12, 2, 26, 'q', 440, nullptr, "Quit the Map Edit Menu [Q]\n");
    button(12, 3, 300, 'n', 850, nullptr, "Go to the next editor button page (n)\n");

    SetHelpText(333, "Goto the Help Screen\n");
    if (add) MenuAddButtonWithKey(&gScreenMenu, 333, 25, 380, gMenuBut1Shapes, 20, '?', "Help");
}

void Rebuild() {
    ApplyScreenSize();
    MarkBuildingHexes();
    MenuSetActive(&gScreenMenu);
    SetHelpLineArea(gPaneRects[4][0], gPaneRects[4][1], gPaneRects[4][2], gPaneRects[4][3]);
    const bool buttons = LoadShapeFile("newbut.shp");
    if (gPanes[1]) gfx::FillPane(gPanes[1], 0);
    gCurrentPane = 1;
    DrawMapView(true, gCurrentPlayer);

    gCurrentPane = 1;
    gTextBackground = -1;
    gTextLeftMargin = 4;
    gMinItemWidth = 94;
    StandardText();
    gFixedPitch = 1;
    MenuOpen(&gScreenMenu, 4, 1, -1, "    MAP EDIT\n");
    gFixedPitch = 0;
    gTextColourMaps[0][9] = 13;
    LayOutButtons(true);
    DrawOverviewMap(2, true);

    FillBar(0);
    gTextBackground = -1;
    gTextLeftMargin = 0;
    StandardText();
    if (gEd.tool > kToolNone) {
        PrintAt(16, 12, "%s", EditorToolName(gEd.tool));
        const int16_t t = gEd.tool;
        if ((t == 17 || t == 18 || (t >= 31 && t <= 34)) && gBuildingSizeMode >= 0 && gBuildingSizeMode < 3)
            PrintAt(320, 12, "%s", BuildingSizeNames[gBuildingSizeMode]);
    }
    DrawMapHeader();
    // Without its button set the tool panel stays empty: say which file, as the other screens do.
    if (!buttons) TellMissingScreenShapes("newbut.shp");
    RefreshScreenForPane(5);
    gEd.redraw = false;
    gEd.rebuildAfterText = false;
}

// ---- line tools ----

int LineIndex(int16_t tool) {
    switch (tool) {
    case kToolRoad:
        return 0;
    case kToolPavedRoad:
        return 1;
    case kToolStream:
        return 2;
    case kToolHedgerow:
        return 3;
    case kToolTrench:
        return 4;
    case kToolRailway:
        return 5;
    case kToolTramline:
        return 6;
    default:
        return -1;
    }
}

bool IsRiverLayerLine(int16_t tool) {
    return tool == kToolStream || tool == kToolHedgerow || tool == kToolTrench;
}

int16_t BuildLine(int16_t tool, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t dir) {
    switch (tool) {
    case kToolRoad:
        return BuildRoad(x0, y0, x1, y1, dir);
    case kToolPavedRoad:
        return BuildPavedRoad(x0, y0, x1, y1, dir);
    case kToolStream:
        return BuildStream(x0, y0, x1, y1, dir);
    case kToolHedgerow:
        return BuildHedgerow(x0, y0, x1, y1, dir);
    case kToolTrench:
        return BuildTrenchLine(x0, y0, x1, y1, dir);
    case kToolRailway:
        return BuildRailway(x0, y0, x1, y1, dir);
    default:
        return BuildTramline(x0, y0, x1, y1, dir);
    }
}

// Refits the line's piece on the hex into the line's layer.
void RefitLineHex(int16_t tool, int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return;
    const int i = HexIndex(x, y);
    int16_t arm = kNoArm;
    switch (tool) {
    case kToolRoad:
        gRoad[i] = FitRoadTile(x, y, arm);
        break;
    case kToolPavedRoad:
        gPaved[i] = FitPavedRoadTile(x, y, arm);
        break;
    case kToolStream:
        gRiver[i] = FitStreamTile(x, y, arm);
        break;
    case kToolHedgerow:
        gRiver[i] = FitHedgerowTile(x, y, arm);
        break;
    case kToolTrench:
        gRiver[i] = FitTrenchTile(x, y, arm);
        break;
    case kToolRailway:
        gRoad[i] = FitRailwayTile(x, y, arm);
        break;
    default:
        gRoad[i] = FitTramlineTile(x, y, arm);
        break;
    }
}

void SettleAfterEdit() {
    MarkBuildingHexes();
    FixUpMapHexes();
    BuildEdgeTiles();
    KeepCursorInViewMargin();
}

void LineClick(int16_t tool) {
    const int k = LineIndex(tool);
    const int16_t x = gCursorX, y = gCursorY;
    if (!gEd.lineStarted[k]) {
        gEd.lineStarted[k] = true;
        if (HexRecord* h = HexAt(x, y)) h->displayMark = 1;
        KeepCursorInViewMargin();
        gEd.startX = x;
        gEd.startY = y;
        return;
    }
    if (x == gEd.startX && y == gEd.startY) {
        // A single piece. A road-like piece is merged with a crossing piece and keeps the junction;
        // only the river-layer lines take their refitted tile.
        ApplyEditorTool(x, y, tool);
        if (IsRiverLayerLine(tool))
            RefitLineHex(tool, x, y);
        else
            MergeCrossingTiles(x, y);
        if (HexRecord* h = HexAt(x, y)) h->displayMark = 0;
        gEd.lineStarted[k] = false;
        MarkOverviewStale();
        KeepCursorInViewMargin();
        return;
    }
    const int16_t dir = BuildLine(tool, gEd.startX, gEd.startY, x, y, gEd.lastDirection);
    gEd.lastDirection = dir;
    RefitLineHex(tool, x, y);
    RefitLineHex(tool, gEd.startX, gEd.startY);
    ClearHexMarks();
    if (IsRiverLayerLine(tool)) {
        MarkBuildingHexes();
        FixUpMapHexes();
        BuildEdgeTiles();
    }
    KeepCursorInViewMargin();
    gEd.lineStarted[k] = false;
    gEd.startX = x;
    gEd.startY = y;
    MarkOverviewStale();
    if (dir == -1) gEd.tool = kToolNone;
}

void MapClickStep() {
    const bool left = gEd.clickMode ? HandleMapLeftClick() : gLeftButton != 0;
    if (left) {
        ClearMouseButtons();
        if (LineIndex(gEd.tool) >= 0) {
            LineClick(gEd.tool);
            return;
        }
        ApplyEditorTool(gCursorX, gCursorY, gEd.tool);
        if (gEd.tool == kToolMapText) gEd.rebuildAfterText = true;
        SettleAfterEdit();
        MarkOverviewStale();
        return;
    }
    const bool right = gEd.clickMode ? HandleMapRightClick(-1) : gRightButton != 0;
    if (!right || LineIndex(gEd.tool) >= 0) return;
    ClearMouseButtons();
    ApplyEditorTool(gCursorX, gCursorY, gEd.tool);
    MarkOverviewStale();
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        HexStep(d, 1, gCursorX, gCursorY, nx, ny);
        ApplyEditorTool(nx, ny, gEd.tool);
    }
    SettleAfterEdit();
}

// ---- button commands ----

void ZoomTo(int16_t level) {
    if (level >= 0 && level <= 5) SetMapZoom(level);
    CentreViewOnHex(gCursorX, gCursorY, true, 2);
    gEd.startX = gCursorX;
    gEd.startY = gCursorY;
}

void SelectLineTool(int16_t tool) {
    gEd.lineStarted[LineIndex(tool)] = false;
    gEd.tool = tool;
    gEd.lastDirection = -1;
}

void ConvertStreams() {
    if (AskYesNo("Are you sure you wish to convert all streams to rivers? Y/N", 2, 2, 0) != 'y') return;
    PrintAt(2, 12, "How wide do you want to make it? ( range is 0 - 9 ):   ");
    PrintAt(2, 22,
            "NOTE: Rivers will be twice as wide as the number entered. Entering 0 will convert the "
            "stream to swampland.");
    const int16_t key = AnswerKey();
    WidenStreamsIntoRiver(key >= '0' && key <= '9' ? int16_t(key - '0' + 1) : int16_t(2));
    BuildEdgeTiles();
    KeepCursorInViewMargin();
    MarkOverviewStale();
    ClearBar();
}

void BeachStrip() {
    const int16_t key = AskYesNo("Make a beach on the Left or the Right? L/R", 2, 2, 0);
    if (key == 'l' || key == 'r') {
        MakeBeachStrip(key == 'l' ? 0 : 1);
        KeepCursorInViewMargin();
        MarkOverviewStale();
    }
    ClearBar();
}

void CityGrid() {
    const int16_t savedMode = gBuildingSizeMode;
    gBuildingSizeMode = 0;
    const int16_t answer = InputNumber(kMessageBar, "Enter how large a city grid you want to place: ");
    // A cancelled prompt places nothing.
    if (answer != kInputCancelled) {
        const int16_t size = answer < 1 ? int16_t(1) : answer > 99 ? int16_t(99) : answer;
        BuildCityGridSection(gCursorX, gCursorY, size);
    }
    gBuildingSizeMode = savedMode;
    if (answer == kInputCancelled) return;
    FixUpMapHexes();
    BuildEdgeTiles();
    KeepCursorInViewMargin();
    MarkOverviewStale();
    gEd.tool = 0;
}

void RunGeneratorScreen(bool clear) {
    LoadPendingOptions(gEd.generator);
    MapGeneratorScreen();
    StorePendingOptions(gEd.generator);
    if (clear) ClearScreen(0);
}

void SetLocation(int16_t code) {
    gScenario.location = uint16_t(code > 250 ? 250 : code);
    gTownDensity = -1;
}

void RegionPrompt() {
    gKeyCode = 0;
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) : ", 250);
    const int16_t code = InputNumber(kMessageBar, prompt);
    if (code < 0) {
        ClearBar();
        return;
    }
    SetLocation(code);
    ShowLocation("using");
    GenerateMapForRegion(true);
    gShowLabels = 1;
    Delay(2000);
    ClearBar();
}

void RunButton(int16_t id) {
    bool redraw = true;
    switch (id) {
    case 2:
        ZoomTo(gZoom < 5 ? int16_t(gZoom + 1) : int16_t(-1));
        redraw = false;
        break;
    case 3:
        ZoomTo(gZoom > 0 ? int16_t(gZoom - 1) : int16_t(-1));
        redraw = false;
        break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 19:
    case 22:
    case 28:
    case 29:
    case 36:
    case 57:
    case 58:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
    case 73:
        gEd.tool = id;
        break;
    case 70:
    case 71:
    case 72:
        gEd.tool = kToolRough;
        break;
    case 74:
        if (IsIceSeason()) gEd.tool = kToolThickIce;
        break;
    case 75:
        if (IsIceSeason()) SelectLineTool(kToolStream);
        break;
    case 14:
    case 15:
    case 16:
        SelectLineTool(id);
        break;
    case 308:
        SelectLineTool(kToolHedgerow);
        break;
    case 309:
        SelectLineTool(kToolTrench);
        break;
    case 310:
        SelectLineTool(kToolRailway);
        break;
    case 311:
        SelectLineTool(kToolTramline);
        break;
    case 17:
    case 18:
        gBuildingSizeMode = gBuildingSizeMode == 2 ? 1 : 2;
        gEd.tool = id;
        gHouseTypeLock = kNoHouseType;
        break;
    case 31:
        gSpecialBuildingKind = int16_t(gSpecialBuildingKind >= 3 ? 0 : gSpecialBuildingKind + 1);
        gBuildingSizeMode = 2;
        gEd.tool = int16_t(kToolSpecialBuilding + gSpecialBuildingKind);
        gHouseTypeLock = kNoHouseType;
        break;
    case 30:
        gEd.tool = 30;
        gStreetKind = kTerrainMapBorder;
        break;
    case 37:
        gEd.tool = int16_t(32 + gEd.topHillLevel);
        break;
    case 38:
        gEd.topHillLevel = uint16_t(gEd.topHillLevel >= 15 ? 5 : gEd.topHillLevel + 1);
        gEd.tool = int16_t(32 + gEd.topHillLevel);
        break;
    case 101:
        gEd.tool = kToolBeach;
        break;
    case 102:
        gEd.tool = 23;
        break;
    case 103:
        gEd.tool = 24;
        break;
    case 300:
        gEd.page = int16_t(1 - gEd.page);
        break;
    case 121:
        gJungle = gJungle ? 0 : 1;
        gScenario.region = gJungle ? 3 : gEd.savedRegion;
        ChooseBaseTerrainBySeason();
        break;
    case 111:
        if (gEd.tool != kToolRoad && gEd.tool != kToolPavedRoad && gEd.tool != kToolStream) {
            ApplyEditorToolInRadius(gCursorX, gCursorY, gEd.tool, gEd.fillRange);
            FixUpMapHexes();
            BuildEdgeTiles();
            CentreViewOnHex(gCursorX, gCursorY, true, 2);
            MarkOverviewStale();
        }
        break;
    case 112: {
        // A cancelled prompt keeps the range (a negative one is meaningful: the whole map).
        const int16_t range = InputNumber(kMessageBar, "New Fill Range: ");
        if (range != kInputCancelled) gEd.fillRange = range;
        break;
    }
    case 20:
        ConvertStreams();
        break;
    case 21:
        BeachStrip();
        break;
    case 23:
        CityGrid();
        break;
    case 26:
        if (AskYesNo("Really exit (have you saved your edits?) Y/N ", 2, 2, 0) == 'y')
            gEd.exit = true;
        else
            ClearBar();
        break;
    case 27:
        if (AskYesNo("Erase the Map  Y/N ", 2, 2, 0) == 'y') {
            ClearMap();
            gWideRiver = 0;
            gBeach = 0;
            KeepCursorInViewMargin();
            gShowLabels = 1;
        }
        ClearBar();
        break;
    case 33:
        StopPaletteCycle();
        SaveMapListScreen();
        ClearScreen(0);
        MarkOverviewStale();
        KeepCursorInViewMargin();
        StartPaletteCycle();
        break;
    case 312:
        RunGeneratorScreen(true);
        break;
    case 313:
        RegionPrompt();
        break;
    case 333:
        StopPaletteCycle();
        ShowHelpScreen(4);
        ClearScreen(0);
        StartPaletteCycle();
        break;
    default:
        if (id >= 76 && id <= 85) {
            gEd.tool = id;
        } else if (id >= 301 && id <= 307) {
            gEd.tool = int16_t(48 + (id - 301));
        } else {
            redraw = false;
        }
        break;
    }
    if (redraw) gEd.redraw = true;
}

// ---- key commands ----

void AssaultFlag(bool beach) {
    uint8_t& flag = beach ? gBeach : gWideRiver;
    uint8_t& other = beach ? gWideRiver : gBeach;
    const char* question;
    if (beach)
        question = flag == 1 ? "This is a BEACH LANDING map - change to a normal map (Y/N)?"
                             : "This is a normal map - change to a BEACH LANDING map (Y/N)?";
    else
        question = flag == 1 ? "This is a RIVER CROSSING ASSAULT map - change to a normal map (Y/N)?"
                             : "This is a normal map - change to a RIVER CROSSING ASSAULT map (Y/N)?";
    if (AskYesNo(question, 5, 5, 0) == 'y') {
        flag = flag == 1 ? 0 : 1;
        if (flag == 1) other = 0;
    }
    FillBar(0);
    if (flag != 1 || gScenario.mission[0] == kMissionAssault || gScenario.mission[1] == kMissionAssault)
        return;
    const char* n0 = gNationName[gScenario.nation[0] % 100];
    const char* n1 = gNationName[gScenario.nation[1] % 100];
    FillBar(12);
    PrintAt(5, 5, "%s",
            beach ? "NEITHER side is assigned the assault, and this is a BEACH map!"
                  : "NEITHER side is assigned the assault, and this is a RIVER CROSSING ASSAULT map!");
    PrintAt(5, 15, "Please choose a side to assault 0 for %s or 1 for %s [0 or 1]", n0, n1);
    RefreshScreen();
    WaitForKeyOrClick();
    const int16_t key = gKeyCode;
    gKeyCode = 0;
    FillBar(12);
    if (key == '0' || key == '1') {
        const int a = key - '0', d = 1 - a;
        gScenario.mission[a] = kMissionAssault;
        gScenario.mission[d] = kMissionDefend;
        const char* na = a == 0 ? n0 : n1;
        const char* nd = a == 0 ? n1 : n0;
        PrintAt(5, 5,
                beach ? "%s will conduct an amphibious assault against %s"
                      : "%s will conduct a river crossing assault against %s",
                na, nd);
        RefreshScreen();
        Delay(1000);
    } else {
        PrintAt(5, 5, "%s",
                beach ? "NOBODY will conduct an amphibious assault though this is a BEACH ASSAULT map"
                      : "NOBODY will conduct an assault though this is a RIVER CROSSING ASSAULT map");
        PrintAt(5, 15, "This MAY cause problems with your scenario design!");
        RefreshScreen();
        Delay(1000);
        Delay(1000);
    }
}

void Regenerate() {
    ShowLocation("using");
    LoadPendingOptions(gEd.generator);
    GenerateMapForRegion(true);
    for (int k = 0; k < kVictoryHexes; ++k) {
        gScenario.vhX[k] = 222;
        gScenario.vhY[k] = 222;
        gScenario.vhValue[k] = 50;
        gScenario.vhOwner[k] = 2;
        PlaceObject(int16_t(kObjFlagFirst + k), 0, 0);
    }
    gShowLabels = 1;
    Delay(1000);
    ClearBar();
}

void CommaRegion() {
    gKeyCode = 0;
    char prompt[80];
    std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) or 500 for the Map Generator: ", 250);
    const int16_t code = InputNumber(kMessageBar, prompt);
    if (code == 500) {
        RunGeneratorScreen(false);
        return;
    }
    if (code < 0) {
        ClearBar();
        return;
    }
    SetLocation(code);
    ShowLocation("using");
    Delay(1000);
    FillBar(12);
    PrintAt(16, 2, "Do you want to generate a new random map?  Y/N ");
    const int16_t key = AnswerKey();
    // A click answers no, as at every other question.
    if (key != 0 && key != 'n') {
        ShowLocation("using");
        GenerateMapForRegion(true);
        gShowLabels = 1;
        Delay(1000);
    }
    ClearBar();
}

void RunKey(int16_t key) {
    switch (key) {
    case ';':
        if (gHouseTypeLock == kNoHouseType && gLastHouseType >= 0) {
            LockHouseType();
            char text[40];
            std::snprintf(text, sizeof text, "Locked house to type %d", gHouseTypeLock);
            ShowBarMessage(text, 333);
        } else {
            gHouseTypeLock = kNoHouseType;
            ShowBarMessage("Houses UNLOCKED ", 333);
        }
        gEd.redraw = true;
        break;
    case '*': {
        gKeyCode = 0;
        const int16_t height = InputNumber(kMessageBar, "Set hex height > ");
        // A cancelled prompt leaves the hex as it was (negative heights are water, so valid).
        if (height != kInputCancelled)
            if (HexRecord* h = HexAt(gCursorX, gCursorY)) h->elevation = height;
        ClearBar();
        gEd.redraw = true;
        break;
    }
    case kKeyEnter:
        gLeftButton = 1;
        gEd.clickMode = false;
        break;
    case '#':
        if (AskYesNo("Clear all map text strings? Y/N", 2, 2, -1) == 'y') {
            std::memset(gMapText, 0, sizeof gMapText);
            for (int i = 0; i < kHexCount; ++i)
                gBlock[i].label = 0;
        }
        gShowLabels = 1;
        gEd.redraw = true;
        break;
    case 'm':
        gShowLabels = gShowLabels ? 0 : 1;
        ShowBarMessage(gShowLabels ? "Map text ENABLED" : "Map text OFF", 1000);
        gEd.redraw = true;
        break;
    case '\\':
        if (gPref.PREF_OBJ_FLAGS == 0) {
            gPref.PREF_OBJ_FLAGS = 1;
            ShowBarMessage("Victory hex display ENABLED", 1000);
        } else {
            gPref.PREF_OBJ_FLAGS = 0;
            ShowBarMessage("DISABLED Victory hex display", 1000);
        }
        gEd.redraw = true;
        break;
    case '.':
        gPref.PREF_HEX_SIDE = int16_t(1 - gPref.PREF_HEX_SIDE);
        CentreViewOnHex(gCursorX, gCursorY, true, 2);
        break;
    case '|':
        ShowLocation("Currently using");
        Delay(2000);
        ClearBar();
        gEd.redraw = true;
        break;
    case '=':
        Regenerate();
        gEd.redraw = true;
        break;
    case ',':
        CommaRegion();
        gEd.redraw = true;
        break;
    case '$':
        AssaultFlag(true);
        ClearBar();
        gEd.redraw = true;
        break;
    case '^':
        AssaultFlag(false);
        ClearBar();
        gEd.redraw = true;
        break;
    default:
        return;
    }
    gKeyCode = 0;
}

void Enter() {
    TakeLastGeneration(gEd.generator);
    gEd.savedRegion = gScenario.region;
    gJungle = gScenario.region == 3 ? 1 : 0;
    gBuildingSizeMode = 1;

    ApplyScreenSize();
    ClearScreen(0);
    SetMapZoom(0);
    SetMapZoom(1);
    SetMapZoom(2);
    MenuClearActive();

    gViewSide = 2;
    gTreeLevel = 0;
    gCursorX = 50;
    gCursorY = 40;
    // The start hex lies off a small map: keep the cursor on it.
    ClampHexToMap(gCursorX, gCursorY);
    SetHelpLineArea(gPaneRects[4][0], gPaneRects[4][1], gPaneRects[4][2], gPaneRects[4][3]);
    ClearHelpTexts();
    DrawMapView(true, gCurrentPlayer);
    gMapHelpInfo = 1;

    gEd.page = 0;
    ChooseBaseTerrainBySeason();
    gShowLabels = 1;
}

void Leave() {
    if (gPanes[1]) gfx::FillPane(gPanes[1], 0);
    gTextBackground = 0;
    ClearMouseButtons();
    ClearHexMarks();
    MenuClose(&gScreenMenu);
    MenuClearActive();
    DrawTiledBackground(0);
}

} // namespace

const MapEditState& MapEditScreenState() {
    return gEd;
}

void LockHouseType() {
    if (gLastHouseType != kNoHouseType) gHouseTypeLock = gLastHouseType;
}

void MapEditScreen() {
    const KeptTextSettings keptText;
    gEd = MapEditState{};
    gEd.tool = kToolNone;
    gEd.fillRange = 5;
    gEd.topHillLevel = 5;
    gEd.lastDirection = -1;
    gEd.redraw = true;
    Enter();
    gEd.startX = gCursorX;
    gEd.startY = gCursorY;

    int id = 0;
    do {
        winsys::PumpMessages();
        winsys::Sleep(5);
        gEd.clickMode = true;
        if (gEd.redraw || gEd.rebuildAfterText) Rebuild();
        LayOutButtons(false);
        if (HandleOverviewClick(2, true)) {
            gLeftButton = 0;
            gEd.redraw = true;
            DrawOverviewMap(2, true);
            RefreshScreenForPane(1);
            RefreshScreenForPane(0);
            id = 0;
        } else {
            id = MenuPoll(true);
        }
        StandardText();
        UpdateHelpLine(15, true);
        if (id >= 2 && id <= 333) RunButton(int16_t(id));
        if (!gEd.redraw && ScrollViewByKeysOrEdge()) {
            gEd.redraw = true;
            id = -1;
            gKeyCode = 0;
        }
        if (id == -1 && gKeyCode > 0) {
            int16_t key = gKeyCode;
            if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
            RunKey(key);
        }
        if (!gEd.redraw) {
            if (ScrollViewByKeysOrEdge()) {
                DrawMapView(true, 2);
                gEd.redraw = true;
            }
            gEd.startX = gCursorX;
            gEd.startY = gCursorY;
        }
        if (!gEd.redraw && HandleOverviewClick(2, true)) {
            gLeftButton = 0;
            gEd.redraw = true;
        }
        if (!gEd.redraw) MapClickStep();
        DrawOverviewMap(2, true);
        PresentFrame();
    } while (!gEd.exit && id != kEscapeId);
    Leave();
}
