// Stands in for the force data (units, scenario record, unit rules, battle recorder) until it lands:
// the few values and calls the map and the map objects need.
#pragma once

#include <cstdint>

// ---- scenario record: the season and region the terrain rules read (the month: ScenarioMonth) ----
extern uint8_t gStandinSeason; // 0 desert, 1 summer, 2 winter
extern uint8_t gStandinRegion; // map region code; 3 jungle
int16_t ScenarioSeason();
int16_t ScenarioRegion();

// ---- battle event recorder ----
// Stands in until the recorder lands: records nothing.
void RecordEvent(int32_t kind, ...);
