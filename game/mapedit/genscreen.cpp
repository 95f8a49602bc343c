/*
 * Runs the screen where the random map generator's variables are shown, changed and used to
 * generate a map. One id ties together a variable's table row, menu item, help text and storage.
 * MapGeneratorScreen loads the starting levels, then loops: it rebuilds the panel when flagged,
 * polls the menu and acts on the id it gets. A number typed on the help line goes through
 * GenScreenStore, which limits it, and the rebuilt panel reads it back through GenScreenValue.
 * Some values are globals that change at once, while those held here reach the generator only when
 * Generate passes them on.
 */
#include "game/mapedit/genscreen.h"

#include <algorithm>
#include <cstring>

#include "game/common/mapdata.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/map/mapdraw.h"
#include "game/map/mapgen.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/map/zoomterrain.h"
#include "game/menus/savelists.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "game/unitinfo/statusline.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/winsys.h"

uint8_t gMapEditActive = 0;
// Set to 1 after each generation; this screen never sets it back to 0.
uint8_t gMapChanged = 0;

namespace {

constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kHelpLinePane = 4;
// Commands take ids 2 to 7 and variables 8 to 29, all in one menu, so a new entry needs an id
// outside both ranges.
constexpr int16_t kZoomIn = 2, kZoomOut = 3, kHelp = 4, kQuit = 5, kSave = 6, kGenerate = 7;
constexpr int16_t kSeasonId = 29, kAridId = 27, kSavannahId = 28;

// The id is also the menu item's id and the key for ValueSlot and GenScreenStore, so changing it
// here means changing it there too.
struct Variable {
    int16_t id;
    const char* label;
    const char* help;
    const char* prompt;
};

// In the panel's order.
constexpr Variable kVariables[kGenVariableCount] = {
    {8, "Urbanisation", "Set Urbanisation Variable", "Enter new Urbanisation level : "},
    {10, "Hill Density", "Set Hill Number variable", "Enter new Hill Number : "},
    {12, "Max Hill Height", "Set Maximum Hill Height", "Enter new Max Hill Height : "},
    {13, "Hill Base Size", "Set Hill base Width", "Enter new Hill Base Size : "},
    {11, "Streams/Marsh", "Set Streams/Marsh Level", "Enter new River/Marsh Level : "},
    {14, "Tree Level", "Set Maximum Tree level", "Enter new Tree level : "},
    {15, "Orchard Level", "Set Maximum Orchard level", "Enter new Orchards level : "},
    {16, "Grass Level", "Set Grassland level", "Enter new Grassland level : "},
    {18, "Field Level", "Set Fields level", "Enter new Fields level : "},
    {17, "Rough Level", "Set Rough Terrain level", "Enter new Rough Terrain level : "},
    {19, "Mud Level", "Set Mud level. This will produce Earth terrain in desert maps",
     "Enter new MUD level : "},
    {20, "River Trees", "Set level of Trees built along rivers", "Enter new River Tree level : "},
    {21, "River Marsh", "Set level of Marshes built along rivers", "Enter new River Marsh level : "},
    {22, "River Mud", "Set level of Mud built along rivers", "Enter new River Mud level : "},
    {23, "River Rough", "Set level of Rough built along rivers", "Enter new River Rough level : "},
    {9, "Road Code", "Set Road Code variable", "Enter new Road Code : "},
    {24, "Ter Mod Code", "Set Terrain Modifier variable", "Enter Terrain Mod Code (0..7): "},
    {25, "Lakes", "Set Lake Modifier variable", "Enter new Lake number  : "},
    {26, "Marsh", "Set Marsh Modifier variable", "Enter new Marsh number level : "},
    {kAridId, "Arid", "Set Arid Terrain Modifier variable", "Set Arid Off(0) or On (1) : "},
    {kSavannahId, "Savannah", "Set Savannah Terrain Modifier variable", "Set Savannah Off(0) or On (1) : "},
    {kSeasonId, "Season", "Set Season (Desert,Summer,Winter)",
     "Set Season Desert(0) or Summer(1) or Winter(2): "},
};

// The eight values handed to the generator, held by the screen.
int16_t sUrbanisation, sHills, sMaxHeight, sBaseSize, sStreams, sTrees, sGrass, sRough;
// Kept apart from gAridTerrain and gSavannahTerrain, which get these values when a map is
// generated and when the screen closes.
uint8_t sArid, sSavannah;

// Maps an id to the int16_t behind it, either a value held here or a generator global that a store
// changes at once. Arid, savannah and season give null because they are not plain numbers;
// GenScreenValue and GenScreenStore handle those three themselves.
int16_t* ValueSlot(int16_t id) {
    switch (id) {
    case 8:
        return &sUrbanisation;
    case 10:
        return &sHills;
    case 12:
        return &sMaxHeight;
    case 13:
        return &sBaseSize;
    case 11:
        return &sStreams;
    case 14:
        return &sTrees;
    case 15:
        return &gOrchardLevel;
    case 16:
        return &sGrass;
    case 18:
        return &gFieldLevel;
    case 17:
        return &sRough;
    case 19:
        return &gMudLevel;
    case 20:
        return &gRiverTreeLevel;
    case 21:
        return &gRiverMarshLevel;
    case 22:
        return &gRiverMudLevel;
    case 23:
        return &gRiverRoughLevel;
    case 9:
        return &gRoadCode;
    case 24:
        return &gTerrainModCode;
    case 25:
        return &gLakeLevel;
    case 26:
        return &gMarshLevel;
    default:
        return nullptr;
    }
}

// Null for an id that is no variable, which lets the main loop ignore it.
const Variable* FindVariable(int16_t id) {
    for (const Variable& v : kVariables)
        if (v.id == id) return &v;
    return nullptr;
}

bool IsWinterMap() {
    return gScenario.season == kSeasonWinter;
}

void ClearPane(int pane, int colour) {
    if (gfx::Pane* p = PaneByNumber(pane)) gfx::FillPane(p, uint8_t(colour));
}

// Rebuilds the whole panel, menu and help texts from the current values, so a changed value or
// season shows only after another call. It leaves the message bar as the current pane.
void DrawPanel() {
    ApplyScreenSize();
    gCurrentPane = kRightPanel;
    gTextLeftMargin = 4;
    ClearPane(kRightPanel, 0);
    MenuSetActive(&gScreenMenu);
    // The result is kept until the panel has been drawn, so that the message about a missing file
    // is not painted over.
    const bool buttons = LoadShapeFile("newbut.shp");
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    ClearHelpTexts();
    SetHelpLineArea(gPaneRects[kHelpLinePane][0], gPaneRects[kHelpLinePane][1], gPaneRects[kHelpLinePane][2],
                    gPaneRects[kHelpLinePane][3]);
    DrawMapView(false, 2);
    // Selected again after the map view is drawn, so that the title and buttons go to the right
    // panel whichever pane was current by then.
    gCurrentPane = kRightPanel;

    gFixedPitch = 1;
    gTextColourMaps[0][9] = 10;
    MenuOpen(&gScreenMenu, 4, 1, -1, " MAP GENERATOR");
    gFixedPitch = 0;

    struct Button {
        int16_t id, x, y, frame;
        char key;
        const char* help;
    };
    // The places match the editor's tool grid: columns 1 to 3 of EditGridX are 4, 36 and 68, and
    // rows 1 and 2 of EditGridY are 20 and 50.
    static constexpr Button kButtons[] = {
        {kZoomIn, 4, 20, 300, '+', "Zoom the Map\n"},
        {kZoomOut, 36, 20, 305, '-', "Unzoom the Map\n"},
        {kQuit, 68, 20, 440, 'q', "Quit and return to Map Editor [q]\n"},
        {kSave, 4, 50, 445, 's', "Save Map to Disc [s]\n"},
        {kGenerate, 36, 50, 850, 'g', "Generate a Random Map using these variables [g]\n"},
    };
    for (const Button& b : kButtons) {
        MenuAddImageButton(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, b.frame, b.key);
        SetHelpText(b.id, "%s", b.help);
    }
    MenuAddButtonWithKey(&gScreenMenu, kHelp, 25, 85, gMenuBut1Shapes, 20, '?', "Help");
    SetHelpText(kHelp, "Goto the Help Screen [?]\n");

    int16_t y = 100;
    for (const Variable& v : kVariables) {
        // Skipped before y moves on, so winter leaves no gap: the season row, last in the table,
        // stands at 310 with all 22 rows and at 290 with 20.
        if (IsWinterMap() && (v.id == kAridId || v.id == kSavannahId)) continue;
        gTextColourMaps[0][9] = 14;
        PrintAt(2, y, "%s", v.label);
        gItemStyle = {};
        gItemStyle.enabled = 1;
        // Padded to three digits, so 7 shows as 007; the upper limit of 999 in GenScreenStore
        // keeps typed values within that width.
        MenuAddTextAt(v.id, 82, y, &gScreenMenu, "%3.3d", GenScreenValue(v.id));
        // Switched off straight after the value is added, so the style does not carry over to
        // later items.
        gItemStyle.enabled = 0;
        MenuSetItemDrawHook(&gScreenMenu, v.id, UseReversedTextColours);
        SetHelpText(v.id, "%s", v.help);
        y = int16_t(y + 10);
    }
    gTextColourMaps[0][9] = 10;
    DrawOverviewMap(2, false);
    DrawMapHeader();
    // Without its button set the panel stays empty: say which file, as the other screens do.
    if (!buttons) TellMissingScreenShapes("newbut.shp");
    gCurrentPane = kMessageBar;
    ClearMouseButtons();
    RefreshScreenForPane(5);
}

// Reads a number on the help line after the prompt.
int32_t AskNumber(const char* prompt) {
    ClearPane(kHelpLinePane, 12);
    const int16_t saved = gCurrentPane;
    gCurrentPane = kHelpLinePane;
    // The prompt has to come first, because the input starts at the text cursor.
    PrintAt(8, 4, "%s", prompt);
    char line[21] = {};
    InputLineAtCursor(kHelpLinePane, line, true, int16_t(sizeof line));
    // The caller's pane is put back, since the prompt had to switch to the help line.
    gCurrentPane = saved;
    return ParseInt(line);
}

void Generate() {
    ClearPane(kMessageBar, 12);
    gCurrentPane = kMessageBar;
    PrintAt(3, 3, "Generating map\n");
    // Shown now because the main loop presents no frame until the generator has returned.
    RefreshScreenForPane(kMessageBar);
    // These two are not arguments of GenerateMap, so they must be copied to their globals before
    // the call.
    gAridTerrain = sArid;
    gSavannahTerrain = sSavannah;
    // All eight arguments are int16_t and their order differs from the panel's, so the compiler
    // would not notice two that were swapped.
    GenerateMap(sStreams, sHills, sUrbanisation, sTrees, sMaxHeight, sBaseSize, sGrass, sRough);
    CentreViewOnHex(gCursorX, gCursorY, false, 2);
    gMapChanged = 1;
    ClearPane(kMessageBar, 0);
}

} // namespace

// An unknown id gives 0. The season is the raw scenario value, not the 0 to 2 code that
// GenScreenStore takes.
int16_t GenScreenValue(int16_t id) {
    if (int16_t* slot = ValueSlot(id)) return *slot;
    if (id == kAridId) return sArid;
    if (id == kSavannahId) return sSavannah;
    if (id == kSeasonId) return gScenario.season;
    return 0;
}

// Limits a typed value by the rule for its id and stores it. An unknown id changes nothing, and
// jungle counts only for season code 1.
void GenScreenStore(int16_t id, int32_t value, bool jungle) {
    if (id == kAridId) {
        // Only 1 switches it on; 0, 2 or -1 switch it off. Switching arid on clears savannah and
        // the reverse, but switching one off leaves the other alone.
        sArid = value == 1;
        if (sArid) sSavannah = 0;
        return;
    }
    if (id == kSavannahId) {
        sSavannah = value == 1;
        if (sSavannah) sArid = 0;
        return;
    }
    if (id == kSeasonId) {
        switch (value) {
        case 0:
            gScenario.season = kSeasonDesert;
            gScenario.region = 0;
            break;
        case 1:
            gScenario.season = kSeasonSummer;
            gScenario.region = jungle ? 3 : 2;
            gJungle = jungle;
            SetSideColours();
            break;
        case 2:
            // The location table stays as it is: the winter choice is this map's, not the location's.
            gScenario.season = kSeasonWinter;
            gScenario.region = 2;
            SetSideColours();
            break;
        default:
            break;
        }
        // Winter hides both rows on the panel, so a flag left on here could not be switched off by
        // the player.
        if (IsWinterMap()) sArid = sSavannah = 0;
        return;
    }
    int16_t* slot = ValueSlot(id);
    if (!slot) return;
    int32_t v = value;
    switch (id) {
    case 9: {
        // Read as unsigned 16 bits: 3 stays 3, 7 and 254 become 5, and 255 or 300 become 255. A
        // typed -1 turns into 65535 and so also ends as 255.
        const uint16_t u = uint16_t(v);
        v = u > 254 ? 255 : std::min<int32_t>(u, 5);
        break;
    }
    case 24:
        // The unsigned reading sends negative numbers to the top of the range: -1 becomes 65535
        // and is then cut to 7.
        v = std::min<int32_t>(uint16_t(v), 7);
        break;
    case 12:
        v = std::clamp<int32_t>(v, 0, 15);
        break;
    case 13:
        v = std::clamp<int32_t>(v, 1, 999);
        break;
    case 17:
    case 18:
        // Unlike the other levels these two may be negative: -5 stays -5 and 1200 becomes 999. The
        // lower limit is the smallest int16_t, so the cast below cannot wrap.
        v = std::clamp<int32_t>(v, -32768, 999);
        break;
    default:
        v = std::clamp<int32_t>(v, 0, 999);
        break;
    }
    *slot = int16_t(v);
}

// Overwrites the screen's values with the levels of the scenario's location, without the limits of
// GenScreenStore. Arid and savannah come from the last generation instead, and winter clears both.
void GenScreenLoadVariables() {
    const int c = RegionRow(gScenario.location);
    static const RegionTerrainRow kZeroTerrain{};
    static const RegionLevelRow kZeroLevels{};
    // A negative row means the location has no entry; the zero rows then stand in, so the tables
    // are not read before their start.
    const RegionTerrainRow& t = c >= 0 ? gRegionTerrainTable[c] : kZeroTerrain;
    const RegionLevelRow& l = c >= 0 ? gRegionLevelTable[c] : kZeroLevels;
    sUrbanisation = l[kLevelUrbanisation];
    sHills = l[kLevelHills];
    sTrees = l[kLevelTrees];
    sStreams = l[kLevelStreams];
    sMaxHeight = l[kLevelMaxHillHeight];
    sBaseSize = l[kLevelHillBase];
    sGrass = l[kLevelGrass];
    sRough = l[kLevelRough];
    gFieldLevel = l[kLevelFields];
    SetRegionTerrainLevels(t);
    sArid = gLastGenArid == 1;
    sSavannah = gLastGenSavannah == 1;
    if (IsWinterMap()) sArid = sSavannah = 0;
}

// A percentage outside 0 to 100 is not brought to the nearest limit but becomes 0: 100 stays 100,
// while 101 gives 0.
void SetRailwayChance(int16_t percent) {
    gRailwayChance = percent >= 0 && percent <= 100 ? percent : 0;
}

// Runs the screen until Quit or Escape. Actions that change the panel only set redraw, and the
// next pass rebuilds it before the menu is polled again.
void MapGeneratorScreen() {
    const KeptTextSettings keptText;
    ClearPane(kRightPanel, 0);
    ClearPane(kMessageBar, 0);
    MenuClearActive();
    gViewSide = 2;
    gCursorX = 50;
    gCursorY = 40;
    // Brings the fixed starting hex inside maps too small to contain it.
    ClampHexToMap(gCursorX, gCursorY);
    ClearHelpTexts();
    DrawMapView(false, 2);
    gMapEditActive = 1;
    // Must come before the first DrawPanel, which prints these values.
    GenScreenLoadVariables();
    // A generation from here uses exactly the values shown.
    gTownDensity = 0;
    gTownDensityRequest = -1;
    gRiverRequested = 0;
    gSeasonCode = 0;
    gLandingRequested = 0;
    gRoadsideMode = -1;

    bool redraw = true;
    for (;;) {
        winsys::PumpMessages();
        winsys::Sleep(5);
        if (redraw) {
            DrawPanel();
            redraw = false;
        }
        if (HandleOverviewClick(2, true)) {
            CentreViewOnHex(gCursorX, gCursorY, false, 2);
            DrawMapView(false, 2);
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        // Tested before the negative ids, so Escape leaves the loop whatever the sign of its id.
        if (id == kQuit || id == kEscapeId) break;
        if (id < 0) {
            if (ScrollViewByKeysOrEdge()) DrawMapView(false, 2);
        } else if (id == kZoomIn || id == kZoomOut) {
            // Zoom stays within 0 to 5; at either end the button still centres the view on the
            // cursor and redraws.
            if (id == kZoomIn && gZoom < 5) SetMapZoom(int16_t(gZoom + 1));
            if (id == kZoomOut && gZoom > 0) SetMapZoom(int16_t(gZoom - 1));
            CentreViewOnHex(gCursorX, gCursorY, false, 2);
            redraw = true;
        } else if (id == kHelp) {
            StopPaletteCycle();
            ShowHelpScreen(5);
            ClearScreen(0);
            StartPaletteCycle();
            redraw = true;
        } else if (id == kSave) {
            StopPaletteCycle();
            SaveMapListScreen();
            StartPaletteCycle();
            ClearPane(kHelpLinePane, 0);
            ClearPane(kMessageBar, 0);
            redraw = true;
        } else if (id == kGenerate) {
            Generate();
            redraw = true;
        } else if (const Variable* v = FindVariable(int16_t(id))) {
            const int32_t value = AskNumber(v->prompt);
            bool jungle = false;
            // The second question follows only the answer 1, the one season for which
            // GenScreenStore uses it.
            if (v->id == kSeasonId && value == 1) jungle = AskNumber("Set Jungle (1) or not (0): ") == 1;
            GenScreenStore(v->id, value, jungle);
            redraw = true;
        }
        DrawOverviewMap(2, false);
        PresentFrame();
    }

    ClearPane(kRightPanel, 0);
    gTextBackground = 0;
    ClearMouseButtons();
    ClearHexMarks();
    MenuClose(&gScreenMenu);
    MenuClearActive();
    DrawTiledBackground(0);
    // Copied on leaving as well, so a change to either flag outlasts the screen even when no map
    // was generated.
    gAridTerrain = sArid;
    gSavannahTerrain = sSavannah;
}
