// The map view's variables that every map screen and the rules that move the cursor share.
#pragma once

#include <cstdint>

inline constexpr int kZoomLevels = 6;
inline constexpr int kDefaultZoom = 4;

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
