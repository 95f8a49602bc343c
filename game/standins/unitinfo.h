// Stands in for the unit data screens until they land: what the screens call.
#pragma once

#include <cstdint>

// The in-battle unit data screen; true when something shown on the map changed.
bool UnitDataScreen(int16_t unit);
// Its twin for the campaign rebuild screen; 1 when something changed.
uint8_t CoreUnitDataScreen(int16_t unit);
// The side-panel summary of a unit.
void DrawUnitInfoPanel(int16_t unit);
