// Small rules over one unit that the fire, sighting, movement and order code ask many times a turn:
// vision ranges, artillery calls, helicopter height, line-of-sight height, whether a weapon slot may
// engage a target, the home-edge clamp and the water test.
#pragma once

#include <cstdint>

// The movement code's cache key; 65535 = no valid cache. Loading, unloading and helicopter height
// changes invalidate it.
extern int16_t gMoveCacheKey;

int16_t VisionRange(int16_t unit);
int16_t VisionRangeCapped(int16_t unit);
bool CanSpotBeyondVisibility(int16_t unit, int16_t target);
bool IsWaterHex(int16_t x, int16_t y);
int16_t UnitHeight(int16_t unit);
void UpdateHelicopterAltitude(int16_t unit, bool popUp);
void ClampToHomeEdge(int16_t unit, int16_t& x, int16_t& y);
bool CanCallArtillery(int16_t unit);
bool CanFireAt(int16_t shooter, int16_t target, int16_t slot);

// Hex distance between two units, a carried unit measured from its carrier's hex; 0 for an index
// outside 0..999, 100 when both units are off the map.
int16_t UnitDistance(int16_t a, int16_t b);
