// Stands in for the unit data screens and the encyclopaedia until they land: what the screens call.
#pragma once

#include <cstdint>

void EncyclopaediaScreen();
// The in-battle unit data screen; true when something shown on the map changed.
bool UnitDataScreen(int16_t unit);
// The side-panel summary of a unit.
void DrawUnitInfoPanel(int16_t unit);
// The full unit data sheet of an OOB unit entry of the nation.
void ShowUnitDataSheet(int16_t entry, int16_t nation);
