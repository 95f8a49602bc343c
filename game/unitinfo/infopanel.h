// The unit info panel: a framed summary of a unit over the top left corner of the map view, up
// until a key or the left or right mouse button; the key I opens the unit's data sheet.
#pragma once

#include <cstdint>

// Draws the panel, waits and handles I; the caller redraws the map afterwards.
void DrawUnitInfoPanel(int16_t unit);
