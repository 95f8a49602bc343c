// Stands in for the force data until it lands.
#include "game/standins/forces.h"

void RecordEvent(int32_t, ...) {}
