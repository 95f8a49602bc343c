// Stands in for the battle map interface until it lands.
#include "game/standins/battleui.h"

uint16_t gCompSide = 2;
int16_t gCurrentPlayer = 0;

void PlaceUnitIdTags() {} // stands in until the map screens land

int16_t gSelectedFormation = 0;
