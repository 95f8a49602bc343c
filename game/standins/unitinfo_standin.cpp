// Stands in for the unit data displays until they land.
#include "game/standins/unitinfo.h"

void DrawUnitStatusLine(int16_t, int16_t) {} // stands in until the unit displays land
