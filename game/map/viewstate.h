// The map view's start state and zoom levels: the view and cursor variables every map screen shares,
// the zoom table (16.16 shape scale and scroll step per level), and a unit's icon shapes by season.
#pragma once

#include <array>
#include <cstdint>

#include "game/common/iconshapes.h"
#include "game/common/mapviewvars.h"

struct ZoomLevel {
    int32_t scale;      // 16.16 fixed point
    int16_t scrollStep; // hexes
};
extern const ZoomLevel gZoomTable[kZoomLevels];

// Icon number -> two shape numbers of the icon table (65535 where it has none).
extern const std::array<std::array<uint16_t, 2>, kIconCount> gIconShapes;

// Origin (0, 0), full-size zoom, every map object off the map, cursor shown at (1, 1).
void ResetMapViewState();
// gZoom, gZoomScale and gScrollStep from the table (any level but 0..5 gives 4), then the view size.
void SetMapZoom(int16_t level);
void UpdateViewSizeForPane(int16_t pane);
// Gives the unit's map object the owner side and the icon shapes that fit the season and region.
void SetUnitIconShapes(int16_t side, int16_t unit);
