// The per-unit hook that the move step, the occupancy count and the deployment's placement call.
#include "game/common/upcalls.h"

void NoOpUnitHook() {}
