// The map view's start state and zoom levels: the view and cursor variables every map screen shares,
// the zoom table (16.16 shape scale and scroll step per level), and a unit's icon shapes by season.
#pragma once

#include <array>
#include <cstdint>

extern int16_t gViewX, gViewY;       // map column and row of the top-left view cell
extern int16_t gViewCols, gViewRows; // view size in hex columns and rows
extern int16_t gZoom;                // zoom level 0..5; 4 is full size
extern int32_t gZoomScale;           // 16.16 scale of unit and object shapes at this zoom
extern int16_t gScrollStep;          // hexes moved by one scroll step
extern int32_t gMapPane;             // the pane the map is drawn in, always 0
extern int16_t gCursorX, gCursorY;   // the map cursor hex
extern int16_t gCursorTile;          // tile number of the cursor shape
extern uint8_t gCursorHidden;        // non-zero: the cursor shape is not drawn
extern uint8_t gViewSide;            // the side whose view recentring and scrolling redraw (2 in the editor)
extern int32_t gGridLayout;          // 1: odd rows lie half a hex to the right (the only layout set)

inline constexpr int kZoomLevels = 6;
inline constexpr int kDefaultZoom = 4;
struct ZoomLevel {
    int32_t scale;      // 16.16 fixed point
    int16_t scrollStep; // hexes
};
extern const ZoomLevel gZoomTable[kZoomLevels];

// Icon number -> two shape numbers (the second 65535 for a single-shape icon).
inline constexpr int kIconCount = 8384;
extern const std::array<std::array<uint16_t, 2>, kIconCount> gIconShapes;

// Origin (0, 0), full-size zoom, every map object off the map, cursor shown at (1, 1).
void ResetMapViewState();
// gZoom, gZoomScale and gScrollStep from the table (any level but 0..5 gives 4), then the view size.
void SetMapZoom(int16_t level);
void UpdateViewSizeForPane(int16_t pane);
// Gives the unit's map object the owner side and the icon shapes that fit the season and region.
void SetUnitIconShapes(int16_t side, int16_t unit);
