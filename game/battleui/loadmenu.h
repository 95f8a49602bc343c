// The load and unload order of the map screens: unloads a carrier at once, or lets the player click
// the unit to board with, or mount the whole platoon.
#pragma once

#include <cstdint>

// The unit to select afterwards: the carrier of a load, the last carrier of a mount-up, the result
// of an unload (its negative code as a 16-bit value), else the unit itself.
uint16_t LoadUnitMenu(uint16_t unit);
// Tries to load the pair by the map's rules, showing the refusal; the carrier, or -1 when refused.
int16_t TryLoadPair(int16_t loader, int16_t clicked);
