// The movement radius: the map shades every hex that the selected unit can no longer reach this
// turn.
#pragma once

#include <cstdint>

#include "game/common/mapdata.h"

// Hexes the last flood reached, each counted once: at most the map's hexes, so it never wraps.
extern int16_t gRadiusHexCount;
// The most points left with which the last flood reached each hex (x * 200 + y), -1 not reached.
extern int16_t gRadiusPoints[kHexCount];

// Sets the display mark of every hex of the map: 1 outside the unit's reach this turn, 0 reachable.
// With the movement-radius preference off every mark is cleared instead.
void MarkMovementRadius(int16_t unit);
