// Two presentation rules that follow from the nations of a battle: the map edge each player starts
// from, chosen to fit the geography of the nation's wars, and the colour scheme of each side's foot
// units and guns, kept apart for the two sides.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

extern uint8_t gMapSidesLocked; // 1: the map sides stay as they are

// The colour scheme 0..4 of a nation; 0 for a code outside 0..99.
uint8_t NationColour(int16_t nation);
// The starting map side of each player from the two nations.
void ChooseMapSidesByNation();
// SetSideColours (common/upcalls.h): the side colours from the nations, apart, and on desert maps
// without the scheme that does not show there.
