/*
 * Works out how many priority target hexes a side may have and toggles one at the map cursor. Both
 * work on the first entries of the side's row in gPri, as many as are allowed.
 */
#include "game/battleui/pretargets.h"

#include "game/battleui/firelist.h"
#include "game/battleui/markers.h"
#include "game/common/battlestate.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"

int16_t AllowedTargetPoints(int16_t side) {
    if (side < 0 || side > 1) return 0;
    const bool meeting = gScenario.mission[0] == gScenario.mission[1];
    static constexpr int16_t kByMission[4] = {5, 3, 2, 4};
    const uint8_t mission = gScenario.mission[side];
    // With equal missions the base is 1 and an observer adds nothing by itself. Otherwise mission
    // 0 starts at 5, and one observer in 1975 with ewValue 15 and rangeFinder 20 adds 1 + 1 + 2 +
    // 1, giving 10.
    int32_t n = meeting ? 1 : mission < 4 ? kByMission[mission] : 0;
    for (int u = 0; u < kUnitSlots; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side) continue;
        if (!ClassNamed(r.unitClass, {"Forward Observer", "FO Vehicle", "Para FO", "Marine FO", "Light Helicopter"}))
            continue;
        if (!meeting) ++n;
        if (gScenario.year >= 70) ++n;
        if (r.ewValue == 15) n += 2;
        if (r.rangeFinder >= 20) ++n;
    }
    if (gEditorMode) n = 10;
    return int16_t(n > kTargetPointSlots ? kTargetPointSlots : n);
}

void ToggleTargetPoint(int16_t side) {
    const int16_t n = AllowedTargetPoints(side);
    if (n > 0) {
        int hit = -1, free = -1;
        for (int k = 0; k < n; ++k) {
            const uint8_t* t = gPri[side][k];
            // Byte 0 marks a used entry; x and y follow from byte 2, low byte first, so x 300 is
            // stored as 44 and 1.
            const int16_t x = int16_t(t[2] | t[3] << 8), y = int16_t(t[4] | t[5] << 8);
            if (t[0] && x == gCursorX && y == gCursorY) {
                hit = k;
                break;
            }
            if (!t[0] && free < 0) free = k;
        }
        // A point already on the hex is removed; otherwise the first free entry is taken, and a
        // full list stays unchanged.
        if (hit >= 0) {
            gPri[side][hit][0] = 0;
        } else if (free >= 0) {
            uint8_t* t = gPri[side][free];
            t[0] = 1;
            t[2] = uint8_t(gCursorX & 0xFF);
            t[3] = uint8_t(uint16_t(gCursorX) >> 8);
            t[4] = uint8_t(gCursorY & 0xFF);
            t[5] = uint8_t(uint16_t(gCursorY) >> 8);
        }
    }
    PlacePlannedFireMarkers();
}
