#include "game/setup/setupstate.h"

uint8_t gHomeNation[2] = {};
uint8_t gCapturedMode = 0;
uint8_t gCorePurchase = 0;
