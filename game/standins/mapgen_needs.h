// What the random map generator and its screen need of subsystems not built yet: the objective
// layout of turn execution, the blast damage of the fire code and the unit displays' map header.
// Each stands in until its subsystem lands.
#pragma once

#include <cstdint>

// Turn execution: lays out the battle's objectives. Until it lands, the objectives in use are only
// kept on the inner map and moved off water.
void PlaceVictoryHexes();
// Fire code: the terrain damage of a blast on a hex; nothing until it lands.
void DamageHexTerrain(int16_t x, int16_t y, int16_t blast);
// Unit displays: the header line over the map; nothing until it lands.
void DrawMapHeader();
