/*
 * Edits the scenario's victory hexes in place: position, points and owner go straight into
 * gScenario, with no separate copy to confirm or drop. ObjectiveEditorScreen loops until quit,
 * handing buttons to RunButton, digit keys to RunKey, and Enter or map clicks to PlaceObjective.
 * The Page record carries the objective in hand, the remembered hex and the redraw and quit flags
 * between them. Each objective also has a flag object on the map, which has to move whenever its
 * coordinates do.
 */
#include "game/battleui/objectiveeditor.h"

#include <algorithm>

#include "game/battleui/bartext.h"
#include "game/battleui/markers.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/unitinfo/statusline.h"

namespace {

// Passed to the map routines where a player number, 0 or 1, would otherwise go.
constexpr int16_t kAllViews = 2;
// Used for column and row alike: there is no empty state for an objective, so cleared ones all lie
// together on hex 2, 2.
constexpr int16_t kClearedHex = 2;

struct Button {
    int16_t id, x, y, frame;
    char key;
    const char* help;
};
// The ids are the cases of RunButton, so a new button needs an entry here and a case there.
constexpr Button kButtons[] = {
    {7, 4, 20, 200, 'n', "Move Cursor to the Next Victory Objective [n]\n"},
    {8, 36, 20, 210, 'p', "Move Cursor to the Previous Victory Objective [p]\n"},
    {9, 68, 20, 285, 'o', "Move Cursor to Victory Objective Location [o]\n"},
    {13, 4, 50, 650, 'v', "Change Victory Objective Control [v]\n"},
    {11, 36, 50, 640, 'a', "Add to Victory Objective Point Value [a]\n"},
    {12, 68, 50, 645, 's',
     "Subtract from Victory Objective Point Value [s]. <50 point V hexes will be ignored by the AI\n"},
    {2, 4, 80, 300, '+', "Zoom the Map [+]\n"},
    {3, 36, 80, 305, '-', "Unzoom the Map [-]\n"},
    {14, 68, 80, 310, 'c', "Clear all objectives and/or set all objective values"},
    {10, 4, 110, 440, 'q', "Return to the Scenario Edit Menu [q]\n"},
};

// k indexes the vhX, vhY, vhValue and vhOwner arrays and stays within 0 to kVictoryHexes - 1.
struct Page {
    int k = 0;
    int16_t markX = 0, markY = 0; // the remembered hex, which carries the display mark
    bool redraw = true;
    bool quit = false;
};

// Coordinates for which HexAt gives no record are passed over.
void SetMark(int16_t x, int16_t y, uint8_t on) {
    if (HexRecord* h = HexAt(x, y)) h->displayMark = on;
}

// Builds the whole page anew, menu included, so that the objective number and value in the message
// bar match the current k.
void Layout(const Page& p) {
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("newbut.shp");
    ClearScreen(0);
    DrawMapView(false, kAllViews);
    gCurrentPane = kRightPanel;
    MenuOpen(&gScreenMenu, 4, 6, -1, "SET OBJ\n");
    for (const Button& b : kButtons) {
        MenuAddImageButton(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, b.frame, int16_t(b.key));
        SetHelpText(b.id, "%s", b.help);
    }
    DrawOverviewMap(gCurrentPlayer, false);
    DrawMapHeader();
    gCurrentPane = kMessageBarPane;
    SetTextInk(10);
    PrintAt(160, 2, "Objective %d", p.k);
    PrintAt(160, 12, "MOVE CURSOR TO NEW OBJECTIVE");
    PrintAt(160, 22, "Objective Value: %d ", int(gScenario.vhValue[p.k]));
    RefreshScreen();
}

void CentreOnObjective(int k, int16_t side) {
    CentreViewOnHex(gScenario.vhX[k], gScenario.vhY[k], false, side);
}

void PlaceObjective(Page& p) {
    DrawMapView(false, kAllViews);
    ClearMouseButtons();
    // The old mark goes first, because markX and markY are its only record and are overwritten
    // below.
    SetMark(p.markX, p.markY, 0);
    gScenario.vhX[p.k] = uint8_t(gCursorX);
    gScenario.vhY[p.k] = uint8_t(gCursorY);
    p.markX = gCursorX;
    p.markY = gCursorY;
    SetMark(p.markX, p.markY, 1);
    // Flag objects are numbered in step with the objectives, so objective k owns object
    // kObjFlagFirst + k.
    PlaceObject(int16_t(kObjFlagFirst + p.k), gCursorX, gCursorY);
    // Setting the preference before a call without toggle makes the flags show, so the new
    // position can be seen at once even if they were switched off.
    gPref.PREF_OBJ_FLAGS = 1;
    ToggleObjectiveFlags(false, false);
    DrawMapView(false, kAllViews);
}

// Asks three separate questions, for position, value and owner. Each can be declined while the
// others still take effect, and every change is written as soon as it is answered.
void ClearAndSetAll() {
    gfx::Pane* bar = PaneByNumber(kMessageBarPane);
    auto clearBar = [bar] {
        if (bar) gfx::FillPane(bar, 0);
        gCurrentPane = kMessageBarPane;
    };
    // Empties the bar and makes it the current pane, which PrintAt needs after the map routines
    // have run.
    clearBar();
    PrintAt(5, 5, "Clear all Victory hexes (Y/N)?");
    if (WaitAnswer() == 'y') {
        for (int k = 0; k < kVictoryHexes; ++k) {
            gScenario.vhX[k] = kClearedHex;
            gScenario.vhY[k] = kClearedHex;
            // Moves the flag object along with the scenario's coordinates, so the two do not
            // disagree.
            PlaceObject(int16_t(kObjFlagFirst + k), kClearedHex, kClearedHex);
        }
        gCursorX = gCursorY = kClearedHex;
        ClearHexMarks();
        CentreViewOnHex(kClearedHex, kClearedHex, false, gCurrentPlayer);
    }
    clearBar();
    const int16_t value = InputNumber(kMessageBarPane, "Enter a value for ALL Victory Hexes (0..250) (> 250 leaves unaltered) ");
    // Anything outside 0 to 250, such as 251, leaves every value as it was; the limit also keeps
    // the number within a byte.
    if (value >= 0 && value <= 250)
        for (uint8_t& v : gScenario.vhValue)
            v = uint8_t(value);
    clearBar();
    CentreViewOnHex(kClearedHex, kClearedHex, false, gCurrentPlayer);
    const int16_t owner =
        InputNumber(kMessageBarPane, "Enter 0 to set all to Player 1, 1 for P2, 2 as neutral, 3 to leave as is ");
    // The answer 3, like any other number outside 0 to 2, leaves the owners alone.
    if (owner >= 0 && owner <= 2) {
        for (uint8_t& o : gScenario.vhOwner)
            o = uint8_t(owner);
        clearBar();
        CentreViewOnHex(kClearedHex, kClearedHex, false, gCurrentPlayer);
    }
    ToggleObjectiveFlags(false, false);
}

void RunButton(Page& p, int id) {
    switch (id) {
    case 7:
        // Next and previous wrap round: with 21 objectives, 20 is followed by 0 and 0 is preceded
        // by 20.
        p.k = p.k == kVictoryHexes - 1 ? 0 : p.k + 1;
        CentreOnObjective(p.k, gCurrentPlayer);
        break;
    case 8:
        p.k = p.k == 0 ? kVictoryHexes - 1 : p.k - 1;
        CentreOnObjective(p.k, gCurrentPlayer);
        break;
    case 9:
        // Unlike next and previous, this also sets the remembered hex to the objective's position.
        gCursorX = p.markX = gScenario.vhX[p.k];
        gCursorY = p.markY = gScenario.vhY[p.k];
        CentreOnObjective(p.k, kAllViews);
        break;
    case 13:
        // The owner cycles 0, 1, 2 and back to 0, that is player 1, player 2 and neutral.
        gScenario.vhOwner[p.k] = uint8_t((gScenario.vhOwner[p.k] + 1) % 3);
        // The preference is zeroed so that the toggle below always flips it to on; the flags end
        // up shown whatever the setting was.
        gPref.PREF_OBJ_FLAGS = 0;
        ToggleObjectiveFlags(false, true);
        DrawMapView(false, kAllViews);
        break;
    case 11:
        gScenario.vhValue[p.k] = RaisedObjectiveValue(gScenario.vhValue[p.k]);
        break;
    case 12:
        gScenario.vhValue[p.k] = LoweredObjectiveValue(gScenario.vhValue[p.k]);
        break;
    case 2:
        SetMapZoom(int16_t(std::min<int>(gZoom + 1, 5)));
        CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
        break;
    case 3:
        SetMapZoom(int16_t(std::max<int>(gZoom - 1, 0)));
        CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
        break;
    case 14:
        ClearAndSetAll();
        break;
    case 10:
    case kEscapeId:
        p.quit = true;
        // Quitting skips the redraw request at the end, as does an id that has no case.
        return;
    default:
        return;
    }
    p.redraw = true;
}

// The digit keys step the cursor: 7 9 6 3 1 4 in the six hex directions, 8 and 2 by a row.
bool RunKey(Page& p, int16_t key) {
    // Direction 0 is the right-hand key 6 and the numbers run clockwise round the keypad, so 3 is
    // direction 1 and 9 is direction 5.
    static constexpr struct {
        char key;
        int16_t direction;
    } kSteps[] = {{'7', 4}, {'9', 5}, {'6', 0}, {'3', 1}, {'1', 2}, {'4', 3}};
    for (const auto& s : kSteps)
        if (key == s.key) {
            MoveCursorInDirection(s.direction, false, false, 1);
            p.markX = gCursorX;
            p.markY = gCursorY;
            return true;
        }
    if (key == '8' || key == '2') {
        // The row is held within 0 to gMaxY - 1, so a step off the top or bottom edge leaves the
        // cursor where it is.
        gCursorY = int16_t(std::clamp<int>(gCursorY + (key == '8' ? -1 : 1), 0, int(gMaxY) - 1));
        p.markX = gCursorX;
        p.markY = gCursorY;
        return true;
    }
    return false;
}

} // namespace

// 240 becomes 245, while 241 and above stay put, so the sum cannot overflow the byte.
uint8_t RaisedObjectiveValue(uint8_t value) {
    return value < 241 ? uint8_t(value + 5) : value;
}

// 10 becomes 5, while 9 and below stay put, so stepping down does not reach zero; only the prompt
// for all hexes sets a smaller value.
uint8_t LoweredObjectiveValue(uint8_t value) {
    return value > 9 ? uint8_t(value - 5) : value;
}

// Leaves the cursor wherever the editing ended. Changes are already in gScenario when the loop
// stops, so escape does not undo them.
void ObjectiveEditorScreen() {
    const KeptTextSettings keptText;
    MenuClose(&gScreenMenu);
    ToggleObjectiveFlags(false, false);
    Page p;
    gCursorX = p.markX = gScenario.vhX[0];
    gCursorY = p.markY = gScenario.vhY[0];
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
    ClearHelpTexts();
    while (!p.quit) {
        ServeMessageQueue();
        if (p.redraw) {
            Layout(p);
            p.redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        // A button takes precedence over the keyboard. Dropping the key code keeps the keypress
        // behind a shortcut from being read again as a cursor or Enter command.
        if (id > 0) {
            gKeyCode = 0;
            RunButton(p, id);
            ClearMouseButtons();
        } else if (gKeyCode > 0) {
            int16_t key = gKeyCode;
            gKeyCode = 0;
            if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
            // 13 is the Enter key, which places the objective at the cursor just as a map click
            // does.
            if (key == 13) {
                PlaceObjective(p);
            } else if (RunKey(p, key)) {
                KeepCursorInViewMargin();
                CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
                p.redraw = true;
            }
        }
        if (p.quit) break;
        // Mouse and scrolling wait while a redraw is pending, so they act on a page that shows the
        // latest state.
        if (!p.redraw) {
            // The overview is tried before the map, so a click it handles moves the view and
            // places nothing.
            if (gLeftButton && HandleOverviewClick(gCurrentPlayer, false)) {
                DrawOverviewMap(gCurrentPlayer, false);
                DrawMapView(false, kAllViews);
                ClearMouseButtons();
            } else if (HandleMapLeftClick() || HandleMapRightClick(gCurrentPlayer)) {
                PlaceObjective(p);
            } else if (ScrollViewByKeysOrEdge()) {
                DrawMapView(false, gCurrentPlayer);
                // Scrolling can move the cursor, and the remembered hex is kept level with it.
                p.markX = gCursorX;
                p.markY = gCursorY;
            }
        }
        PresentFrame();
    }
    ClearMouseButtons();
    // Display marks live in the shared map records and would stay visible after the editor closes.
    ClearHexMarks();
    MenuClose(&gScreenMenu);
}
