/*
 * Decides whether a unit may fire in reaction under its opportunity-fire filter, and widens that
 * filter when the unit comes under fire. OpFireFilterReaction first rules out cases where no shot
 * is possible, then tries a close assault, and only then compares the target's kind, distance and
 * armour with the filter's limits. AdaptOpFireFilter raises those same limits from an attacker's
 * range and armour, so later reactions can answer it.
 */
#include "game/combat/opfirefilter.h"

#include <algorithm>

#include "game/combat/reaction.h"
#include "game/combat/shots.h"
#include "game/combat/vehiclehit.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/files/opfire.h"
#include "game/forces/classset.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"

namespace {

constexpr ClassSet kAntiTankTeamClasses{2, 6, 8, 157, 206, 207, 208, 209, 212, 213};
constexpr uint16_t kBombardOrder = 1001;
constexpr uint16_t kIndirectSmokeOrder = 1002;
constexpr uint16_t kMinesOrder = 1006;

bool IsCounted(int16_t unit) {
    return unit >= 0 && unit < gUnitCount && unit < kUnitSlots;
}

bool IsInfantryTarget(int16_t unit) {
    const int c = classCategory[gUnit[unit].unitClass];
    return c == kCategoryInfantry || c == kCategoryTeam;
}

// An anti-tank team or gun: a guided anti-tank missile in a slot whose weapon index is above 0, or
// an anti-tank class, and not armoured.
bool IsAntiTankTeam(int16_t unit) {
    if (!IsSoftTarget(unit)) return false;
    if (kAntiTankTeamClasses.Has(gUnit[unit].unitClass)) return true;
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRecord* w = UnitWeapon(unit, s);
        if (w && gUnit[unit].weapon[s] > 0 && kAntiTankGuided.Has(w->weaponClass)) return true;
    }
    return false;
}

// A range limit grows to reach one hex past the shot, never shrinks.
void Reach(uint8_t& limit, int16_t range) {
    // Limit 5 and range 5 give 6, while limit 6 and range 5 stay as they are. The clamp keeps long
    // ranges from wrapping in the 8-bit field: range 300 gives 255.
    if (limit <= range) limit = uint8_t(std::clamp<int>(range + 1, 0, 255));
}

} // namespace

// Returns 0 when the unit does not react and 1 after a close assault; otherwise the result is that
// of FireReaction.
int16_t OpFireFilterReaction(int16_t r, int16_t t) {
    if (!IsCounted(r) || !IsCounted(t)) return 0;
    const OpFireFilterRecord& f = *OpFireFilterOf(r);
    UnitRecord& ru = gUnit[r];
    const UnitRecord& tu = gUnit[t];
    const int16_t d = UnitDistance(r, t);

    const int16_t ox = int16_t(f.overwatchX), oy = int16_t(f.overwatchY);
    // The overwatch point counts only when both coordinates are above 0; otherwise od is -1 and
    // the circle cannot admit a target.
    const int16_t od = ox > 0 && oy > 0 ? HexDistance(ox, oy, gLoc[t].x, gLoc[t].y) : int16_t(-1);
    const bool inCircle = od >= 0 && od <= int16_t(f.overwatchRadius);

    const int16_t slot = BestReactionSlot(r, t);
    if (slot < 0) return 0;
    const int16_t w = ru.weapon[slot];
    const bool air = IsAirTarget(t);
    // Lack of shots does not end the reaction at a distance of 0 or 1, so the assault below can
    // still be tried.
    if (ShotsAvailable(r, slot, 0) < 1 && d > 1 && !air) return 0;
    if (ru.fireOrder == kBombardOrder || ru.fireOrder == kIndirectSmokeOrder || ru.fireOrder == kMinesOrder) return 0;
    if (IgnoresBrokenTarget(r, t, d) || BeyondReactorVision(r, t, d)) return 0;
    // Comes before the aircraft exit and the filter's range tests; of the filter's limits it is
    // handed only afvRange.
    if (TryReactionAssault(r, t, d, f.afvRange)) return 1;
    if (air) return 0; // the filter never fires at aircraft

    // The tests below run in turn until one allows the shot, so a target refused under one heading
    // can still pass under another.
    bool allowed = false;
    const bool soft = IsSoftTarget(t);
    const uint8_t frontArmour = tu.armour[kHitHullFront][kAmmoAP];
    // Both armour limits are inclusive. With afvRange 6, a target at 8 hexes passes only inside
    // the circle with circleAfv set, and a slot able to engage it must also exist.
    if (!soft && frontArmour >= f.armourMin && frontArmour <= f.armourMax &&
        (d <= f.afvRange || (inCircle && f.circleAfv)))
        allowed = BestSlotAgainst(r, d, t) >= 0;
    if (!allowed && soft && tu.vehicle) allowed = d <= f.softRange || (inCircle && f.circleSoft);
    if (!allowed && IsInfantryTarget(t)) allowed = d <= f.infantryRange || (inCircle && f.circleInfantry);
    if (!allowed && IsAntiTankTeam(t)) allowed = d <= f.atgRange || (inCircle && f.circleAtg);
    // A target in the same hex is allowed whatever the filter's limits say.
    if (!allowed) allowed = d == 0;
    if (!allowed) return 0;
    // Fires with the slot BestReactionSlot chose, not the one found in the armour test.
    return FireReaction(r, t, w, slot, d);
}

void AdaptOpFireFilter(int16_t unit, int16_t attacker, int16_t range, int16_t weapon) {
    OpFireFilterRecord* f = OpFireFilterOf(unit);
    // Only an active filter learns; otherwise its limits stay as they were.
    if (!f || f->active != 1 || attacker < 0 || attacker >= kUnitSlots) return;
    const UnitRecord& a = gUnit[attacker];
    if (a.flying) f->aaaHold = 0;
    const int c = classCategory[a.unitClass];
    if (!a.vehicle) {
        if (c == kCategoryInfantry || c == kCategoryTeam)
            Reach(f->infantryRange, range);
        else if (c == kCategoryGun)
            Reach(f->atgRange, range);
    }
    const bool soft = IsSoftTarget(attacker);
    if (soft && a.vehicle) Reach(f->softRange, range);
    // Read from shared state, so the call must come while gShotAmmoKind still describes the
    // attacker's shot.
    const int kind = gShotAmmoKind;
    if (!soft && (kind == kAmmoAP || kind == kAmmoSabot || kind == kAmmoHEAT) &&
        CanPenetrateTarget(weapon, range, int16_t(kind), attacker, unit) != 0) {
        // Only a shot that passes the penetration test widens the armour limits. With limits 5 to
        // 10, a front of 14 makes them 5 to 14, and range 12 lifts an afvRange of 8 to 13.
        Reach(f->afvRange, range);
        const uint8_t front = a.armour[kHitHullFront][kAmmoAP];
        f->armourMax = std::max(f->armourMax, front);
        f->armourMin = std::min(f->armourMin, front);
    }
}
