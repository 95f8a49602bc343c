// The support planner: the map screen on which a human side plans bombardments, air strikes, air
// landings and observation flights (full planner), and the hex picker of the area-fire and smoke
// orders.
#pragma once

#include <cstdint>

#include "game/common/battlestate.h"

inline constexpr int16_t kPlannerHexPicker = 0;
inline constexpr int16_t kPlannerFull = 1;
inline constexpr int16_t kPlannerLeft = 2000;

// The pointer switches of the planner and the op-fire filter are the help line's own: 1 while one of
// them is open (the gun sight over the map), and with it the gun sight only over hexes the orders
// screen's current unit sees.
inline uint8_t& gPlannerActive = gTargetPointer;
inline uint8_t& gPointerFollowsSight = gTargetRangeCheck;

// Full planner: the spotting unit; returns 2000. Hex picker: the firing unit; returns the distance to
// a clicked hex the unit can see or reach (its target hex is moved to every clicked hex), 2000 when
// the player left.
int16_t SupportPlannerScreen(int16_t unit, int16_t mode);
