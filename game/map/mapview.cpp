// The map view's geometry, conversions, clamps, centring, scrolling, cursor and clicks.
#include "game/map/mapview.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapdraw.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"
#include "game/shell/sound.h"

// Converts between screen points, view cells and map hexes, and turns scrolling, cursor moves and
// clicks into changes of shared globals. The zoom table below supplies the measurements for that
// arithmetic through the current gZoom. View origin changes pass through ClampViewOrigin before
// the map is drawn. A click runs from PixelToHex to a hex and height percentage, which
// UnitInStackAt matches to a unit. The remembered last click lets both mouse buttons tell a new
// spot from a repeated one.
const MapZoomRow gMapZoomRows[6] = {
    {{{11, 3, 11, 7}, {11, 7, 6, 10}, {5, 10, 0, 7}, {0, 7, 0, 3}, {0, 3, 5, 0}, {6, 0, 11, 3}}},
    {{{23, 5, 23, 18}, {23, 18, 12, 23}, {11, 23, 0, 18}, {0, 18, 0, 5}, {0, 5, 11, 0}, {12, 0, 23, 5}}},
    {{{35, 8, 35, 27}, {35, 27, 18, 35}, {17, 35, 0, 27}, {0, 27, 0, 8}, {0, 8, 17, 0}, {18, 0, 35, 8}}},
    {{{47, 11, 47, 36}, {47, 36, 24, 47}, {23, 47, 0, 36}, {0, 36, 0, 11}, {0, 11, 23, 0}, {24, 0, 47, 11}}},
    {{{52, 13, 52, 44}, {52, 44, 26, 56}, {26, 56, 0, 44}, {0, 44, 0, 13}, {0, 13, 26, 0}, {26, 0, 52, 13}}},
    {{{78, 20, 78, 66}, {78, 66, 39, 84}, {39, 84, 0, 66}, {0, 66, 0, 20}, {0, 20, 39, 0}, {39, 0, 78, 20}}},
};

int16_t gSelectedUnit = -1;
// Hexes on the map have coordinates from 0 up, so starting at -1 makes the first click count as a
// new spot.
int16_t gLastClickX = -1, gLastClickY = -1, gLastClickPct = -1;

namespace {

// Reads the six edges as 24 consecutive bytes, so the accessors can pick single coordinates by
// flat index: 6 is the x where the second edge ends, 8 the x where the third begins. A zoom
// outside 0 to 5 falls back to kDefaultZoom instead of indexing past the table.
const uint8_t* ZoomBytes(int16_t zoom) {
    if (zoom < 0 || zoom > 5) zoom = kDefaultZoom;
    return &gMapZoomRows[zoom].edge[0][0];
}
int16_t W() {
    return ZoomStepX(gZoom);
}

// Bounds gUnitCount to 0 through kObjUnitCount, so a bad count cannot run the unit loops over gLoc
// beyond that limit.
int16_t UnitsToScan() {
    if (gUnitCount < 0) return 0;
    return gUnitCount > kObjUnitCount ? int16_t(kObjUnitCount) : gUnitCount;
}

// The overview window follows a scroll along each axis that moved, within the map.
void FollowWithOverview(int16_t dx, int16_t dy) {
    // The overview shows 80 rows here and 100 columns below; an axis no longer than that has
    // nothing to scroll. With gMaxY 120, an origin of 38 and dy 4, 42 is cut back to 40.
    if (dy != 0 && gMaxY > 80) {
        int v = gOverviewY + dy;
        if (v > gMaxY - 80) v = gMaxY - 80;
        if (v < 0) v = 0;
        gOverviewY = int16_t(v);
    }
    if (dx != 0 && gMaxX > 100) {
        int v = gOverviewX + dx;
        if (v > gMaxX - 100) v = gMaxX - 100;
        if (v < 0) v = 0;
        gOverviewX = int16_t(v);
    }
}

// Steps 1 to 3 of both clicks: the hex under the mouse, the cursor there, the stack pick.
bool ClickedHex(int16_t& x, int16_t& y, int16_t& pct) {
    if (!PixelToHex(int16_t(gMapPane), gMouseX, gMouseY, x, y, pct)) {
        // A click that hits no hex is consumed here. After a hit the buttons stay set, and the
        // calling handler clears them once it has finished.
        ClearMouseButtons();
        return false;
    }
    gCursorX = x;
    gCursorY = y;
    PlayClickSound();
    return true;
}

// A hex inside the allowed area only nudges the view, by two hexes per axis, when it lies close to
// an edge; one outside recentres the view. With 20 columns and hiCols 0, a hex at dx 19 shifts the
// view right by 2. With hiCols and hiRows at 2 the right and bottom nudges cannot fire, because dx
// and dy already stay below those limits.
void KeepInView(int16_t x, int16_t y, int16_t lo, int16_t hiCols, int16_t hiRows, int16_t side) {
    if (gViewX + lo <= x && x < gViewX + gViewCols - hiCols && gViewY + lo <= y &&
        y < gViewY + gViewRows - hiRows) {
        int16_t dx = int16_t(x - gViewX), dy = int16_t(y - gViewY);
        if (dx < 2) gViewX = int16_t(gViewX - 2);
        if (dy < 2) gViewY = int16_t(gViewY - 2);
        if (dx > gViewCols - 2) gViewX = int16_t(gViewX + 2);
        if (dy > gViewRows - 2) gViewY = int16_t(gViewY + 2);
        ClampViewOrigin();
        DrawMapView(true, gViewSide);
    } else {
        CentreViewOnHex(x, y, true, side);
    }
}

} // namespace

int16_t ZoomStepX(int16_t zoom) {
    return ZoomBytes(zoom)[0];
}
int16_t ZoomStepY(int16_t zoom) {
    return ZoomBytes(zoom)[3];
}
int16_t ZoomShift(int16_t zoom) {
    return ZoomBytes(zoom)[6];
}
int16_t ZoomTop(int16_t zoom) {
    return ZoomBytes(zoom)[1];
}
int16_t ZoomMargin(int16_t zoom) {
    return ZoomBytes(zoom)[8];
}

// Counts whole hexes only. The top or side margin is taken off first because neighbouring rows
// overlap and odd rows are shifted. At zoom 2, a width of 717 gives (717 - 17) / 35 = 20 columns.
void ComputeViewSizeInHexes(int16_t widthPx, int16_t heightPx) {
    gViewRows = int16_t((heightPx - ZoomTop(gZoom)) / ZoomStepY(gZoom));
    gViewCols = int16_t((widthPx - ZoomMargin(gZoom)) / ZoomStepX(gZoom));
}

void HexToPixel(int16_t c, int16_t r, int16_t& px, int16_t& py) {
    // Parity comes from the map row, not the view row, so the shift stays with the same hexes as
    // the view scrolls. At zoom 2 with gViewY 3, cell (0, 0) starts at x 18.
    int p = (gViewY + r) % 2; // keeps the dividend's sign: -1 for odd negative rows
    py = int16_t(r * ZoomStepY(gZoom));
    px = int16_t(c * ZoomStepX(gZoom) + p * ZoomShift(gZoom));
}

void HexToPixelCentre(int16_t c, int16_t r, int16_t& px, int16_t& py) {
    HexToPixel(c, r, px, py);
    int16_t h = int16_t((W() + 1) / 2);
    px = int16_t(px + h);
    py = int16_t(py + h);
}

void ViewCellToHex(int16_t c, int16_t r, int16_t& x, int16_t& y) {
    x = int16_t(c + gViewX);
    y = int16_t(r + gViewY);
    // The unsigned cast turns a negative coordinate into a large number, so one comparison per
    // axis rejects both ends.
    if (uint16_t(x) >= uint32_t(gMaxX) || uint16_t(y) >= uint32_t(gMaxY)) x = y = int16_t(-1);
}

void ViewCellToPixel(int16_t c, int16_t r, int16_t& px, int16_t& py) {
    HexToPixel(c, r, px, py);
}

int16_t ViewCellToHexAndPixel(int16_t c, int16_t r, int16_t& x, int16_t& y, int16_t& px, int16_t& py) {
    ViewCellToHex(c, r, x, y);
    // Off the map, px and py keep their old values. The return is 1 either way, so callers must
    // test x for -1.
    if (x != -1) ViewCellToPixel(c, r, px, py);
    return 1;
}

bool PixelToHex(int16_t pane, int32_t px, int32_t py, int16_t& x, int16_t& y, int16_t& pct) {
    if (pane < 0 || pane >= kPaneCount) return false;
    const int16_t* rect = gPaneRects[pane];
    if (px < rect[0] || py < rect[1] || px >= rect[2] || py >= rect[3]) return false;
    const int16_t lx = int16_t(px - rect[0]), ly = int16_t(py - rect[1]);
    const int16_t w = W(), v = ZoomStepY(gZoom);
    // Plain division ignores the odd-row shift and the slanted edges, so this cell is only an
    // estimate. The search covers two cells around it each way and takes the nearest centre; on a
    // tie the first one found stays.
    const int16_t c0 = int16_t(lx / w), r0 = int16_t(ly / v);
    bool found = false;
    int16_t best = 0, bestX = -1, bestY = -1, bestPy = 0;
    for (int16_t c = int16_t(c0 - 2); c <= c0 + 2; ++c)
        for (int16_t r = int16_t(r0 - 2); r <= r0 + 2; ++r) {
            int16_t hx, hy, cx = 0, cy = 0;
            ViewCellToHexAndPixel(c, r, hx, hy, cx, cy);
            if (hx == -1) continue;
            int16_t d = RoundedDistance(lx, ly, int16_t(cx + w / 2), int16_t(cy + w / 2));
            if (!found || d < best) {
                found = true;
                best = d;
                bestX = hx;
                bestY = hy;
                bestPy = cy;
            }
        }
    if (!found) {
        x = y = -1;
        pct = 0;
        return false;
    }
    x = bestX;
    y = bestY;
    // Height is measured against the horizontal step: at zoom 2, 14 pixels below the hex's top
    // gives 1400 / 35 = 40.
    pct = int16_t(((ly - bestPy) * 100) / w);
    return true;
}

void ClampViewOrigin() {
    if (gViewX < 0) gViewX = 0;
    // On a map larger than the view, the origin stops one short of a flush fit: with gMaxX 100 and
    // 20 columns the highest value is 79.
    if (gViewX + gViewCols >= gMaxX) gViewX = int16_t(gMaxX - gViewCols - 1);
    if (gViewY < 0) gViewY = 0;
    if (gViewY + gViewRows >= gMaxY) gViewY = int16_t(gMaxY - gViewRows - 1);
}

bool ClampHexToMap(int16_t& x, int16_t& y) {
    bool changed = false;
    if (x < 0) x = 0, changed = true;
    if (x > gMaxX - 1) x = int16_t(gMaxX - 1), changed = true;
    if (y < 0) y = 0, changed = true;
    if (y > gMaxY - 1) y = int16_t(gMaxY - 1), changed = true;
    return changed;
}

void CentreViewOnHex(int16_t x, int16_t y, bool present, int16_t viewSide) {
    gViewX = int16_t(x - gViewCols / 2);
    gViewY = int16_t(y - gViewRows / 2);
    ClampViewOrigin();
    DrawMapView(present, viewSide);
    // Copied after clamping, so the overview starts at the same hex as the view actually drawn.
    gOverviewX = gViewX;
    gOverviewY = gViewY;
    DrawOverviewMap(viewSide, true);
}

bool ScrollViewBy(int16_t dx, int16_t dy) {
    const int16_t oldX = gViewX, oldY = gViewY;
    gViewX = int16_t(gViewX + dx);
    gViewY = int16_t(gViewY + dy);
    ClampViewOrigin();
    // Compares clamped origins, so pushing against the map's border reports false. Nothing is
    // drawn here; the result tells the caller whether the view changed.
    bool moved = gViewX != oldX || gViewY != oldY;
    if (moved) FollowWithOverview(dx, dy);
    // The pause happens even without movement. A larger gScrollSpeed means a longer wait, and a
    // negative one becomes zero before the unsigned cast.
    Delay(uint32_t(gScrollSpeed > 0 ? gScrollSpeed : 0));
    return moved;
}

bool ScrollViewByKeysOrEdge() {
    if (gArrowUp > 0 || gArrowDown > 0 || gArrowLeft > 0 || gArrowRight > 0) {
        SetMapZoom(gZoom);
        bool moved;
        const int16_t s = gScrollStep;
        if (gArrowUp > 0)
            moved = ScrollViewBy(0, int16_t(-s));
        else if (gArrowDown > 0)
            moved = ScrollViewBy(0, s);
        else if (gArrowLeft > 0)
            moved = ScrollViewBy(int16_t(-s), 0);
        else
            moved = ScrollViewBy(s, 0);
        // One direction is served per call, in the order up, down, left, right. Clearing all four
        // drops any others pressed at the same time.
        gArrowUp = gArrowDown = gArrowLeft = gArrowRight = 0;
        return moved;
    }
    const int16_t* box = gPaneRects[7];
    // The mouse inside pane 7 blocks edge scrolling, but not the arrow keys, which were handled
    // above.
    if (gMouseX >= box[0] && gMouseX < box[2] && gMouseY >= box[1] && gMouseY < box[3]) return false;
    SetMapZoom(gZoom);
    const int32_t e = gScrollSensitivity;
    const int16_t s = gScrollStep;
    bool moved = false;
    if (gMouseX <= e) moved = ScrollViewBy(int16_t(-s), 0);
    if (gMouseX >= gScreenWidth - e) moved = ScrollViewBy(s, 0);
    // Vertical scrolling waits until the horizontal one moves nothing, so a mouse in a corner
    // slides the view sideways to the map's border first.
    if (!moved && gMouseY <= e) moved = ScrollViewBy(0, int16_t(-s));
    if (!moved && gMouseY >= gScreenHeight - e) moved = ScrollViewBy(0, s);
    return moved;
}

void MoveCursorInDirection(int16_t direction, bool redraw, bool recentre, int16_t steps) {
    HexStep(direction, steps, gCursorX, gCursorY, gCursorX, gCursorY);
    // A step past the border leaves the cursor on the outermost row or column.
    ClampHexToMap(gCursorX, gCursorY);
    if (redraw)
        DrawMapView(true, gCurrentPlayer);
    else if (recentre)
        CentreViewOnHex(gCursorX, gCursorY, true, gViewSide);
}

void KeepCursorInView() {
    KeepInView(gCursorX, gCursorY, 0, 0, 0, gViewSide);
}

void KeepCursorInViewMargin() {
    KeepInView(gCursorX, gCursorY, 1, 2, 2, gViewSide);
}

void KeepHexInView(int16_t x, int16_t y) {
    KeepInView(x, y, 1, 2, 2, gCurrentPlayer);
}

// Splits the hex's height into equal bands, one per stack position. With stackCount 3, index 1
// takes 33 up to but not including 66. Neighbouring bands share the same rounded boundary, so they
// neither overlap nor leave gaps. A count of zero is treated as 1, which avoids dividing by zero.
int16_t UnitInStackAt(int16_t x, int16_t y, int16_t pct, int16_t side) {
    const int16_t n = UnitsToScan();
    for (int16_t u = 0; u < n; ++u) {
        const MapObjectRecord& o = gLoc[u];
        if (o.x != x || o.y != y || !IsUnitInUse(u)) continue;
        if (side >= 0 && o.hidden != 0 && o.owner != uint16_t(side)) continue;
        const int count = o.stackCount > 0 ? o.stackCount : 1;
        const int k = o.stackIndex;
        if (k * 100 / count <= pct && pct < (k + 1) * 100 / count) return u;
    }
    return -1;
}

bool HandleMapLeftClick() {
    if (!gLeftButton) return false;
    int16_t x, y, pct;
    if (!ClickedHex(x, y, pct)) return false;
    const bool shift = IsShiftKeyDown();
    if (x != gLastClickX || y != gLastClickY || pct != gLastClickPct) {
        gLastClickX = x;
        gLastClickY = y;
        gLastClickPct = pct;
        // Repeating the same spot skips this lookup and keeps the current selection. Shift on a
        // new spot deselects and also blocks the fallback below.
        gSelectedUnit = shift ? int16_t(-1) : UnitInStackAt(x, y, pct, gCurrentPlayer);
    }
    // A click between the bands of a crowded hex still picks a unit there, as the computer counts it.
    if (gSelectedUnit == -1 && !IsEdgeHex(x, y) && gHexOccupancy[HexIndex(x, y)] != 0 && !shift) {
        // Takes the lowest-numbered visible unit on the hex, whatever its band.
        const int16_t n = UnitsToScan();
        for (int16_t u = 0; u < n; ++u) {
            const MapObjectRecord& o = gLoc[u];
            if (o.x != x || o.y != y || !IsUnitInUse(u)) continue;
            if (o.hidden != 0 && o.owner != uint16_t(gCurrentPlayer)) continue;
            gSelectedUnit = u;
            break;
        }
    }
    ClearMouseButtons();
    return true;
}

bool HandleMapRightClick(int16_t side) {
    if (!gRightButton) return false;
    int16_t x, y, pct;
    if (!ClickedHex(x, y, pct)) return false;
    if (x != gLastClickX || y != gLastClickY || pct != gLastClickPct) {
        gLastClickX = x;
        gLastClickY = y;
        gLastClickPct = pct;
        // Unlike the left click, this has no shift handling and no fallback, so a miss between
        // bands leaves -1. The last-click values are shared, so a right click on the spot just
        // left-clicked keeps that selection.
        gSelectedUnit = UnitInStackAt(x, y, pct, side);
    }
    ClearMouseButtons();
    return true;
}

int16_t MoveObjectAndPause(int16_t viewSide, int16_t object, int16_t x, int16_t y) {
    PlaceObject(object, x, y);
    gCursorX = x;
    gCursorY = y;
    // The pause is at least 5, which also keeps a negative setting from becoming a huge unsigned
    // delay.
    Delay(gUnitMoveDelay < 5 ? 5u : uint32_t(gUnitMoveDelay));
    return 1;
}
