// What the save files and the battle recorder need of subsystems not built yet: the display-mark
// reset of the map, the fire code's impact effect byte, the battle screens'
// op-fire filter reset and the setup's side colours. Each stands in until its subsystem lands.
#pragma once

#include <cstdint>

// Map: every display mark of the map cleared.
void ClearHexMarks();
// Fire code: the impact effect code of the shot being animated.
extern uint8_t gShotImpactEffect;
// Battle screens: every unit slot's op-fire filter back to its cleared state.
void ClearAllOpFireFilters();
// Setup: the two players' side colours from the scenario's nations.
void SetSideColours();
