// Stands in for the unit data displays until they land.
#pragma once

#include <cstdint>

// The one-line status of a unit on the map screen.
void DrawUnitStatusLine(int16_t unit, int16_t flag);
