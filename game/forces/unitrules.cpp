/*
 * Answers rule questions about single units and pairs from the global unit, map object, hex,
 * weapon and scenario tables. UpdateHelicopterAltitude keeps the map object's height in step with
 * altitude and terrain, and UnitHeight returns that stored height for flying units, so it needs
 * refreshing after a helicopter changes hex. CanFireAt is a chain of early returns in which the
 * order of the tests decides the result.
 */
#include "game/forces/unitrules.h"

#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/shell/hexgeom.h"

#include <algorithm>
#include <initializer_list>

int16_t gMoveCacheKey = -1;

namespace {

// Stricter than IsUnitIndex: the slot must also lie below the current unit count.
bool IsCountedUnit(int16_t unit) {
    return unit >= 0 && unit < gUnitCount && unit < kUnitSlots;
}

bool IsUnitIndex(int16_t unit) {
    return unit >= 0 && unit < kUnitSlots;
}

// Unit classes that fire guns, mortars, rockets or off-map missions, and crews, besides the
// ranges 151..156 and 200..202.
constexpr ClassSet kSupportFireOrCrewClasses{5,   7,   9,   10,  21,  31,  38,  43,  54, 130,
                                             133, 137, 184, 196, 210, 236, 245, 252, 255};
// Weapon classes that a helicopter in range always takes on an aircraft, and those that never fire
// at one otherwise.
constexpr ClassSet kHelicopterDuelWeapons{1, 2, 3, 11, 19};
constexpr ClassSet kNoAntiAircraftWeapons{8, 9, 16, 17, 18};

// The unit's hex record, or null when its map object is off the map.
const HexRecord* UnitHex(int16_t unit) {
    const MapObjectRecord& o = gLoc[unit];
    if (!IsOnMap(o.x, o.y)) return nullptr;
    return HexAt(o.x, o.y);
}

// Classes that fire guns, mortars, rockets or off-map missions, and crews: their HQ role gives no
// artillery call.
bool IsSupportFireOrCrewClass(int c) {
    if ((c >= 151 && c <= 156) || (c >= 200 && c <= 202)) return true;
    return kSupportFireOrCrewClasses.Has(c);
}

} // namespace

int16_t VisionRange(int16_t unit) {
    const int16_t visibility = gScenario.visibility;
    if (!IsUnitIndex(unit)) return visibility;
    return std::max<int16_t>(visibility, gUnit[unit].vision);
}

// Visibility gains 1 before the comparison and the result stops at 30: visibility 11 with vision 0
// gives 12, and visibility 40 gives 30.
int16_t VisionRangeCapped(int16_t unit) {
    const int16_t visibility = int16_t(gScenario.visibility + 1);
    const int16_t vision = IsUnitIndex(unit) ? gUnit[unit].vision : 0;
    return std::min<int16_t>(std::max(visibility, vision), 30);
}

bool CanSpotBeyondVisibility(int16_t unit, int16_t target) {
    if (!IsUnitIndex(unit)) return false;
    // Vision this high is enough for any target, so the target index is not examined.
    if (gUnit[unit].vision >= 40) return true;
    return gUnit[unit].fireControl >= 100 && IsUnitIndex(target) && gUnit[target].flying;
}

bool IsWaterHex(int16_t x, int16_t y) {
    const HexRecord* h = HexAt(x, y);
    return h && (h->flags & kHexWater) != 0;
}

int16_t UnitHeight(int16_t unit) {
    if (!IsCountedUnit(unit)) return 0;
    const HexRecord* h = UnitHex(unit);
    if (!h) return 0;
    if (gUnit[unit].flying) return gLoc[unit].height;
    return int16_t(h->elevation + 3);
}

// Altitude 0 puts the height 3 above the taller of ground and cover, altitude 1 puts it 9 above,
// and altitude 2 fixes it at 250. A pop-up acts only from altitude 0, so repeating it costs
// nothing.
void UpdateHelicopterAltitude(int16_t unit, bool popUp) {
    if (!IsCountedUnit(unit) || !IsHelicopterClass(gUnit[unit].unitClass)) return;
    const HexRecord* h = UnitHex(unit);
    if (!h) return;
    UnitRecord& u = gUnit[unit];
    const int16_t ground = h->elevation, cover = h->coverHeight; // copies: the record is packed
    const int16_t base = std::max(ground, cover);
    switch (u.altitude) {
    case 0:
        gLoc[unit].height = int16_t(base + 3);
        if (popUp) {
            gLoc[unit].height = int16_t(gLoc[unit].height + 6);
            u.altitude = 1;
            // The climb costs half the speed, rounded down, and stops at 255 so that the byte
            // cannot wrap: speed 9 with 2 points used gives 6.
            u.movesUsed = uint8_t(std::min(255, u.movesUsed + u.speed / 2));
            // The spent move points make cached movement results stale.
            gMoveCacheKey = -1;
        }
        break;
    case 1:
        gLoc[unit].height = int16_t(base + 9);
        break;
    case 2:
        gLoc[unit].height = 250;
        break;
    default:
        break;
    }
}

void ClampToHomeEdge(int16_t unit, int16_t& x, int16_t& y) {
    // Only positions at or beyond gMaxX are moved; a smaller x leaves both coordinates unchanged.
    if (!IsCountedUnit(unit) || x < gMaxX) return;
    y = int16_t(gMaxY / 2);
    const uint8_t side = gUnit[unit].side < 2 ? gUnit[unit].side : 0;
    x = gScenario.mapSide[side] == 0 ? 1 : int16_t(gMaxX - 1);
}

bool CanCallArtillery(int16_t unit) {
    if (!IsCountedUnit(unit)) return false;
    const UnitRecord& u = gUnit[unit];
    if (!u.radio || u.status > kStatusPinned) return false;
    if (gPref.PREF_SPOTTER == 0) return true;
    const int c = u.unitClass;
    // The bound is tested first because the formation number indexes gForm.
    if (u.formation < kFormationSlots && gForm[u.formation].hqUnit == uint16_t(unit) &&
        !IsSupportFireOrCrewClass(c))
        return true;
    if (IsObserverClass(uint16_t(c)) || c == 204) return true;
    const uint8_t side = u.side < 2 ? u.side : 0;
    return (c == 33 || c == 34 || c == 41) && gScenario.mission[side] == kMissionAssault && gBeach == 1;
}

bool CanFireAt(int16_t shooter, int16_t target, int16_t slot) {
    if (!IsUnitIndex(shooter) || slot < 0 || slot > 3) return false;
    const UnitRecord& s = gUnit[shooter];
    if (s.carriedBy >= 0) return false;
    // Decided before the weapon lookup, so a sniper may engage a demolition target even with an
    // empty slot.
    if (IsUnitIndex(target) && gUnit[target].unitClass == kClassDemolition) return IsSniperClass(s.unitClass);
    const WeaponRecord* w = UnitWeapon(shooter, slot);
    // An uncounted target or a slot without a weapon is not refused here; the caller has to check
    // for those.
    if (!IsCountedUnit(target) || !w) return true;
    const UnitRecord& t = gUnit[target];
    if (!t.flying) return true;

    const int c = w->weaponClass;
    const int h = w->warheadSize;
    const int r = w->range;
    // These two target classes never reach the rules below. Range 150 is enough for weapon class 4
    // or 12 before year 61; from 61 on only class 12 with range 200 or more passes.
    if (t.unitClass == kClassLevelBomber || t.unitClass == kClassCoinBomber)
        return ((c == 12 || c == 4) && r > 104 && gScenario.year < 61) || (c == 12 && r > 199);

    const int d = HexDistance(gLoc[shooter].x, gLoc[shooter].y, gLoc[target].x, gLoc[target].y);
    if (c == 4 || c == 12) return true;
    if (c == 1 && gLoc[target].height < 2 && d < 11 && h < 2 && r > 3) return true;
    if (!IsHelicopterClass(t.unitClass)) return false;
    if (t.altitude == 0) return true;
    if (c == 1 && d < 3 && h < 2 && r > 3) return true;
    if (IsHelicopterClass(s.unitClass) && d < 11 && kHelicopterDuelWeapons.Has(c)) return true;
    // Stands after the landed and duel cases, so these weapons can still engage a landed
    // helicopter.
    if (kNoAntiAircraftWeapons.Has(c)) return false;
    if (t.hexesMoved == 0 && t.altitude > 0) return true;
    // The halving drops the remainder: stabiliser 10 allows a target that moved at most 4 hexes,
    // and only for a shooter that has not moved.
    if (t.hexesMoved < s.stabiliser / 2 && s.hexesMoved == 0 && r > 10 && t.altitude < 2) return true;
    if (c == 19) return true;
    return c == 14 && t.altitude < 2;
}

int16_t UnitDistance(int16_t a, int16_t b) {
    if (!IsUnitIndex(a) || !IsUnitIndex(b)) return 0;
    auto at = [](int16_t u) -> const MapObjectRecord& {
        const int16_t carrier = gUnit[u].carriedBy;
        return IsUnitIndex(carrier) ? gLoc[carrier] : gLoc[u];
    };
    const MapObjectRecord& pa = at(a);
    const MapObjectRecord& pb = at(b);
    if (pa.x == -1 && pa.y == -1 && pb.x == -1 && pb.y == -1) return 100;
    return HexDistance(pa.x, pa.y, pb.x, pb.y);
}
