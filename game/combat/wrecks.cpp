/*
 * Keeps the map's wreck markers in step with the state of the units and destroys abandoned
 * vehicles that share a hex with an enemy in good order. A unit's marker is the object at
 * kObjWreckFirst plus its slot number. The overrun pass places its own marker, and the marker
 * update leaves it alone, since it has no case for a destroyed vehicle that is neither gun nor
 * fortification.
 */
#include "game/combat/wrecks.h"

#include "game/combat/shots.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

constexpr uint16_t kNeitherSide = 2;
constexpr int16_t kMarkerFacing = 5;

int16_t UnitsToScan() {
    return gUnitCount < 0 ? 0 : gUnitCount > kUnitSlots ? int16_t(kUnitSlots) : gUnitCount;
}

// The unit's marker object with the two shapes on the unit's hex, seen by both sides.
void ShowMarker(int16_t unit, uint16_t shape0, uint16_t shape1) {
    const int16_t o = int16_t(kObjWreckFirst + unit);
    MapObjectRecord& m = gLoc[o];
    m.shape0 = shape0;
    m.shape1 = shape1;
    m.direction0 = kMarkerFacing;
    m.direction1 = kMarkerFacing;
    m.hidden = 0;
    PlaceObject(o, gLoc[unit].x, gLoc[unit].y);
    gLoc[o].owner = kNeitherSide;
}

} // namespace

void UpdateWreckMarkers() {
    const int16_t n = UnitsToScan();
    for (int16_t u = 0; u < n; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1) continue;
        const bool gun = classCategory[r.unitClass] == kCategoryGun;
        const bool fort = r.unitClass == kClassFortifications;
        if (r.status >= kStatusDestroyed && fort) {
            // Drawn anew on each call, so a ruin may change its picture between updates.
            const uint16_t ruin = uint16_t(kRuinedFortShape + RandomBelow(2));
            ShowMarker(u, ruin, kHulkShape);
        } else if (r.status < kStatusAbandoned && (fort || gun)) {
            RemoveObject(int16_t(kObjWreckFirst + u));
        } else if (r.status == kStatusAbandoned && !gun) {
            // The link is read as signed: a negative one means that no crew unit belongs to the
            // hulk.
            if (int16_t(r.crewLink) < 0) ShowMarker(u, kHulkShape, kHulkShape);
        } else if (r.status >= kStatusDestroyed && gun) {
            ShowMarker(u, kHulkShape, kHulkShape);
        }
    }
}

void DestroyOverrunAbandoned() {
    const int16_t n = UnitsToScan();
    for (int16_t u = 0; u < n; ++u) {
        if (gUnit[u].inUse != 1 || gUnit[u].status != kStatusReady) continue;
        for (int16_t v = 0; v < n; ++v) {
            const UnitRecord& rv = gUnit[v];
            if (rv.inUse != 1 || rv.side == gUnit[u].side || rv.status != kStatusAbandoned) continue;
            if (IsEdgeHex(gLoc[u].x, gLoc[u].y) || gLoc[u].x != gLoc[v].x || gLoc[u].y != gLoc[v].y) continue;
            // Marked destroyed where it stands: no loss routine, so nothing it carries goes off.
            gUnit[v].status = kStatusDestroyed;
            gLoc[v].hidden = 0;
            PlaceUnitMarker(v, kWreckShape, 3);
        }
    }
}

// Corrects by one turn only, so both positions must lie on the ring: from 5 to 0 of 6 is -5, below
// -3, and becomes 1.
int16_t WrapDelta(int16_t a, int16_t b, int16_t n) {
    int16_t d = int16_t(b - a);
    if (d < -(n / 2))
        d = int16_t(d + n);
    else if (d > n / 2)
        d = int16_t(d - n);
    return d;
}
