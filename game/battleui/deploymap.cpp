/*
 * Runs the map screen on which side 0 or 1 places its units, and, as side 2, a map view that hands
 * its commands to the purchase view. After setup the main loop redraws if asked, polls the menu,
 * and then sends a button to RunCommand, an unclaimed key to RunKey or a mouse click to
 * HandleDeployClicks. These parts work together through gDs: a handler changes the unit in hand
 * and raises the redraw flag, and the next pass paints the result, while the quit flag ends the
 * loop. Editor mode adds buttons, drops the deployment line and lifts the zone check on placing a
 * formation.
 */
#include "game/battleui/deploymap.h"

#include <cstring>

#include "game/battleui/bartext.h"
#include "game/battleui/buildmenu.h"
#include "game/battleui/deployplace.h"
#include "game/battleui/facing.h"
#include "game/battleui/hqmenu.h"
#include "game/battleui/loadmenu.h"
#include "game/battleui/markers.h"
#include "game/battleui/newhq.h"
#include "game/battleui/opfilter.h"
#include "game/battleui/planner.h"
#include "game/battleui/purchaseview.h"
#include "game/battleui/rally.h"
#include "game/battleui/rangemenu.h"
#include "game/battleui/startedges.h"
#include "game/battleui/undo.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/nations.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/forces/formations.h"
#include "game/forces/nationcodes.h"
#include "game/forces/transport.h"
#include "game/forces/unitorder.h"
#include "game/map/genpasses.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/menus/prefscreen.h"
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
#include "game/ai/autodeploy.h"
#include "game/ai/landingcraft.h"
#include "game/battleui/objectiveeditor.h"
#include "game/battleui/playercontrol.h"
#include "game/battleui/security.h"
#include "game/battleui/unitdataeditor.h"
#include "game/campaign/auxiliary.h"
#include "game/setup/changeunit.h"
#include "game/unitinfo/unitdatascreen.h"
#include "game/unitinfo/encyclopaedia.h"
#include "game/unitinfo/remount.h"
#include "game/unitinfo/statusline.h"
#include "game/turn/pathfind.h"
#include "game/turn/radius.h"
#include "game/turn/reinforcements.h"

// At 0 the side 2 view offers zoom and exit but no button 201; at 1 it also shows the map changing
// buttons 201 to 209.
uint8_t gMapChangeAllowed = 0;

namespace {

// State of the one running screen, reset on entry and left as it is on exit. The generator copy is
// handed to the purchase view's commands, which may need it across many passes of the loop.
struct DeployScreen {
    DeployHand hand;
    bool quit;
    MapGenCopy copy;
};
DeployScreen gDs;

// Minus one stands for no unit. The index is checked against the live count and also the table
// size, so a count above kUnitSlots cannot lead past the unit tables.
bool Valid(int16_t u) {
    return u >= 0 && u < gUnitCount && u < kUnitSlots;
}

bool Editor() {
    return gEditorMode != 0;
}

// The alternative is side 2, the map view, which has no unit in hand on entry and gets its buttons
// from the purchase view.
bool Deploying() {
    return gDs.hand.side == 0 || gDs.hand.side == 1;
}

enum Shown : uint8_t { kAlways, kEditorOnly, kNotEditor };

// A frame of 0 or a null help text marks an entry whose picture or text depends on a setting;
// AddDeployButtons fills it in while adding the buttons.
struct Button {
    int16_t id, x, y, frame;
    char key;
    Shown shown;
    const char* help;
};

// In the order added: of two buttons with one hot key the first takes it.
const Button kButtons[] = {
    {2, 4, 20, 615, 'a', kAlways, "Deploy Entire Formation\n"},
    {8, 36, 20, 205, 'g', kAlways, "Go to the Next Formation\n"},
    {19, 68, 20, 275, 'h', kAlways, "Go to the Roster\n"},
    {7, 4, 51, 200, 'n', kAlways, "Go to the Next Unit\n"},
    {11, 36, 51, 210, 'p', kAlways, "Go to the Previous Unit\n"},
    {6, 68, 51, 455, 'f', kAlways, "Find the Current Unit on the Map\n"},
    {17, 4, 80, 230, 'b', kAlways, "Pre-plan a Bombardment, Airborne or AOP spotter Mission\n"},
    {5, 36, 80, 220, 'l', kAlways, "Load Unit onto Vehicle\n"},
    {20, 68, 80, 280, 'w', kAlways, "Assign Current Unit to a New HQ\n"},
    {13, 4, 110, 460, 'z', kEditorOnly, "Edit Victory Objectives\n"},
    {23, 36, 110, 465, 'r', kEditorOnly, "Change the Current Unit to a Different Type\n"},
    {24, 68, 110, 470, 'd', kEditorOnly, "Modify the Current Unit's Data\n"},
    {198, 4, 140, 540, '#', kEditorOnly, "Set reinforcement data for this unit [# key]"},
    {200, 36, 140, 680, '9', kEditorOnly, "Set Auxiliary Status for this unit (User Campaign) [9 key]"},
    {203, 68, 140, 545, '.', kEditorOnly, "Change Game Length ( 90 turns max )"},
    {999, 68, 290, 1076, '1', kEditorOnly, "Select human or computer side [1 key]"},
    {14, 4, 170, 285, 'o', kAlways, "Make V hexes visible/invisible\n"},
    {16, 36, 170, 295, 'e', kAlways, "Entrench All Units\n"},
    {15, 68, 170, 450, 'x', kAlways, "Build Minefields, Trenches, Barbed Wire and Dragon's Teeth\n"},
    {3, 4, 200, 290, 'v', kAlways, "Show Area Visable to Current Unit\n"},
    {9, 36, 200, 300, '+', kAlways, "Zoom the Map\n"},
    {10, 68, 200, 305, '-', kAlways, "Unzoom the Map\n"},
    {4, 4, 230, 310, 'c', kAlways, "Clear Dark Hexes\n"},
    {22, 36, 230, 435, 's', kNotEditor, "Go to the Save Game Menu\n"},
    {401, 68, 230, 635, 0, kAlways, "Go to the Weapons Encyclopaedia"},
    {215, 4, 260, 0, '.', kAlways, nullptr},
    {810, 36, 260, 470, 'd', kAlways, nullptr},
    {21, 68, 260, 440, 'q', kAlways, "Quit the Deployment Menu\n"},
};

// The order of adding settles shared hot keys. In the editor 24 and 203 come before 810 and 215,
// so 'd' edits the unit and '.' asks the game length; outside the editor those two are skipped,
// and the same keys load all units and toggle the hex sides.
void AddDeployButtons() {
    for (const Button& b : kButtons) {
        if (b.shown == kEditorOnly && !Editor()) continue;
        if (b.shown == kNotEditor && Editor()) continue;
        int16_t frame = b.frame;
        if (b.id == 215) frame = int16_t(gPref.PREF_HEX_SIDE ? 550 : 555);
        MenuAddImageButton(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, frame, int16_t(b.key));
        if (b.help) SetHelpText(b.id, "%s", b.help);
    }
    // These two texts follow the preference and the mode, so they are set again on each redraw,
    // after Draw has cleared the old ones.
    SetHelpText(215, "%s",
                gPref.PREF_HEX_SIDE ? "Visible Hex Sides are ON - Press to Change"
                                    : "Visible Hex Sides are OFF - Press to Change");
    SetHelpText(810, "%s",
                Editor() ? "Load (or Unload) all units to/from closest vehicle(s)"
                         : "Load all units into closest vehicle(s)");
    // Button 11 already holds 'p', so that key steps to the previous unit and does not open the
    // preferences.
    MenuAddButtonWithKey(&gScreenMenu, 197, 25, 340, gMenuBut1Shapes, 20, 'p', "Preferences");
    MenuAddButtonWithKey(&gScreenMenu, 100, 25, 355, gMenuBut1Shapes, 20, '}', "Unit View");
    MenuAddButtonWithKey(&gScreenMenu, 221, 25, 370, gMenuBut1Shapes, 20, '^', "Rally Hex");
    MenuAddImageButton(&gScreenMenu, 25, 36, 290, gScreenShapes, 245, 'y');
    MenuAddImageButton(&gScreenMenu, 199, 4, 290, gScreenShapes, 700, '?');
    SetHelpText(197, "Go to the preferences menu");
    SetHelpText(100, "Show all hexes visible to unit (in all directions) [}]");
    SetHelpText(221, "Set Formation Rally Point hex [^]");
    SetHelpText(25, "Set the Firing Range for the Current Unit\n");
    SetHelpText(199, "Goto the Help Screen");
}

// Paints the whole screen from the current state and rebuilds the menu with it. Help texts are
// cleared before the buttons are added, because adding them sets the new texts; any picture that
// depends on a setting is therefore right after the next redraw.
void Draw() {
    const int16_t side = gDs.hand.side;
    ApplyScreenSize();
    MenuSetActive(&gScreenMenu);
    ClearMouseButtons();
    ClearHelpTexts();
    LoadShapeFile("newbut.shp");
    if (gScreenWidth == 640) DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, 12, 0, 0);
    StartPaletteCycle();
    FillPaneRecorded(kRightPanel, 0);
    DrawMapView(false, side);
    SetHelpLineArea(gPaneRects[kHelpLinePane][0], gPaneRects[kHelpLinePane][1], gPaneRects[kHelpLinePane][2],
                    gPaneRects[kHelpLinePane][3]);
    DrawUnitStatusLine(gDs.hand.unit, 0);
    DrawMapHeader();
    gCurrentPane = kRightPanel;
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    if (Deploying()) {
        MenuOpen(&gScreenMenu, 4, 7, -1, "");
        PrintAt(25, 3, "DEPLOY");
        AddDeployButtons();
        // The count is shown for a side that delays or defends and still has something left in
        // gMineBuy2; an attacker does not see it even with a count above zero.
        const uint8_t mission = gScenario.mission[side];
        if (gMineBuy2[side] > 0 && (mission == kMissionDelay || mission == kMissionDefend))
            PrintAt(28, 325, "Build %u", unsigned(gMineBuy2[side]));
    } else {
        AddPurchaseViewButtons(gScenario.location);
    }
    DrawOverviewMap(gCurrentPlayer, false);
    gLastClickX = -1;
    gLastClickY = -1;
    RefreshScreen();
}

// Prepares the globals and the map for the side and chooses the first unit in hand. It must follow
// the reset of gDs, since it fills the copy and the unit there. If no unit is found, the cursor
// and the selected formation keep their former values and the view centres on that cursor.
void Enter(int16_t side) {
    gDeploymentActive = 1;
    ApplyScreenSize();
    gDs.copy = GenCopyFromLastGeneration();
    BuildOccupancyMap(side);
    PlaceUnitIdTags();
    SetPointer(0, kPointerArrow);
    MenuClearActive();
    ClearHelpTexts();
    // The map view starts with an empty mine table, whereas sides 0 and 1 keep theirs. The rewrite
    // is reported after the table has been cleared.
    if (side > 1) {
        std::memset(gMine, 0, sizeof gMine);
        NoteMapRewritten();
    }
    gCurrentPlayer = side;
    gViewSide = uint8_t(side);
    ToggleObjectiveFlags(false, false);
    int16_t unit = -1;
    if (side <= 1) {
        unit = FirstUnitOfSide(side);
        // A first unit that is missing, or whose status is routed or beyond, gives way to the next
        // one in formation order.
        if (!Valid(unit) || gUnit[unit].status >= kStatusRouted)
            unit = NextUnitInFormationOrder(unit, side, false);
        // A passenger is placed through its carrier, so the carrier comes into hand instead.
        if (Valid(unit) && Valid(gUnit[unit].carriedBy)) unit = gUnit[unit].carriedBy;
    }
    gDs.hand.unit = Valid(unit) ? unit : int16_t(-1);
    if (Valid(unit)) {
        gCursorX = gLoc[unit].x;
        gCursorY = gLoc[unit].y;
        gSelectedFormation = int16_t(gUnit[unit].formation);
    }
    ClearScreen(0);
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
    ClearMouseButtons();
}

// The zoom level stays within 0 to 5: '+' at 1 gives 2, while at 5 it changes nothing. The view is
// centred on the cursor in either case.
void Zoom(int16_t id) {
    if (id == 9 && gZoom < 5) SetMapZoom(int16_t(gZoom + 1));
    if (id == 10 && gZoom > 0) SetMapZoom(int16_t(gZoom - 1));
    CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
}

// Without a PBEM password the ordinary save list opens. With one the game goes straight to the
// current PBEM slot, with no list to choose from.
void SaveFromMap(int16_t side) {
    if (!AnyPbemPassword()) {
        SaveGameListScreen(false);
        return;
    }
    FillPaneRecorded(kMessageBarPane, 12);
    gCurrentPane = kMessageBarPane;
    PrintAt(16, 8, "Saving PBEM Game to slot %d ...\n", int(gPbemSlot));
    RefreshScreen();
    SavePbemTurn(side, 0);
    FillPaneRecorded(kMessageBarPane, 12);
    gCurrentPane = kMessageBarPane;
    PrintAt(16, 8, "PBEM Game saved to slot %d\n", int(gPbemSlot));
    RefreshScreen();
    // Holds the notice long enough to be read, because RunCommand has already asked for a redraw
    // that follows at once.
    Delay(2000);
}

// Acts on 'u' or 'l'; any other answer, Escape included, changes no unit and just clears the
// prompt.
void LoadOrUnloadAll(int16_t side) {
    FillPaneRecorded(kHelpLinePane, 0);
    gCurrentPane = kHelpLinePane;
    PrintAt(2, 2, "[L]oad all or [U]nload all? L/U      Press Esc to cancel");
    const int16_t key = WaitAnswer();
    if (key == 'u') {
        gCurrentPane = kHelpLinePane;
        PrintAt(2, 2, "Unloading all transports, please wait...");
        RefreshScreen();
        UnloadAllTransports(side);
    } else if (key == 'l') {
        AutoLoadSide(side, 0, false);
        // Loading may have turned the unit in hand into a passenger, so the top of its carrier
        // chain is taken in its place.
        if (Valid(gDs.hand.unit)) {
            const int16_t top = CarrierChainTop(gDs.hand.unit);
            if (Valid(top)) TakeDeployUnit(gDs.hand, top);
        }
        // Landing craft are bought after the automatic loading, and just for a beach landing by a
        // side on an assault mission.
        if (gBeach && gScenario.mission[side] == kMissionAssault) BuyLandingCraft(side);
    }
    FillPaneRecorded(kHelpLinePane, 0);
}

// Carries experience and morale over the change of type: both are read before the screen opens and
// written back afterwards, whatever the screen did to them. The icon is rebuilt because it depends
// on the type.
void ChangeUnitType(int16_t unit) {
    const uint8_t experience = gUnit[unit].experience;
    const uint8_t morale = gUnit[unit].morale;
    ChangeUnitScreen(unit);
    SetUnitIconShapes(int16_t(gLoc[unit].owner), unit);
    UpdateUnitIcon(unit);
    gUnit[unit].experience = experience;
    gUnit[unit].morale = morale;
}

// In formation mode the range the unit has after the menu is copied to the units in use of its
// side and formation. If unit 0 is set to 4, unit 1 of the same formation gets 4 too, while a unit
// outside it keeps its 7. The side is compared as well, so an equal formation number on the other
// side is not touched.
void SetFormationRange(int16_t unit, int16_t side) {
    FiringRangeMenu(unit);
    if (gFormationMode != 1) return;
    for (int16_t n = 0; n < gUnitCount && n < kUnitSlots; ++n)
        if (gUnit[n].inUse == 1 && gUnit[n].side == side && gUnit[n].formation == gUnit[unit].formation)
            gUnit[n].engageRange = gUnit[unit].engageRange;
}

// Commands of the map view and of the deployment alike.
bool RunSharedCommand(int16_t id) {
    // True means the command is done; false sends RunCommand on to the purchase view or to the
    // deployment commands.
    switch (id) {
    case 9:
    case 10:
        Zoom(id);
        return true;
    case 13:
        ObjectiveEditorScreen();
        ApplyScreenSize();
        return true;
    case 14:
        ToggleObjectiveFlags(false, true);
        return true;
    case 21:
        // Just raises the flag: the current pass still finishes, and the loop then falls through
        // to the cleanup.
        gDs.quit = true;
        gCurrentPane = kRightPanel;
        return true;
    default:
        return false;
    }
}

// Runs one button. The redraw flag is raised beforehand, as nearly all commands change the
// picture, and an unknown deployment id takes it back. The local unit is the one in hand before
// the command, so code that follows a change of unit must read hand.unit instead.
void RunCommand(int16_t id) {
    DeployHand& hand = gDs.hand;
    const int16_t side = hand.side;
    const int16_t unit = hand.unit;
    const bool have = Valid(unit);
    hand.redraw = true;
    if (RunSharedCommand(id)) return;
    if (!Deploying()) {
        RunPurchaseViewCommand(id, gDs.copy);
        return;
    }
    switch (id) {
    case 2:
        // The cursor, not the unit, must lie in the side's zone. With the line at column 48, a
        // cursor at column 45 is accepted and one at 60 is refused; the editor may place the
        // formation anywhere.
        if (!have || !(Editor() || InDeploymentZone(side, gCursorX))) break;
        gSelectedFormation = int16_t(gUnit[unit].formation);
        DeployFormationAtCursor(gSelectedFormation);
        break;
    case 3:
        if (have) MarkFacingArcView(unit);
        break;
    case 4:
        ClearHexMarks();
        break;
    case 5: {
        if (!have) break;
        // Auxiliary status 2 bars loading at turn 0, outside the editor; status 1 passes here,
        // though it does bar a new HQ below.
        if (gUnit[unit].auxStatus == 2 && gScenario.turn == 0 && !Editor()) {
            ShowAuxiliaryMessage(1);
            break;
        }
        // A refused unload answers with a negative code: only a unit index becomes current.
        const int16_t result = int16_t(LoadUnitMenu(uint16_t(unit)));
        if (Valid(result)) {
            const int16_t top = OutermostCarrier(result);
            if (Valid(top)) TakeDeployUnit(hand, top);
        }
        PlaceUnitIdTags();
        break;
    }
    case 6:
        // Works without a unit in hand too, by falling back on the side's first unit; if there is
        // none, hand.unit remains invalid and the command stops.
        if (!have) hand.unit = FirstUnitOfSide(side);
        if (!Valid(hand.unit)) break;
        CentreViewOnUnit(hand.unit);
        TakeDeployUnit(hand, hand.unit);
        ClearHexMarks();
        break;
    case 7:
        if (!have) break;
        TakeDeployUnit(hand, NextUnitInFormationOrder(unit, side, false));
        ClearHexMarks();
        break;
    case 8:
        if (!have) break;
        TakeDeployUnit(hand, NextFormationUnit(unit));
        ClearHexMarks();
        break;
    case 11:
        if (!have) break;
        // The order wraps: with units 0 to 3, going back from 0 reaches 3. Stepping does not move
        // the view; command 6 does that.
        TakeDeployUnit(hand, PreviousUnitInFormationOrder(unit));
        ClearHexMarks();
        break;
    case 15:
        BuildMenuScreen();
        break;
    case 16:
        EntrenchSide(gCurrentPlayer);
        break;
    case 17:
        if (have) SupportPlannerScreen(unit, 1);
        break;
    case 19: {
        if (!have) break;
        // Cleared first so that a pick from an earlier visit is not taken for a new one. If
        // nothing is picked, the unit in hand is used again.
        gHqMenuPick = -1;
        gSelectedFormation = HqMenu(int16_t(gUnit[unit].formation));
        ApplyScreenSize();
        const int16_t top = CarrierChainTop(Valid(gHqMenuPick) ? gHqMenuPick : unit);
        // If the chain yields no valid unit, hand.unit keeps its valid old value, so the three
        // calls below get a usable index.
        if (Valid(top)) hand.unit = top;
        SaveUndoMove(hand.unit);
        MarkMovementRadius(hand.unit);
        CentreViewOnUnit(hand.unit);
        break;
    }
    case 20:
        if (!have) break;
        // Any auxiliary status other than 0 bars the change of HQ, a stricter test than the one
        // for loading.
        if (gUnit[unit].auxStatus != 0) {
            ShowAuxiliaryMessage(2);
            break;
        }
        AssignUnitToNewHq(unit);
        // The assignment changes who belongs to which formation, so the members are numbered anew
        // after it.
        RenumberFormationMembers();
        break;
    case 22:
        SaveFromMap(side);
        break;
    case 23:
        if (have) ChangeUnitType(unit);
        break;
    case 24:
        if (have) UnitDataEditor(unit);
        break;
    case 25:
        if (have) SetFormationRange(unit, side);
        break;
    case 100:
        if (have) MarkUnitSightHexes(unit);
        break;
    case 197:
        PreferencesScreen(1, 0);
        break;
    case 198:
        if (have) SetReinforcementData(unit);
        break;
    case 199:
        // The colour cycling belongs to the map screen; it pauses while another screen is up and
        // resumes on return.
        StopPaletteCycle();
        ShowHelpScreen(3);
        StartPaletteCycle();
        break;
    case 200:
        if (have) CycleAuxiliaryStatus(unit);
        break;
    case 203:
        AskGameLength();
        break;
    case 215:
        // Swaps 0 and 1, so the preference must hold one of these two. The button's picture and
        // help text follow at the redraw.
        gPref.PREF_HEX_SIDE = int16_t(1 - gPref.PREF_HEX_SIDE);
        break;
    case 221:
        if (have) RallyPointScreen(hand.unit);
        break;
    case 401:
        EncyclopaediaScreen();
        ApplyScreenSize();
        break;
    case 810:
        LoadOrUnloadAll(side);
        break;
    case 999:
        StopPaletteCycle();
        PlayerControlScreen(-1);
        StartPaletteCycle();
        break;
    default:
        hand.redraw = false;
        break;
    }
}

// Sets the line for side 0, which the prompt calls player 1. On a map 160 columns wide 1 to 158
// are accepted: 30 is stored, while 0, 159 or Escape leave the old line in place.
void AskDeploymentLine() {
    char prompt[96];
    std::snprintf(prompt, sizeof prompt, "Deployment line for player 1 (%s) in linked campaign > ",
                  NationName(gScenario.nation[0]));
    const int16_t n = InputNumber(kHelpLinePane, prompt);
    // Only a column inside the map's outer ring can carry the line.
    if (n == kInputCancelled || n < 1 || n > gMaxX - 2) return;
    SetDeploymentLimitColumn(0, uint16_t(n));
}

// Handles keys that no button has claimed; letters arrive in lower case. On the side 2 view no
// unit is in hand on entry, so the keys that need one do nothing there. An unknown key asks for no
// redraw.
void RunKey(int16_t key) {
    DeployHand& hand = gDs.hand;
    const int16_t unit = hand.unit;
    const bool have = Valid(unit);
    hand.redraw = true;
    switch (key) {
    case '=':
        // The side comes from the owner of the unit in hand, not from hand.side.
        if (have) ComputerDeploySide(int16_t(gLoc[unit].owner));
        break;
    case ' ':
        if (have && Deploying()) UnitDataScreen(unit);
        break;
    case '!':
        if (Editor()) AskDeploymentLine();
        break;
    case '0':
        if (have) OpFireFilterScreen(unit);
        break;
    case '5':
        gShowUnitIds = gShowUnitIds ? 0 : 1;
        break;
    case '\\':
        gPref.PREF_OBJ_FLAGS = int16_t(gPref.PREF_OBJ_FLAGS ? 0 : 1);
        gCurrentPane = kMessageBarPane;
        BarNotice(5, 5,
                  gPref.PREF_OBJ_FLAGS ? "Victory hex display ENABLED" : "DISABLED Victory hex display");
        break;
    case '`':
        if (Editor()) RemoveBridgesOnWater();
        break;
    case 'j':
        if (have) RemountCrews(unit);
        break;
    case 'm':
        gShowLabels = gShowLabels ? 0 : 1;
        gCurrentPane = kMessageBarPane;
        BarNotice(5, 5, gShowLabels ? "Map text ENABLED" : "Map text OFF");
        break;
    default:
        hand.redraw = false;
        break;
    }
}

} // namespace

// Gives -1 when no unit is in hand, as on the map view. The value outlives the screen until the
// next entry resets it.
int16_t DeploymentScreenUnit() {
    return gDs.hand.unit;
}

// Blocks until the player quits. A negative side returns before anything is set up, and a side
// above 2 counts as 2, the map view.
void DeploymentMapScreen(int16_t side) {
    const KeptTextSettings keptText;
    if (side < 0) return;
    if (side > 2) side = 2;
    // Starts with no unit and with redraw raised, so the first pass paints the screen. This must
    // come before Enter, whose unit and map copy it would otherwise wipe out.
    gDs = {{side, -1, true}, false, {}};
    Enter(side);
    while (!gDs.quit) {
        ServeMessageQueue();
        // In the editor a click on an enemy unit changes the side in hand; copying it on each pass
        // lets the rest of the screen follow.
        gCurrentPlayer = gDs.hand.side;
        gMapHelpInfo = 1;
        if (gDs.hand.redraw) {
            // The line is a mark on the hexes, so it has to be set before Draw paints the map. The
            // editor and the map view show none.
            if (!Editor() && Deploying()) MarkDeploymentLine(gDs.hand.side);
            Draw();
            gDs.hand.redraw = false;
        }
        const int id = MenuPoll(true);
        // The overview map gets the click just when no button was chosen. It may have moved the
        // cursor, so the main view is centred there again.
        if (id <= 0 && HandleOverviewClick(gCurrentPlayer, true)) {
            ClearMouseButtons();
            DrawOverviewMap(gCurrentPlayer, false);
            CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
            gDs.hand.redraw = true;
        }
        UpdateHelpLine(15, true);
        if (id > 1) {
            // A hot key may have chosen the button; dropping it here keeps RunKey from acting on
            // the same key in the next pass.
            gKeyCode = 0;
            RunCommand(int16_t(id));
            ClearMouseButtons();
        } else if (id <= 0) {
            // The key is taken and cleared before it is run, since a handler may open a screen
            // that waits for keys of its own.
            int16_t key = gKeyCode;
            gKeyCode = 0;
            // Folds capitals to lower case, so 'J' (74) becomes 'j' (106) and one case label in
            // RunKey serves both.
            if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
            if (key > 0) RunKey(key);
            // Scrolling repaints just the map and the overview. It is skipped when a full redraw
            // is due or the screen is closing.
            if (!gDs.hand.redraw && !gDs.quit && ScrollViewByKeysOrEdge()) {
                ClearMouseButtons();
                DrawOverviewMap(gCurrentPlayer, false);
                DrawMapView(false, gCurrentPlayer);
            }
            // Clicks come last and wait while a redraw is due, as the picture may no longer match
            // the unit in hand.
            if (!gDs.hand.redraw && !gDs.quit) HandleDeployClicks(gDs.hand);
        }
        PresentFrame();
    }
    // Leaves no clicks, hex marks or open menu behind for the screen that follows, and then ends
    // the deployment state that Enter began.
    ClearMouseButtons();
    ClearHexMarks();
    MenuClose(&gScreenMenu);
    MenuClearActive();
    gDeploymentActive = 0;
}
