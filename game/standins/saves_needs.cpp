// Stand-ins for what the save files and the recorder call of subsystems not built yet.
#include "game/standins/saves_needs.h"

#include <cstring>

#include "game/files/opfire.h"
#include "game/common/records.h"
#include "game/common/mapdata.h"

uint8_t gShotImpactEffect = 0;

// Stands in until the map editor's helpers land.
void ClearHexMarks() {
    for (int x = 0; x < gMaxX && x < kMapColumns; ++x)
        for (int y = 0; y < gMaxY && y < kMapRows; ++y)
            gBlock[HexIndex(x, y)].displayMark = 0;
}

// Stands in until the battle screens land: limits and ranges 0, no overwatch hex, flags 0.
void ClearAllOpFireFilters() {
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        OpFireFilterRecord* f = OpFireFilterOf(u);
        std::memset(f, 0, sizeof *f);
        f->overwatchX = kNoOverwatch;
        f->overwatchY = kNoOverwatch;
    }
}

void SetSideColours() {} // stands in until the setup screens land
