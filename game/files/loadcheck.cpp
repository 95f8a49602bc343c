/*
 * Checks that the tables of a loaded battle agree with one another, and fits the move class of
 * untyped units to their unit class. IsSoundLoadedBattle walks the tables that came from the file
 * and stops at the first failure, with HasSoundLinks following the links of each unit in use.
 * These checks only read, whereas AgreeUntypedMoveClasses writes to gUnit itself.
 */
#include "game/files/loadcheck.h"

#include "game/forces/transport.h"
#include "game/forces/unitclass.h"

namespace {

bool IsInUseByte(uint8_t inUse) {
    return inUse == 0 || inUse == 1;
}

// A link to a unit of the table that is in use and of the side.
bool NamesUnitOfSide(const LoadedBattle& b, int32_t link, uint8_t side) {
    return link >= 0 && link < kUnitSlots && b.units[link].inUse == 1 && b.units[link].side == side;
}

bool HasSoundLinks(const LoadedBattle& b, int16_t u) {
    const UnitRecord& r = b.units[u];
    // A carry link must agree from both ends: if unit 7 has carriedBy 3, unit 3 must have
    // firstPassenger 7.
    if (r.carriedBy != -1 &&
        (!NamesUnitOfSide(b, r.carriedBy, r.side) || b.units[r.carriedBy].firstPassenger != u))
        return false;
    if (r.firstPassenger != -1) {
        if (!NamesUnitOfSide(b, r.firstPassenger, r.side) || b.units[r.firstPassenger].carriedBy != u)
            return false;
        // The head of a chain carries it: a unit that can carry nothing is no carrier.
        if (r.carriedBy == -1 && CarryCapacityOf(r) <= 0) return false;
    }
    if (r.crewLink != kNoUnit && !NamesUnitOfSide(b, r.crewLink, r.side)) return false;
    if (r.formation != kNoUnit) {
        if (r.formation >= kFormationSlots) return false;
        const FormationRecord& f = b.formations[r.formation];
        if (f.inUse != 1 || f.side != r.side) return false;
    }
    // A destroyed unit's leader has been released: only a unit still in the battle needs one.
    if (r.leader != kNoUnit && r.status < kStatusDestroyed) {
        if (r.leader >= kLeaderSlots) return false;
        const LeaderRecord& l = b.leaders[r.leader];
        if (l.inUse != 1) return false;
        // The leader may name no unit, or one in use of this side; it need not point back at u.
        if (l.unit != kNoUnit && !NamesUnitOfSide(b, l.unit, r.side)) return false;
    }
    return true;
}

} // namespace

bool IsSoundLoadedBattle(const LoadedBattle& b) {
    if (b.formationsFromFile)
        for (int f = 0; f < kFormationSlots; ++f)
            if (!IsInUseByte(b.formations[f].inUse)) return false;
    if (b.leadersFromFile)
        for (int l = 0; l < kLeaderSlots; ++l)
            if (!IsInUseByte(b.leaders[l].inUse)) return false;
    if (b.objectsFromFile)
        for (int o = 0; o < kMapObjectCount; ++o) {
            const MapObjectRecord& m = b.objects[o];
            const bool offMap = m.x == -1 || m.y == -1 || IsUnusedFlagPlace(o, m.x, m.y);
            // On a map 60 wide, x may be 0 to 59; an object with -1 in either coordinate has
            // already passed as off the map.
            if (!offMap && (m.x < 0 || m.y < 0 || m.x >= b.maxX || m.y >= b.maxY)) return false;
        }
    if (b.unitsFromFile)
        for (int16_t u = 0; u < kUnitSlots; ++u)
            if (b.units[u].inUse == 1 && !HasSoundLinks(b, u)) return false;
    return true;
}

void AgreeUntypedMoveClasses() {
    for (UnitRecord& u : gUnit) {
        if (u.inUse != 1 || u.unitType != kNoUnit) continue;
        u.moveClass = classMoveClass[u.unitClass];
        // Derived from the class just set, so the two agree: foot gives 0, any other class 1.
        u.vehicle = u.moveClass != kMoveFoot ? 1 : 0;
    }
}
