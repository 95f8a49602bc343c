// "SET OBJ": the scenario maker places the 21 victory hexes on the map, sets their points and who
// holds them.
#pragma once

#include <cstdint>

void ObjectiveEditorScreen();

// The point steps: +5 only while below 241, -5 only while above 9.
uint8_t RaisedObjectiveValue(uint8_t value);
uint8_t LoweredObjectiveValue(uint8_t value);
