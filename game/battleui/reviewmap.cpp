/*
 * Runs a map viewer for looking over the units of both sides, with zoom, sight, unit data and
 * preferences at hand, until the exit button is chosen. Review holds the unit on show and the side
 * whose view is drawn, and MakeCurrent changes the two together. Each pass of the loop copies that
 * side to gCurrentPlayer, then handles either a button through RunButton or the overview, keys and
 * map clicks. Handlers only mark the page for redrawing; the next pass paints it.
 */
#include "game/battleui/reviewmap.h"

#include <algorithm>

#include "game/battleui/bartext.h"
#include "game/battleui/facing.h"
#include "game/battleui/markers.h"
#include "game/battleui/undo.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/unitorder.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/menus/prefscreen.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/unitinfo/unitdatascreen.h"
#include "game/unitinfo/encyclopaedia.h"
#include "game/unitinfo/statusline.h"
#include "game/turn/pathfind.h"

namespace {

// A unit of -1 means that none is on show; the unit buttons and the data screen then do nothing.
struct Review {
    int16_t unit = -1;
    int16_t viewSide = 0;
    bool redraw = true;
    bool done = false;
};

// The bounds are tested before the record is read, so -1 or a number past the end may be asked
// about.
bool InUse(int16_t u) {
    return u >= 0 && u < kUnitSlots && u < gUnitCount && gUnit[u].inUse;
}

// The map object's owner counts when it is 0 or 1; with another value, such as 0xFFFF, the side in
// the unit record is used.
int16_t OwnerOf(int16_t u) {
    const uint16_t owner = gLoc[u].owner;
    return owner <= 1 ? int16_t(owner) : int16_t(gUnit[u].side);
}

// A unit that is not in use is ignored, so a search that returned -1 leaves the current unit in
// place.
void MakeCurrent(Review& r, int16_t u) {
    if (!InUse(u)) return;
    r.unit = u;
    r.viewSide = OwnerOf(u);
    gSelectedFormation = int16_t(gUnit[u].formation);
}

struct Button {
    int16_t id, x, y, frame;
    char key;
    const char* help;
};
// Each id needs a case in RunButton. Redraw adds 215 and 197 separately, the first because its
// picture depends on a preference.
constexpr Button kButtons[] = {
    {7, 4, 55, 200, 'n', "Go to the Next Unit\n"},
    {11, 36, 55, 210, 'p', "Go to the Previous Unit\n"},
    {6, 68, 55, 455, 'f', "Find the Current Unit on the Map\n"},
    {3, 4, 235, 290, 'v', "Show Area Visable to Current Unit\n"},
    {9, 36, 235, 300, '+', "Zoom In"},
    {10, 68, 235, 305, '-', "Zoom Out"},
    {4, 4, 270, 310, 'c', "Clear Dark and Smoke Hexes\n"},
    {401, 68, 270, 635, 0, "Go to the Weapons Encyclopaedia"},
    {21, 68, 305, 440, 'q', "exit viewing the map"},
    {199, 4, 340, 700, '?', "Goto the Help Screen"},
};

void Redraw(const Review& r) {
    MenuSetActive(&gScreenMenu);
    ClearMouseButtons();
    LoadShapeFile("newbut.shp");
    ApplyScreenSize();
    // The background picture is drawn only when the screen pane is 640 wide; otherwise the screen
    // is cleared instead.
    if (gPaneRects[kWholeScreenPane][2] - gPaneRects[kWholeScreenPane][0] == 640)
        DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, 12, 0, 0);
    else
        ClearScreen(0);
    StartPaletteCycle();
    DrawMapView(false, r.viewSide);
    SetHelpLineArea(gPaneRects[kHelpLinePane][0], gPaneRects[kHelpLinePane][1], gPaneRects[kHelpLinePane][2],
                    gPaneRects[kHelpLinePane][3]);
    if (r.unit >= 0) DrawUnitStatusLine(r.unit, 0);
    DrawMapHeader();
    gCurrentPane = kRightPanel;
    MenuOpen(&gScreenMenu, 4, 7, -1, "");
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    PrintAt(25, 3, "REVIEW");
    for (const Button& b : kButtons) {
        MenuAddImageButton(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, b.frame, int16_t(b.key));
        SetHelpText(b.id, "%s", b.help);
    }
    // Picture and help text are chosen from the preference while painting, so switching it shows
    // only after a redraw.
    MenuAddImageButton(&gScreenMenu, 215, 4, 305, gScreenShapes, gPref.PREF_HEX_SIDE == 1 ? 550 : 555, 0);
    SetHelpText(215, "%s",
                gPref.PREF_HEX_SIDE != 0 ? "Visible Hex Sides are ON - Press to Change"
                                         : "Visible Hex Sides are OFF - Press to Change");
    MenuAddButtonWithKey(&gScreenMenu, 197, 25, 380, gMenuBut1Shapes, 20, 'x', "Preferences");
    SetHelpText(197, "Go to the preferences menu");
    DrawOverviewMap(gCurrentPlayer, false);
    RefreshScreen();
}

void OpenUnitData(Review& r) {
    if (r.unit < 0) return;
    // Both are set, because the next pass of the loop copies viewSide over gCurrentPlayer.
    r.viewSide = OwnerOf(r.unit);
    gCurrentPlayer = r.viewSide;
    UnitDataScreen(r.unit);
    r.redraw = true;
}

// A known id asks for a redraw, even when there was no unit to act on; an unknown one returns
// early and changes nothing.
void RunButton(Review& r, int id) {
    const bool have = r.unit >= 0;
    switch (id) {
    case 7:
        if (!have) break;
        MakeCurrent(r, NextUnitInUse(r.unit, true));
        // Marks on the map may belong to the unit just left, so they go with it.
        ClearHexMarks();
        break;
    case 11:
        if (!have) break;
        MakeCurrent(r, PreviousUnitInFormationOrder(r.unit));
        ClearHexMarks();
        break;
    case 6:
        if (!have) break;
        CentreViewOnUnit(r.unit);
        gSelectedFormation = int16_t(gUnit[r.unit].formation);
        ClearHexMarks();
        break;
    case 3:
        if (have) MarkFacingArcView(r.unit);
        break;
    case 9:
    case 10:
        // Both zoom buttons share this step: from zoom 5, zooming in stays at 5, and zooming out
        // gives 4.
        SetMapZoom(int16_t(std::clamp<int>(gZoom + (id == 9 ? 1 : -1), 0, 5)));
        CentreViewOnHex(gCursorX, gCursorY, false, r.viewSide);
        break;
    case 4:
        // Flips between 0 and 1, so a second press shows the smoke again, while the hex marks are
        // cleared both times.
        gSmokeShown = uint8_t(1 - gSmokeShown);
        ClearHexMarks();
        break;
    case 401:
        EncyclopaediaScreen();
        break;
    case 215:
        gPref.PREF_HEX_SIDE = int16_t(1 - gPref.PREF_HEX_SIDE);
        break;
    case 21:
        r.done = true;
        break;
    case 199:
        // The palette cycle rests while the help screen is up and starts again afterwards.
        StopPaletteCycle();
        ShowHelpScreen(3);
        StartPaletteCycle();
        break;
    case 197:
        PreferencesScreen(1, 0);
        break;
    default:
        return;
    }
    r.redraw = true;
    // Uses up the click that pressed the button, so the next pass does not take it for a click on
    // the map.
    ClearMouseButtons();
}

// A left click picks another unit on the hex; a right click on the current unit's hex opens its data.
void RunMapClicks(Review& r) {
    // Remembered before the handler runs, so a left click that came to nothing is not tried as a
    // right click.
    const bool left = gLeftButton != 0;
    bool acted = false;
    if (left) acted = HandleMapLeftClick();
    if (!acted && !left) {
        if (!HandleMapRightClick(r.viewSide)) return;
        if (r.unit >= 0 && gLoc[r.unit].x == gCursorX && gLoc[r.unit].y == gCursorY)
            OpenUnitData(r);
        r.redraw = true;
        return;
    }
    if (!acted) return;
    BuildOccupancyMap(r.viewSide);
    // An empty hex must give -1, or a gSelectedUnit left from an earlier pick could be taken for a
    // unit standing here.
    const int16_t picked = CountAllUnitsAtHex(gCursorX, gCursorY) == 0 ? int16_t(-1) : gSelectedUnit;
    if (InUse(picked) && picked != r.unit) {
        MakeCurrent(r, picked);
        gCurrentPlayer = r.viewSide;
    }
    r.redraw = true;
}

} // namespace

// Searches upwards by unit number and, with wrap, goes on from 0 up to and including the starting
// unit. With units 2 and 6 in use, 6 leads to 2, or to -1 without wrap; a unit alone in use finds
// itself.
int16_t NextUnitInUse(int16_t unit, bool wrap) {
    const int16_t count = int16_t(std::min<int>(gUnitCount, kUnitSlots));
    for (int16_t u = int16_t(unit + 1); u < count; ++u)
        if (gUnit[u].inUse) return u;
    if (!wrap) return -1;
    for (int16_t u = 0; u < count && u <= unit; ++u)
        if (gUnit[u].inUse) return u;
    return -1;
}

int16_t FirstReviewUnit() {
    int16_t u = FirstUnitOfSide(0);
    if (u < 0 || !InUse(u)) return -1;
    // A first unit whose status is kStatusRouted or higher is passed over for the next one in
    // formation order.
    if (gUnit[u].status >= kStatusRouted) u = NextUnitInFormationOrder(u, 0, true);
    if (!InUse(u)) return -1;
    // A carried unit is replaced by its carrier.
    const int16_t carrier = gUnit[u].carriedBy;
    if (carrier >= 0 && InUse(carrier)) u = carrier;
    return u;
}

void ReviewMapScreen() {
    const KeptTextSettings keptText;
    ReseedFromClock();
    BuildOccupancyMap(0);
    PlaceUnitIdTags();
    SetPointer(0, 0);
    MenuClearActive();
    ClearHelpTexts();
    ToggleObjectiveFlags(false, false);
    gEditorMode = 0;
    // The review shows both sides, so the hidden flags of units, and below of markers, are
    // cleared. Nothing in this screen sets them again on the way out.
    for (int o = 0; o < kUnitSlots; ++o)
        gLoc[o].hidden = 0;
    constexpr int kMarkerRun = 1000; // one entrenchment marker and one minefield slot per unit
    for (int o = 0; o < kMarkerRun; ++o) {
        gLoc[kObjEntrenchFirst + o].hidden = 0;
        gLoc[kObjMinefieldFirst + o].hidden = 0;
    }
    Review r;
    MakeCurrent(r, FirstReviewUnit());
    // With no unit to start from, the review looks from side 0 and leaves the cursor where it was.
    r.viewSide = 0;
    if (r.unit >= 0) {
        r.viewSide = OwnerOf(r.unit);
        gCursorX = gLoc[r.unit].x;
        gCursorY = gLoc[r.unit].y;
    }
    ApplyScreenSize();
    ClearScreen(0);
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
    while (!r.done) {
        ServeMessageQueue();
        // Done on every pass, since a handler may have changed viewSide in the one before.
        gCurrentPlayer = r.viewSide;
        gTargetPointer = 0;
        gMapHelpInfo = 1;
        if (r.redraw) {
            Redraw(r);
            r.redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        if (id > 0) {
            gKeyCode = 0;
            RunButton(r, id);
        } else {
            if (gLeftButton && HandleOverviewClick(gCurrentPlayer, false)) {
                DrawOverviewMap(gCurrentPlayer, false);
                // RunMapClicks runs later in the same pass and would otherwise take this click as
                // a pick on the map.
                ClearMouseButtons();
            }
            if (gKeyCode == ' ') {
                gKeyCode = 0;
                OpenUnitData(r);
            } else if (!r.redraw && ScrollViewByKeysOrEdge()) {
                ClearMouseButtons();
                DrawMapView(false, r.viewSide);
            }
            // Once the data screen has been open, clicks wait until the page has been painted
            // again.
            if (!r.redraw) RunMapClicks(r);
        }
        PresentFrame();
    }
    ClearMouseButtons();
    ClearHexMarks();
    MenuClose(&gScreenMenu);
    MenuClearActive();
    // Redraw starts the cycle, so it has to be stopped on leaving.
    StopPaletteCycle();
}
