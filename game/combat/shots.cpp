/*
 * Works out how many shots a slot has left, keeps the books once it fires, and places the marker a
 * lost unit leaves. ShotsAvailable starts from BaseRate and takes off suppression, damage,
 * movement and shots already made. RecordShotsFired feeds that sum: it raises fireSignature and,
 * through ChargeFiringMovement, adds to fireExposure and movesUsed together, so that firing is not
 * mistaken for driving. BestHitChance compares a unit's usable slots against one target.
 */
#include "game/combat/shots.h"

#include <algorithm>

#include "game/combat/hitchance.h"
#include "game/combat/unitkind.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/files/recorder.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

constexpr ClassSet kCrewServed{4,   5,   6,   7,   8,   9,   16,  29,  144, 149, 151, 152, 153, 154, 157,
                               158, 176, 177, 184, 193, 194, 196, 200, 201, 202, 236, 252, 254, 255};
constexpr ClassSet kRocketLaunchers{31, 137, 151, 236, 245};
constexpr ClassSet kMortars{5, 38, 133, 153, 200, 201, 202, 255};
constexpr ClassSet kFixedWing{44, 47, 60, 61, 62, 214, 215, 223, 253};
constexpr ClassSet kNoFiringCharge{10, 31, 44, 47, 60, 61, 155, 156, 223};
constexpr ClassSet kMineletLaunchers{31, 137, 151, 210, 236, 245};
constexpr ClassSet kGuidedForShots{12, 13, 20, 21};

bool IsUnitIndex(int16_t unit) {
    return unit >= 0 && unit < kUnitSlots;
}
// Stricter than IsUnitIndex: the index must also lie below the number of units in play.
bool IsCounted(int16_t unit) {
    return unit >= 0 && unit < gUnitCount && unit < kUnitSlots;
}

// The slot's weapon by the table's valid range, or null.
const WeaponRecord* SlotWeapon(const UnitRecord& u, int16_t slot) {
    const int16_t w = u.weapon[slot];
    return w >= 0 && w < kWeaponSlots ? &gWeaponTable[w] : nullptr;
}

// The base rate of fire of a slot, 2..9: rate per warhead, experience, and a cap of 6 that
// experience raises.
double BaseRate(const UnitRecord& u, const WeaponRecord& w) {
    const int h = std::max<int>(w.warheadSize, 2);
    double r = std::max(double(u.rateOfFire) / h, 1.0);
    r = std::max(r + u.experience / 25, 2.0);
    // A rate above 6 is replaced, not just clipped. With rate 8, warhead 3 and experience 100 it
    // is 2.67 + 4 = 6.67, which becomes 7; at experience 90 it is 5.67 and stays.
    if (r > 6.0) r = 6.0 + (u.experience >= 100) + (u.experience >= 125) + (u.experience >= 150);
    return r;
}

} // namespace

int16_t ShotsAvailable(int16_t unit, int16_t slot, int16_t ignoreMovement) {
    if (!IsUnitIndex(unit) || slot < 0 || slot > 3) return 0;
    const UnitRecord& u = gUnit[unit];
    const uint8_t p = u.landingPending;
    if (p == 1 || p == 2 || p == 4 || p == 5) return 0;
    const WeaponRecord* w = SlotWeapon(u, slot);
    if (!w || u.slotHit[slot] || u.status >= kStatusRetreating) return 0;
    // Smoke rounds belong to the unit, not the slot, so they keep an empty slot usable.
    if (AmmoInSlot(unit, slot, -1) == 0 && u.smokeAmmo == 0) return 0;
    const int wc = w->weaponClass;
    if (u.status == kStatusPinned && wc == 4 && w->warheadSize < 2) return 0;
    if (gPref.PREF_MOVE_SHOOT && u.unloadedThisTurn == 1) {
        if (kCrewServed.Has(u.unitClass) && wc != 1) return 0;
        if (kGuidedForShots.Has(wc)) return 0;
    }

    double r = BaseRate(u, *w);
    // r0 keeps the rate before suppression and damage, so that the loss for movement is a share of
    // the full rate.
    double r0 = r;
    if (u.fireOrder == 1001 && u.fireExposure == 0) {
        if (kRocketLaunchers.Has(u.unitClass)) {
            r *= 3;
            r0 *= 3;
        } else if (kMortars.Has(u.unitClass)) {
            r *= 1.5;
            r0 *= 1.5;
        } else {
            r += 1;
            r0 += 1;
        }
    }
    r -= u.suppression / 5;
    if (u.damage > 0 && wc != 1) {
        r -= u.damage * 0.5;
        if (u.damage >= u.men) r -= 2;
        // The floor also gives back what suppression took, so a damaged unit enters the movement
        // step with at least 1.
        r = std::max(r, 1.0);
    }
    if (!ignoreMovement && u.speed > 0 && !kFixedWing.Has(u.unitClass) && gPref.PREF_MOVE_SHOOT) {
        // Moves charged for firing are in both counters and cancel out. At r0 6 and speed 6, 3
        // hexes' worth of driving costs 1.5 shots, or 1 with a stabiliser.
        const int m = u.movesUsed - u.fireExposure;
        if (m > 0) r -= r0 * (double(m) / u.speed) * (u.stabiliser > 0 ? 1.0 / 3.0 : 0.5);
    }
    if (r < 0) r = 0;
    int32_t n = int32_t(r);

    if (kGuidedForShots.Has(wc) && n >= 1) {
        n = std::min(n, 2);
        if (!u.flying && u.hexesMoved > 0) {
            // Missiles from the move need a stabilised vehicle, and less the further it went.
            if (u.stabiliser == 0 || !u.vehicle) {
                n = 0;
            } else {
                --n;
                // With stabiliser 6, two missiles become one after 2 hexes and none after 4, since
                // 4 is more than half of 6.
                if (u.hexesMoved > u.stabiliser / 2 && n > 0) --n;
                if (u.hexesMoved > 3 && n > 0) --n;
            }
        } else if (u.flying && IsHelicopterClass(u.unitClass) && u.hexesMoved > 0) {
            // With stabiliser 2, a helicopter loses one missile after 3 hexes and the second after
            // 5.
            if (u.hexesMoved > u.stabiliser) n = std::max(n - 1, 0);
            if (u.hexesMoved > 2 * u.stabiliser) n = std::max(n - 1, 0);
        }
    }
    if (wc == 15 && !kMineletLaunchers.Has(u.unitClass)) n = 1;
    // Shots already made come off last, after the caps, so they count in full against the final
    // number.
    n -= u.fireSignature;
    return int16_t(std::max<int32_t>(n, 0));
}

// A negative kind adds up all four kinds.
int16_t AmmoInSlot(int16_t unit, int16_t slot, int16_t kind) {
    if (!IsUnitIndex(unit) || slot < 0 || slot > 3 || kind > 3) return 0;
    const uint8_t* rounds = gUnit[unit].ammo[slot];
    if (kind >= 0) return rounds[kind];
    return int16_t(rounds[0] + rounds[1] + rounds[2] + rounds[3]);
}

void SpendAmmo(int16_t unit, int16_t slot, int16_t kind) {
    // With PREF_AMMO off nothing is spent.
    if (!IsCounted(unit) || slot < 0 || slot > 3 || !gPref.PREF_AMMO || kind < 0 || kind > 3) return;
    uint8_t& rounds = gUnit[unit].ammo[slot][kind];
    if (rounds > 0) --rounds;
}

void RecordShotsFired(int16_t unit, int16_t slot, int16_t shots, int16_t reveal) {
    if (!IsCounted(unit)) return;
    UnitRecord& u = gUnit[unit];
    if (slot >= 0 && slot <= 3) {
        if (reveal == 1) {
            u.revealedByFire = 1;
            // Once gUnitFired is set, further shots still reveal the unit and count in shots, but
            // cost no more rate or movement.
            if (gUnitFired == 0) {
                u.fireSignature = uint8_t(u.fireSignature + shots);
                ChargeFiringMovement(unit, slot);
            }
        }
        u.shots[slot] = uint8_t(u.shots[slot] + shots);
        return;
    }
    // A slot outside 0 to 3 books the shots on all four slots, without revealing the unit or
    // charging movement.
    for (uint8_t& s : u.shots)
        s = uint8_t(s + shots);
}

void ChargeFiringMovement(int16_t unit, int16_t slot) {
    if (!IsUnitIndex(unit) || slot < 0 || slot > 3 || !gPref.PREF_MOVE_SHOOT) return;
    UnitRecord& u = gUnit[unit];
    if (kNoFiringCharge.Has(u.unitClass)) return;
    const HexRecord* h = HexAt(gLoc[unit].x, gLoc[unit].y);
    if (h && (h->flags & kHexWater) != 0) return;
    const WeaponRecord* w = SlotWeapon(u, slot);
    const double r = w ? BaseRate(u, *w) : 2.0;
    uint8_t& c = u.fireExposure;
    uint8_t& used = u.movesUsed;
    const int speed = u.speed;
    if (speed == 0) {
        // A unit without speed is set to 1 rather than counted up, so repeated fire changes
        // nothing more.
        c = 1;
        used = 1;
    } else if (speed <= 4) {
        if (c < 2) {
            ++c;
            ++used;
        }
    } else if (speed <= 6) {
        if (c < 3) {
            ++c;
            ++used;
        }
    } else if (c < speed / 2) {
        // Firing at the full rate costs about half the speed. Speed 12 at rate 4 gives 1.5 + 0.5 =
        // 2 a call, so three calls reach the limit of 6. The limit is tested before the step, so
        // the last one may pass it.
        const double step = speed * 0.5 / r + 0.5;
        c = uint8_t(int32_t(c + step));
        used = uint8_t(int32_t(used + step));
    }
}

int16_t BestHitChance(int16_t unit, int16_t target) {
    if (!IsUnitIndex(unit) || !IsCounted(target)) return 0;
    const UnitRecord& u = gUnit[unit];
    const int16_t d = UnitDistance(unit, target);
    int16_t best = 0;
    for (int16_t slot = 0; slot < 4; ++slot) {
        if (u.weapon[slot] < 0 || u.slotHit[slot] || u.weaponActive[slot] == 0) continue;
        if (!CanFireAt(unit, target, slot) || !SlotSuitsTarget(unit, target, slot)) continue;
        best = std::max(best, HitChance(unit, u.weapon[slot], target, d, slot));
    }
    return best;
}

void PlaceUnitMarker(int16_t unit, uint16_t shape, int16_t spread) {
    if (!IsUnitIndex(unit)) return;
    const MapObjectRecord& at = gLoc[unit];
    const HexRecord* h = HexAt(at.x, at.y);
    const bool wreck = shape == kWreckShape;
    // This comes before the test against the unit count, so a wreck on unbridged water never gets
    // a marker.
    if (wreck && h && (h->flags & kHexWater) != 0 && (h->flags & (kHexWoodBridge | kHexStoneBridge)) == 0) {
        RemoveObject(unit); // it sinks
        return;
    }
    if (!IsCounted(unit)) return;
    MapObjectRecord& o = gLoc[kObjWreckFirst + unit];
    // Two separate draws in a fixed order: shape 1467 with draws 2 and 0 gives 1469 and 1467.
    // Swapping them would change replayed random sequences.
    const int16_t first = RandomBelow(spread);
    const int16_t second = RandomBelow(spread);
    o.shape0 = uint16_t(shape + first);
    o.shape1 = uint16_t(shape + second);
    o.direction0 = 5;
    o.direction1 = 5;
    o.hidden = 0;
    PlaceObject(int16_t(kObjWreckFirst + unit), at.x, at.y);
    o.owner = 2;
    if (wreck && !IsEdgeHex(at.x, at.y)) {
        HexRecord* burning = HexAt(at.x, at.y);
        if (burning) burning->smoke = kSmokeWreck;
    }
    RecordEvent(kEventCentreOnObject, int32_t(unit));
}
