// The unit type panel: one OOB unit slot of the loaded image as a column of text lines (name and
// class, weapons and ammunition, speed, carrying, men, fire control, size, vision, equipment, cost
// and, in the encyclopaedia, the period of availability) above a small armour panel. The layout is
// the encyclopaedia's when gUnitPanelLayout is 1, else the purchase screens'; its top-left corner is
// gUnitPanelX, gUnitPanelY on the current pane. The panel clears nothing: callers clear its area.
#pragma once

#include <cstdint>

// DrawUnitTypePanel (entry, side, plainAmmoHeader) is declared in game/common/upcalls.h: the help
// line calls it. Side -1 shows the base cost, 0 or 1 the cost for that side; plainAmmoHeader 0 draws
// the encyclopaedia's ammunition header in ink 13, any other value in ink 10.

// The short panel of a fixed-wing aircraft in the purchase layout.
void DrawAircraftTypePanel(uint16_t entry);

// The month names of the availability line; "?" outside 1..12.
const char* TypePanelMonthName(int month);
