// Stands in for campaigns and game modes until they land.
#include "game/standins/campaign.h"

int16_t gCamp = 0;
uint16_t gSpecialBattle = 0;

void ShowLeaderChange(int16_t, int16_t, int16_t, int16_t) {} // stands in until the campaign screens land
