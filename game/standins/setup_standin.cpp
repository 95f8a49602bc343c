// Stands in for battle setup and force purchase until it lands.
#include "game/standins/setup.h"

int16_t gAllowed = 0;
int16_t gSpent = 0;
uint8_t gAirControl[2] = {};

int16_t PickBattleLocation(int16_t, int16_t, int16_t, int16_t) {
    return 0;
} // stands in until the generator lands
uint8_t gRiverRandom = 0;
