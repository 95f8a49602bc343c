// Stands in for the map modules not built yet: the random map generator's settings and sector
// grids, with the area builders that the line builders call.
#pragma once

#include <cstdint>

#include "game/map/mapdata.h"
#include "game/shell/gamedata.h" // gBaseTerrainKind and the arid and savannah switches

// Generator settings and state, until the generator lands.
extern int16_t gRoughLevel;          // rough-terrain level
extern uint8_t gJungle;              // 1: palm-tree terrain (region byte 3)
extern int16_t gStreamLevel;         // river and marsh level
extern int16_t gTreeLevel;           // tree level
extern uint8_t gFrozenRiver;         // frozen-river option of the last generation
extern uint8_t gTownBlocks[80];      // 10 x 10-hex sectors, (x / 10) * 8 + y / 10; non-zero = claimed
extern uint8_t gBlockPlan[80];       // the battle-area sectors, indexed like gTownBlocks
extern HexByteLayer gCityBlockLayer; // 1: a hex of a generated city section

bool IsRiverFrozen();
// Trees along a road being laid; does nothing until the woods builder lands.
void PlantRoadsideTrees(int16_t x, int16_t y);
