/*
 * Gives the shared resource handles their storage; pointers, runs and remap tables start null, -1
 * or zero, so start-up loading has to fill them before a screen draws.
 */
#include "game/common/resources.h"

uint8_t gRecorderEnabled = 1;
uint32_t gHeapArenaBytes = 0;
uint8_t* gScreenCopy = nullptr;

uint8_t* gFont1 = nullptr;
uint8_t* gFont2 = nullptr;
uint8_t* gKfFont4 = nullptr;
uint8_t* gKfFont6 = nullptr;
uint8_t* gKfFont1 = nullptr;
uint8_t* gKfFont7 = nullptr;
uint8_t* gKfFont8 = nullptr;

uint8_t* gMouseShapes = nullptr;
uint8_t* gMbmuzShapes = nullptr;
uint8_t* gPzButShapes = nullptr;
uint8_t* gMenuBut1Shapes = nullptr;
uint8_t* gMenuBut2Shapes = nullptr;
uint8_t* gMenuBut3Shapes = nullptr;
uint8_t* gActMenuShapes = nullptr;

uint8_t gHighlightRemap[256];
uint8_t gShadowRemap[256];

void* gIconRunTable[kIconRunSlots];
void* gTerrainRunTable[kTerrainZoomLevels][kTerrainRunSlots];
int32_t gIconRun = -1;
int32_t gTerrainRun[kTerrainZoomLevels] = {-1, -1, -1, -1, -1, -1};
void* gCurrentTerrainSet = nullptr;
// Indexed by zoom level 0..5: at kFullSizeZoom, 4, a tile's area is 220 wide, and level 5 widens
// it to 330.
const int16_t kZoomTileSize[kTerrainZoomLevels] = {90, 120, 150, 180, 220, 330};
