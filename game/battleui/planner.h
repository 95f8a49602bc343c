// The support planner: the map screen on which a human side plans bombardments, air strikes, air
// landings and observation flights (full planner), and the hex picker of the area-fire and smoke
// orders.
#pragma once

#include <cstdint>

inline constexpr int16_t kPlannerHexPicker = 0;
inline constexpr int16_t kPlannerFull = 1;
inline constexpr int16_t kPlannerLeft = 2000;

extern uint8_t gPlannerActive;       // 1 while the planner or the op-fire filter screen is open
extern uint8_t gPointerFollowsSight; // with gPlannerActive: the gun sight only over hexes the unit sees

// Full planner: the spotting unit; returns 2000. Hex picker: the firing unit; returns the distance to
// a clicked hex the unit can see or reach (its target hex is moved to every clicked hex), 2000 when
// the player left.
int16_t SupportPlannerScreen(int16_t unit, int16_t mode);
