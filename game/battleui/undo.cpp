/*
 * Helpers for the battle screen that put a move back, bring a unit into view and paint the
 * single-weapon panel. The first two end by moving the shared cursor and centring the view on it
 * for the current player; when there is nothing to show they return without touching either.
 */
#include "game/battleui/undo.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/forces/unitorder.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/common/resources.h"
#include "game/turn/movestep.h"
#include "game/turn/pathfind.h"
#include "game/turn/radius.h"
#include "game/turn/retreat.h"

void UndoLastMove() {
    const int16_t u = RestoreUndoMove();
    if (u < 0) return;
    gCursorX = int16_t(gUndoMove.x);
    gCursorY = int16_t(gUndoMove.y);
    // Marked after the move is restored, so the radius starts from the unit's old position, and
    // before centring, so the view is drawn with it.
    MarkMovementRadius(u);
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
}

void CentreViewOnUnit(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    const int16_t p = gUnit[unit].firstPassenger;
    // A unit without a hex, such as one at -1, is looked up through its first passenger's
    // position.
    if (x <= 0 && p >= 0 && p < kUnitSlots) {
        x = gLoc[p].x;
        y = gLoc[p].y;
    }
    // Accepts 1 to gMaxX - 1 and 1 to gMaxY - 1: with gMaxX at 40, column 39 is centred and column
    // 40 is ignored.
    if (x < 1 || x > gMaxX - 1 || y < 1 || y > gMaxY - 1) return;
    gCursorX = x;
    gCursorY = y;
    CentreViewOnHex(x, y, false, gCurrentPlayer);
}

// Only paints the panel; the key 1 to 4 it asks for has to be read by the caller.
void ShowSingleWeaponPanel(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const UnitRecord& u = gUnit[unit];
    const uint16_t target = u.fireOrder;
    // fireOrder also holds orders that are not unit numbers. Those lie at or above kUnitSlots and
    // get no distance and no target lines.
    const int16_t distance = target < kUnitSlots ? UnitDistance(unit, int16_t(target)) : 0;
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    DefinePane(6, int(ox + 180), int(oy + 290), int(ox + 481), int(oy + 421));
    gfx::Pane* pane = gPanes[6];
    if (!pane) return;
    gfx::FillPane(pane, 1);
    gCurrentPane = 6;
    UseFontIfLoaded(gFont1);
    SetTextInk(13);
    gTextBackground = -1;
    gTextLeftMargin = 12;
    PrintAt(12, 6, "FIRE ONLY THE SELECTED WEAPON");
    PrintAt(12, 16, "select a weapon to fire (1-4)\n");
    int16_t y = int16_t(gTextCursorY + 9);
    const int16_t line = FontLineHeight(gCurrentFont) > 0 ? FontLineHeight(gCurrentFont) : 10;
    for (int16_t s = 0; s < 4; ++s, y = int16_t(y + line)) {
        const int16_t w = u.weapon[s];
        if (w < 0 || w >= kWeaponSlots) {
            PrintAt(8, y, "-                  \n");
            continue;
        }
        PrintAt(8, y, "%d. %.15s ", s + 1, gWeaponTable[w].name);
        PrintAt(150, y, "he:%d", u.ammo[s][kAmmoHE]);
        // The first slot adds up its three armour-piercing kinds, so 10 AP, 5 sabot and 3 HEAT
        // show as ap:18; the other slots show plain AP alone.
        const int ap = s == 0 ? u.ammo[0][kAmmoAP] + u.ammo[0][kAmmoSabot] + u.ammo[0][kAmmoHEAT] : u.ammo[s][kAmmoAP];
        PrintAt(200, y, "ap:%d", ap);
        PrintAt(250, y, "rg:%d\n", gWeaponTable[w].range);
    }
    if (target < kUnitSlots) {
        y = int16_t(y + 9);
        PrintAt(8, y, "Target: %.15s\n", gUnit[target].name);
        PrintAt(8, int16_t(y + line), "Range:  %3u hex%s", unsigned(distance), distance > 1 ? "es" : "");
    }
    gfx::DrawLine(pane, 0, 0, 300, 0, 0, 8);
    gfx::DrawLine(pane, 300, 0, 300, 130, 0, 8);
    gfx::DrawLine(pane, 300, 130, 0, 130, 0, 8);
    gfx::DrawLine(pane, 0, 130, 0, 0, 0, 8);
    SetTextInk(10);
    gTextLeftMargin = 0;
    RefreshScreen();
}
