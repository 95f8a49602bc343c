// Stands in for the unit data displays and the encyclopaedia until they land: what the screens call.
#pragma once

void EncyclopaediaScreen();
// The header line over the map.
void DrawMapHeader();
#include <cstdint>
// The in-battle unit data screen; true when something shown on the map changed.
bool UnitDataScreen(int16_t unit);
// The side-panel summary of a unit.
void DrawUnitInfoPanel(int16_t unit);
// Puts every crew of the unit's side that is linked both ways to its vehicle back into it.
void RemountCrews(int16_t unit);
// The unit's status word, with its reinforcement turn when asked.
const char* UnitConditionText(int16_t unit, bool withReinforcement);
// The full unit data sheet of an OOB unit entry of the nation.
void ShowUnitDataSheet(int16_t entry, int16_t nation);
