#include "game/standins/map.h"

int16_t gRoughLevel = 0;
uint8_t gJungle = 0;
int16_t gStreamLevel = 0;
int16_t gTreeLevel = 0;
uint8_t gFrozenRiver = 0;
uint8_t gTownBlocks[80] = {};
uint8_t gBlockPlan[80] = {};
HexByteLayer gCityBlockLayer = {};

bool IsRiverFrozen() {
    return gFrozenRiver != 0;
}
void PlantRoadsideTrees(int16_t, int16_t) {} // stands in until the woods builder lands
