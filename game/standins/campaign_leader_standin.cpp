// Stands in for the after-battle leader change box until it lands; the force rules call it, so it
// keeps apart from the drivers' stand-ins, which reach the screens.
#include "game/common/upcalls.h"

void ShowLeaderChange(int16_t, int16_t, int16_t, int16_t) {}
