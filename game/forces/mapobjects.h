// The only routines that move map objects between hexes, keeping unit stacks and ID tags.
#pragma once

#include <cstdint>

#include "game/common/mapobjects.h"

// Moves object (0..31999, others ignored) to hex (x, y); (-1, -1) takes it off the map. Keeps unit
// stacking in both hexes, follows a unit with its ID tag and records the move for the replay.
void PlaceObject(int16_t object, int16_t x, int16_t y);
void RemoveObject(int16_t object);
// Renumbers the units standing in hex (x, y); returns their count. 0 and no change for a hex of the
// outer ring (and so for off-map positions).
int16_t RestackHex(int16_t x, int16_t y);
// Every object off the map: x = -1 in all records (the start-up state).
void ClearMapObjectPositions();
