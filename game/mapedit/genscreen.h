// The MAP GENERATOR screen: the generator's variables for the current location listed on the right
// panel beside the map view, each changed by typing a new value, with buttons that generate a map
// from them as often as wanted, zoom the view and save the map. Also two small services of the
// generator and the editor.
#pragma once

#include <cstdint>

extern uint8_t gMapEditActive; // 1 while a map is being edited (set by the editor and this screen)
extern uint8_t gMapChanged;    // 1 once the map differs from the one loaded or saved

void MapGeneratorScreen();
// gRailwayChance := percent when it lies in 0..100, else 0.
void SetRailwayChance(int16_t percent);

// The screen's variable ids and the values they hold; exposed for the screen's tests.
inline constexpr int kGenVariableCount = 22;
int16_t GenScreenValue(int16_t id);
// Stores a typed value under the variable's limits (and the season's side effects but its second
// question, which the caller answers with jungle).
void GenScreenStore(int16_t id, int32_t value, bool jungle = false);
// Reads the variables from the current location's table rows and the last generation.
void GenScreenLoadVariables();
