/*
 * Tells which hexes lie in a unit's facing arc, darkens the others on the map and turns a unit
 * toward a hex. MarkFacingArcView runs InFacingArc over the map, and that compares hex bearings
 * with the hull or turret bearing that TurnUnitTowardHex sets.
 */
#include "game/battleui/facing.h"

#include "game/combat/sighting.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/forces/unitclass.h"
#include "game/shell/hexgeom.h"
#include "game/shell/screenloop.h"

bool InFacingArc(int16_t unit, int16_t x, int16_t y) {
    if (unit < 0 || unit >= kUnitSlots) return false;
    const UnitRecord& u = gUnit[unit];
    const MapObjectRecord& o = gLoc[unit];
    const int16_t reference =
        int16_t(classArmoured[u.unitClass] && o.shape1 != kNoShape ? u.turretBearing : u.hullBearing);
    const int16_t b = HexBearing(o.x, o.y, x, y);
    // 45 degrees still counts: a unit facing 90 covers bearings 45 to 135.
    return AngleDifference(b, reference) < 46;
}

void MarkFacingArcView(int16_t unit) {
    SetPointer(0, kPointerHourglass);
    for (int16_t x = 1; x <= gMaxX - 2; ++x)
        for (int16_t y = 0; y < gMaxY; ++y) {
            HexRecord* h = HexAt(x, y);
            if (!h) continue;
            // The arc is tested first, so SightRange runs only for hexes inside it.
            const bool shown = InFacingArc(unit, x, y) && SightRange(unit, int16_t(-x), int16_t(-y)) < kCannotSee;
            h->displayMark = shown ? 0 : 1;
        }
    SetPointer(0, kPointerArrow);
}

void TurnUnitTowardHex(int16_t unit, int16_t x, int16_t y) {
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    MapObjectRecord& o = gLoc[unit];
    if (u.unitClass == kClassFortifications && o.shape1 == kNoShape) return;
    const int16_t b = HexBearing(o.x, o.y, x, y);
    const int16_t d = HexDirection(o.x, o.y, x, y);
    const uint8_t category = classCategory[u.unitClass];
    // A gun turns its hull even at speed 0; other units that cannot move keep theirs and turn at
    // most the turret.
    if (category == kCategoryGun || u.speed > 0) {
        o.direction0 = d;
        u.hullBearing = uint16_t(b);
    }
    if (category != kCategoryInfantry) {
        o.direction1 = d;
        u.turretBearing = uint16_t(b);
    }
}
