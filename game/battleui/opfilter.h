// The OP FIRE FILTER map screen: one unit's reaction-fire filter edited in a working copy, applied to
// the unit or its whole formation, and the three standard filters of the op-fire file.
#pragma once

#include <cstdint>

#include "game/files/opfire.h"

// Number prompts of the filter: below 0 gives 0, above 255 gives 255.
uint8_t ClampFilterValue(int32_t value);
// The armour limits keep minimum <= maximum: a new maximum below the minimum stores the minimum, a
// new minimum above the maximum stores the maximum.
void SetFilterArmourMax(OpFireFilterRecord& f, int32_t value);
void SetFilterArmourMin(OpFireFilterRecord& f, int32_t value);
// The radius prompt: 0 or more becomes the radius (at most the map's larger side); a negative value
// clears the overwatch hex.
void SetFilterRadius(OpFireFilterRecord& f, int32_t value);
// Writes the filter, active, to the unit and every unit in use of its side in the formation; the
// count of units written.
int16_t ApplyFilterToFormation(int16_t unit, const OpFireFilterRecord& f, int16_t formation);

// The unit's overwatch marker at the hex; a column or row below 1 takes it off the map.
void PlaceOverwatchMarker(int16_t unit, int16_t x, int16_t y);
// Darkens every inner hex that the unit cannot see, in all directions.
void MarkUnitSightHexes(int16_t unit);
void OpFireFilterScreen(int16_t unit);
