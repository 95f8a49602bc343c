/*
 * Defines the core purchase flag, which starts at 0: no core force is being bought.
 */
#include "game/setup/setupstate.h"

uint8_t gCorePurchase = 0;
