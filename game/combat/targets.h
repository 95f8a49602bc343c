// The direct-fire targets of a unit: the row of the sighting matrix pruned to the units it still
// sees, and the enemies it sees and can hurt, nearest first.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

inline constexpr int kTargetListSize = 1000;
// The candidate targets of the last BuildTargetList, nearest first; the rest -1.
extern int16_t gTargetList[kTargetListSize];

// Fills gTargetList for the unit; nothing when the unit is not below the unit count.
void BuildTargetList(int16_t unit);
