// Map drawing: the visible part of the map painted into the map pane layer by layer (terrain, edges,
// rivers, shadows, roads, fields, buildings, grid, markers, units, aircraft, labels, smoke, cursor),
// showing each side only the objects it may see.
#pragma once

#include <cstdint>

extern uint8_t gShowLabels;  // map text labels drawn
extern uint8_t gShowUnitIds; // ID labels of the selected formation's units drawn
extern uint8_t gSmokeShown;  // smoke layer drawn (exactly 1)

// Every hex, for DrawTileLayer's flag mask.
inline constexpr uint32_t kAllHexes = 0x80000000u;

// Per-zoom offsets of tile and unit shadows.
extern const int8_t kTileShadowDx[6], kTileShadowDy[6], kUnitShadowDx[6], kUnitShadowDy[6];

// The whole view; viewSide 2 (the editors) owns nothing, so only objects not hidden show. Draws
// nothing while display delays are off.
void DrawMapView(bool present, int16_t viewSide);
void DrawTileLayer(const int16_t* layer, uint32_t flagMask);
void DrawTileLayerShadow(const int16_t* layer, uint32_t flagMask);
void DrawEdgeLayer();
// One shape at view cell (c, r) at its stack place; unit shapes are turned to the facing in degrees
// (mirrored between 90 and 270), object shapes to a hex direction 0..5.
void DrawUnitShape(int16_t c, int16_t r, uint16_t shape, int16_t facing, int16_t stackIndex,
                   int16_t stackCount);
void DrawObjectShape(int16_t c, int16_t r, uint16_t shape, int16_t direction, int16_t stackIndex,
                     int16_t stackCount);
void DrawUnitShapeShadow(int16_t c, int16_t r, uint16_t shape, int16_t facing, int16_t stackIndex,
                         int16_t stackCount, int16_t dx, int16_t dy);
void DrawGroundObjects(int16_t viewSide);
void DrawMarkerObjects(int16_t viewSide);
void DrawAirUnits(int16_t viewSide);
void DrawUnitShadows(int16_t viewSide);
void DrawAirShadows(int16_t viewSide);
void DrawUnitIdLabel(int16_t viewSide, int16_t unit);
void DrawHexGrid();
void DrawMapLabels();
void DrawCursor();
void OutlineHex(int16_t px, int16_t py);
void DrawHexLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void DrawHexLineColoured(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int colour);
// Frame of the action-menu shapes at the pane's top-left corner.
void DrawPaneShapeFrame(int pane, int frame, bool present);
// The draw point of a shape at its stack place, relative to the cell's top-left pixel.
void StackPlaceOffset(int16_t stackIndex, int16_t stackCount, int16_t& dx, int16_t& dy);
