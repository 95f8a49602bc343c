/*
 * Decides whether a unit answers an enemy in its sight, and carries out the answer.
 * ReactToSighting runs cheap first tests, then either hands the case to the fire filter or picks a
 * weapon slot and passes a chain of hold-fire tests, ending in a close assault or in FireReaction,
 * which sets the fire order and fires. The helpers read the shared unit, map object, weapon and
 * scenario tables. Many tests draw random numbers, often behind a short-circuit, so moving a test
 * changes the draws seen by those after it.
 */
#include "game/combat/reaction.h"

#include "game/combat/closeassault.h"
#include "game/combat/directfire.h"
#include "game/combat/fireorder.h"
#include "game/combat/hitchance.h"
#include "game/combat/opfirefilter.h"
#include "game/combat/penetration.h"
#include "game/combat/shots.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/files/opfire.h"
#include "game/forces/classset.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

// Checked before the fire filter in FirstTestsOf, so an active filter cannot make these classes
// react.
constexpr ClassSet kNeverReactingAircraft{44, 50, 61, 62, 214, 215, 223, 253};
constexpr ClassSet kAntiTankAndFlakGuns{6, 8, 22, 128, 157, 158, 181};
constexpr ClassSet kScoutsAndObservers{55, 56, 57, 58, 63, 80, 81, 82, 94, 101, 150, 168, 229, 234, 243, 248};
constexpr ClassSet kAirDefence{8, 22, 128, 181};
// Holds the whole of kAirDefence plus 16, 29 and 30; a class added to one set usually has to be
// considered for the other.
constexpr ClassSet kAirDefenceWithSams{8, 16, 22, 29, 30, 128, 181};
constexpr ClassSet kSupportGuns{15, 17, 18, 39, 104, 106};
constexpr ClassSet kMachineGuns{4, 144, 149, 176, 177, 193, 194};
constexpr ClassSet kLongRangeVehicles{15,  23,  24,  25,  26,  27,  28,  33,  34,  39,  52,  56,
                                      104, 105, 106, 108, 120, 121, 122, 123, 124, 125, 126, 127,
                                      130, 136, 138, 167, 217, 219, 220, 237, 238, 239, 245, 251};
constexpr ClassSet kInfantryAntiTank{2, 29, 142, 146, 165, 206, 207, 208, 209, 212, 213};
constexpr ClassSet kAssaultInfantry{2, 142, 146, 244};
constexpr ClassSet kIndirectFire{5, 38, 133, 137, 151, 152, 153, 200, 201, 202, 236, 255};
constexpr ClassSet kFixedWingTargets{44, 60, 61, 62, 214, 223, 253};
constexpr ClassSet kGliderAndTransports{47, 60, 61};
constexpr ClassSet kThreatWeapons{8, 9, 12, 13, 20, 21};
constexpr ClassSet kAntiAircraftWeapons{4, 12, 19};
constexpr ClassSet kHeavyBombers{62, 253};
// All four are also in kLongRangeVehicles, and must be, because HoldsGroundFire looks at this set
// only inside its long-range branch.
constexpr ClassSet kArmourSupportClasses{15, 39, 104, 106};

constexpr uint8_t kClassLightAircraft = 50;
constexpr uint8_t kClassAssaultGun = 18;
constexpr uint8_t kClassAreaSam = 16;
constexpr uint8_t kClassFastJet = 214;
// A unit's fireOrder holds either a target's unit index or a code such as these two, so the same
// field is compared with both.
constexpr uint16_t kBombardOrder = 1001;
constexpr uint16_t kIndirectSmokeOrder = 1002;
// Stands in for the measured distance while gStandoffAttack is set. Close assault and the final
// choice of weapon against ground targets still use the real distance.
constexpr int16_t kStandoffDistance = 50;

// Checks the array size as well as the running count, and rejects -1, so an index that passes can
// be used on gUnit.
bool IsCounted(int16_t unit) {
    return unit >= 0 && unit < gUnitCount && unit < kUnitSlots;
}
bool IsHidden(int16_t unit) {
    return gLoc[unit].hidden == 1;
}
int Category(int16_t unit) {
    return classCategory[gUnit[unit].unitClass];
}
bool IsHelicopter(int16_t unit) {
    return IsHelicopterClass(gUnit[unit].unitClass);
}
// The slot's weapon index when it holds one of the table, is active and not disabled; else -1.
int16_t UsableWeapon(int16_t unit, int16_t slot) {
    const UnitRecord& u = gUnit[unit];
    if (!UnitWeapon(unit, slot) || u.weaponActive[slot] == 0 || u.slotHit[slot] != 0) return -1;
    return u.weapon[slot];
}
// No bounds check: the index must already be known to be valid, so test for -1 before calling.
const WeaponRecord& Weapon(int16_t w) {
    return gWeaponTable[w];
}
// A unit without a filter record counts as inactive. Callers rely on this to dereference
// OpFireFilterOf once this has returned true.
bool FilterActive(int16_t unit) {
    const OpFireFilterRecord* f = OpFireFilterOf(unit);
    return f && f->active == 1;
}
bool NearVictoryHex(int16_t unit) {
    for (int v = 0; v < kVictoryHexes; ++v) {
        if (gScenario.vhX[v] == kUnusedEntry) continue;
        if (HexDistance(gLoc[unit].x, gLoc[unit].y, gScenario.vhX[v], gScenario.vhY[v]) <= 4) return true;
    }
    return false;
}

// Both fields are set together, or both stay -1 when no weapon qualifies.
struct Choice {
    int16_t slot = -1;
    int16_t weapon = -1;
};

// The weapon with the best expected penetration at the range (BestWeaponAgainst, BestSlotAgainst).
Choice BestAgainst(int16_t unit, int16_t range, int16_t target) {
    Choice best;
    int16_t bestP = 0;
    if (!IsCounted(unit)) return best;
    for (int16_t slot = 0; slot < 4; ++slot) {
        const int16_t w = UsableWeapon(unit, slot);
        if (w < 0) continue;
        const int16_t kind = ChooseAmmoKind(unit, slot, target, nullptr, -1);
        if (kind < 0 || kind > 3 || range > Weapon(w).range) continue;
        const int16_t p = ExpectedPenetration(w, range, kind);
        // Starting from 0 with a strict comparison means a weapon expected to penetrate nothing is
        // never chosen, and a tie keeps the lower slot.
        if (p > bestP) {
            bestP = p;
            best = {slot, w};
        }
    }
    return best;
}

// The threat that makes a tank answer a ground target (the armour doctrine).
bool ThreatensArmour(int16_t r, int16_t t, int16_t d) {
    const UnitRecord& ru = gUnit[r];
    const UnitRecord& tu = gUnit[t];
    const bool hidden = IsHidden(r);
    // Carrying one of these weapon classes is enough by itself, whatever the distance or the
    // reactor's armour.
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRecord* w = UnitWeapon(t, s);
        if (w && tu.weapon[s] > 0 && kThreatWeapons.Has(w->weaponClass)) return true;
    }
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRecord* w = UnitWeapon(t, s);
        if (!w || tu.weapon[s] <= 0 || w->weaponClass == 1) continue;
        const int16_t kind = ChooseAmmoKind(t, s, r, nullptr, -1);
        if (kind < 0 || kind > 3) continue;
        const int16_t p = ExpectedPenetration(tu.weapon[s], d, kind);
        // HEAT is measured against the HEAT armour value, and every other kind against the AP
        // value. The side armour is used whichever way the reactor really faces.
        const int armourKind = kind == kAmmoHEAT ? kAmmoHEAT : kAmmoAP;
        if (p >= ru.armour[kHitHullSideA][armourKind] || p >= ru.armour[kHitTurretSideA][armourKind])
            return true;
    }
    if (tu.firstPassenger >= 0) {
        // A loaded target counts within 6 hexes of a hidden reactor. In the open the limit is
        // drawn from 10 to 14, so 9 hexes always counts and 14 never does.
        if (hidden ? d < 7 : d < RandomBelow(5) + 10) return true;
    }
    if (NearVictoryHex(t)) return true;
    const int tc = Category(t);
    // Soft or thinly armoured targets matter only when near: under 6 hexes if hidden, under 20 to
    // 29 for support guns, under 10 to 19 otherwise. Failing the distance does not settle it,
    // since a thin-skinned AFV is still accepted by the last line.
    if (IsSoftTarget(t) || tc == kCategoryCarrier || tc == kCategorySoft ||
        tu.armour[kHitHullFront][kAmmoAP] < 6) {
        if (hidden) {
            if (d < 6) return true;
        } else if (kSupportGuns.Has(ru.unitClass)) {
            if (d < RandomBelow(10) + 20) return true;
        } else if (d < RandomBelow(10) + 10) {
            return true;
        }
    }
    return tc == kCategoryAfv || tu.unitClass == kClassLandingBarge || tu.unitClass == kClassBargeCarrier;
}

// Empty soft vehicles are not worth giving away a position for.
bool IgnoresEmptyTruck(int16_t r, int16_t t, int16_t d, int16_t h) {
    if (!IsHidden(r)) {
        bool armed = false;
        for (int16_t s = 0; s < 4; ++s)
            armed = armed || UnitWeapon(t, s) != nullptr;
        // In the open, an armed truck is never ignored. An unarmed one with a chance of 20 or more
        // is ignored half the time at 2 hexes and always from 3 hexes on.
        return !armed && d > 1 && (h < 20 || RandomBelow(2) + 1 < d);
    }
    if (kMachineGuns.Has(gUnit[r].unitClass)) return h < 20 && RandomBelow(3) + 7 < d;
    // Other hidden units need a chance above a limit drawn from 50 to 59, and then a short
    // distance: up to 3 hexes passes, 6 or more never does.
    if (h < RandomBelow(10) + 50) return true;
    return RandomBelow(3) + 3 < d;
}

// The ground-fire tests of a reaction: hold fire when the chance is too poor for the distance.
bool HoldsGroundFire(int16_t r, int16_t t, int16_t d, int16_t h) {
    const UnitRecord& ru = gUnit[r];
    const UnitRecord& tu = gUnit[t];
    const bool hidden = IsHidden(r);
    if (h < 1) return true;
    // Skips the remaining tests for a close target, within 3 hexes if hidden or 8 in the open,
    // provided the target is no vehicle and the reactor is not crewed.
    if (!((hidden && d > 3) || (!hidden && d > 8) || tu.vehicle || ru.crewed)) return false;
    const int tc = Category(t);
    if (ru.vehicle && (tc == kCategoryInfantry || tc == kCategoryTeam)) {
        // Both draws are made before the distance is looked at, so they are used up even when the
        // target is near.
        const int16_t a = RandomOneTo(3);
        const int16_t b = RandomOneTo(3);
        if (d > a + b + 16) {
            if (kLongRangeVehicles.Has(ru.unitClass)) {
                // Raising h to 99 gets past every later test here. At 25 hexes with a chance of 5,
                // class 15 does so on 48 of 99 draws. h is a copy, so the caller's chance is
                // unchanged.
                if ((kArmourSupportClasses.Has(ru.unitClass) || tu.unitClass == kClassAssaultGun) && d < 31 &&
                    h > 4 && RandomBelow(99) > 50)
                    h = 99;
                if (h < RandomBelow(8) + 8 && d > RandomBelow(5) + 15) return true;
            } else {
                if (kInfantryAntiTank.Has(tu.unitClass) && h < 10 && d > 20) return true;
                if (h < RandomBelow(10) + 15 && d > RandomBelow(3) + 10) return true;
            }
        }
    }
    if (!tu.flying) {
        // A vehicle nearer than 6 hexes also comes here, and as holding needs more than 15 hexes
        // it is never held. Farther vehicles go to the next line, where a chance under 6 is held
        // on about two draws in three.
        if (!tu.vehicle || d < 6) return d > 15 && h < 6 && RandomBelow(99) > 50;
        return h < 6 && RandomBelow(99) > 33;
    }
    // The drawn limit runs from 11 to 21, so a flying target within 10 hexes is never held here.
    if (!IsHelicopter(t) || d > 10) return h < 6 && RandomBelow(11) + 11 <= d && RandomBelow(99) > 50;
    return false;
}

// The air target rules; w and slot may be replaced by an anti-aircraft weapon of a later slot.
// True when the reactor holds fire.
bool HoldsAirFire(int16_t r, int16_t t, int16_t d, int16_t h, int16_t shots, int16_t& w, int16_t& slot) {
    const UnitRecord& ru = gUnit[r];
    const UnitRecord& tu = gUnit[t];
    const bool hidden = IsHidden(r);
    const bool heli = IsHelicopter(t);
    const int rc = ru.unitClass;
    int wc = Weapon(w).weaponClass;
    const int16_t W = Weapon(w).warheadSize;

    // Every condition must hold to refuse: a reactor outside air defence, a weapon not of class
    // 12, fewer than 2 shots and a chance under 10. Helicopters within 5 hexes are always exempt,
    // and those at 8 or more only through the class 1 rule.
    if (!kAirDefence.Has(rc) && wc != 12 && shots < 2 && h < 10 && !(heli && d <= 2 && wc == 1) &&
        !(heli && RandomBelow(3) + 6 > d))
        return true;
    if (kHeavyBombers.Has(tu.unitClass) || (tu.unitClass == kClassLightAircraft && gScenario.year > 70)) {
        if (!kAirDefence.Has(rc) && wc != 12) return true;
        // Small warheads must reach twice the distance, in whole numbers: a range of 45 gives 22,
        // so 22 hexes passes and 23 is held.
        if (W < 2 && Weapon(w).range / 2 < d) return true;
        if (W < 2 && Weapon(w).range < 30) return true;
    }
    // The minimum distance grows with the warhead: size 3 holds below 5 hexes. Class 12 weapons
    // use sabotRange as their minimum instead, on the next line.
    if (d < W + 2 && wc != 12 && !(heli && (wc == 1 || wc == 19))) return true;
    if (wc == 12 && d < Weapon(w).sabotRange && !gStandoffAttack) return true;

    // q is the willingness to fire, compared below with a draw from 0 to 89. Experience 50 and a
    // chance of 45 give 80 before other bonuses, so draws 81 to 89 hold fire. A negative q always
    // holds.
    int32_t q = ru.experience;
    if (kAirDefenceWithSams.Has(rc)) q += RandomBelow(5) + 5;
    if (h > 39) q += 30;
    if (h < 10) q -= RandomBelow(5) + 5;
    if (heli && d < RandomBelow(5) + 11 && h > 5 && (wc == 4 || wc == 19)) {
        if (!hidden)
            q += 100;
        else
            q += d < 4 ? 60 : 10;
    }
    if (gStandoffAttack) {
        if (rc == kClassAreaSam && h > 19)
            q += 5;
        else if (wc == 12 && h > 19 && Weapon(w).range > 99)
            q += 2;
        else
            q /= 2;
        if (tu.unitClass == kClassFastJet && RandomBelow(99) > 80) q /= 2;
    }
    if (RandomBelow(90) > q) return true;

    // The weapon chosen for the aircraft is the one tested (an autocannon is not used against jets).
    if (kFixedWingTargets.Has(tu.unitClass) && wc == 19) return true;
    if (W < 2 && d > 3 && !kAirDefence.Has(rc) && wc != 12 && ru.fireSignature > 3) {
        const bool unlucky = RandomBelow(1000) > ru.experience;
        if (unlucky && !(heli && d <= 9)) return true;
    }
    if (!kAntiAircraftWeapons.Has(wc) && !kAirDefence.Has(rc)) {
        // Slot 0 is not searched. The first anti-aircraft weapon found replaces the caller's w and
        // slot, and wc must follow because the last test reads it. The earlier tests are not
        // repeated for the new weapon; its range is checked in ReactToSighting.
        for (int16_t s = 1; s < 4; ++s) {
            const WeaponRecord* sw = UnitWeapon(r, s);
            if (sw && kAntiAircraftWeapons.Has(sw->weaponClass)) {
                w = ru.weapon[s];
                slot = s;
                wc = sw->weaponClass;
                break;
            }
        }
    }
    if (!kAirDefenceWithSams.Has(rc) && classCategory[rc] != kCategoryInfantry && ru.landingPending != 1 &&
        !kAntiAircraftWeapons.Has(wc) && !(heli && d <= 2 && wc == 1))
        return true;
    return false;
}

} // namespace

// Goes by the class table, not the unit's flying flag, which is why ReactToSighting tests both
// before treating a target as a ground one.
bool IsAirTarget(int16_t unit) {
    return classMoveClass[gUnit[unit].unitClass] == kMoveAir;
}

// The category rule applies at any distance. The second rule spares broken targets beyond 4 hexes,
// except while a retreat pass is active.
bool IgnoresBrokenTarget(int16_t r, int16_t t, int16_t d) {
    const bool broken = gUnit[t].status >= kStatusRetreating;
    if (Category(t) > 2 && Category(r) < 2 && broken) return true;
    return gRetreatPassActive == 0 && d > 4 && broken;
}

// Scenario visibility is a floor: with visibility 20 and vision 30, a ground target at 25 hexes is
// in sight and one at 31 is not. Fire control of 100 or more lifts the limit for air targets.
bool BeyondReactorVision(int16_t r, int16_t t, int16_t d) {
    if (d <= gScenario.visibility) return false;
    const UnitRecord& ru = gUnit[r];
    if (IsAirTarget(t)) return ru.fireControl < 100 && d > ru.vision;
    return d > ru.vision;
}

bool TryReactionAssault(int16_t r, int16_t t, int16_t d, int16_t maxRange) {
    const UnitRecord& ru = gUnit[r];
    const UnitRecord& tu = gUnit[t];
    if (!(Category(r) == kCategoryInfantry || kAssaultInfantry.Has(ru.unitClass)) || d >= 2 ||
        ru.status != kStatusReady || tu.flying || ru.landingPending == 1)
        return false;
    // Suppression 0 still fails on one draw in six, and suppression 5 or more always fails.
    if (RandomBelow(6) <= ru.suppression) return false;
    if (d > maxRange || tu.moveClass == kMoveFoot || tu.armour[kHitHullFront][kAmmoAP] == 0) return false;
    CloseAssault(r, t, 0);
    return true;
}

int16_t FireReaction(int16_t r, int16_t t, int16_t w, int16_t slot, int16_t d) {
    UnitRecord& ru = gUnit[r];
    const UnitRecord& tu = gUnit[t];
    const bool armoured = tu.moveClass >= kMoveWheeledArmoured && tu.moveClass != kMoveAir;
    int16_t kind = kAmmoHE;
    if (armoured) {
        // Compares weapon indexes, not slots. Only the first slot's weapon gets a full ammunition
        // choice; others use AP if they have any AP penetration, else HE.
        if (w == ru.weapon[0])
            kind = ChooseAmmoKind(r, 0, t, nullptr, -1);
        else
            kind = Weapon(w).penetration[kAmmoAP] != 0 ? int16_t(kAmmoAP) : int16_t(kAmmoHE);
    }
    if (kind == kNoAmmoKind) kind = kAmmoHE;
    gShotAmmoKind = uint8_t(kind);

    const int16_t h = HitChance(r, w, t, d, slot);
    if (armoured && d > 3 && h < RandomBelow(4) + 4) return 0;
    if (armoured) {
        const int16_t p = ExpectedPenetration(w, d, kind);
        const int16_t toward = HexDirectionToward(nullptr, gLoc[t].x, gLoc[t].y, gLoc[r].x, gLoc[r].y);
        const int16_t facing = gLoc[t].direction0;
        const int diff = toward > facing ? toward - facing : facing - toward;
        // A difference of 3 directions is the opposite side, hence the rear; all other differences
        // count as the hull side.
        const int face = toward == facing ? kHitHullFront : diff == 3 ? kHitHullRear : kHitHullSideA;
        const int16_t roll = RandomBelow(6);
        // With an expected penetration of 10 against armour 13, rolls 0 to 2 hold fire beyond 20
        // hexes. The roll is drawn at any distance.
        if (roll + p < tu.armour[face][kAmmoAP] && d > 20) return 0;
    }
    // A unit that has fired much keeps its target.
    if (ru.fireOrder != uint16_t(t) && RandomBelow(15) < ru.fireSignature) return 0;
    // Ranging on the old target is worthless for a new one. This must precede the assignment
    // below, which would make the two equal.
    if (ru.fireOrder != uint16_t(t)) ru.rangingCount = 0;
    ru.fireOrder = uint16_t(t);
    // The call names only the firer, so the target has to be in fireOrder already. That order
    // stays in place even if no shot results.
    FireWeapon(r, -1);
    return gUnitFired ? 1 : 0;
}

int16_t BestWeaponAgainst(int16_t unit, int16_t range, int16_t target) {
    return BestAgainst(unit, range, target).weapon;
}

int16_t BestSlotAgainst(int16_t unit, int16_t range, int16_t target) {
    return BestAgainst(unit, range, target).slot;
}

// Picks the longest-ranged usable slot with ammunition and shots left. The distance is not checked
// here; ReactToSighting compares it with the range of the final weapon.
int16_t BestReactionSlot(int16_t unit, int16_t target) {
    if (!IsCounted(unit) || !IsCounted(target)) return -1;
    const bool wary = IsHidden(unit) && !IsSoftTarget(target);
    int16_t best = -1, bestRange = -1;
    for (int16_t slot = 0; slot < 4; ++slot) {
        const int16_t w = UsableWeapon(unit, slot);
        if (w < 0 || AmmoInSlot(unit, slot, -1) <= 0 || ShotsAvailable(unit, slot, 1) <= 0) continue;
        if (wary) {
            const int16_t kind = ChooseAmmoKind(unit, slot, target, nullptr, -1);
            if (kind < 0 || kind > 3) continue;
            // A hidden unit facing a target that is not soft accepts HE only if its penetration at
            // least equals the front hull's AP armour.
            if (kind == kAmmoHE) {
                const uint8_t he = Weapon(w).penetration[kAmmoHE];
                if (he == 0 || he < gUnit[target].armour[kHitHullFront][kAmmoAP]) continue;
            }
            if (AmmoInSlot(unit, slot, kind) <= 0) continue;
        }
        if (Weapon(w).range > bestRange) {
            bestRange = Weapon(w).range;
            best = slot;
        }
    }
    return best;
}

int16_t BestAntiAircraftSlot(int16_t unit, int16_t target) {
    if (!IsCounted(unit) || !IsCounted(target)) return -1;
    const int16_t d = HexDistance(gLoc[unit].x, gLoc[unit].y, gLoc[target].x, gLoc[target].y);
    const bool heli = IsHelicopter(target);
    int16_t best = -1, bestRange = -1;
    for (int16_t slot = 0; slot < 4; ++slot) {
        const WeaponRecord* w = UnitWeapon(unit, slot);
        if (!w) continue;
        const int wc = w->weaponClass;
        bool fits = false;
        // Class 1 weapons serve only against helicopters within 10 hexes. The anti-aircraft
        // classes fit at any distance, leaving range to the caller's later check.
        if (wc == 1)
            fits = w->range > 2 && heli && d <= w->range && d < 11;
        else if (kAntiAircraftWeapons.Has(wc))
            fits = !(wc == 12 && w->warheadSize > 14 && gUnit[target].unitClass == kClassLightAircraft);
        if (fits && w->range > bestRange) {
            bestRange = w->range;
            best = slot;
        }
    }
    return best;
}

namespace {

// The first tests of a reaction, which neither draw nor write: it declines, the filter decides, or
// the reactor weighs its weapons.
enum class FirstTests { kDeclines, kFilter, kWeighs };

FirstTests FirstTestsOf(int16_t r, int16_t t) {
    if (!IsCounted(r) || !IsCounted(t)) return FirstTests::kDeclines;
    const UnitRecord& ru = gUnit[r];
    const UnitRecord& tu = gUnit[t];
    if (ru.inUse != 1 || tu.inUse != 1 || ru.reinforceTurn != 0 || ru.carriedBy >= 0 || ru.side == tu.side ||
        ru.landingPending == 1 || ru.finished != 0)
        return FirstTests::kDeclines;
    if (kNeverReactingAircraft.Has(ru.unitClass)) return FirstTests::kDeclines;
    // The filter takes over before the engagement range and vision tests, so these do not limit
    // it. Air targets go on to the normal tests even with an active filter.
    if (FilterActive(r) && !IsAirTarget(t)) return FirstTests::kFilter;
    const int16_t d = gStandoffAttack ? kStandoffDistance : UnitDistance(r, t);
    if (d > ru.engageRange || BeyondReactorVision(r, t, d)) return FirstTests::kDeclines;
    return FirstTests::kWeighs;
}

} // namespace

// Shares its tests with ReactToSighting, so true means that call would return 0 for the same state
// without any draw.
bool ReactionDeclinesAtOnce(int16_t reactor, int16_t target) {
    return FirstTestsOf(reactor, target) == FirstTests::kDeclines;
}

// Returns 0 when the unit holds fire, 1 when it assaulted or fired, or the filter's own result
// when the filter decides.
int16_t ReactToSighting(int16_t r, int16_t t) {
    const FirstTests first = FirstTestsOf(r, t);
    if (first == FirstTests::kDeclines) return 0;
    if (first == FirstTests::kFilter) return OpFireFilterReaction(r, t);
    UnitRecord& ru = gUnit[r];
    const UnitRecord& tu = gUnit[t];
    const bool air = IsAirTarget(t);
    const int16_t d0 = UnitDistance(r, t);
    const int16_t d = gStandoffAttack ? kStandoffDistance : d0;

    int16_t slot = air ? BestAntiAircraftSlot(r, t) : BestReactionSlot(r, t);
    if (slot < 0) return 0;
    int16_t w = ru.weapon[slot];
    const int16_t shots = ShotsAvailable(r, slot, 0);
    // Having no shots left does not stop a unit here against an air target or one within 1 hex;
    // the latter may still be assaulted.
    if (shots < 1 && d > 1 && !air) return 0;

    if (IgnoresBrokenTarget(r, t, d)) return 0;
    const bool hidden = IsHidden(r);
    const int tc = Category(t);
    if (kAntiTankAndFlakGuns.Has(ru.unitClass) && (tc == kCategoryInfantry || tc == kCategoryTeam) &&
        hidden && d > 6)
        return 0;
    if (kScoutsAndObservers.Has(ru.unitClass) && hidden && d > 1) return 0;
    const uint8_t mission = gScenario.mission[ru.side < 2 ? ru.side : 0];
    // Hidden units on a delay or defend mission stay silent against distant aircraft until turn
    // 15, unless they are air defence or the target is a glider or transport.
    if (air && hidden && (mission == kMissionDelay || mission == kMissionDefend) && gScenario.turn < 15 &&
        d > 4 && !kAirDefenceWithSams.Has(ru.unitClass) && !kGliderAndTransports.Has(tu.unitClass))
        return 0;

    // Set for an AFV whose target passed ThreatensArmour; it waives the minimum hit chance and the
    // empty truck test below.
    bool urgent = false;
    if (Category(r) == kCategoryAfv && !air) {
        if (!ThreatensArmour(r, t, d)) return 0;
        urgent = true;
    }
    if (TryReactionAssault(r, t, d0, d0)) return 1;

    int16_t h = BestHitChance(r, t);
    const bool soft = IsSoftTarget(t);
    if (!soft && hidden && d > 1) {
        // The slot found here serves only as a test: without a penetrating weapon even an urgent
        // reaction ends. Otherwise the chance must reach a limit drawn from 40 to 47.
        const int16_t s = BestSlotAgainst(r, d, t);
        if (s < 0) return 0;
        if (!urgent) {
            const int16_t chance = HitChance(r, ru.weapon[s], t, d, s);
            if (chance < RandomBelow(8) + 40) return 0;
        }
    }
    if (tu.vehicle && !tu.flying && soft && tu.firstPassenger < 0 && !urgent &&
        !(IsHelicopter(t) && d <= 1) && IgnoresEmptyTruck(r, t, d, h))
        return 0;
    const bool groundTarget = !tu.flying && !air;
    bool groundTests = groundTarget;
    // An aircraft beyond 3 hexes with a poor chance must also pass the ground tests, always for a
    // hidden reactor and otherwise depending on distance.
    if (!groundTests && air && h < 10 && d > 3) groundTests = hidden || d >= RandomModulo(5) + 6;
    if (groundTests && HoldsGroundFire(r, t, d, h)) return 0;

    const int wc = Weapon(w).weaponClass;
    const int rcat = Category(r);
    if (d > 1 && (rcat == kCategoryInfantry || rcat == kCategoryTeam) && hidden && wc == 1 && tu.vehicle)
        return 0;
    if (air && FilterActive(r) && OpFireFilterOf(r)->aaaHold == 1) return 0;
    if (air && HoldsAirFire(r, t, d, h, shots, w, slot)) return 0;
    if (!air && !soft) {
        // Armoured ground targets get the weapon with the best penetration at the real distance,
        // replacing the longest-ranged one. It may be -1, so the next check tests w before using
        // it as an index.
        const Choice c = BestAgainst(r, d0, t);
        w = c.weapon;
        if (c.slot >= 0) slot = c.slot;
    }
    if (w < 0 || Weapon(w).range < d || (ru.landingPending == 1 && Weapon(w).weaponClass != 1)) return 0;
    // Comes after the assault attempt, so such units can still assault an adjacent target.
    // Returning here also keeps a bombardment or smoke order from being overwritten by
    // FireReaction.
    if (kIndirectFire.Has(ru.unitClass) || ru.fireOrder == kBombardOrder ||
        ru.fireOrder == kIndirectSmokeOrder)
        return 0;
    return FireReaction(r, t, w, slot, d);
}
