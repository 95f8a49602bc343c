// The map view: the window onto the hex map in the map pane. Zoom geometry per level, hex to pixel
// and back, clamping and centring the view, scrolling by keys or the screen edge, the map cursor,
// and picking the hex and the unit of a stack under a click. The view variables themselves and the
// zoom table live in game/shell/viewstate.h.
#pragma once

#include <cstdint>

// The outline of a hex at one zoom level: six edges (x0, y0, x1, y1) relative to the hex's top-left
// corner, in the order right side, lower right, lower left, left side, upper left, upper right.
struct MapZoomRow {
    uint8_t edge[6][4];
};
static_assert(sizeof(MapZoomRow) == 24);
extern const MapZoomRow gMapZoomRows[6];

// Geometry taken from a zoom row: horizontal step, vertical step, odd-row shift, top margin and side
// margin. The current zoom's values are what every conversion uses.
int16_t ZoomStepX(int16_t zoom);  // W: 11, 23, 35, 47, 52, 78
int16_t ZoomStepY(int16_t zoom);  // V: 7, 18, 27, 36, 44, 66
int16_t ZoomShift(int16_t zoom);  // S: 6, 12, 18, 24, 26, 39
int16_t ZoomTop(int16_t zoom);    // T: 3, 5, 8, 11, 13, 20
int16_t ZoomMargin(int16_t zoom); // M: 5, 11, 17, 23, 26, 39

extern int16_t gSelectedUnit;                           // unit picked by the last map click, -1 none
extern int16_t gLastClickX, gLastClickY, gLastClickPct; // hex and height percentage of that click

void ComputeViewSizeInHexes(int16_t widthPx, int16_t heightPx);
// Top-left corner of view cell (c, r) in map-pane pixels; odd map rows shift right.
void HexToPixel(int16_t c, int16_t r, int16_t& px, int16_t& py);
void HexToPixelCentre(int16_t c, int16_t r, int16_t& px, int16_t& py);
// The hex of view cell (c, r); both 65535 (as -1) when it is not on the map.
void ViewCellToHex(int16_t c, int16_t r, int16_t& x, int16_t& y);
void ViewCellToPixel(int16_t c, int16_t r, int16_t& px, int16_t& py);
int16_t ViewCellToHexAndPixel(int16_t c, int16_t r, int16_t& x, int16_t& y, int16_t& px, int16_t& py);
// The hex under screen point (px, py) of the pane and the point's height in it as a percentage from
// the top; false (outputs untouched) outside the pane, false with (-1, -1) when no hex is near.
bool PixelToHex(int16_t pane, int32_t px, int32_t py, int16_t& x, int16_t& y, int16_t& pct);

void ClampViewOrigin();
bool ClampHexToMap(int16_t& x, int16_t& y);
void CentreViewOnHex(int16_t x, int16_t y, bool present, int16_t viewSide);
bool ScrollViewBy(int16_t dx, int16_t dy);
bool ScrollViewByKeysOrEdge();
void MoveCursorInDirection(int16_t direction, bool redraw, bool recentre, int16_t steps);
void KeepCursorInView();
void KeepCursorInViewMargin();
void KeepHexInView(int16_t x, int16_t y);
bool HandleMapLeftClick();
bool HandleMapRightClick(int16_t side);
// The first unit in use on hex (x, y) whose stack band holds the percentage and that the side may
// see (not hidden, or its own; a negative side sees every unit); -1 none.
int16_t UnitInStackAt(int16_t x, int16_t y, int16_t pct, int16_t side);

// One step of an animated move: place, move the map cursor there, pause for the unit-move delay.
int16_t MoveObjectAndPause(int16_t viewSide, int16_t object, int16_t x, int16_t y);
