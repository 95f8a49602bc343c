/*
 * Runs the in-game map editor as one loop that lasts until the player confirms the exit button or
 * the menu returns the escape id. A pass takes input in a fixed order: overview clicks, panel
 * buttons, view scrolling, key commands, and last the map step with the current tool. Commands
 * change the map and scenario globals directly, while the editor's own state lives in gEd, which
 * is handed to the tool helpers. A command that alters the picture typically sets gEd.redraw, and
 * the next pass then rebuilds the whole screen before it reads more input. Entering must follow
 * the reset of gEd, since it fills in part of that state.
 */
#include "game/mapedit/mapedit.h"

#include <cstdio>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/nations.h"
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
#include "game/setup/locationtable.h"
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
#include "game/shell/screenloop.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "game/unitinfo/statusline.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/winsys.h"

namespace {

// The pane in which the number prompts are asked.
constexpr int kMessageBar = 3;
constexpr int16_t kKeyEnter = 13;

// One instance serves every visit to the screen; MapEditScreen resets it on entry, so tool, fill
// range and flags do not carry over.
MapEditState gEd;

// The in-game screen's message bar, through the shared panel's helpers.
void FillBar(int colour) {
    EditBarFill(colour);
}
void ClearBar() {
    EditBarClear();
}
void StandardText() {
    EditBarStandardText();
}
int16_t AnswerKey() {
    return EditBarAnswerKey();
}
int16_t AskYesNo(const char* prompt, int16_t x, int16_t y, int fill) {
    return EditBarAsk(prompt, x, y, fill);
}
void ShowLocation(const char* lead) {
    EditBarLocation(lead);
}

// The grid of both pages, then the Help button under it.
void LayOutButtons(bool add) {
    // With add false the grid is laid out without adding buttons to the menu, so the loop can call
    // this on each pass; only Rebuild, which has just opened the menu, passes true.
    LayOutToolGrid(gEd, kGameMapEditPanel, add);
    SetHelpText(333, "Goto the Help Screen\n");
    if (add) MenuAddButtonWithKey(&gScreenMenu, 333, 25, 380, gMenuBut1Shapes, 20, '?', "Help");
}

// Draws the map, tool panel, overview, message bar and header from the current globals. Both
// request flags are cleared at the very end, so a redraw asked for while this runs is dropped
// rather than causing another rebuild.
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
    // Fixed pitch is on only while the menu opens with its title; the buttons and later text are
    // laid out after it is off again.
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
        // Only tools 17, 18 and 31 to 34 show a building size beside their name. The mode is
        // checked for 0..2 because it indexes the table of size names directly.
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

// Codes above 250 become 250, so 300 selects location 250. Callers turn negative codes away first:
// the cast to unsigned would make -1 into 65535. The town density is reset to -1 with each change
// of location.
void SetLocation(int16_t code) {
    gScenario.location = uint16_t(code > 250 ? 250 : code);
    gTownDensity = -1;
}

void RegionPrompt() {
    gKeyCode = 0;
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) : ", 250);
    const int16_t code = InputNumber(kMessageBar, prompt);
    // A negative answer leaves both the location and the map unchanged.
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

// Carries out one panel button. Zoom buttons and tool choices are handled first and return; the
// switch covers the commands, after which the screen is rebuilt even if the player cancelled. An
// unknown id does nothing and asks for no rebuild.
void RunButton(int16_t id) {
    bool redraw = true;
    if (id == 2 || id == 3) {
        ZoomEditView(gEd, id);
        return;
    }
    if (ChooseToolButton(gEd, id)) {
        gEd.redraw = true;
        return;
    }
    switch (id) {
    case 111:
        FillCommand(gEd, kGameMapEditPanel);
        break;
    case 112: {
        // A cancelled prompt keeps the range (a negative one is meaningful: the whole map).
        const int16_t range = InputNumber(kMessageBar, "New Fill Range: ");
        if (range != kInputCancelled) gEd.fillRange = range;
        break;
    }
    case 20:
        ConvertStreamsCommand(kGameMapEditPanel);
        break;
    case 21:
        BeachStripCommand(kGameMapEditPanel);
        break;
    case 23:
        CityGridCommand(gEd, kGameMapEditPanel);
        break;
    case 26:
        if (AskYesNo("Really exit (have you saved your edits?) Y/N ", 2, 2, 0) == 'y')
            gEd.exit = true;
        else
            ClearBar();
        break;
    case 27:
        EraseMapCommand(kGameMapEditPanel);
        break;
    case 33:
        // The palette cycle is stopped while another full screen is shown, and restarted only
        // after the screen has been cleared. The help button below does the same.
        StopPaletteCycle();
        SaveMapListScreen();
        ClearScreen(0);
        MarkOverviewStale();
        KeepCursorInViewMargin();
        StartPaletteCycle();
        break;
    case 312:
        RunGeneratorOnCopy(gEd, true);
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
        redraw = false;
        break;
    }
    if (redraw) gEd.redraw = true;
}

// ---- key commands ----

void AssaultFlag(bool beach) {
    // The two flags exclude each other: turning one on clears the other, so a map is never left as
    // both by this command. Turning a flag off leaves the missions as they are.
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
    // Nothing more is asked if the flag is off or a side already has the assault. Answering no to
    // the first question does not skip this check: a map that was already a beach map with no
    // attacker still leads to the choice of side.
    if (flag != 1 || gScenario.mission[0] == kMissionAssault || gScenario.mission[1] == kMissionAssault)
        return;
    // The remainder keeps the index below 100: a nation value of 203 looks up name 3.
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
        // The key gives the attacker and the other side defends: '1' makes a = 1 and d = 0, so
        // side 1 assaults and side 0 gets the defend mission. Any other key leaves both missions
        // untouched and shows the warning instead.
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

// Makes a new map for the current location, using the options pending in the editor's generator
// state, which must be loaded before the generation starts.
void Regenerate() {
    ShowLocation("using");
    LoadPendingOptions(gEd.generator);
    GenerateMapForRegion(true);
    // Every victory hex is reset after the generation, so positions the generator chose do not
    // survive: each gets coordinates 222, 222, value 50 and owner 2, which is neither side 0 nor
    // side 1, and its flag object is placed at 0, 0.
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
    // 500 has to be tested before SetLocation, which would cut it down to 250 and select a
    // location instead of opening the generator.
    if (code == 500) {
        RunGeneratorOnCopy(gEd, false);
        return;
    }
    if (code < 0) {
        ClearBar();
        return;
    }
    // The location changes before the question about a new map, so answering no keeps the present
    // map but still leaves the new location set.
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

// Runs one key command; letters arrive in lower case. A handled key is cleared at the end so that
// it does not run again on the next pass, while an unknown key returns early and stays in
// gKeyCode.
void RunKey(int16_t key) {
    switch (key) {
    case ';':
        HouseLockKey();
        gEd.redraw = true;
        break;
    case '*': {
        gKeyCode = 0;
        const int16_t height = InputNumber(kMessageBar, "Set hex height > ");
        // A cancelled prompt leaves the hex as it was (negative heights are water, so valid).
        if (height != kInputCancelled)
            if (IsInHexTables(gCursorX, gCursorY)) SetHexElevation(HexIndex(gCursorX, gCursorY), height);
        ClearBar();
        gEd.redraw = true;
        break;
    }
    case kKeyEnter:
        // Enter stands in for a left click. No redraw is requested, so the map step can still run
        // in this same pass, and clickMode false tells it apart from the mouse; the loop sets
        // clickMode back to true on the next pass.
        gLeftButton = 1;
        gEd.clickMode = false;
        break;
    case '#':
        ClearMapTextKey(kGameMapEditPanel);
        gEd.redraw = true;
        break;
    case 'm':
        ToggleMapTextKey();
        gEd.redraw = true;
        break;
    case '\\':
        ToggleVictoryHexDisplayKey();
        gEd.redraw = true;
        break;
    case '.':
        ToggleHexSidesKey();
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

// Prepares the globals for editing. It takes over the last generation's options, remembers the
// region, and derives the jungle flag from it: region 3 gives 1, any other 0.
void Enter() {
    TakeLastGeneration(gEd.generator);
    gEd.savedRegion = gScenario.region;
    gJungle = gScenario.region == 3 ? 1 : 0;
    gBuildingSizeMode = 1;

    ApplyScreenSize();
    ClearScreen(0);
    // The zoom passes through 0 and 1 and ends at 2, the level at which the editor opens.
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

// Empties the tool panel and drops pending mouse buttons, hex marks and the menu, so that none of
// them reaches the screen shown next.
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

// Gives read access to the live state, not a snapshot: the values change while the screen runs and
// stay readable after it ends, until the next entry resets them.
const MapEditState& MapEditScreenState() {
    return gEd;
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
        // A click on the overview uses up the pass: the button is released, the menu is not
        // polled, and id 0 keeps both the button and the key commands below from running.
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
        // Scrolling sets id to -1 and clears the key, so the key that moved the view is not also
        // taken as a command just below.
        if (!gEd.redraw && ScrollViewByKeysOrEdge()) {
            gEd.redraw = true;
            id = -1;
            gKeyCode = 0;
        }
        if (id == -1 && gKeyCode > 0) {
            int16_t key = gKeyCode;
            // Capitals are folded to lower case, so 'M' (77) becomes 'm' (109) and both toggle the
            // map texts.
            if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
            RunKey(key);
        }
        // The remaining steps are skipped once a redraw is pending, so the map is not edited
        // through a view that is about to be rebuilt. The start hex follows the cursor here, ready
        // for the map step.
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
        if (!gEd.redraw) EditMapClickStep(gEd, kGameMapEditPanel);
        DrawOverviewMap(2, true);
        // Shown before the exit test, so the last pass is presented too. A redraw requested in
        // this pass is carried out at the top of the next one, and not at all if the loop ends
        // here.
        PresentFrame();
    } while (!gEd.exit && id != kEscapeId);
    Leave();
}
