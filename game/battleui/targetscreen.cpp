/*
 * Lets the player step through the targets found for one unit, see range and accuracy for each,
 * and choose one or fire at once. TargetScreen builds the list in gTargetList and loops over menu
 * input; each change of entry or zoom asks for a full redraw by Draw, which moves the view and the
 * shared map cursor to the target. SetTarget writes the choice into the unit's fireOrder, where
 * firing picks it up. On leaving, the cursor and view go back to the firing unit.
 */
#include "game/battleui/targetscreen.h"

#include "game/battleui/bartext.h"
#include "game/combat/hitchance.h"
#include "game/combat/fireorder.h"
#include "game/combat/shots.h"
#include "game/combat/targets.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/upcalls.h"
#include "game/forces/unitrules.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"

// An empty list gives 0, so the result can be stored as an index without a check. With n = 3,
// index 1 gives 2 and index 2 gives 0.
int16_t NextTargetEntry(int16_t i, int16_t n) {
    return n <= 0 || i + 1 >= n ? 0 : int16_t(i + 1);
}

// Index 0 or below wraps to the last entry: with n = 3, index 0 gives 2. An empty list gives 0
// here too.
int16_t PreviousTargetEntry(int16_t i, int16_t n) {
    return n <= 0 ? 0 : i <= 0 ? int16_t(n - 1) : int16_t(i - 1);
}

// Numbers outside the unit table draw nothing. The line goes over the map as it stands, so the map
// has to be drawn first, as Draw does.
void DrawLineOfFire(int16_t unit, int16_t target) {
    if (unit < 0 || unit >= kUnitSlots || target < 0 || target >= kUnitSlots) return;
    DrawHexLineColoured(gLoc[unit].x, gLoc[unit].y, gLoc[target].x, gLoc[target].y, 15);
    PresentFrame();
}

namespace {

void SetTarget(int16_t unit, int16_t target, int16_t r) {
    UnitRecord& u = gUnit[unit];
    // A unit set to hold its fire at short range must be able to reach the chosen target, so the
    // limit grows to one hex beyond it: with a limit of 5 and a target at 8 it becomes 9. A limit
    // that already covers the target is not reduced.
    if (u.engageRange < r) u.engageRange = uint8_t(r + 1);
    // Ranging gained on a target counts only while the target stays the same, so choosing the same
    // one again keeps it.
    if (u.fireOrder != uint16_t(target)) {
        u.rangingCount = 0;
        u.fireOrder = uint16_t(target);
    }
}

void Draw(int16_t unit, int16_t target) {
    ApplyScreenSize();
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("newbut.shp");
    gCursorX = gLoc[target].x;
    gCursorY = gLoc[target].y;
    CentreViewOnHex(gCursorX, gCursorY, false, int16_t(gUnit[unit].side));
    DrawMapView(false, int16_t(gUnit[unit].side));
    DrawLineOfFire(unit, target);
    DrawUnitStatusLine(target, 1);
    const int16_t r = UnitDistance(target, unit);
    // The preview flag covers just this call; left on, it would mark a later real shot as a
    // preview.
    gHitChancePreview = 1;
    int16_t a = HitChance(unit, gUnit[unit].weapon[0], target, r, 0);
    gHitChancePreview = 0;
    // A negative chance is shown as 0%.
    if (a < 0) a = 0;
    gCurrentPane = kMessageBarPane;
    SetTextInk(13);
    PrintAt(320, 4, "Range to Target ");
    // A hex is counted as 50 yards or 50 metres alike, so a target 8 hexes away reads 400 in
    // either unit.
    if (gRangeCode == 0)
        PrintAt(320, 14, "%u yards", unsigned(r * 50));
    else if (gRangeCode == 1)
        PrintAt(320, 14, "%u metres", unsigned(r * 50));
    else
        PrintAt(320, 14, "%u hexes", unsigned(r));
    PrintAt(320, 24, "Accuracy %d%%", a);
    SetTextInk(10);
    gCurrentPane = kRightPanel;
    if (gPanes[kRightPanel]) gfx::FillPane(gPanes[kRightPanel], 0);
    MenuOpen(&gScreenMenu, 4, 5, -1, "   TARGET   \n");
    MenuAddImageButton(&gScreenMenu, 3, 4, 30, gScreenShapes, 200, 'n');
    MenuAddImageButton(&gScreenMenu, 2, 36, 30, gScreenShapes, 210, 'p');
    MenuAddImageButton(&gScreenMenu, 4, 68, 30, gScreenShapes, 235, 't');
    MenuAddImageButton(&gScreenMenu, 6, 4, 60, gScreenShapes, 300, '+');
    MenuAddImageButton(&gScreenMenu, 7, 36, 60, gScreenShapes, 305, '-');
    MenuAddImageButton(&gScreenMenu, 8, 68, 60, gScreenShapes, 240, 'f');
    MenuAddImageButton(&gScreenMenu, 9, 36, 90, gScreenShapes, 440, 'q');
    RefreshScreen();
}

void StoreHelp() {
    SetHelpText(3, "Go to the Next Target on List\n");
    SetHelpText(2, "Go to the Previous Target on List\n");
    SetHelpText(4, "Select this Unit as a Target\n");
    SetHelpText(6, "Zoom the Map\n");
    SetHelpText(7, "Unzoom the Map\n");
    SetHelpText(8, "Select this Unit as a Target and Fire\n");
    SetHelpText(9, "Exit without Setting Target\n");
}

} // namespace

// Runs until a target is set, a shot is fired or the player quits. currentTarget only decides
// which entry is shown first; if it is not in the list, the first entry is.
void TargetScreen(int16_t unit, int16_t currentTarget) {
    const KeptTextSettings keptText;
    if (unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return;
    ApplyScreenSize();
    gHitChancePreview = 1;
    BuildTargetList(unit);
    gHitChancePreview = 0;
    // A negative entry ends the list, so one in first place means there is nothing to show. This
    // return comes before the menu is closed and the screen cleared.
    if (gTargetList[0] < 0) {
        ClearMessageBar();
        PrintAt(16, 12, "NO TARGETS ");
        RefreshScreen();
        Delay(1000);
        MessagePause();
        return;
    }
    // Counts up to the first negative entry, or to the table's end when the list is full and has
    // no end mark.
    int16_t n = 0;
    while (n < kTargetListSize && gTargetList[n] >= 0)
        ++n;
    int16_t sel = 0;
    for (int16_t i = 0; i < n; ++i)
        if (gTargetList[i] == currentTarget) sel = i;
    MenuClose(&gScreenMenu);
    ClearScreen(0);
    ClearHelpTexts();
    bool redraw = true;
    for (bool done = false; !done;) {
        ServeMessageQueue();
        if (redraw) {
            Draw(unit, gTargetList[sel]);
            redraw = false;
        }
        StoreHelp();
        const int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        // Taken before the switch can move sel, so setting or firing uses the target that is on
        // screen.
        const int16_t target = gTargetList[sel];
        switch (id) {
        case 3:
            sel = NextTargetEntry(sel, n);
            redraw = true;
            break;
        case 2:
            sel = PreviousTargetEntry(sel, n);
            redraw = true;
            break;
        case 4:
            SetTarget(unit, target, UnitDistance(target, unit));
            done = true;
            break;
        case 6:
        case 7:
            // Zoom stays within 0 to 5; at either end the button only redraws the same view.
            SetMapZoom(int16_t(id == 6 ? (gZoom < 5 ? gZoom + 1 : 5) : (gZoom > 0 ? gZoom - 1 : 0)));
            CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
            redraw = true;
            break;
        case 8:
            // With no shots left, or a unit already retreating or worse, the button does nothing
            // and the screen stays open.
            if (ShotsAvailable(unit, 0, 0) != 0 && gUnit[unit].status < kStatusRetreating) {
                // FireWeapon is not told the target, so the fire order has to be set before it is
                // called.
                SetTarget(unit, target, UnitDistance(unit, target));
                FireWeapon(unit, -1);
                if (gUnitFired) UpdateUnitSighting(unit, 2, 0);
                KeepCursorInView();
                done = true;
            }
            break;
        case 9:
        case kEscapeId:
            done = true;
            break;
        default:
            // No button was pressed, so a map click may have selected a unit; if that unit is in
            // the list it becomes the shown entry, otherwise nothing changes.
            if (id < 0 && HandleMapLeftClick())
                for (int16_t i = 0; i < n; ++i)
                    if (gTargetList[i] == gSelectedUnit) {
                        sel = i;
                        redraw = true;
                    }
            break;
        }
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    // Draw left the shared cursor on the last target shown, so it is put back on the firing unit.
    gCursorX = gLoc[unit].x;
    gCursorY = gLoc[unit].y;
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
}
