/*
 * Runs the editor's map edit screen as one loop. Each pass repaints if gS.ed asks for it, turns
 * overview clicks, menu buttons and leftover keys into commands, then gives the mouse to the
 * shared click step that applies the chosen tool. Most commands do not repaint the panel
 * themselves: they set gS.ed.redraw, and Build lays out either the tool grid or the selection
 * column at the top of the next pass. Enter has to run before the loop, because it resets gS and
 * makes the first undo entry; Leave closes the menu afterwards. A change can be undone if PushUndo
 * ran before it, here or through kStandalonePanel.
 */
#include "tools/mapeditor/editscreen.h"

#include <cstdio>
#include <cstring>

#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapviewvars.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/saveblock.h"
#include "game/forces/mapobjects.h"
#include "game/map/edittools.h"
#include "game/map/fixup.h"
#include "game/map/mapdraw.h"
#include "game/map/mapgen.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/mapedit/genscreen.h"
#include "game/menus/savelists.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/unitinfo/statusline.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/winsys.h"
#include "tools/mapeditor/selection.h"
#include "tools/mapeditor/shell.h"
#include "tools/mapeditor/statusline.h"
#include "tools/mapeditor/undoring.h"

namespace mapeditor {

// Kept outside gS, so the reset in Enter leaves it alone and Paste is still offered on the next
// visit to the screen.
uint8_t gPasteFilled = 0;

namespace {

constexpr int kMessageBar = 3;
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kTextColumnX = 25;
constexpr int16_t kTextButtonFrame = 20;
constexpr int16_t kLastRegionCode = 250;
constexpr int16_t kGeneratorCode = 500;
// A fill range beyond the map's longest hex distance reaches every inner hex; below 0 is none.
constexpr int16_t kMaxFillRange = kMapColumns + kMapRows;
// The deepest water the tools lay, and the top of the highest hill level.
constexpr int16_t kLowestElevation = -3, kHighestElevation = 159;

// The tool grid of the game's panel, with the stand-alone editor's keys and pictures, Fill on both
// pages and the undo ring stored before every change.
const MapEditPanel kStandalonePanel = {'b', true, true, true, true, PushUndo};

// The one state shared by the loop, Build and the commands. Enter replaces it whole, so nothing in
// it survives from one visit to the next.
StandaloneEditState gS;
// Whether the last Build drew the buttons that need a finished zone. Build compares it with the
// present selection to notice that they have gone and that the pane needs blanking.
bool gZoneButtonsDrawn = false;

// Both limits are inclusive and lo must not exceed hi. For the hex heights, Clamp(900, -3, 159)
// gives 159, Clamp(-50, -3, 159) gives -3, and 20 comes back unchanged.
int16_t Clamp(int16_t v, int16_t lo, int16_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// While this is true the main loop runs no menu command, so arrow presses still waiting go to the
// scrolling code instead.
bool ArrowPending() {
    return gArrowLeft > 0 || gArrowRight > 0 || gArrowUp > 0 || gArrowDown > 0;
}

// Label and help text are passed as arguments to "%s", so a percent sign in either would be
// printed and not read as a format. The key belongs to the menu item: a button that is not added
// in this Build has no working key either.
void TextButton(int16_t id, const char* label, int16_t y, char key, const char* help) {
    SetHelpText(id, "%s", help);
    MenuAddButtonWithKey(&gScreenMenu, id, kTextColumnX, y, gMenuBut1Shapes, kTextButtonFrame, int16_t(key),
                         "%s", label);
}

// Needed in selection mode only, where the tool grid is not laid out. The ids 2 and 3 are the ones
// RunCommand passes to ZoomEditView before it looks at anything else.
void ZoomButtons() {
    SetHelpText(2, "Zoom the Map\n");
    MenuAddButtonWithKey(&gScreenMenu, 2, EditGridX(1), EditGridY(1), gScreenShapes, 300, '+', "%s", "");
    SetHelpText(3, "Unzoom the Map\n");
    MenuAddButtonWithKey(&gScreenMenu, 3, EditGridX(2), EditGridY(1), gScreenShapes, 305, '-', "%s", "");
}

// Mark, Set, Stop and ALL are there throughout the selection; the four buttons that act on a zone
// appear once zoneSet is true. ZAP shares the key 'z' with Select in CommandColumn, which does not
// clash because Build draws one column or the other.
void SelectionButtons() {
    const bool zone = gMapSelection.zoneSet != 0;
    TextButton(kEditMark, "Mark", 80, 'a', "Reset Anchor hex marker [A]");
    TextButton(kEditSet, "Set", 100, 's', "Select opposite corner of selection zone [S]");
    TextButton(kEditStop, "Stop", 120, 'q', "Quit Selecting a zone [Q]");
    if (zone) {
        TextButton(kEditCopy, "COPY", 160, 'c', "COPY selection to the paste buffer [C]");
        TextButton(kEditCut, "CUT", 180, 'v', "CUT selection to the paste buffer [V]");
        TextButton(kEditZap, "ZAP", 220, 'z', "Clear ALL Terrain from selection [Z]");
        TextButton(kEditSelectionDamage, "-DAMAGE", 240, 'p', "Clear all DAMAGE from selection [P]");
    }
    TextButton(kEditAll, "ALL", 400, 'u', "Select the entire Map [U]");
}

void CommandColumn() {
    TextButton(kEditHelp, "Help", 380, '?', "Goto the Help Screen\n");
    TextButton(kEditSnapshot, "Snapshot", 395, ':', "Save map to undo buffer  [:]");
    // Restore and Paste are added only when there is something to restore or paste, which also
    // keeps '@' and '~' dead until then.
    if (gUserSnapshot.taken)
        TextButton(kEditRestore, "Restore", 410, '@', "Restore User Snapshot of the map [@]");
    TextButton(kEditUndo, "Undo", 425, '{', "Restore map from undo buffer [{]");
    TextButton(kEditRedo, "Redo", 440, '}', "Restore map from undo buffer (in opposite direction) [}]");
    TextButton(kEditLoadMap, "Load Map", 455, 'l', "Load a custom map [L]");
    TextButton(kEditSelect, "Select", 470, 'z', "Start marking a selection area to cut or copy [Z]");
    if (gPasteFilled) TextButton(kEditPaste, "Paste", 485, '~', "Paste at current X,Y [~]");
    TextButton(kEditClearCursor, "Clr Cursor", 500, ' ', "Clear Cursor Placement (Select Only) [SPACE]");
    TextButton(kEditRemoveDamage, "-DAMAGE", 515, '!', "Remove ALL damage from MAP [!]");
    TextButton(kEditMapGenerator, "Map Gen", 530, '\\', "Go Directly to the Map Generator [\\\\]");
    TextButton(kEditRandomMap, "Rnd Map", 545, '=',
               "Generate a Random Map using the current Map Loc Code [=]");
    TextButton(kEditMapLocation, "Map Loc", 560, ',', "Set Map Location Code, or use Map Generator [,]");
    TextButton(kEditQuickSave, "QuickSave", 575, '"', "Quick save to Auto-Save Slot 999 []");
}

// Repaints the message bar with the tool's name on the left. With no tool chosen the name is
// printed only after a text prompt has asked for the bar to be rebuilt.
void ToolNameBar() {
    EditBarFill(0);
    gTextBackground = -1;
    gTextLeftMargin = 0;
    EditBarStandardText();
    const int16_t t = gS.ed.tool;
    if (t > kToolNone || gS.ed.rebuildAfterText) {
        PrintAt(16, 12, "%s", EditorToolName(t));
        // These tools depend on the building size, so its name is shown beside theirs. The range
        // test guards the index into BuildingSizeNames: a mode outside 0 to 2 prints nothing.
        if ((t == 17 || t == 18 || (t >= 31 && t <= 34)) && gBuildingSizeMode >= 0 && gBuildingSizeMode < 3)
            PrintAt(320, 12, "%s", BuildingSizeNames[gBuildingSizeMode]);
    }
    DrawMapHeader();
}

// Redraws the map view, menu, overview and message bar from the current state. The pane is blanked
// before the map and the buttons are drawn, since blanking later would wipe them, and the menu is
// reopened before any button is added to it.
void Build() {
    ApplyEditorScreenSize(1);
    MarkBuildingHexes();
    MenuSetActive(&gScreenMenu);
    SetHelpLineArea(gLayoutRects[4][0], gLayoutRects[4][1], gLayoutRects[4][2], gLayoutRects[4][3]);
    // The result is kept until the end, because the missing-file message has to be drawn over the
    // finished panel.
    const bool buttons = LoadShapeFile("newbut.shp");
    gCurrentPane = 1;
    // Buttons that go away leave no picture behind: the zone's buttons when the zone is dropped.
    const bool zoneButtons = gMapSelection.selecting && gMapSelection.zoneSet;
    if (gZoneButtonsDrawn && !zoneButtons) gS.clearPanel = true;
    if (gS.clearPanel && gPanes[1]) gfx::FillPane(gPanes[1], 0);
    gS.clearPanel = false;
    gZoneButtonsDrawn = zoneButtons;
    DrawMapView(true, gViewSide);

    gCurrentPane = 1;
    gTextBackground = -1;
    gTextLeftMargin = 4;
    gMinItemWidth = 94;
    EditBarStandardText();
    gFixedPitch = 1;
    MenuOpen(&gScreenMenu, 4, 1, -1, "    MAP EDIT\n");
    gFixedPitch = 0;
    SetTextInk(13);
    // The two modes share the same pane and column position, so exactly one set of buttons is laid
    // out. In selection mode the bar carries only the map header, as no tool is in use.
    if (gMapSelection.selecting) {
        ZoomButtons();
        SelectionButtons();
        EditBarFill(0);
        DrawMapHeader();
        DrawOverviewMap(2, true);
        RefreshScreenForPane(5);
    } else {
        LayOutToolGrid(gS.ed, kStandalonePanel, true);
        CommandColumn();
        DrawOverviewMap(2, true);
        ToolNameBar();
        // Without its button set the tool grid stays empty: say which file, as the game's screens do.
        if (!buttons) TellMissingScreenShapes("newbut.shp");
        RefreshScreenForPane(5);
    }
    // Both requests are dropped only after the drawing is done. The loop calls Build again as soon
    // as one of them is set.
    gS.ed.redraw = false;
    gS.ed.rebuildAfterText = false;
}

// ---- commands ----

int16_t Ask(const char* question) {
    // Returns the key of the answer. Callers compare it with 'y', so any other answer counts as
    // no.
    return EditBarAsk(question, 3, 3, 12);
}

void GeneratorShortcut() {
    RunGeneratorOnCopy(gS.ed, false);
}

// Shows the target before asking: old marks are cleared, the cursor hex is marked and the view is
// centred on it. The undo entry is made only after a yes, so a refusal does not use up a slot of
// the ring. The marks are cleared after either answer.
void Paste() {
    gS.ed.tool = kToolNone;
    ClearHexMarks();
    // HexAt can give null, in which case no hex is marked.
    if (HexRecord* h = HexAt(gCursorX, gCursorY)) h->displayMark = 1;
    CentreViewOnHex(gCursorX, gCursorY, true, 2);
    EditBarFill(0);
    gTextBackground = -1;
    if (EditBarAsk("Paste here? [Y/N]", 2, 2, -1) == 'y') {
        PushUndo();
        PasteAt(gCursorX, gCursorY);
        KeepCursorInViewMargin();
        MarkOverviewStale();
    }
    EditBarClear();
    ClearHexMarks();
}

// Gives each victory hex the same values (222, 222, worth 50, owner 2) and puts its flag object at
// 0,0. The flag of slot k is object kObjFlagFirst + k. RandomMap calls this after the generator,
// so whatever the slots held for the map before is overwritten.
void FreeVictoryHexes() {
    for (int k = 0; k < kVictoryHexes; ++k) {
        gScenario.vhX[k] = 222;
        gScenario.vhY[k] = 222;
        gScenario.vhValue[k] = 50;
        gScenario.vhOwner[k] = 2;
        PlaceObject(int16_t(kObjFlagFirst + k), 0, 0);
    }
}

// Generates from the options kept in gS.ed.generator and the scenario's current location. The undo
// entry comes first because the generator overwrites the map in memory.
void RandomMap() {
    PushUndo();
    EditBarLocation("using");
    gTownDensity = 0;
    LoadPendingOptions(gS.ed.generator);
    GenerateMapForRegion(true);
    // Copies the generator's resulting river and climate settings back, so the editor's stored
    // options agree with the map just made.
    gS.ed.generator.frozenRiver = gFrozenRiver;
    gS.ed.generator.arid = gLastGenArid;
    gS.ed.generator.savannah = gLastGenSavannah;
    FreeVictoryHexes();
    gShowLabels = 1;
    Delay(1000);
    EditBarClear();
}

// One prompt leads to three outcomes: 500 opens the generator, 0 to 250 generates that location,
// and any other positive number is held to 250, so 300 gives 250.
void MapLocation() {
    char prompt[80];
    std::snprintf(prompt, sizeof prompt,
                  "Enter map region (0..%d) or 500 for the Map Generator: ", kLastRegionCode);
    // Empties the key that opened the prompt before the number is read.
    gKeyCode = 0;
    const int16_t code = InputNumber(kMessageBar, prompt);
    // Escape or a negative code changes nothing; the ring is stored only for a map to come.
    if (code < 0) {
        EditBarClear();
        return;
    }
    PushUndo();
    if (code == kGeneratorCode) {
        GeneratorShortcut();
        return;
    }
    // Negative codes have already returned above, so the cast to an unsigned value cannot turn one
    // into a huge location.
    gScenario.location = uint16_t(code > kLastRegionCode ? kLastRegionCode : code);
    gTownDensity = 0;
    EditBarLocation("using");
    GenerateMapForRegion(true);
    gShowLabels = 1;
    Delay(2000);
    EditBarClear();
}

void FillRange() {
    const int16_t range = InputNumber(kMessageBar, "New Fill Range: ");
    // Cancelling is told apart from a negative number: Escape keeps the old range, while a typed
    // -7 is accepted and becomes 0. The commands for the fill read the new value from
    // gS.ed.fillRange.
    if (range != kInputCancelled) gS.ed.fillRange = Clamp(range, 0, kMaxFillRange);
}

// Does nothing without a finished zone. The order counts: the ring is stored before a cut removes
// anything, and the selection is cancelled only after CopySelection has read it.
void CopyOrCut(bool cut) {
    if (!gMapSelection.zoneSet) return;
    gS.ed.tool = kToolNone;
    // A cut changes the map like any other command, so the ring keeps the map before it.
    if (cut) PushUndo();
    CopySelection(cut);
    CancelSelection();
    gPasteFilled = 1;
    gS.clearPanel = true;
}

// Carries out one menu id. Zoom ids go first, then the buttons ChooseToolButton recognises, and
// the switch handles the rest. A case that breaks out of the switch requests a redraw even if the
// user declined; an unknown id returns without one.
void RunCommand(int16_t id) {
    if (id == 2 || id == 3) {
        ZoomEditView(gS.ed, id);
        return;
    }
    if (ChooseToolButton(gS.ed, id)) {
        gS.ed.redraw = true;
        return;
    }
    switch (id) {
    // This command and the next few receive kStandalonePanel, whose PushUndo member stores the
    // ring, so no push is made here. A second one would cost the user an extra undo step.
    case 27:
        EraseMapCommand(kStandalonePanel);
        break;
    case 20:
        ConvertStreamsCommand(kStandalonePanel);
        break;
    case 21:
        BeachStripCommand(kStandalonePanel);
        break;
    case 23:
        gS.citySize = CityGridCommand(gS.ed, kStandalonePanel);
        break;
    case 111:
        FillCommand(gS.ed, kStandalonePanel);
        break;
    case 112:
        FillRange();
        break;
    case 33:
        SaveMapListScreen();
        KeepCursorInViewMargin();
        break;
    case 26:
        gS.ed.exit = true;
        break;
    case kEditHelp:
        // The palette cycle is halted while the help screen is up, and started again once the
        // screen has been cleared for the next Build.
        StopPaletteCycle();
        ShowHelpScreen(4);
        ClearScreen(0);
        StartPaletteCycle();
        break;
    case kEditSnapshot:
        TakeUserSnapshot();
        break;
    case kEditRestore:
        if (gUserSnapshot.taken) RestoreUserSnapshot();
        break;
    case kEditUndo:
        UndoStep();
        break;
    case kEditRedo:
        RedoStep();
        break;
    case kEditLoadMap:
        StopPaletteCycle();
        // Only a map that was really loaded makes the overview stale and resets the labels and
        // town density; leaving the list without loading keeps them.
        if (LoadMapListScreen()) {
            MarkOverviewStale();
            gShowLabels = 1;
            gTownDensity = 0;
        }
        break;
    case kEditSelect:
        // Drops any earlier selection before switching the mode on. With selecting set and zoneSet
        // clear, the next Build shows Mark, Set, Stop and ALL on a blanked pane, without the
        // zone's buttons.
        gS.ed.tool = kToolNone;
        CancelSelection();
        gMapSelection.selecting = 1;
        gMapSelection.zoneSet = 0;
        gS.clearPanel = true;
        break;
    case kEditPaste:
        if (gPasteFilled) Paste();
        break;
    case kEditClearCursor:
        gS.ed.tool = kToolNone;
        StatusLine(2, 2, "Cleared Mouse Terrain Placement");
        Delay(333);
        break;
    case kEditRemoveDamage:
        if (Ask("Remove ALL damage from the Map [Y/N]?\n") == 'y') {
            PushUndo();
            RemoveAllDamage();
            ClearHexMarks();
            CancelSelection();
            gS.clearPanel = true;
        }
        break;
    case kEditMapGenerator:
        GeneratorShortcut();
        break;
    case kEditRandomMap:
        RandomMap();
        break;
    case kEditMapLocation:
        MapLocation();
        break;
    case kEditQuickSave:
        QuickSave();
        break;
    case kEditMark:
        // Dropping the tool keeps the next map clicks from laying terrain while the corners are
        // being chosen. The old selection goes before the new anchor is set.
        gS.ed.tool = kToolNone;
        CancelSelection();
        SetSelectionAnchor();
        break;
    case kEditSet:
        gS.ed.tool = kToolNone;
        SetSelectionCorner();
        break;
    case kEditStop:
        gS.ed.tool = kToolNone;
        CancelSelection();
        gS.clearPanel = true;
        break;
    case kEditCopy:
        CopyOrCut(false);
        break;
    case kEditCut:
        CopyOrCut(true);
        break;
    case kEditZap:
        // The zone is checked again before the question, so the user is not asked about a
        // selection that does not exist.
        if (!gMapSelection.zoneSet) break;
        if (Ask("CLEAR All terrain from the selection [Y/N]?\n") == 'y') {
            PushUndo();
            ClearSelectionTerrain();
            ClearHexMarks();
            CancelSelection();
            gS.clearPanel = true;
        }
        break;
    case kEditSelectionDamage:
        if (!gMapSelection.zoneSet) break;
        if (Ask("Remove ALL damage from the Selection [Y/N]?\n") == 'y') {
            PushUndo();
            ClearSelectionDamage();
            ClearHexMarks();
            CancelSelection();
        }
        break;
    case kEditAll:
        gS.ed.tool = kToolNone;
        SelectWholeMap();
        break;
    default:
        return;
    }
    gS.ed.redraw = true;
}

// ---- keys without buttons ----

void HexHeight() {
    // gKeyCode still holds the '*' at this point, because RunKey clears it only after the handler
    // has returned.
    gKeyCode = 0;
    const int16_t height = InputNumber(kMessageBar, "Set hex height > ");
    // Escape leaves the hex and the ring as they were.
    if (height != kInputCancelled) {
        // Uses the cursor position the loop noted earlier in this pass. The push sits inside the
        // null check, so a position without a hex stores nothing in the ring.
        if (HexRecord* h = HexAt(gS.rememberedX, gS.rememberedY)) {
            PushUndo();
            h->elevation = Clamp(height, kLowestElevation, kHighestElevation);
        }
    }
    EditBarClear();
}

// Handles keys that no button owns. A recognised key is consumed by clearing gKeyCode at the end;
// any other returns early and leaves it set.
void RunKey(int16_t key) {
    switch (key) {
    case '.':
        ToggleHexSidesKey();
        break;
    case '*':
        HexHeight();
        gS.ed.redraw = true;
        break;
    case '#':
        ClearMapTextKey(kStandalonePanel);
        gS.ed.redraw = true;
        break;
    case kKeyEnter:
        // Enter stands in for the left mouse button at the cursor hex. No redraw is requested,
        // because that would make the loop skip the click step in this pass; clickMode false marks
        // the press as not coming from the mouse until the loop sets it again.
        gLeftButton = 1;
        gS.ed.clickMode = false;
        break;
    case '/':
        ToggleVictoryHexDisplayKey();
        gS.ed.redraw = true;
        break;
    case ';':
        HouseLockKey();
        gS.ed.redraw = true;
        break;
    case 'm':
        ToggleMapTextKey();
        gS.ed.redraw = true;
        break;
    default:
        return;
    }
    gKeyCode = 0;
}

// ---- entry and exit ----

void Enter() {
    // The reset has to come first: the fields set below, and the generator options taken over by
    // TakeLastGeneration, would be lost by a later one.
    gS = StandaloneEditState{};
    MapEditState& ed = gS.ed;
    ed.tool = kToolNone;
    ed.page = 0;
    ed.fillRange = 5;
    ed.topHillLevel = 5;
    ed.lastDirection = -1;
    ed.redraw = true;
    gS.citySize = 3;
    // The five minutes to the first automatic save count from here.
    gS.lastAutoSave = winsys::TimeGetTime();
    TakeLastGeneration(ed.generator);

    CancelSelection();
    ed.savedRegion = gScenario.region;
    gJungle = gScenario.region == 3 ? 1 : 0;
    gBuildingSizeMode = 1;

    ApplyEditorScreenSize(1);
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
    ed.startX = gS.rememberedX = gCursorX;
    ed.startY = gS.rememberedY = gCursorY;
    SetHelpLineArea(gLayoutRects[4][0], gLayoutRects[4][1], gLayoutRects[4][2], gLayoutRects[4][3]);
    ClearHelpTexts();
    DrawMapView(true, gViewSide);
    gMapHelpInfo = 1;

    ChooseBaseTerrainBySeason();
    gShowLabels = 1;
    // This flag is not part of gS, so the reset above does not cover it.
    gZoneButtonsDrawn = false;
    // Stores the map as it was found, giving the undo ring a starting point before any command
    // runs.
    PushUndo();
}

// The caller passes the help switch it read before Enter, which sets the switch to 1. Pending
// mouse buttons are cleared so that the click on the exit button is not taken up by the menu that
// follows.
void Leave(uint8_t helpInfo) {
    CancelSelection();
    if (gPanes[1]) gfx::FillPane(gPanes[1], 0);
    ClearMouseButtons();
    ClearHexMarks();
    MenuClose(&gScreenMenu);
    MenuClearActive();
    DrawTiledBackground(0);
    gMapHelpInfo = helpInfo;
}

} // namespace

const StandaloneEditState& EditScreenState() {
    // Hands out the live object, not a copy: a reference kept by the caller sees later changes,
    // including the reset on the next visit.
    return gS;
}

// Used by the button, its key and the timer alike. It replaces gMapComment with the auto-save text
// even if writing then fails, and blocks while its message is shown, one second after success and
// five after a failure.
void QuickSave() {
    SetPointer(0, kPointerHourglass);
    // Clears the whole buffer, so nothing of a longer earlier comment is left behind the new text.
    std::memset(gMapComment, 0, sizeof gMapComment);
    std::snprintf(gMapComment, sizeof gMapComment, "AUTO-SAVE MAP %d", kQuickSaveSlot);
    // The map first: the slot's comment, which lists the slot as used, follows only a written map.
    const bool mapWritten = WriteSaveFile(kSaveMap, kQuickSaveSlot, 0, gMapBlockIds);
    const bool commentWritten = mapWritten && WriteMapComment(kQuickSaveSlot);
    // The bar tells what happened, never what was meant to happen.
    if (commentWritten && mapWritten) {
        StatusLine(2, 2, "AUTO Saved Map to save slot 999...");
        Delay(1000);
    } else {
        EditBarFill(15);
        gTextBackground = -1;
        PrintAt(2, 2, "%s", kQuickSaveFailed);
        RefreshScreen();
        Delay(5000);
    }
    SetPointer(0, kPointerArrow);
}

// Blocks until the exit button sets gS.ed.exit or Escape arrives as the menu id, and pumps
// messages once per pass.
void StandaloneMapEditScreen() {
    // The menu it returns to finds its own text settings and map help switch again.
    const KeptTextSettings keptText;
    // Must be read before Enter, which overwrites it.
    const uint8_t helpInfo = gMapHelpInfo;
    Enter();
    int id = 0;
    do {
        winsys::PumpMessages();
        winsys::Sleep(5);
        // Set afresh in each pass, because the Enter key turns it off for the one pass in which it
        // acts as a click.
        gS.ed.clickMode = true;
        if (gS.ed.redraw || gS.ed.rebuildAfterText) Build();

        // The overview gets the mouse first. If it takes the click, the button is cleared and the
        // menu is not polled, so one press cannot do two things.
        if (HandleOverviewClick(2, true)) {
            gLeftButton = 0;
            gS.ed.redraw = true;
            DrawOverviewMap(2, true);
            RefreshScreenForPane(1);
            RefreshScreenForPane(0);
            id = 0;
        } else {
            id = MenuPoll(true);
        }
        UpdateHelpLine(15, true);
        // Noted before any command or key runs; HexHeight changes the hex at this position.
        gS.rememberedX = gCursorX;
        gS.rememberedY = gCursorY;

        const uint32_t now = winsys::TimeGetTime();
        // A command the user has just chosen goes first, and the save waits for a pass without
        // one. The unsigned subtraction stays right when the millisecond clock wraps: a start of
        // 4294967000 and a present time of 5000 give 5296.
        if (id <= 1 && now - gS.lastAutoSave >= kAutoSaveIntervalMs) {
            id = kEditQuickSave;
            gS.lastAutoSave = now;
        }
        if (id > 1 && id != kEscapeId && !ArrowPending()) RunCommand(int16_t(id));

        // Skipped if a command has already asked for a redraw. A scroll uses up the key that
        // caused it.
        if (!gS.ed.redraw && ScrollViewByKeysOrEdge()) {
            gS.ed.redraw = true;
            id = -1;
            gKeyCode = 0;
        }
        // An id of -1 leaves the key for RunKey. This comes after the menu, so a button's hot key
        // takes precedence over the keys handled there.
        if (id == -1 && !gS.ed.redraw) {
            if (gKeyCode > 0) {
                int16_t key = gKeyCode;
                // Folds capitals to lower case, so 'M' (77) becomes 'm' (109) and works with Shift
                // or Caps Lock.
                if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
                RunKey(key);
            }
            if (!gS.ed.redraw && ScrollViewByKeysOrEdge()) {
                DrawMapView(true, 2);
                gS.ed.redraw = true;
            }
        }
        if (!gS.ed.redraw) {
            // Asked again, since the button may have gone down after the first check, and a press
            // on the overview must not reach the map as a tool click.
            if (HandleOverviewClick(2, true)) {
                gLeftButton = 0;
                gS.ed.redraw = true;
            } else {
                EditMapClickStep(gS.ed, kStandalonePanel);
            }
        }
        DrawOverviewMap(2, true);
        PresentFrame();
    } while (!gS.ed.exit && id != kEscapeId);
    Leave(helpInfo);
}

} // namespace mapeditor
