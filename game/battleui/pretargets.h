// Pre-registered target points: up to ten hexes per side, set before the battle, on which the side's
// artillery answers sooner.
#pragma once

#include <cstdint>

inline constexpr int16_t kTargetPointSlots = 10;

// How many points the side may have (0..10), from the missions, its observers and the year.
int16_t AllowedTargetPoints(int16_t side);
// Sets or removes a point of the side at the map cursor hex among its allowed entries.
void ToggleTargetPoint(int16_t side);
