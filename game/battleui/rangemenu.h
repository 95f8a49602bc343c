// The firing range menu: the hexes up to which a unit, or its whole formation, opens fire on its own.
#pragma once

#include <cstdint>

// The largest range among the unit's slots that hold a weapon with ammunition and not knocked out;
// at least 2.
int16_t LongestUsableRange(int16_t unit);
void FiringRangeMenu(int16_t unit);
