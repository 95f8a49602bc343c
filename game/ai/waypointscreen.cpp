// The WAY-POINTS map screen: the player clicks the hexes of a formation's route.
#include "game/ai/waypoints.h"

#include <cctype>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/upcalls.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/resources.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

inline constexpr int kMapPane = 0;
inline constexpr int kRightPanel = 1;
inline constexpr int kMessageBar = 3;
inline constexpr int16_t kEnterKey = 13;

// What the screen keeps between passes of its loop. next is the slot the coming click fills, the
// anchor is the hex from which the trial line to the cursor is drawn, and redraw asks for the menu
// and the prompt to be built again before the next poll.
struct Screen {
    int16_t formation = 0;
    int16_t next = 0;
    int16_t anchorX = 0, anchorY = 0;
    bool redraw = true;
};

// The hex of the formation's HQ, or its carrier's; the cursor's hex when it has none.
void StartUnitHex(int16_t f, int16_t& x, int16_t& y) {
    // Set first, so that each early return leaves the cursor's hex as the answer. The callers pass
    // gCursorX and gCursorY themselves, and for them an early return changes nothing.
    x = gCursorX;
    y = gCursorY;
    int32_t u = gForm[f].hqUnit;
    if (u < 0 || u >= kUnitSlots) return;
    const int16_t c = gUnit[u].carriedBy;
    if (c >= 0 && c < kUnitSlots) u = c;
    if (gLoc[u].x < 0 || gLoc[u].y < 0) return;
    x = gLoc[u].x;
    y = gLoc[u].y;
}

bool StrictlyInside(int16_t x, int16_t y) {
    // The same bounds as IsValidWayPoint, so a hex accepted here is one the route drawing will not
    // skip.
    return x > 0 && x < gMaxX - 1 && y > 0 && y < gMaxY - 1;
}

void Draw(Screen& s) {
    ApplyScreenSize();
    LoadShapeFile("newbut.shp");
    SetHelpLineArea(gLayoutRects[4][0], gLayoutRects[4][1], gLayoutRects[4][2], gLayoutRects[4][3]);
    gTextLeftMargin = 4;
    gMinItemWidth = 94;
    UseFontIfLoaded(gKfFont4);
    gCurrentPane = kRightPanel;
    gTextBackground = 14;
    SetTextInk(1);
    MenuOpen(&gScreenMenu, 4, 1, -1, "   WAY-POINTS");
    // The number after the menu is the id that MenuPoll hands back; the loop in WayPointScreen and
    // the texts in StoreHelp use the same ids, so the three must change together.
    MenuAddImageButton(&gScreenMenu, 2, 4, 20, gScreenShapes, 300, '+');
    MenuAddImageButton(&gScreenMenu, 3, 36, 20, gScreenShapes, 305, '-');
    MenuAddImageButton(&gScreenMenu, 9, 68, 20, gPzButShapes, 40, 'c');
    MenuAddImageButton(&gScreenMenu, 7, 4, 50, gScreenShapes, 455, 'f');
    MenuAddImageButton(&gScreenMenu, 10, 36, 50, gScreenShapes, 440, 'q');
    DrawOverviewMap(gCurrentPlayer, true);
    RefreshScreen();
    FillPaneRecorded(kMessageBar, 0);
    gTextBackground = -1;
    gCurrentPane = kMessageBar;
    SetTextInk(13);
    // Slots count from 0, the prompt from 1: slot 0 is shown as 1, slot 124 as 125.
    PrintAt(14, 14, "MOVE CURSOR TO WAY-POINT %d", int(s.next + 1));
    SetTextInk(10);
    RefreshScreenForPane(5);
    gCurrentPane = kRightPanel;
    s.redraw = false;
}

void StoreHelp() {
    SetHelpText(2, "Zoom the Map\n");
    SetHelpText(3, "Unzoom the Map\n");
    SetHelpText(9, "Clear All Way-Points\n");
    SetHelpText(7, "Go to the Formation HQ Unit\n");
    SetHelpText(10, "Return to the HQ Menu\n");
}

void Redraw(Screen& s) {
    s.next = DrawWayPoints(gCursorX, gCursorY, s.formation);
    s.redraw = true;
}

// The keys of the screen; true when one acted.
bool Key(Screen& s, int16_t key) {
    static constexpr struct {
        // The digits lie as on a numeric keypad, and the directions run clockwise from 6 (east)
        // through 3, 1, 4 and 7 to 9. 8 and 2 have no hex direction and change the row directly
        // further down.
        char key;
        int16_t direction;
    } kSteps[] = {{'6', 0}, {'3', 1}, {'1', 2}, {'4', 3}, {'7', 4}, {'9', 5}};
    const int16_t k = int16_t(std::tolower(key));
    for (const auto& step : kSteps)
        if (k == step.key) {
            MoveCursorInDirection(step.direction, false, false, 1);
            Redraw(s);
            // Comes after Redraw, which draws the map again and would otherwise cover this trial
            // line.
            DrawHexLineColoured(s.anchorX, s.anchorY, gCursorX, gCursorY, 15);
            RefreshScreenForPane(kMapPane);
            return true;
        }
    switch (k) {
    case '8':
    case '2':
        // The row stays within 0 to gMaxY - 1. At an edge the key moves nothing but still redraws
        // and counts as handled.
        if (k == '8' && gCursorY > 0) --gCursorY;
        if (k == '2' && gCursorY < gMaxY - 1) ++gCursorY;
        Redraw(s);
        DrawHexLineColoured(s.anchorX, s.anchorY, gCursorX, gCursorY, 15);
        RefreshScreenForPane(kMapPane);
        return true;
    case 'i':
        // Jumps ten rows and stops at the edge: row 7 goes to 0.
        gCursorY = int16_t(gCursorY >= 10 ? gCursorY - 10 : 0);
        break;
    case 'm':
        // On a map of 60 rows, row 49 goes to 59, and so does any row from 50 on.
        gCursorY = int16_t(gCursorY < gMaxY - 10 ? gCursorY + 10 : gMaxY - 1);
        break;
    case 'j':
        gCursorX = int16_t(gCursorX >= 10 ? gCursorX - 10 : 0);
        break;
    case 'k':
        gCursorX = int16_t(gCursorX < gMaxX - 10 ? gCursorX + 10 : gMaxX - 1);
        break;
    default:
        return false;
    }
    // Reached only by the ten-hex jumps, which draw no trial line.
    Redraw(s);
    return true;
}

} // namespace

void WayPointScreen(int16_t formation) {
    if (formation < 0 || formation >= kFormationSlots) return;
    Screen s;
    s.formation = formation;
    ApplyScreenSize();
    ClearScreen(0);
    ClearHexMarks();
    MenuClose(&gScreenMenu);
    MenuSetActive(&gScreenMenu);
    if (gBaseWidth == 640 && gBaseHeight == 480) DrawShapeFrame(gPanes[5], gScreenShapes, 0, 0, 0);
    gTextBackground = -1;
    StartUnitHex(formation, gCursorX, gCursorY);
    s.anchorX = gCursorX;
    s.anchorY = gCursorY;
    s.next = DrawWayPoints(gCursorX, gCursorY, formation);
    // A route that already exists is continued from its end: cursor and anchor move to the last
    // way-point, and the second drawing centres the view there.
    if (s.next > 0 && IsValidWayPoint(formation, s.next - 1)) {
        gCursorX = s.anchorX = WayX(formation, s.next - 1);
        gCursorY = s.anchorY = WayY(formation, s.next - 1);
        s.next = DrawWayPoints(gCursorX, gCursorY, formation);
    }
    ClearHelpTexts();
    for (bool done = false; !done;) {
        ServeMessageQueue();
        MenuSetActive(&gScreenMenu);
        if (s.redraw) Draw(s);
        StoreHelp();
        const int id = MenuPoll(true);
        UpdateHelpLine(1, true);
        // Stays true when a menu item was chosen; only the default case clears it, so one pass
        // never handles both a button and a key.
        bool acted = true;
        switch (id) {
        case 2:
        case 3:
            // Zoom is kept within 0 to 5; at a limit the button only redraws.
            if (id == 2 && gZoom < 5) SetMapZoom(int16_t(gZoom + 1));
            if (id == 3 && gZoom > 0) SetMapZoom(int16_t(gZoom - 1));
            s.next = DrawWayPoints(gCursorX, gCursorY, formation);
            CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
            s.redraw = true;
            break;
        case 9:
            ClearWayPoints(formation);
            StartUnitHex(formation, gCursorX, gCursorY);
            CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
            s.anchorX = gCursorX;
            s.anchorY = gCursorY;
            // An empty route takes its first way-point in slot 0, and the anchor set above is the
            // HQ's hex again, so the trial line starts there.
            s.next = 0;
            s.redraw = true;
            break;
        case 7:
            StartUnitHex(formation, gCursorX, gCursorY);
            s.next = DrawWayPoints(gCursorX, gCursorY, formation);
            // The view goes to the HQ, but the anchor stays at the end of the route, since the
            // next leg starts from there. With an empty route the anchor is left alone.
            if (s.next > 0) {
                s.anchorX = WayX(formation, s.next - 1);
                s.anchorY = WayY(formation, s.next - 1);
            }
            s.redraw = true;
            break;
        case 10:
        case kEscapeId:
            done = true;
            break;
        default:
            acted = false;
            break;
        }
        const int16_t key = gKeyCode;
        // Enter is left out here and stays in gKeyCode for the placing step below, which treats it
        // like a click on the cursor's hex.
        if (!acted && key != 0 && key != kEnterKey) {
            acted = Key(s, key);
            gKeyCode = 0;
        }
        if (!acted && !s.redraw && ScrollViewByKeysOrEdge()) {
            // Scrolling takes the cursor along to the middle of the view, so the next key step
            // starts from what the player sees: first column 20 with 16 columns gives 28.
            gCursorX = int16_t(gViewX + gViewCols / 2);
            gCursorY = int16_t(gViewY + gViewRows / 2);
            s.next = DrawWayPoints(gCursorX, gCursorY, formation);
            RefreshScreenForPane(kMapPane);
            s.redraw = true;
        }
        if (HandleOverviewClick(gCurrentPlayer, true)) {
            DrawOverviewMap(gCurrentPlayer, true);
            s.next = DrawWayPoints(gCursorX, gCursorY, formation);
            s.redraw = true;
        }
        // A pass that has just changed the view or the cursor has asked for a redraw and places
        // nothing; the way-point waits until Draw has run and the prompt is up to date.
        if (!done && !s.redraw) {
            const bool enter = key == kEnterKey;
            if (enter) gKeyCode = 0;
            // The map click is looked at only when the menu returned no item, so a click on a
            // button does not place a way-point as well.
            if ((id < 0 && HandleMapLeftClick()) || enter) {
                ClearMouseButtons();
                // A hex on the outer ring uses up the click but stores nothing.
                if (StrictlyInside(gCursorX, gCursorY)) {
                    SetWayPoint(formation, s.next, gCursorX, gCursorY);
                    // Gives the slot for the next click: with slots 0 to 2 filled, this click went
                    // to 3 and the result is 4.
                    s.next = DrawWayPoints(gCursorX, gCursorY, formation);
                    s.anchorX = gCursorX;
                    s.anchorY = gCursorY;
                    s.redraw = true;
                }
            }
        }
        PresentFrame();
    }
    // The menu, mouse buttons, hex marks and text background are globals shared with other
    // screens, so they are put back before returning.
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    ClearHexMarks();
    gTextBackground = -1;
}
