/*
 * Turns a unit's row of the sighting matrix into a list of enemies it can fire at directly,
 * nearest first. BuildTargetList prunes the row, measures the range to the enemies left in it,
 * then repeatedly takes the nearest. Both functions clear entries of gLosList, so building a list
 * also changes what the unit is recorded as seeing.
 */
#include "game/combat/targets.h"

#include "game/combat/sighting.h"
#include "game/combat/shots.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/special.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"

int16_t gTargetList[kTargetListSize];

namespace {

int16_t UnitCount() {
    return int16_t(gUnitCount < kUnitSlots ? gUnitCount : kUnitSlots);
}

} // namespace

void PruneSightings(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const int16_t vision = VisionRange(unit);
    for (int16_t u = 0; u < UnitCount(); ++u) {
        uint8_t& seen = gLosList[unit][u];
        if (seen != 1) continue;
        if (gUnit[u].status > kStatusRouted || gUnit[u].inUse != 1 || gLoc[u].hidden == 1 ||
            !CanSeeAtRange(SightRange(unit, u, vision)))
            seen = 0;
    }
}

void BuildTargetList(int16_t unit) {
    // A bad unit number returns before the list is cleared, so the previous unit's targets stay in
    // it.
    if (unit < 0 || unit >= UnitCount()) return;
    for (int16_t& t : gTargetList)
        t = -1;
    PruneSightings(unit);
    const uint16_t enemy = gLoc[unit].owner == 0 ? 1 : 0;
    const int16_t vision = VisionRange(unit);
    const bool sniper = IsSniperClass(gUnit[unit].unitClass);
    static int16_t distance[kUnitSlots];
    for (int16_t v = 0; v < UnitCount(); ++v) {
        distance[v] = kCannotSee;
        const UnitRecord& r = gUnit[v];
        const bool candidate = r.inUse == 1 && r.side == enemy && r.status <= kStatusRouted && gLoc[v].hidden == 0;
        if (!candidate) continue;
        const bool seen = gLosList[unit][v] == 1;
        // A sniper may take an enemy demolition charge that it does not see.
        if (!seen && !(sniper && r.unitClass == kClassDemolition)) continue;
        int16_t d = SightRange(unit, v, vision);
        // An enemy the unit has no chance to hit is treated as out of sight, and its sighting
        // entry is cleared below too.
        if (BestHitChance(unit, v) == 0) d = kCannotSee;
        if (d < kCannotSee)
            distance[v] = d;
        else
            gLosList[unit][v] = 0;
    }
    int n = 0;
    for (int16_t pass = 0; pass < UnitCount(); ++pass) {
        int16_t best = -1;
        // The strict comparison gives ties to the lower unit number.
        for (int16_t v = 0; v < UnitCount(); ++v)
            if (distance[v] < kCannotSee && (best < 0 || distance[v] < distance[best])) best = v;
        if (best < 0) break;
        gTargetList[n++] = best;
        distance[best] = kCannotSee;
    }
}
