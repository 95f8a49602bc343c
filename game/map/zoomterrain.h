// Zoomed terrain shape sets: each set of a zoom level other than full size is built on demand from
// the full-size set, nearest pixel, and kept on disk for later runs.
#pragma once

#include <cstdint>

// 1 when terrain set `set` is available at the current zoom (loaded, read from its file or built
// now), 0 when the full-size set is missing or malformed.
int16_t BuildZoomTerrainShapes(int16_t set);
// With the settings' build-all switch on, builds every set of every zoom level once.
void PrebuildAllZoomTerrain();
