/*
 * Adds up one delay number from the two unit records, the formation, leader and weapon tables and
 * the scenario year, and changes none of them. Three routes exclude one another: a retasked firer,
 * a pre-registered target, and the full sum for a new mission. The full sum starts from a base for
 * the caller, adds training and firer terms, scales by era and adds the spotter's own penalty
 * last, so the order of its steps matters.
 */
#include "game/combat/artydelay.h"

#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/classset.h"
#include "game/forces/formations.h"
#include "game/shell/arith.h"

namespace {

constexpr ClassSet kObservers{55, 57, 63, 204, 229, 243};
constexpr ClassSet kObserversAndLightAircraft{50, 55, 57, 63, 204, 229, 243};
constexpr ClassSet kGliderAndTransports{47, 60, 61};
constexpr ClassSet kBombers{62, 253};
constexpr uint8_t kLightAircraft = 50;
constexpr uint8_t kNavalArtillery = 10;
constexpr int kArtilleryArm = 1;

bool IsLiveUnit(int16_t u) {
    return u >= 0 && u < kUnitSlots && gUnit[u].inUse == 1;
}

// The artillery rating of the leader who commands the unit's formation; 0 without one.
int32_t FormationArtilleryRating(const UnitRecord& u) {
    if (u.formation >= kFormationSlots) return 0;
    // Both links are held as uint16_t, so a negative marker becomes a large number and fails the
    // upper bound check.
    const uint16_t first = gForm[u.formation].commandUnit;
    if (first >= kUnitSlots) return 0;
    const uint16_t leader = gUnit[first].leader;
    if (leader >= kLeaderSlots) return 0;
    return gLeader[leader].command[kArtilleryArm];
}

// The pre-registered delay by era, for an observer or any other spotter.
int32_t PreRegisteredDelay(int32_t y, bool observer) {
    if (y < 25) return observer ? 12 : 20;
    if (y < 35) return observer ? 10 : 14;
    if (y <= 70) return 6;
    if (y <= 80) return observer ? 5 : 6;
    if (y <= 90) return observer ? 4 : 5;
    return observer ? 3 : 4;
}

} // namespace

uint16_t ArtilleryResponseDelay(int16_t firer, int16_t spotter, int16_t mode) {
    if (!IsLiveUnit(firer) || !IsLiveUnit(spotter)) return 0;
    const UnitRecord& f = gUnit[firer];
    const UnitRecord& s = gUnit[spotter];
    const int32_t y = gScenario.year;
    const int16_t tx = s.targetX, ty = s.targetY;
    const bool pre = IsPreRegisteredTarget(f.side, tx, ty);
    const bool onMap = f.finished == 0;

    // Keeping the old target costs 4, 2 or 1 by era instead of 8. The deduction on the map stops
    // at 1, so a retasked mission never comes out as due at once.
    if (mode == kRetaskedMission) {
        int32_t d = 8;
        if (tx == f.targetX && ty == f.targetY) d = y < 25 ? 4 : y < 35 ? 2 : 1;
        if (!kObservers.Has(s.unitClass)) d += 1;
        if (onMap && d > 1) d -= 1;
        return uint16_t(d);
    }
    if (pre) return uint16_t(PreRegisteredDelay(y, kObserversAndLightAircraft.Has(s.unitClass)));

    int32_t d;
    if (spotter == firer || (f.formation < kFormationSlots && gForm[f.formation].hqUnit == uint16_t(spotter)))
        d = 10;
    else if (kObservers.Has(s.unitClass))
        d = 8;
    else if (spotter == FirstUnitOfSide(s.side))
        d = 10;
    else
        d = 12;
    // The rating comes from the spotter's formation, not the firer's. With spotter, rating and
    // firer all at 60, q is 60 and t is 120, which just misses the second band and adds 6.
    const int32_t q = (s.experience + FormationArtilleryRating(s)) / 2;
    const int32_t t = q + f.experience;
    if (t < 80)
        d += 10;
    else if (t < 120)
        d += 8;
    else if (t < 160)
        d += 6;
    if (y < 25)
        d += 20;
    else if (y < 35)
        d += 10;
    if (!onMap) d += 1;
    if (kGliderAndTransports.Has(f.unitClass)) d += 30;
    if (kBombers.Has(f.unitClass)) d += 24;
    // Replaces the sum so far, so caller, training and early-era terms drop out for this class,
    // while the steps below still apply.
    if (f.unitClass == kLightAircraft) d = 12;
    const int16_t w = f.weapon[0];
    if (w >= 0 && w < kWeaponSlots && gWeaponTable[w].weaponClass == kNavalArtillery) d -= 2;
    if (y > 70) {
        d = MulFactor(d, 0.8);
        if (y > 90)
            d = MulFactor(d, 0.8);
        else if (y > 80)
            d = MulFactor(d, 0.9);
    }
    // Added after the era scaling, so it counts in full in late years; from experience 70 up
    // nothing is added.
    if (s.experience >= 61 && s.experience <= 69)
        d += 1;
    else if (s.experience >= 51 && s.experience <= 60)
        d += 2;
    else if (s.experience < 51)
        d += 3;
    return uint16_t(d);
}
