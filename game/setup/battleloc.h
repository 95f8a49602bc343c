// Where a generated battle is fought and for how long: the row of the location table from the
// nations and the date (through the location picker for most battles), the terrain type, region,
// visibility and water of that place, the turns the battle gains from its map, missions, water and
// place, and the summary box that shows the result.
#pragma once

#include <cstdint>

// The water of a battle chosen on the setup screens: 0 none, 1 a wide river north to south,
// 2 a beach, 3 a wide river in a random direction.
extern uint8_t gWaterChoice;

// The location row a nation falls back to; row 0 for a code outside 0..99.
int16_t DefaultLocationRow(int16_t nation);
// The location, terrain type, region, side colours, visibility, name and water of the battle from
// the scenario's nations, date and missions; shows the summary.
void SetUpBattleLocation();
// The turns to add to the battle's length; the caller adds them.
int16_t ComputeExtraTurns(int16_t location);
// The summary box for three seconds, seen from the side.
void ShowBattleSummary(int16_t side);
// Clears what a previous battle's location left: landing, town density, beach, river and name.
void ResetBattleLocation();
