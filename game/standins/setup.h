// Stands in for battle setup and force purchase until it lands: the purchase points, air sorties
// and the battle location generator the force rules use.
#pragma once

#include <cstdint>

extern int16_t gAllowed;       // purchase points allowed
extern int16_t gSpent;         // purchase points spent
extern uint8_t gAirControl[2]; // air sorties left per side

int16_t PickBattleLocation(int16_t a, int16_t b, int16_t c, int16_t d);

extern uint8_t gRiverRandom; // 1: the wide river enters from the side edges (a stream network)
