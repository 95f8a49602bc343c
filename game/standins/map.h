// Stands in for the map modules not built yet: the computer player's frozen-river query.
#pragma once

#include <cstdint>

#include "game/map/fields.h" // PlantRoadsideTrees
#include "game/common/mapdata.h"
#include "game/map/mapgen.h"     // the generator's settings and sector grids
#include "game/app/gamedata.h" // gBaseTerrainKind and the arid and savannah switches

bool IsRiverFrozen();
