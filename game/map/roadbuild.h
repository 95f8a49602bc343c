// Road and rail line builders: lay a road-like line from a start hex toward a target hex, one hex at a
// time, heading for the target with occasional wiggles, bridging water, crossing the lines already on
// the map and running straight north-south when right above the target; then refit both end hexes.
// The editor feeds each result back in as the next call's direction.
#pragma once

#include <cstdint>

// Results: -1 when the line leaves the allowed area; direction when it meets a city-block building;
// the heading when the target is reached inside a crossing; otherwise the end hex's fitted arm.
int16_t BuildRoad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction);
int16_t BuildPavedRoad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction);
int16_t BuildRailway(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction);
int16_t BuildTramline(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction);

// True when a bridge from (x, y) in the direction would be too long (water score above 22); drains a
// swamp landing on the far side.
bool BridgeSpanTooLong(int16_t direction, int16_t x, int16_t y);

// Every builder gives up after this many steps, as if it had arrived.
inline constexpr int kLineStepLimit = 500;
