/*
 * Turns the map editor's buttons, keys and clicks into changes of the map. The button grid gives
 * each cell an id that depends on page and climate, ChooseToolButton turns an id into the current
 * tool, and the click step applies that tool at the cursor. MapEditState carries the tool, the
 * page and a half-finished line between calls, while MapEditPanel holds the differences between
 * the panels that share this code. Commands that change the map run the panel's hook first, then
 * repair dependent tiles and mark the overview stale where they need to.
 */
#include "game/mapedit/editpanel.h"

#include <cstdio>
#include <cstring>

#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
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
#include "game/mapedit/genscreen.h"
#include "game/setup/locationtable.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"

// With the four switches off and no hook, the fill buttons appear on the first page alone, and a
// single line piece is fitted without the last direction.
const MapEditPanel kGameMapEditPanel = {'y', false, false, false, false, nullptr};

namespace {

constexpr int kMessageBar = 3;
constexpr int kHelpLinePane = 4;

void BeforeChange(const MapEditPanel& panel) {
    // The hook is optional. It has to run before the first write of an edit, so that it still sees
    // the map as it was.
    if (panel.beforeChange) panel.beforeChange();
}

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
    // March (3) and November (11) count as dry, April (4) and October (10) don't.
    return IsSummer() && !gJungle && gScenario.region < 3 && (Month() < 4 || Month() > 10);
}

// ---- line tools ----

bool IsRiverLayerLine(int16_t tool) {
    // These three tools share gRiver, so a piece of one replaces a piece of another on the same
    // hex. The list must agree with LineLayer.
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
        // A tool not named above is built as a tramline, so callers must have checked with
        // LineToolIndex that it is a line tool. The direction returned is handed to the next line,
        // and -1 makes LineClick drop the tool.
        return BuildTramline(x0, y0, x1, y1, dir);
    }
}

// The line's piece for the hex, fitted with the direction given (which the fitter may replace).
int16_t FitLineTile(int16_t tool, int16_t x, int16_t y, int16_t& arm) {
    switch (tool) {
    case kToolRoad:
        return FitRoadTile(x, y, arm);
    case kToolPavedRoad:
        return FitPavedRoadTile(x, y, arm);
    case kToolStream:
        return FitStreamTile(x, y, arm);
    case kToolHedgerow:
        return FitHedgerowTile(x, y, arm);
    case kToolTrench:
        return FitTrenchTile(x, y, arm);
    case kToolRailway:
        return FitRailwayTile(x, y, arm);
    default:
        return FitTramlineTile(x, y, arm);
    }
}

// The layer a line family's pieces live in.
HexTileLayer& LineLayer(int16_t tool) {
    // Road, railway and tramline share gRoad, which is the default case.
    switch (tool) {
    case kToolPavedRoad:
        return gPaved;
    case kToolStream:
    case kToolHedgerow:
    case kToolTrench:
        return gRiver;
    default:
        return gRoad;
    }
}

// Refits the line's piece on the hex into the line's layer.
void RefitLineHex(int16_t tool, int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return;
    // A fresh arm is used and then thrown away, so a refit can't disturb the direction kept in the
    // editor state.
    int16_t arm = kNoArm;
    LineLayer(tool)[HexIndex(x, y)] = FitLineTile(tool, x, y, arm);
}

void SettleAfterEdit() {
    // Fix-up comes before the edge tiles here, and the line, city grid and fill commands below
    // keep the same order.
    MarkBuildingHexes();
    FixUpMapHexes();
    BuildEdgeTiles();
    KeepCursorInViewMargin();
}

void LineClick(MapEditState& ed, const MapEditPanel& panel, int16_t tool) {
    // The tool must be a line tool: for another one the index is -1, which would fall before the
    // start of lineStarted.
    const int k = LineToolIndex(tool);
    const int16_t x = gCursorX, y = gCursorY;
    // The first click just stores the start hex and marks it on the display. The second click
    // decides between a single piece, when it hits the same hex, and a whole line.
    if (!ed.lineStarted[k]) {
        ed.lineStarted[k] = true;
        if (HexRecord* h = HexAt(x, y)) h->displayMark = 1;
        KeepCursorInViewMargin();
        ed.startX = x;
        ed.startY = y;
        return;
    }
    if (x == ed.startX && y == ed.startY) {
        // A single piece. A road-like piece is merged with a crossing piece and keeps the junction;
        // only the river-layer lines take their refitted tile.
        ApplyEditorTool(x, y, tool);
        // The fitter gets lastDirection by reference and may change it for the next piece. For a
        // road-like tool that is the one effect of the call, as its tile is not stored and the
        // merged junction stays.
        if (panel.singlePieceTakesDirection) {
            if (!IsRiverLayerLine(tool)) MergeCrossingTiles(x, y);
            const int16_t tile = FitLineTile(tool, x, y, ed.lastDirection);
            if (IsRiverLayerLine(tool) && IsInHexTables(x, y)) gRiver[HexIndex(x, y)] = tile;
        } else if (IsRiverLayerLine(tool)) {
            RefitLineHex(tool, x, y);
        } else {
            MergeCrossingTiles(x, y);
        }
        if (HexRecord* h = HexAt(x, y)) h->displayMark = 0;
        ed.lineStarted[k] = false;
        MarkOverviewStale();
        KeepCursorInViewMargin();
        return;
    }
    const int16_t dir = BuildLine(tool, ed.startX, ed.startY, x, y, ed.lastDirection);
    ed.lastDirection = dir;
    // The build may have joined either end to pieces already there, so both ends are fitted again
    // once the whole line is down.
    RefitLineHex(tool, x, y);
    RefitLineHex(tool, ed.startX, ed.startY);
    ClearHexMarks();
    // Road-like lines skip this repair and go straight to the view update.
    if (IsRiverLayerLine(tool)) {
        MarkBuildingHexes();
        FixUpMapHexes();
        BuildEdgeTiles();
    }
    KeepCursorInViewMargin();
    ed.lineStarted[k] = false;
    // The end is remembered as the start point, but lineStarted is false, so the next click sets a
    // new start anyway.
    ed.startX = x;
    ed.startY = y;
    MarkOverviewStale();
    if (dir == -1) ed.tool = kToolNone;
}

void SelectLineTool(MapEditState& ed, int16_t tool) {
    // Choosing the tool again abandons a line whose first end was already set. The direction goes
    // back to -1 so that the new line doesn't inherit the bend of an older one.
    ed.lineStarted[LineToolIndex(tool)] = false;
    ed.tool = tool;
    ed.lastDirection = -1;
}

} // namespace

// ---- climate and generator ----

bool IsEditorIceSeason() {
    // January and February alone: unlike IsMidWinter, December is left out, and so is a jungle
    // map.
    return IsWinter() && !gJungle && Month() < 3;
}

void ChooseBaseTerrainBySeason() {
    // A season that is neither summer nor winter is treated as desert. The summer and desert kinds
    // pass through an adjuster after being set, the winter kind stands as it is.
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

void TakeLastGeneration(EditorGeneratorSettings& g) {
    // This reads what the last generated map was made with, not the pending options: gFrozenRiver
    // here, gFreezeRivers in the two functions below.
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
    // Must mirror StorePendingOptions field by field, otherwise a choice made on the generator
    // screen is lost or comes back stale on the next visit.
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

void EditBarFill(int colour) {
    // A missing pane is not filled, but it still becomes the current pane. It stays current after
    // the return, and callers rely on that for the text they print next.
    if (gPanes[kMessageBar]) gfx::FillPane(gPanes[kMessageBar], colour);
    gCurrentPane = kMessageBar;
}

void EditBarClear() {
    EditBarFill(0);
    gTextBackground = -1;
    // Undoes the margin of 1 that EditBarLocation leaves behind.
    gTextLeftMargin = 0;
    RefreshScreen();
}

void EditBarStandardText() {
    SetFont(gKfFont4);
    gTextColourMaps[0][9] = 10;
}

int16_t EditBarAnswerKey() {
    // The refresh has to come before the wait, or the question would not be on the screen while
    // the game is blocked. The key is taken out of gKeyCode so that it isn't acted on a second
    // time. Capitals are folded, 'Y' (89) to 'y' (121), so callers compare with small letters
    // alone.
    RefreshScreen();
    WaitForKeyOrClick();
    int16_t key = gKeyCode;
    gKeyCode = 0;
    if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
    return key;
}

int16_t EditBarAsk(const char* prompt, int16_t x, int16_t y, int fill) {
    // A negative fill keeps what the bar shows and leaves the text background as it was, so the
    // question is printed over the present contents.
    if (fill >= 0) EditBarFill(fill);
    gCurrentPane = kMessageBar;
    if (fill >= 0) gTextBackground = -1;
    PrintAt(x, y, "%s", prompt);
    return EditBarAnswerKey();
}

void EditBarMessage(const char* text, uint32_t ms) {
    EditBarFill(0);
    PrintAt(5, 5, "%s", text);
    RefreshScreen();
    // The wait blocks the editor, so the time given is also how long input goes unanswered.
    Delay(ms);
}

void EditBarLocation(const char* lead) {
    EditBarFill(12);
    gTextLeftMargin = 1;
    const uint16_t code = gScenario.location;
    // The code is unsigned, so an upper bound is enough. A table entry may also be null, and then
    // the number is shown without a name.
    if (code < kRegionNameCount && gRegionNames[code])
        PrintAt(3, 3, "%s KF Vask map location ID #%d -> %s \n", lead, code, gRegionNames[code]);
    else
        PrintAt(3, 3, "%s KF Vask map location ID #%d \n", lead, code);
    RefreshScreen();
}

// ---- the tool grid ----

void LayOutToolGrid(const MapEditState& ed, const MapEditPanel& panel, bool add) {
    // Ids are the link to ChooseToolButton: one cell may carry different ids by page and climate,
    // and a new id needs a case there or in the caller's own commands.
    const bool p0 = ed.page == 0;
    auto button = [add](int row, int col, int16_t id, char key, int16_t frame, const char* label,
                        const char* help) {
        // The help text is set in either mode, so a call with add false refreshes the help for a
        // changed page, season or hill level without adding buttons twice.
        SetHelpText(id, "%s", help);
        if (add)
            MenuAddButtonWithKey(&gScreenMenu, id, EditGridX(col), EditGridY(row), gScreenShapes, frame,
                                 int16_t(key), "%s", label ? label : "");
    };
    button(1, 1, 2, '+', 300, nullptr, "Zoom the Map\n");
    button(1, 2, 3, '-', 305, nullptr, "Unzoom the Map\n");
    button(1, 3, 27, 'x', 310, nullptr, "Clear the Entire Map and Start Over [N]\n");

    // The order of the tests matters: winter wins over desert, and dry summer is asked just before
    // the ordinary frame.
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
    button(3, 2, 10, char(panel.levelTwoHillKey), 335, nullptr, "Create a Level 2 Hill in the Hex [B]\n");
    button(3, 3, 29, 't', 340, nullptr, "Create a Level 3 Hill in the Hex\n");

    char level[8], levelHelp[48];
    // Cell (4, 2) shows the level that cell (4, 3) cycles, so its label and help are made from the
    // state. With topHillLevel 7 the label is "7".
    std::snprintf(level, sizeof level, "%u", unsigned(ed.topHillLevel));
    std::snprintf(levelHelp, sizeof levelHelp, "Create a Level %d Hill in the Hex\n", int(ed.topHillLevel));
    button(4, 1, 36, 'i', 340, "4", "Create a Level 4 Hill in the Hex\n");
    button(4, 2, 37, 'p', 340, level, levelHelp);
    button(4, 3, 38, 't', 340, "+", "Cycle Through Top Hill Levels\n");

    if (!p0)
        button(5, 1, 308, 's', 560, nullptr, "Add Hedgerows to hex\n");
    else if (IsEditorIceSeason())
        button(5, 1, 75, 's', 1016, nullptr, "Add Frozen Stream to Hex \n");
    else
        button(5, 1, 16, 's', 345, nullptr, "Make a Stream - Set Start and End Points [P]\n");
    if (!p0)
        button(5, 2, 309, 'w', 565, nullptr, "Add Trench Line to hex\n");
    else if (IsEditorIceSeason())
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
        // Jungle is tested before the seasons here, so a jungle map offers paddy fields even in
        // winter or desert.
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
        int16_t palmFrame = gJungle ? 660 : 665;
        // The switch swaps the two frames, so the same button can show either the present state or
        // the one a press leads to. The help text names the action in both cases.
        if (panel.palmFrameShowsState) palmFrame = gJungle ? 665 : 660;
        button(11, 1, 121, 'j', palmFrame, nullptr,
               gJungle ? "Toggle Palm Trees Off \n" : "Toggle Palm Trees On \n");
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
    }
    // A panel without fillOnBothPages gives these two cells on the second page to the generator
    // and the region code, ids 312 and 313, which ChooseToolButton leaves to its caller.
    if (p0 || panel.fillOnBothPages) {
        button(11, 2, 111, 'f', 625, nullptr, "Fill Area with Current Terrain \n");
        button(11, 3, 112, 'f', 630, nullptr, "Set Terrain Fill Range \n");
    } else {
        button(11, 2, 312, 'f', 1026, nullptr, "Goto the Map Generator");
        button(11, 3, 313, 'f', 720, nullptr, "Input new Map Region Code");
    }
    button(12, 1, 33, 'e', 445, nullptr, "Save the Current Map to Disk [F]\n");
    button(12, 2, 26, 'q', 440, nullptr, "Quit the Map Edit Menu [Q]\n");
    button(12, 3, 300, 'n', 850, nullptr, "Go to the next editor button page (n)\n");
}

bool ChooseToolButton(MapEditState& ed, int16_t id) {
    // Returns true when the id was dealt with here, even if nothing changed. False means a command
    // such as zoom (2, 3), save (33) or quit (26), which the caller has to run.
    switch (id) {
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
        ed.tool = id;
        return true;
    case 70:
    case 71:
    case 72:
        // The season picks which of the three buttons is shown, but they all lead to one rough
        // tool.
        ed.tool = kToolRough;
        return true;
    case 74:
        // Outside the ice season the press is still taken as handled, and the current tool stays.
        if (IsEditorIceSeason()) ed.tool = kToolThickIce;
        return true;
    case 75:
        if (IsEditorIceSeason()) SelectLineTool(ed, kToolStream);
        return true;
    case 14:
    case 15:
    case 16:
        SelectLineTool(ed, id);
        return true;
    case 308:
        SelectLineTool(ed, kToolHedgerow);
        return true;
    case 309:
        SelectLineTool(ed, kToolTrench);
        return true;
    case 310:
        SelectLineTool(ed, kToolRailway);
        return true;
    case 311:
        SelectLineTool(ed, kToolTramline);
        return true;
    case 17:
    case 18:
        // Repeated presses switch between 2 and 1, and any other mode starts at 2. The type lock
        // is dropped because a new kind of building is being chosen.
        gBuildingSizeMode = gBuildingSizeMode == 2 ? 1 : 2;
        ed.tool = id;
        gHouseTypeLock = kNoHouseType;
        return true;
    case 31:
        // The kind moves on before it is used: from 0 the first press selects 1, and after 3 it
        // returns to 0.
        gSpecialBuildingKind = int16_t(gSpecialBuildingKind >= 3 ? 0 : gSpecialBuildingKind + 1);
        gBuildingSizeMode = 2;
        ed.tool = int16_t(kToolSpecialBuilding + gSpecialBuildingKind);
        gHouseTypeLock = kNoHouseType;
        return true;
    case 30:
        ed.tool = 30;
        gStreetKind = kTerrainMapBorder;
        return true;
    case 37:
        // Hill tools above level 3 are 32 + level, so level 4 is tool 36 and level 15 is tool 47.
        ed.tool = int16_t(32 + ed.topHillLevel);
        return true;
    case 38:
        // The cycle runs from 5 to 15 and back to 5, as level 4 has its own button. A higher top
        // would reach 48, where the tools of buttons 301 to 307 begin.
        ed.topHillLevel = uint16_t(ed.topHillLevel >= 15 ? 5 : ed.topHillLevel + 1);
        ed.tool = int16_t(32 + ed.topHillLevel);
        return true;
    case 101:
        ed.tool = kToolBeach;
        return true;
    case 102:
        // Button ids and tool numbers are separate series that overlap: tool 23 comes from button
        // 102, while button 23 is the city grid command.
        ed.tool = 23;
        return true;
    case 103:
        ed.tool = 24;
        return true;
    case 300:
        // Flips between pages 0 and 1. The grid is not laid out again here, so the caller must do
        // that for the new page to appear.
        ed.page = int16_t(1 - ed.page);
        return true;
    case 121:
        gJungle = gJungle ? 0 : 1;
        // Region 3 goes with jungle, and switching it off brings back the region saved in the
        // state. The base terrain is chosen again after both have changed.
        gScenario.region = gJungle ? 3 : ed.savedRegion;
        ChooseBaseTerrainBySeason();
        return true;
    default:
        if (id >= 76 && id <= 85) {
            ed.tool = id;
            return true;
        }
        if (id >= 301 && id <= 307) {
            // Button 301 gives tool 48 and button 307 gives tool 54.
            ed.tool = int16_t(48 + (id - 301));
            return true;
        }
        return false;
    }
}

void ZoomEditView(MapEditState& ed, int16_t id) {
    // At either end of the zoom range the level stays -1 and SetMapZoom is skipped, because it
    // would take -1 as a request for the default zoom. The view is centred on the cursor in both
    // cases.
    int16_t level = -1;
    if (id == 2 && gZoom < 5) level = int16_t(gZoom + 1);
    if (id == 3 && gZoom > 0) level = int16_t(gZoom - 1);
    if (level >= 0) SetMapZoom(level);
    CentreViewOnHex(gCursorX, gCursorY, true, 2);
    ed.startX = gCursorX;
    ed.startY = gCursorY;
}

// ---- map clicks ----

int LineToolIndex(int16_t tool) {
    // The result is a slot in lineStarted, and -1 doubles as the test for a tool that paints hexes
    // rather than lines. A new line tool needs its slot here and a case in BuildLine, FitLineTile
    // and LineLayer.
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

void EditMapClickStep(MapEditState& ed, const MapEditPanel& panel) {
    // In click mode the map's own click handler decides whether the click counts, otherwise the
    // raw button state does.
    const bool left = ed.clickMode ? HandleMapLeftClick() : gLeftButton != 0;
    if (left) {
        BeforeChange(panel);
        ClearMouseButtons();
        if (LineToolIndex(ed.tool) >= 0) {
            // A line takes two clicks, so it looks after its own repairs and overview and returns
            // before the steps for single hexes.
            LineClick(ed, panel, ed.tool);
            return;
        }
        ApplyEditorTool(gCursorX, gCursorY, ed.tool);
        if (ed.tool == kToolMapText) ed.rebuildAfterText = true;
        SettleAfterEdit();
        MarkOverviewStale();
        return;
    }
    const bool right = ed.clickMode ? HandleMapRightClick(-1) : gRightButton != 0;
    constexpr int16_t kToolLayingRail = 60;
    // Line tools work with the left button alone. This return comes before the hook and before the
    // buttons are cleared.
    if (!right || LineToolIndex(ed.tool) >= 0) return;
    if (panel.layingRailTakesNoBrush && ed.tool == kToolLayingRail) return;
    BeforeChange(panel);
    ClearMouseButtons();
    ApplyEditorTool(gCursorX, gCursorY, ed.tool);
    MarkOverviewStale();
    // With the centre hex already done, the six neighbours make a brush of seven. The repairs wait
    // until the last one, as they cover the map and need to run just once.
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        HexStep(d, 1, gCursorX, gCursorY, nx, ny);
        ApplyEditorTool(nx, ny, ed.tool);
    }
    SettleAfterEdit();
}

// ---- commands behind questions and prompts ----

void EraseMapCommand(const MapEditPanel& panel) {
    // Any other key counts as no.
    if (EditBarAsk("Erase the Map  Y/N ", 2, 2, 0) == 'y') {
        BeforeChange(panel);
        ClearMap();
        // The cleared map has neither a wide river nor a beach, so the flags that record them must
        // go too.
        gWideRiver = 0;
        gBeach = 0;
        KeepCursorInViewMargin();
        gShowLabels = 1;
    }
    EditBarClear();
}

void ConvertStreamsCommand(const MapEditPanel& panel) {
    if (EditBarAsk("Are you sure you wish to convert all streams to rivers? Y/N", 2, 2, 0) != 'y') return;
    PrintAt(2, 12, "How wide do you want to make it? ( range is 0 - 9 ):   ");
    PrintAt(2, 22,
            "NOTE: Rivers will be twice as wide as the number entered. Entering 0 will convert the "
            "stream to swampland.");
    const int16_t key = EditBarAnswerKey();
    BeforeChange(panel);
    // Key '0' passes 1 and '9' passes 10. Any other key passes 2, so once the first question has
    // been answered with yes there is no way to back out here.
    WidenStreamsIntoRiver(key >= '0' && key <= '9' ? int16_t(key - '0' + 1) : int16_t(2));
    BuildEdgeTiles();
    KeepCursorInViewMargin();
    MarkOverviewStale();
    EditBarClear();
}

void BeachStripCommand(const MapEditPanel& panel) {
    const int16_t key = EditBarAsk("Make a beach on the Left or the Right? L/R", 2, 2, 0);
    if (key == 'l' || key == 'r') {
        BeforeChange(panel);
        // 0 stands for the left side and 1 for the right. Keys other than L and R change nothing
        // and just clear the bar.
        MakeBeachStrip(key == 'l' ? 0 : 1);
        KeepCursorInViewMargin();
        MarkOverviewStale();
    }
    EditBarClear();
}

int16_t CityGridCommand(MapEditState& ed, const MapEditPanel& panel) {
    // The grid is built with size mode 0, whatever mode the building buttons last set, and the old
    // mode is put back before returning.
    const int16_t savedMode = gBuildingSizeMode;
    gBuildingSizeMode = 0;
    // Asked on the help line's pane; Escape gives -9999, which the limits make a grid of one.
    const int16_t answer = InputNumber(kHelpLinePane, "Enter how large a city grid you want to place: ");
    // An answer of 250 becomes 99. The limited size is also what the caller gets back.
    const int16_t size = answer < 1 ? int16_t(1) : answer > 99 ? int16_t(99) : answer;
    BeforeChange(panel);
    BuildCityGridSection(gCursorX, gCursorY, size);
    gBuildingSizeMode = savedMode;
    FixUpMapHexes();
    BuildEdgeTiles();
    KeepCursorInViewMargin();
    MarkOverviewStale();
    ed.tool = 0;
    return size;
}

void FillCommand(const MapEditState& ed, const MapEditPanel& panel) {
    // Refused before the hook runs, so nothing is recorded for a fill that doesn't happen.
    if (ed.tool == kToolRoad || ed.tool == kToolPavedRoad || ed.tool == kToolStream) return;
    BeforeChange(panel);
    // The radius comes from fillRange and the centre is the cursor. Neither the tool nor the range
    // is changed, so the same fill can be repeated elsewhere.
    ApplyEditorToolInRadius(gCursorX, gCursorY, ed.tool, ed.fillRange);
    FixUpMapHexes();
    BuildEdgeTiles();
    CentreViewOnHex(gCursorX, gCursorY, true, 2);
    MarkOverviewStale();
}

void RunGeneratorOnCopy(MapEditState& ed, bool clearScreen) {
    // The generator screen works on the global options, so the editor's settings are copied in
    // first and copied back after it, which keeps choices made there for the next visit.
    LoadPendingOptions(ed.generator);
    MapGeneratorScreen();
    StorePendingOptions(ed.generator);
    if (clearScreen) ClearScreen(0);
}

// ---- keys without buttons ----

void LockHouseType() {
    // With no house type on record an existing lock is left alone, rather than being overwritten
    // with "none".
    if (gLastHouseType != kNoHouseType) gHouseTypeLock = gLastHouseType;
}

void HouseLockKey() {
    // The key works as a toggle: it locks when no lock is set and a last type exists. In the other
    // cases it unlocks, including when there was nothing to lock.
    if (gHouseTypeLock == kNoHouseType && gLastHouseType >= 0) {
        LockHouseType();
        char text[40];
        std::snprintf(text, sizeof text, "Locked house to type %d", gHouseTypeLock);
        EditBarMessage(text, 333);
    } else {
        gHouseTypeLock = kNoHouseType;
        EditBarMessage("Houses UNLOCKED ", 333);
    }
}

void ClearMapTextKey(const MapEditPanel& panel) {
    // The fill of -1 prints the question over the bar as it stands.
    if (EditBarAsk("Clear all map text strings? Y/N", 2, 2, -1) == 'y') {
        BeforeChange(panel);
        // The strings and the hexes' labels are cleared together, so that no hex is left labelled
        // for a text that is gone.
        std::memset(gMapText, 0, sizeof gMapText);
        for (int i = 0; i < kHexCount; ++i)
            gBlock[i].label = 0;
    }
    // Label display is switched on whatever the answer was.
    gShowLabels = 1;
}

void ToggleMapTextKey() {
    gShowLabels = gShowLabels ? 0 : 1;
    EditBarMessage(gShowLabels ? "Map text ENABLED" : "Map text OFF", 1000);
}

void ToggleVictoryHexDisplayKey() {
    // Any value but 0 counts as on and goes to 0, so the flag ends up as 0 or 1.
    if (gPref.PREF_OBJ_FLAGS == 0) {
        gPref.PREF_OBJ_FLAGS = 1;
        EditBarMessage("Victory hex display ENABLED", 1000);
    } else {
        gPref.PREF_OBJ_FLAGS = 0;
        EditBarMessage("DISABLED Victory hex display", 1000);
    }
}

void ToggleHexSidesKey() {
    // This flips correctly just for 0 and 1: a stored 2 would become -1.
    gPref.PREF_HEX_SIDE = int16_t(1 - gPref.PREF_HEX_SIDE);
    CentreViewOnHex(gCursorX, gCursorY, true, 2);
}
