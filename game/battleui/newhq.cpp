/*
 * Runs a modal page on which one unit changes formation. AssignUnitToNewHq first turns away units
 * that may not move, then loops over overview clicks, buttons, scrolling and map clicks, redrawing
 * when something changed. A map click goes to TakeClick, which checks the unit found in
 * gSelectedUnit and writes the new formation and slot. The loop ends on a completed or refused
 * assignment, on quit or on escape.
 */
#include "game/battleui/newhq.h"

#include "game/battleui/bartext.h"
#include "game/battleui/undo.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

// A non-zero ms holds the message for that fixed time; zero leaves the waiting to MessagePause.
void Refusal(int16_t unit, const char* line1, const char* line2, uint32_t ms) {
    ClearMessageBar();
    DrawUnitStatusLine(unit, 1);
    gCurrentPane = kMessageBarPane;
    PrintAt(240, 2, "%s", line1);
    PrintAt(240, 12, "%s", line2);
    RefreshScreen();
    if (ms)
        Delay(ms);
    else
        MessagePause();
}

// Rebuilds the menu as well as the maps, so it must run before the first MenuPoll. The button ids
// 2 to 5 are the cases of the switch in AssignUnitToNewHq.
void Draw(int16_t unit) {
    if (gPanes[kRightPanel]) gfx::FillPane(gPanes[kRightPanel], 0);
    MenuSetActive(&gScreenMenu);
    DrawPaneShapeFrame(kWholeScreenPane, 12, false);
    DrawUnitStatusLine(unit, 0);
    gCurrentPane = kMessageBarPane;
    PrintAt(220, 2, "GET NEW HQ UNIT");
    DrawOverviewMap(gCurrentPlayer, false);
    DrawMapView(false, gCurrentPlayer);
    gCurrentPane = kRightPanel;
    MenuOpen(&gScreenMenu, 4, 1, -1, "");
    PrintAt(18, 4, "GET NEW HQ");
    MenuAddImageButton(&gScreenMenu, 3, 4, 20, gScreenShapes, 300, '+');
    MenuAddImageButton(&gScreenMenu, 4, 36, 20, gScreenShapes, 305, '-');
    MenuAddImageButton(&gScreenMenu, 2, 68, 20, gScreenShapes, 455, 'f');
    MenuAddImageButton(&gScreenMenu, 5, 36, 50, gScreenShapes, 440, 'q');
    SetHelpText(3, "Zoom the Map\n");
    SetHelpText(4, "Unzoom the Map\n");
    SetHelpText(2, "Go to the Current Unit\n");
    SetHelpText(5, "Quit and Return to the Deploy Menu\n");
    RefreshScreen();
}

// A click on a unit of the side in another formation; true when the page ends.
bool TakeClick(int16_t unit) {
    // Returning false keeps the page open, which is what happens for no unit, the unit itself, an
    // enemy, a unit not in use or one of the same formation.
    const int16_t v = gSelectedUnit;
    if (v < 0 || v >= gUnitCount || v >= kUnitSlots || v == unit) return false;
    if (gUnit[v].side != gCurrentPlayer || gUnit[v].inUse != 1) return false;
    const uint16_t g = gUnit[v].formation;
    UnitRecord& u = gUnit[unit];
    if (g == u.formation) return false;
    // Only core into non-core is barred here. The refusal returns true, so the page closes
    // although nothing was assigned.
    if (u.campaignCore && !gUnit[v].campaignCore) {
        CentreViewOnUnit(unit);
        Refusal(unit, "Core units may not", "be assigned to support formations!", 2000);
        return true;
    }
    // Members are counted before the unit's own formation changes, so it does not count itself:
    // joining a formation with four units in use gives it slot 4.
    int16_t n = 0;
    for (int16_t w = 0; w < gUnitCount && w < kUnitSlots; ++w)
        if (gUnit[w].inUse == 1 && gUnit[w].side == u.side && gUnit[w].formation == g) ++n;
    u.formation = g;
    u.formationSlot = uint8_t(n);
    ClearMessageBar();
    DrawUnitStatusLine(unit, 1);
    gCurrentPane = kMessageBarPane;
    PrintAt(240, 2, "UNIT ASSIGNED TO ");
    PrintAt(240, 12, "FORMATION %s ", FormationDesignator(int16_t(g)));
    RefreshScreen();
    MessagePause();
    return true;
}

} // namespace

void AssignUnitToNewHq(int16_t unit) {
    if (unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return;
    MenuClearActive();
    ClearHelpTexts();
    const uint16_t f = gUnit[unit].formation;
    // The purchase mode the formation was bought in tells its kind: 2 and above, campaign support.
    if (f < kFormationSlots && gForm[f].campaignMode >= 2) {
        Refusal(unit, "Support units may not", "be assigned new HQs", 0);
        return;
    }
    // A formation's HQ has to stay, because hqUnit would go on naming a unit that had left. The
    // level only selects the wording.
    if (f < kFormationSlots && gForm[f].hqUnit == uint16_t(unit)) {
        const uint8_t level = gForm[f].hqLevel;
        const char* who = level == 1   ? "Company HQ units may not"
                          : level == 2 ? "A Batallion HQ unit may not"
                          : level == 3 ? "The Battle group HQ unit may not"
                                       : "Platoon HQ units may not";
        Refusal(unit, who, "be assigned to other formations!", 2000);
        return;
    }
    // A selection left from before the page opened must not be taken for the player's choice.
    gSelectedUnit = -1;
    bool redraw = true;
    for (bool done = false; !done;) {
        ServeMessageQueue();
        if (redraw) {
            Draw(unit);
            redraw = false;
        }
        // The id stays -1 when the overview took the click, and the switch then falls to its
        // default case, which still looks at scrolling and map clicks.
        int id = -1;
        if (HandleOverviewClick(gCurrentPlayer, true)) {
            CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
            redraw = true;
        } else {
            id = MenuPoll(true);
        }
        UpdateHelpLine(15, true);
        switch (id) {
        case 2:
            CentreViewOnUnit(unit);
            redraw = true;
            break;
        case 3:
        case 4:
            // Zoom stays within 0 to 5; at either end the button only recentres the view.
            if (id == 3 && gZoom < 5) SetMapZoom(int16_t(gZoom + 1));
            if (id == 4 && gZoom > 0) SetMapZoom(int16_t(gZoom - 1));
            CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
            redraw = true;
            break;
        case 5:
            CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
            done = true;
            break;
        case kEscapeId:
            done = true;
            break;
        default:
            if (ScrollViewByKeysOrEdge()) {
                redraw = true;
            } else if (HandleMapLeftClick()) {
                done = TakeClick(unit);
                // A click that was not accepted still gets a fresh page. When TakeClick ended the
                // page, the loop stops before this redraw is used.
                redraw = true;
            }
            break;
        }
        PresentFrame();
    }
    // Browsing moves the cursor about the map, so it is put back on the unit before the page
    // closes.
    gCursorX = gLoc[unit].x;
    gCursorY = gLoc[unit].y;
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
}
