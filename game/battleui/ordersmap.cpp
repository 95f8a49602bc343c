/*
 * Runs one side's orders phase as a loop around a current unit, gOrdersUnit, which the commands,
 * the mouse handlers and the drawing share. OrdersMapScreen prepares the side with Enter, then on
 * each pass redraws if asked, polls the menu, and hands a button id to RunCommand or a leftover
 * key to RunKey before it looks at scrolling and clicks. Commands change the game state and ask
 * for a redraw through gOs.redraw; Draw then rebuilds the whole screen and its menu from that
 * state. The loop runs until a command sets gOs.ended, and the globals set beside that flag tell
 * the caller how the phase ended.
 */
#include "game/battleui/ordersmap.h"

#include <string>

#include "game/battleui/bartext.h"
#include "game/battleui/fireorders.h"
#include "game/battleui/hqmenu.h"
#include "game/battleui/loadmenu.h"
#include "game/battleui/mapclicks.h"
#include "game/battleui/markers.h"
#include "game/battleui/opfilter.h"
#include "game/battleui/planner.h"
#include "game/battleui/rally.h"
#include "game/battleui/rangemenu.h"
#include "game/battleui/roster.h"
#include "game/battleui/security.h"
#include "game/battleui/targetscreen.h"
#include "game/battleui/undo.h"
#include "game/combat/fireorder.h"
#include "game/combat/rally.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/recorder.h"
#include "game/forces/formations.h"
#include "game/forces/nationcodes.h"
#include "game/forces/transport.h"
#include "game/forces/unitorder.h"
#include "game/forces/unitrules.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/menus/prefscreen.h"
#include "game/menus/savelists.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "game/turn/movestep.h"
#include "game/turn/pathfind.h"
#include "game/turn/radius.h"
#include "game/turn/reinforcements.h"
#include "game/turn/retreat.h"
#include "game/unitinfo/unitdatascreen.h"
#include "game/unitinfo/encyclopaedia.h"
#include "game/unitinfo/statusline.h"
#include "platform/gfx/shape.h"

namespace {

// Lives for one call of OrdersMapScreen, which resets every field on entry; nothing here carries
// over from one side's turn to the next.
struct OrdersState {
    int16_t side;
    // Set by commands and clicks, served at the top of the next pass. While it is set, the rest of
    // the pass skips scrolling and clicks.
    bool redraw;
    // Lets Draw do its once-per-turn work, the security report and the arrival of reinforcements,
    // on a screen that is already drawn.
    bool firstDrawing;
    bool ended;
    std::string barNote; // told on the message bar once the screen is drawn
};
OrdersState gOs;

// Checks the index only, against both the scenario's unit count and the table size. The -1 that
// searches return for "no unit" fails here; a dead unit or one of the other side passes.
bool Valid(int16_t u) {
    return u >= 0 && u < gUnitCount && u < kUnitSlots;
}

// No separate mode flag is consulted: one PBEM password being set is enough to make the game an
// e-mail game.
bool IsEmailGame() {
    return AnyPbemPassword();
}

// Finds the lowest-numbered unit of the side that is in use and no worse than routed. A passenger
// gives its carrier instead: if unit 3 qualifies first and rides on 7, the result is 7. With no
// such unit the result is -1.
int16_t FirstLiveUnit(int16_t side) {
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == side && gUnit[u].status <= kStatusRouted)
            return gUnit[u].carriedBy >= 0 ? gUnit[u].carriedBy : u;
    return -1;
}

// Looks at the current unit instead of counting. That is enough inside Draw, which has already
// tried FirstLiveUnit when the current unit was not valid.
bool SideHasUnits() {
    return Valid(gOrdersUnit);
}

// Enter sets this flag for units whose reinforcement turn is still to come.
bool IsOffMap(int16_t u) {
    return gUnit[u].finished == 1;
}

// The current unit after a step through the side's units.
void BecomeCurrent(int16_t unit, bool centre = true) {
    // A search that found nothing passes -1 here, and the old selection, undo record and movement
    // marks then stay as they are.
    if (!Valid(unit)) return;
    gOrdersUnit = unit;
    // The undo record is renewed at each selection, so it belongs to the unit now current and not
    // to the one just left.
    SaveUndoMove(unit);
    gSelectedFormation = int16_t(gUnit[unit].formation);
    if (centre) CentreViewOnUnit(unit);
    MarkMovementRadius(unit);
}

// The other side's turn is recorded and can be played back.
bool ReplayAvailable() {
    // Sides are 0 and 1, so 1 - side is the opponent. A channel that is allocated but has nothing
    // written to it does not count as a replay.
    const int16_t other = int16_t(1 - gOs.side);
    return gRecorderEnabled && gRecChannel[other].allocated == 1 && gRecChannel[other].writePos > 0;
}

// row and right place the button in a two-column grid. A key of 0 means no hot key, and a null
// help marks a text that depends on the kind of game, filled in by StoreHelpLines.
struct Button {
    int16_t id, row;
    bool right;
    int16_t frame;
    char key;
    const char* help;
};

// The image buttons of the right panel, in the order added (the first of two with a key takes it).
const Button kButtons[] = {
    {5, 0, true, 750, 'p', "Find the Last Unit\n"},
    {4, 0, false, 755, 'n', "Find the Next Unit\n"},
    {2, 1, false, 700, '?', "Go to Help Screen"},
    {3, 1, true, 765, 'g', "Find the Next Formation HQ Unit\n"},
    {12, 2, false, 770, 'l', "Load Unit onto a Vehicle OR Load Vehicle with a Unit\n"},
    {25, 2, true, 775, 'y', "Set the Firing Range for the Current Unit\n"},
    {7, 3, false, 780, 'b', "Plan a Bombardment, Airborne or AOP spotter Mission\n"},
    {9, 3, true, 785, 'r', "Reduce Suppression of Current Unit\n"},
    {15, 4, false, 790, 'f', "Fire Weapons at Target of Current Unit\n"},
    {14, 4, true, 795, 't', "Set Direct Fire Target for Current Unit\n"},
    {20, 5, false, 800, 'z', "Attack a Hex with Area Fire\n"},
    {21, 5, true, 805, 'x', "Create Smoke in a Hex with Direct Fire\n"},
    {18, 6, false, 810, '+', "Zoom the Map\n"},
    {19, 6, true, 815, '-', "Unzoom the Map\n"},
    {17, 7, false, 875, 'u', "Clear Dark and Smoke Hexes\n"},
    {910, 7, true, 825, 'j', "Go to the unit menu"},
    {13, 8, false, 830, 0, "Undo the last Move\n"},
    {6, 8, true, 840, 'h', "Go to the Headquarters menu\n"},
    {401, 9, false, 860, 'e', "Go to the Weapons Encyclopaedia"},
    {219, 9, true, 835, 0, nullptr},
    {22, 10, false, 845, 's', "Go to the Save Game Menu\n"},
    {26, 10, true, 850, 'q', nullptr},
};

// Must follow ClearHelpTexts in Draw, which empties the texts on every redraw. Buttons 219 and 26
// get their wording here because they do different things in e-mail games.
void StoreHelpLines() {
    const bool email = IsEmailGame();
    for (const Button& b : kButtons) {
        if (b.help) SetHelpText(b.id, "%s", b.help);
    }
    SetHelpText(219, "%s", email ? "This button is to be used ONLY if you wish to complete your turn later."
                                 : "End the Game and EXIT");
    SetHelpText(26, "%s", email ? "Auto-Save to END YOUR MOVE then send the files to your opponent."
                                : "Quit the Orders Phase\n");
    SetHelpText(202, "Show all hexes visible to unit (in all directions) [}]");
    SetHelpText(221, "Set Formation Rally Point hex [^]");
    if (ReplayAvailable()) SetHelpText(786, "Playback last player's turn.");
}

// A text button's column: half the panel width less half the frame's width, less 2.
int16_t TextButtonX() {
    const int16_t panel = int16_t(gPaneRects[kRightPanel][2] - gPaneRects[kRightPanel][0]);
    if (!gMenuBut1Shapes) return 0;
    const uint32_t extent = gfx::ShapeFrameExtent(gMenuBut1Shapes, ImageSize(gMenuBut1Shapes), 20);
    // The upper 16 bits of the extent are the width. With a panel 100 wide and a frame 60 wide the
    // column is 50 - 30 - 2 = 18.
    return int16_t(panel / 2 - int(extent >> 16) / 2 - 2);
}

// Needs the menu already open and the button shapes loaded. Rows are 30 apart from 26 down, so row
// 3 on the right lands at 53, 116, and the last row, 10, at 326, above the text buttons that start
// at 355.
void AddButtons() {
    for (const Button& b : kButtons)
        MenuAddImageButton(&gScreenMenu, b.id, int16_t(b.right ? 53 : 18), int16_t(26 + 30 * b.row), gScreenShapes,
                           b.frame, int16_t(b.key));
    const int16_t tx = TextButtonX();
    MenuAddButton(&gScreenMenu, 201, tx, 355, gMenuBut1Shapes, 20, "Preferences");
    MenuAddButtonWithKey(&gScreenMenu, 202, tx, 370, gMenuBut1Shapes, 20, '}', "Unit View");
    MenuAddButtonWithKey(&gScreenMenu, 221, tx, 385, gMenuBut1Shapes, 20, '^', "Rally Hex");
    // Three looks for the replay button: 910 with the recorder off, 905 with a turn to play back,
    // 900 with the recorder on but nothing recorded by the other side.
    const int16_t replayFrame = !gRecorderEnabled ? 910 : ReplayAvailable() ? 905 : 900;
    MenuAddImageButton(&gScreenMenu, 786, 69, 6, gScreenShapes, replayFrame, 'v');
    // The zone lies at negative coordinates, out of the mouse's reach, so the command can be given
    // only by its key, which is attached on the next line.
    MenuAddHotZone(&gScreenMenu, 783, -100, -100, -90, -90);
    MenuFindItem(&gScreenMenu, 783)->hotKey = '@';
    if (DebugCommandsAllowed())
        for (int16_t k = 0; k < 8; ++k) {
            // Ids 777 to 784 get the keys '1' to '8'. A digit that the menu turns into an id does
            // not reach RunKey, because the main loop clears gKeyCode first.
            MenuAddHotZone(&gScreenMenu, int16_t(777 + k), -100, -100, -90, -90);
            MenuFindItem(&gScreenMenu, int16_t(777 + k))->hotKey = int16_t('1' + k);
        }
}

// Rebuilds everything from the current state, so a command need not repair the parts of the screen
// it drew over. The menu is opened anew each time and its buttons added again.
void Draw() {
    ClearMouseButtons();
    ApplyScreenSize();
    // The current unit may have become invalid since the last drawing; the status line and header
    // below need a new choice before they are drawn.
    if (!Valid(gOrdersUnit)) gOrdersUnit = FirstLiveUnit(gOs.side);
    MenuSetActive(&gScreenMenu);
    gLastClickX = -1;
    gLastClickY = -1;
    gMapHelpInfo = 1;
    gWeaponSlotChoice = 0;
    if (Valid(gOrdersUnit)) UpdateUnitSighting(gOrdersUnit, 3, 1);
    ClearHelpTexts();
    SetHelpLineArea(gPaneRects[kHelpLinePane][0], gPaneRects[kHelpLinePane][1], gPaneRects[kHelpLinePane][2],
                    gPaneRects[kHelpLinePane][3]);
    ClearScreen(0);
    DrawMapView(false, gOs.side);
    StartPaletteCycle();
    gCurrentPane = kRightPanel;
    UseFontIfLoaded(gKfFont4);
    if (gSideBroken[gOs.side])
        PrintAt(15, 0, "FORCE BROKEN");
    else if (!SideHasUnits())
        PrintAt(15, 0, "NO UNITS!");
    // The flag and the buttons both come from gScreenShapes, so each shape file is loaded just
    // before the drawing that uses it. Swapping the two loads would give both the wrong pictures.
    LoadShapeFile("Icon0095.shp");
    // When both sides have the same nation, side 1 takes code 100 to get a flag of its own: with
    // nation 7 on both sides, side 0 uses 7 and side 1 uses 100.
    const uint16_t nation = gScenario.nation[0] == gScenario.nation[1] && gOs.side == 1 ? 100 : gScenario.nation[gOs.side];
    DrawShapeFrame(gPanes[kRightPanel], gScreenShapes, NationFlagFrame(nation, 3), 37, 13);
    LoadShapeFile("newbut.shp");
    MenuOpen(&gScreenMenu, 4, 7, -1, "");
    AddButtons();
    DrawOverviewMap(gOs.side, false);
    DrawUnitStatusLine(gOrdersUnit, 0);
    DrawMapHeader();
    StoreHelpLines();
    // Reinforcements arrive only after the screen exists, so the status line, header and overview
    // are drawn a second time to take in what the arrivals changed.
    if (gOs.firstDrawing) {
        gOs.firstDrawing = false;
        ShowPbemSecurityReport(0);
        ArriveReinforcements(gOs.side);
        DrawUnitStatusLine(gOrdersUnit, 0);
        DrawMapHeader();
        DrawOverviewMap(gOs.side, false);
        CentreViewOnUnit(gOrdersUnit);
    }
    UpdateUnitCanFire(gOrdersUnit);
    RefreshScreen();
}

// Prepares the side's phase once, before the first Draw: recording, autosave, the viewing side,
// the occupancy map, units still to arrive, and the first current unit.
void Enter(int16_t side) {
    ApplyScreenSize();
    SetPointer(0, kPointerArrow);
    gAreaFireFlag = 0;
    MenuClearActive();
    gNoBattleReport = 0;
    StartChannelRecording(side);
    // The note is kept instead of printed, because the first Draw clears the screen; the main loop
    // shows it afterwards.
    if (!IsEmailGame()) gOs.barNote = AutoSaveGame();
    gFormationMode = 0;
    gCurrentPlayer = side;
    gViewSide = uint8_t(side);
    BuildOccupancyMap(side);
    // Covers both sides. A unit with a reinforcement turn still set is not on the map yet, so it
    // is marked finished, not dug in and hidden.
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u)
        if (gUnit[u].reinforceTurn != 0) {
            gUnit[u].finished = 1;
            gUnit[u].dugIn = 0;
            gLoc[u].hidden = 1;
        }
    gOrdersUnit = FirstLiveUnit(side);
    if (!Valid(gOrdersUnit)) {
        // An impossible hex on purpose: the range check below then moves the cursor to the first
        // victory hex.
        gCursorX = -1;
        gCursorY = -1;
    } else {
        SaveUndoMove(gOrdersUnit);
        MarkMovementRadius(gOrdersUnit);
        gSelectedFormation = int16_t(gUnit[gOrdersUnit].formation);
        gCursorX = gLoc[gOrdersUnit].x;
        gCursorY = gLoc[gOrdersUnit].y;
    }
    // The outermost ring of hexes is excluded. With gMaxX at 50, columns 1 to 48 are accepted. A
    // current unit outside that range also sends the cursor to the first victory hex.
    if (gCursorX < 1 || gCursorX > gMaxX - 2 || gCursorY < 1 || gCursorY > gMaxY - 2) {
        gCursorX = gScenario.vhX[0];
        gCursorY = gScenario.vhY[0];
    }
    ClearScreen(0);
    // Only a provisional view; the first Draw centres on the current unit.
    CentreViewOnHex(int16_t(gMaxX / 2), int16_t(gMaxY / 2), false, side);
    ToggleObjectiveFlags(false, false);
    FlySpottingRuns(side);
    ClearMouseButtons();
    gHqMenuPick = gOrdersUnit;
    gSelectedUnit = gOrdersUnit;
}

// An answer other than 'y' changes nothing, and the redraw already requested by RunCommand
// restores the screen.
void EndTurn() {
    const int16_t key = BarQuestion(16, 8, "Do you want to end your turn now? Y/N");
    ClearMessageBar();
    if (key != 'y') return;
    // Phase 3 goes with side 0 and phase 4 with side 1. A finished turn stores the other side's
    // number, while EndGame stores this side's own, so that a postponed turn resumes with the same
    // player.
    if (IsEmailGame()) gScenario.phase = gOs.side == 0 ? 4 : 3;
    if (!IsEmailGame()) {
        const std::string note = AutoSaveGame();
        if (!note.empty()) BarNotice(16, 8, note.c_str());
    }
    // Tells the caller that the turn was completed; EndGame leaves the loop with 0 here instead.
    gTurnEnded = 1;
    gOs.ended = true;
}

// One button with two outcomes: an e-mail game is put aside to be finished later, any other game
// is ended for good.
void EndGame() {
    const bool email = IsEmailGame();
    const int16_t key = BarQuestion(16, 8, email ? "SAVE this turn now and finish it later? Y/N "
                                                 : "Do you really want to end the game  Y/N ", 11);
    if (key != 'y') return;
    if (email) {
        ClearMessageBar();
        SetTextInk(14);
        PrintAt(16, 8, "REMEMBER! - this is NOT YET a finished PBEM turn so DO NOT send it to your PBEM Opponent");
        PrintAt(16, 17, "UNTIL you have come back and COMPLETED it with the end turn button (BLUE > triangle)");
        RefreshScreen();
        Delay(2000);
        SetTextInk(11);
        PrintAt(16, 27, "(press any key to continue..)");
        SetTextInk(10);
        WaitAnswer();
        gScenario.phase = gOs.side == 0 ? 3 : 4;
        gPbemFinishLater = 1;
    }
    gNoBattleReport = 0;
    // Only a game ended for good gets turn 99 and has its battle report suppressed; a postponed
    // e-mail turn keeps its turn number.
    if (!email) {
        gScenario.turn = 99;
        gNoBattleReport = 1;
    }
    gTurnEnded = 0;
    gOs.ended = true;
}

// Refuses units off the map or fleeing, then tries to unload the carrier, and only after that asks
// about the crew.
void BailOut() {
    const int16_t unit = gOrdersUnit;
    if (!Valid(unit)) return;
    if (IsOffMap(unit)) {
        BarNotice(16, 8, "Not available if off map!");
        return;
    }
    if (gUnit[unit].status >= kStatusRetreating) {
        BarNotice(16, 8, "Not available if fleeing!");
        return;
    }
    const int16_t r = UnloadCarrier(unit, true, 0, 0, 0);
    // -2 and -3 are refusals and end the command before the question is asked; every other result
    // goes on to it.
    if (r == -2 || r == -3) {
        if (r == -2)
            ShowUnitMessage(unit, "<<< %.15s CAN'T UNLOAD HERE>>>", gUnit[unit].name);
        else
            ShowUnitMessage(unit, "<<<YOU CANNOT UNLOAD HERE>>>");
        Delay(1000);
        return;
    }
    if (BarQuestion(16, 8, "Really bail out the crew (Y/N) ? ..") != 'y') return;
    const int16_t crew = BailOutCrew(unit, true, 0);
    // A negative result means there is no crew to select, and the current unit stays as it was.
    if (crew >= 0) {
        gOrdersUnit = crew;
        UpdateUnitSighting(crew, 1, 0);
    }
}

// Only 'n' declines here, while the other questions go on only with 'y'. The recorder is tested
// again because the button is present even when it is off.
void Replay() {
    const int16_t key = BarQuestion(16, 8, "Replay last player's Turn? (Y/N)");
    ClearMessageBar();
    if (key == 'n' || !gRecorderEnabled) return;
    ClearHexMarks();
    PlayBackLastTurn(gOs.side);
}

// Called by the main loop when the current unit has dropped out; the marks on the map belong to
// that unit and go first.
void NextAfterLoss() {
    ClearHexMarks();
    BecomeCurrent(NextUnitInFormationOrder(gOrdersUnit, gOs.side, false));
    DrawUnitStatusLine(gOrdersUnit, 0);
}

// Works on the side and unit as they were when the command began, even if gOrdersUnit changes on
// the way. A redraw is assumed for every known id, including commands that find no valid unit;
// only an unknown id cancels it.
void RunCommand(int id) {
    const int16_t side = gOs.side;
    const int16_t unit = gOrdersUnit;
    const bool have = Valid(unit);
    gOs.redraw = true;
    switch (id) {
    case 4:
        if (!have) break;
        ClearHexMarks();
        BecomeCurrent(NextUnitInFormationOrder(unit, side, false));
        break;
    case 5:
        if (!have) break;
        ClearHexMarks();
        BecomeCurrent(PreviousUnitInFormationOrder(unit));
        break;
    case 2:
        StopPaletteCycle();
        ShowHelpScreen(2);
        break;
    case 3:
        if (have) BecomeCurrent(NextFormationUnit(unit));
        break;
    case 6:
        if (!have) break;
        gSelectedFormation = HqMenu(int16_t(gUnit[unit].formation));
        ApplyScreenSize();
        // The menu leaves its chosen unit in gHqMenuPick; a negative pick keeps the old unit. A
        // passenger is replaced by the carrier at the top of its chain, and BecomeCurrent then
        // sets the selected formation from that unit.
        BecomeCurrent(CarrierChainTop(gHqMenuPick >= 0 ? gHqMenuPick : unit));
        break;
    case 910: {
        const uint16_t pick = UnitRosterScreen(uint16_t(side), true);
        // The unsigned pick is compared with the table size before it is narrowed, so a value that
        // stands for no choice becomes -1 and is turned away by Valid.
        const int16_t top = pick < kUnitSlots ? CarrierChainTop(int16_t(pick)) : -1;
        if (!Valid(top) || gUnit[top].status >= kStatusAbandoned) break;
        gOrdersUnit = top;
        SaveUndoMove(top);
        // BecomeCurrent is not used here because it would mark the movement radius without this
        // test; a unit whose column is off the map has no hex to mark from.
        if (gLoc[top].x >= 0 && gLoc[top].x < gMaxX) MarkMovementRadius(top);
        CentreViewOnUnit(top);
        // A column at or past gMaxX cannot be shown on the map, so the unit's data screen is
        // opened for it.
        if (gLoc[top].x >= gMaxX) {
            DrawMapView(false, side);
            if (UnitDataScreen(top)) UpdateUnitSighting(top, 1, 0);
        }
        break;
    }
    case 7: {
        int16_t planner = unit;
        // Planning does not depend on the current unit: without a suitable one, the first unit of
        // the side stands in.
        if (!have || gHqMenuPick < 0 || gUnit[unit].side != side) planner = FirstUnitOfSide(side);
        if (!Valid(planner)) break;
        if (!CanCallArtillery(planner)) {
            ClearMessageBar();
            PrintAt(16, 16, "%.15s can't assign artillery", gUnit[planner].name);
            RefreshScreen();
            MessagePause();
            break;
        }
        // The markers are on the map only while the planner is open; each placing needs the
        // matching removal below.
        PlacePlannedFireMarkers();
        SupportPlannerScreen(planner, 1);
        RemovePlannedFireMarkers();
        CentreViewOnUnit(planner);
        break;
    }
    case 9:
        if (have) RallyUnit(unit, 1);
        break;
    case 12: {
        if (!have) break;
        if (IsOffMap(unit)) {
            BarNotice(16, 8, "Not available if off map! ..");
            break;
        }
        ClearHexMarks();
        const int16_t next = int16_t(LoadUnitMenu(uint16_t(unit)));
        // An invalid result or the same unit means the selection did not change, so its radius and
        // undo record are left alone.
        if (Valid(next) && next != unit) {
            gOrdersUnit = next;
            MarkMovementRadius(next);
            SaveUndoMove(next);
        }
        PlaceUnitIdTags();
        break;
    }
    case 13:
        if (IsEmailGame()) {
            BarNotice(16, 8, "Undo may not be used in email games.  Press a key to continue...", 0);
            WaitAnswer();
        } else {
            UndoLastMove();
        }
        break;
    case 22:
        if (!IsEmailGame()) {
            SaveGameListScreen(false);
        } else {
            BarNotice(16, 8, "Email Games are auto-saved.  Press any key to continue game...", 0);
            WaitAnswer();
        }
        break;
    case 25:
        if (!have) break;
        FiringRangeMenu(unit);
        // The formation mode of the map copies the limit as well, whatever the menu's own choice.
        if (gFormationMode == 1)
            for (int16_t n = 0; n < gUnitCount && n < kUnitSlots; ++n)
                if (gUnit[n].inUse == 1 && gUnit[n].side == side &&
                    gUnit[n].formation == gUnit[unit].formation)
                    gUnit[n].engageRange = gUnit[unit].engageRange;
        break;
    case 18:
    case 19:
        // Zoom stays within 0 to 5. At either end the level is kept, but the view is still centred
        // on the cursor.
        if (id == 18 && gZoom < 5) SetMapZoom(int16_t(gZoom + 1));
        if (id == 19 && gZoom > 0) SetMapZoom(int16_t(gZoom - 1));
        CentreViewOnHex(gCursorX, gCursorY, false, side);
        DrawOverviewMap(side, false);
        break;
    case 17:
        gSmokeShown = gSmokeShown ? 0 : 1;
        ClearHexMarks();
        break;
    case 15:
        if (have) FireAtTarget(unit);
        break;
    case 14:
        if (have) TargetScreen(unit, int16_t(gUnit[unit].fireOrder));
        break;
    case 20:
        if (have) AreaFire(unit);
        break;
    case 21:
        if (have) DirectSmoke(unit);
        break;
    case 401:
        EncyclopaediaScreen();
        break;
    case 201:
        PreferencesScreen(0, 0);
        break;
    case 202:
        if (have) MarkUnitSightHexes(unit);
        break;
    case 221:
        if (have) RallyPointScreen(gOrdersUnit);
        break;
    case 219:
        EndGame();
        break;
    case 26:
        EndTurn();
        break;
    case 786:
        Replay();
        break;
    case 783:
        BailOut();
        break;
    case 777:
    case 778:
    case 779:
    case 780:
    case 781:
        // Ids 777 to 781 give forced results 1 to 5, and the phase ends at once with gTurnEnded
        // left untouched.
        gForcedResult = uint8_t(id - 776);
        gScenario.turn = 99;
        gOs.ended = true;
        break;
    case 782:
        if (!have) break;
        DestroyUnit(unit, 1, -1);
        // The destroyed unit's index still serves as the starting point for finding the next one.
        BecomeCurrent(NextUnitInFormationOrder(unit, side, false));
        break;
    case 784: {
        if (!have) break;
        // The current unit can fill either place: with entry 249 it goes in as the second
        // argument, otherwise as the first, and -1 fills the other.
        const int16_t r = gUnit[unit].oobEntry == 249 ? RemountCrew(-1, unit, 0) : RemountCrew(unit, -1, 0);
        if (Valid(r)) {
            gOrdersUnit = r;
            gSelectedFormation = int16_t(gUnit[r].formation);
        }
        break;
    }
    default:
        gOs.redraw = false;
        break;
    }
}

// Receives only keys that the menu did not turn into an id, with letters already in lower case. As
// in RunCommand, a redraw is assumed and an unknown key cancels it.
void RunKey(int16_t key) {
    const int16_t unit = gOrdersUnit;
    const bool have = Valid(unit);
    gOs.redraw = true;
    switch (key) {
    case 13:
        // Enter acts as a left click at the mouse position. The redraw has to be cancelled: the
        // click handlers run later in this pass only without one, and Draw would clear the
        // buttons.
        gLeftButton = 1;
        gClickPending = 1;
        gClickX = gMouseX;
        gClickY = gMouseY;
        gOs.redraw = false;
        break;
    case ' ':
        if (have && UnitDataScreen(unit)) {
            DrawMapView(false, gOs.side);
            UpdateUnitSighting(unit, 1, 0);
        }
        break;
    case '\\':
        gPref.PREF_OBJ_FLAGS = int16_t(gPref.PREF_OBJ_FLAGS ? 0 : 1);
        BarNotice(5, 5, gPref.PREF_OBJ_FLAGS ? "Victory hex display ENABLED" : "DISABLED Victory hex display");
        ToggleObjectiveFlags(false, false);
        break;
    case '.':
        gPref.PREF_HEX_SIDE = int16_t(gPref.PREF_HEX_SIDE ? 0 : 1);
        break;
    case '0':
        if (have) OpFireFilterScreen(unit);
        break;
    case '1':
        ShowPbemSecurityReport(1);
        break;
    case '5':
        gShowUnitIds = gShowUnitIds ? 0 : 1;
        break;
    case '8':
        if (!have) break;
        ReverseVehicle(unit, gOs.side, true);
        // The marks from before the reversal no longer fit the unit, so the radius is worked out
        // again.
        MarkMovementRadius(unit);
        break;
    case 'a':
        // While this mode is on, command 25 copies the current unit's firing range to the units of
        // its side in the same formation.
        gFormationMode = gFormationMode ? 0 : 1;
        break;
    case 'd':
    case '`':
        if (have) UseSmokeDischargers(unit);
        break;
    case 'm':
        gShowLabels = gShowLabels ? 0 : 1;
        BarNotice(5, 5, gShowLabels ? "Map text ENABLED" : "Map text OFF");
        break;
    case 'w':
        if (have) FireOneWeapon(unit);
        break;
    default:
        gOs.redraw = false;
        break;
    }
}

} // namespace

// All conditions must hold together: the cheat flag is exactly 1, no PBEM password is set and both
// security values of the scenario are 0. AddButtons asks on each redraw.
bool DebugCommandsAllowed() {
    return FLAGCheatOn == 1 && !AnyPbemPassword() && gScenario.securityA == 0 && gScenario.securityB == 0;
}

void OrdersMapScreen(int16_t side) {
    const KeptTextSettings keptText;
    if (side < 0 || side > 1) return;
    // Starting with redraw and firstDrawing set makes the first pass draw the screen before it
    // polls for input.
    gOs = {side, true, true, false, {}};
    Enter(side);
    while (!gOs.ended) {
        ServeMessageQueue();
        if (gOs.redraw) {
            Draw();
            gOs.redraw = false;
            // Printed after Draw, which would otherwise wipe it, and then emptied so that it
            // appears once.
            if (!gOs.barNote.empty()) {
                ClearMessageBar();
                PrintAt(16, 8, "%s", gOs.barNote.c_str());
                RefreshScreen();
                gOs.barNote.clear();
            }
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        if (id > 0) {
            // The key that chose a menu item must not be left behind, or the next pass could run
            // it again through RunKey.
            gKeyCode = 0;
            RunCommand(id);
        } else if (gKeyCode > 0) {
            int16_t key = gKeyCode;
            gKeyCode = 0;
            // Folds capitals onto the lower-case cases of RunKey: 'A' is 65, and 65 + 32 is 97,
            // 'a'.
            if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
            RunKey(key);
        }
        // Scrolling repaints just the overview and the map, which is cheaper than a full Draw. It
        // is skipped when a redraw is pending.
        if (!gOs.redraw && !gOs.ended && ScrollViewByKeysOrEdge()) {
            ClearMouseButtons();
            DrawOverviewMap(side, false);
            DrawMapView(false, side);
        }
        if (!gOs.redraw && !gOs.ended) {
            // A right click that was handled keeps the left-click handler from running in the same
            // pass.
            if (HandleOrdersRightClick() || HandleOrdersLeftClick()) gOs.redraw = true;
        }
        const int16_t unit = gOrdersUnit;
        // A command or click may have cost the side its current unit. Passengers are exempt, and
        // the search for a live unit keeps the loop from stepping on and redrawing at every pass
        // once the side has none left.
        if (!gOs.ended && Valid(unit) && gUnit[unit].status > kStatusRouted && gUnit[unit].carriedBy < 0 &&
            FirstLiveUnit(side) >= 0) {
            NextAfterLoss();
            gOs.redraw = true;
        }
        PresentFrame();
    }
    ClearMouseButtons();
    ClearHexMarks();
    // Hands on the last current unit as the headquarters menu's pick, since the menu may have left
    // an older one there.
    gHqMenuPick = gOrdersUnit;
    MenuClose(&gScreenMenu);
    MenuClearActive();
}
