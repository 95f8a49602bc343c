// Stands in for campaigns and game modes until they land.
#pragma once

#include <cstdint>

extern int16_t gCamp;           // campaign mode of the running game; 1 in a campaign
extern uint16_t gSpecialBattle; // campaign special-battle state, 0 none

// Shows a leader's promotion (kind 1); kind 2 (leader replaced) shows nothing.
void ShowLeaderChange(int16_t leader, int16_t formation, int16_t unit, int16_t kind);
