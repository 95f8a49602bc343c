// Stands in for fire and combat resolution until it lands.
#include "game/standins/combat.h"

#include "game/common/records.h"
#include "game/shell/hexgeom.h"
#include "game/map/mapobjects.h"

// Stands in until the fire code lands: the unit is only marked destroyed.
void DestroyUnit(int16_t unit, int16_t, int16_t) {
    if (unit < 0 || unit >= kUnitSlots) return;
    gUnit[unit].status = kStatusDestroyed;
}

// Stands in until the fire code lands: distance between the units' outermost carriers' hexes.
int16_t UnitDistance(int16_t a, int16_t b) {
    auto top = [](int16_t u) {
        for (int i = 0; i < 15 && u >= 0 && u < kUnitSlots && gUnit[u].carriedBy >= 0; ++i)
            u = gUnit[u].carriedBy;
        return u;
    };
    if (a < 0 || a >= kUnitSlots || b < 0 || b >= kUnitSlots) return 100;
    a = top(a);
    b = top(b);
    if (a < 0 || a >= kUnitSlots || b < 0 || b >= kUnitSlots) return 100;
    const MapObjectRecord& pa = gLoc[a];
    const MapObjectRecord& pb = gLoc[b];
    if (pa.x < 0 && pb.x < 0) return 100;
    return HexDistance(pa.x, pa.y, pb.x, pb.y);
}

// Stands in until the fire code lands: the unit's vehicle flag, 1 for a hex target.
int16_t IsVehicleUnit(int16_t unit) {
    if (unit > 1000) return 1;
    if (unit < 0 || unit >= kUnitSlots) return 0;
    return gUnit[unit].vehicle ? 1 : 0;
}

void UpdateUnitIcon(int16_t) {}  // stands in until the fire code lands
void SpreadLossShock(int16_t) {} // stands in until the fire code lands
void ResolveSoftTargetHit(int16_t, int16_t, int16_t, int16_t, int16_t) {
} // stands in until the fire code lands
void UpdateUnitSighting(int16_t, int16_t, int16_t) {}        // stands in until the fire code lands
void RecordShotsFired(int16_t, int16_t, int16_t, int16_t) {} // stands in until the fire code lands
void MessagePause() {}                                       // stands in until the fire code lands

uint8_t gShotSound = 0;
