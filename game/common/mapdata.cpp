#include "game/common/mapdata.h"
#include "game/common/battlestate.h"

#include <cstring>
#include <initializer_list>

int32_t gMaxX = kMapColumns;
int32_t gMaxY = kMapRows;
uint8_t gBeach;
uint8_t gWideRiver;

HexRecord gBlock[kHexCount];
HexTileLayer gTerrain;
HexTileLayer gRiver;
HexTileLayer gRoad;
HexTileLayer gPaved;
HexTileLayer gField;
HexTileLayer gSmoke;
HexTileLayer gTerId;
EdgeRecord gEdge[kHexCount];
HexByteLayer gMine;
HexByteLayer gMineDetect;
HexByteLayer gDragon;
HexByteLayer gWire;
char gMapText[kMapTextCount][kMapTextLength];
MapRuleChanges gMapRuleChanges;

HexRecord* HexAt(int x, int y) {
    return IsInHexTables(x, y) ? &gBlock[HexIndex(x, y)] : nullptr;
}

const char* MapLabelText(int label) {
    if (label < 1 || label >= kMapTextCount || gMapText[label][0] == 0) return nullptr;
    // A label loaded from a file without its terminator is cut at the end of its entry.
    gMapText[label][kMapTextLength - 1] = 0;
    return gMapText[label];
}

void ClearMapData() {
    std::memset(gBlock, 0, sizeof gBlock);
    for (HexTileLayer* layer : {&gTerrain, &gRiver, &gRoad, &gPaved, &gField, &gSmoke, &gTerId})
        std::memset(*layer, 0, sizeof *layer);
    std::memset(gEdge, 0, sizeof gEdge);
    for (HexByteLayer* layer : {&gMine, &gMineDetect, &gDragon, &gWire})
        std::memset(*layer, 0, sizeof *layer);
    std::memset(gMapText, 0, sizeof gMapText);
    NoteMapRewritten();
    // The unit count per hex is derived from the battle in play; a new map starts without the last
    // battle's counts, so a battle plays the same whatever was played before it.
    std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
}

void ClearHexMarks() {
    for (int x = 0; x < gMaxX && x < kMapColumns; ++x)
        for (int y = 0; y < gMaxY && y < kMapRows; ++y)
            gBlock[HexIndex(x, y)].displayMark = 0;
}

int16_t FindFreeMapLabel() {
    for (int16_t k = 1; k < kMapTextCount; ++k)
        if (gMapText[k][0] == 0) return k;
    return -1;
}
