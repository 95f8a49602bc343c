/*
 * Turns one shot into a percentage by running a single score through a fixed sequence of
 * adjustments. HitChance first refuses impossible shots, then takes a base from AccuracyAtRange,
 * scales it by experience and by TargetSizeFactor, and applies ranging, skill, movement,
 * suppression and terrain. Until the conversion near the end the score is in thousandths of a
 * percent; the bonuses after that are whole percent. Most steps truncate to integers and several
 * add or cap between multiplications, so their order affects the result. The battle globals for
 * ammunition kind, stand-off, cluster shot and preview must be set before the call, because they
 * choose the branches.
 */
#include "game/combat/hitchance.h"

#include <algorithm>

#include "game/combat/sighting.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/classset.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

constexpr ClassSet kFireOnTheMove{44, 62, 214, 215, 223, 253};
constexpr ClassSet kFixedWingTargets{44, 47, 50, 60, 61, 62, 214, 223, 253};
constexpr ClassSet kAntiAircraftFirers{8, 22, 29, 128, 181};
constexpr ClassSet kSnipers{45, 143, 147, 164, 235, 242, 249};
// Holds the classes of kSnipers plus 63, 229 and 243. These three get the smaller apparent size as
// targets but not the close-range sniper bonus.
constexpr ClassSet kSnipersAndObservers{45, 143, 147, 164, 235, 242, 249, 63, 229, 243};
constexpr ClassSet kMachineGunsForSize{0, 4, 144, 149, 176, 177, 193, 194, 254};
// Differs from kMachineGunsForSize in one member: 7 stands here where the other has 0. The two
// sets feed different rules, so a change to one does not carry over.
constexpr ClassSet kMachineGunsClose{4, 7, 144, 149, 176, 177, 193, 194, 254};

// Cover that counts like being dug in when a target's size is worked out. Trees and wooden
// buildings are left out because they take the milder single step.
constexpr uint32_t kHardCover = kHexBuilding | kHexImpassable | kHexHedgerow | kHexTrench | kHexRough;
// Contains all of kHardCover plus holes, trees, fields and wooden buildings. It gives its size
// reduction only while the target has not moved.
constexpr uint32_t kStillCover = kHexHole | kHexTrees | kHexField | kHexBuilding | kHexRough |
                                 kHexImpassable | kHexHedgerow | kHexTrench | kHexWoodenBuilding;

bool IsUnitIndex(int16_t unit) {
    return unit >= 0 && unit < kUnitSlots;
}

// A location without a hex record yields no flags, so it counts as open ground instead of
// dereferencing null.
uint32_t HexFlagsOf(int16_t unit) {
    const HexRecord* h = HexAt(gLoc[unit].x, gLoc[unit].y);
    return h ? h->flags : 0;
}
// A missing hex counts as elevation 0, in step with HexFlagsOf.
int32_t HexElevationOf(int16_t unit) {
    const HexRecord* h = HexAt(gLoc[unit].x, gLoc[unit].y);
    return h ? h->elevation : 0;
}
bool OnEdge(int16_t unit) {
    return IsEdgeHex(gLoc[unit].x, gLoc[unit].y);
}

// A command rating (0 infantry, 1 artillery, 2 armour) of a leader slot; 0 without a leader.
int32_t LeaderRating(uint16_t leader, int kind) {
    if (leader >= kLeaderSlots) return 0;
    return gLeader[leader].command[kind];
}

// The multiplication is done in 64 bits because a signed 32-bit overflow would be undefined
// behaviour; Wrap32 then brings the result back to 32 bits.
int32_t Product(int32_t score, int64_t factor) {
    return Wrap32(int64_t(score) * factor);
}

} // namespace

// Negative results are refusals and must be tested before the score is used, as HitChance does on
// both ammunition paths.
int32_t AccuracyAtRange(int16_t weapon, int16_t range) {
    if (weapon < 0 || weapon >= kWeaponSlots) return -4;
    const WeaponRecord& w = gWeaponTable[weapon];
    const int c = w.weaponClass;
    int32_t minimum = w.sabotRange;
    int32_t r = range;
    // In stand-off these classes are scored as if at their maximum range, whatever range was
    // passed, so the check against the maximum cannot refuse them.
    if (gStandoffAttack && (c == 12 || c == 16 || c == 17)) {
        r = w.range;
        minimum = 0;
    }
    if (r > w.range) return -2;
    int32_t a = w.accuracy * 10;
    if (w.warheadSize == 1) {
        if (r > 4) a = MulFactor(a, 0.8);
        if (r > 8) a = MulFactor(a, 0.8);
    }
    if (gStandoffAttack && (c == 16 || c == 17)) a += 15;
    // No accuracy is no score; returning here also keeps the curve below from dividing by a.
    if (a < 1) return 0;
    if (c == 11 && w.range < 2) return a;
    // Guided weapons skip the range curve: beyond the minimum range only the doubled minimum
    // matters, so distance does not wear their score down further.
    if (kGuidedWeapons.Has(c)) {
        if (r < minimum) return -3;
        if (r < 2 * minimum) return a / 4;
        return a / 2;
    }
    // Two straight lines meet at 250 where r x 10 equals a. With accuracy 5 and range 20, a is 50;
    // at 10 hexes the far line gives 250 - 50 x 240 / 150 = 170.
    if (r * 10 > a) {
        int32_t d = w.range * 10 - a;
        if (d < 1) d = 10;
        return 250 - (r * 10 - a) * 240 / d;
    }
    return 250 + (a - r * 10) * 240 / a;
}

int32_t TargetSizeFactor(int32_t size, int16_t target) {
    static constexpr int32_t kBySize[10] = {3, 4, 5, 6, 10, 15, 25, 50, 100, 125}; // -7 .. 2
    const int32_t s = std::max<int32_t>(size, -7);
    if (s == 1) return IsUnitIndex(target) && gUnit[target].vehicle ? 100 : 75;
    if (s >= 3) return 180 + 30 * (s - 3);
    // The lower clamp and the return for 3 and above keep s + 7 inside the ten entries.
    return kBySize[s + 7];
}

int16_t VisibilityHitAdjust(int32_t chance, int16_t) {
    if (gScenario.visibility < 7) chance = MulFactor(chance, 0.75);
    return int16_t(std::clamp<int32_t>(chance, 1, 99));
}

int16_t HitChance(int16_t firer, int16_t weapon, int16_t target, int16_t range, int16_t slot) {
    // Refusals.
    if (!IsUnitIndex(firer) || !IsUnitIndex(target) || weapon < 0 || weapon >= kWeaponSlots ||
        gUnit[firer].status >= kStatusRetreating)
        return kHitBadArguments;
    if (OnEdge(target) && !gStandoffAttack) return kHitTargetOnEdge;
    if (!CanFireAt(firer, target, slot)) return kHitRefused;

    const UnitRecord& f = gUnit[firer];
    const UnitRecord& t = gUnit[target];
    const WeaponRecord& w = gWeaponTable[weapon];
    const int wc = w.weaponClass;
    const int32_t W = w.warheadSize;
    // One field carries two facts: a value of 100 or more marks radar, and the remainder by 100 is
    // the fire control rating. A stored 120 means radar with rating 20.
    const bool radar = f.fireControl >= 100;
    const int firerCategory = classCategory[f.unitClass];
    const int targetCategory = classCategory[t.unitClass];
    const int commandKind =
        firerCategory == kCategoryGun
            ? 1
            : (firerCategory == kCategoryAfv || firerCategory == kCategoryCarrier ? 2 : 0);
    const int32_t own = LeaderRating(f.leader, commandKind);
    // The formation's commandUnit is used directly as a leader slot. A formation index out of
    // range falls back to kNoUnit.
    const uint16_t commander = f.formation < kFormationSlots ? gForm[f.formation].commandUnit : kNoUnit;
    const int32_t formation = LeaderRating(commander, commandKind);

    // Classes in kFireOnTheMove count as stationary wherever mF is used. Rules that read
    // f.hexesMoved directly still see their movement.
    const int32_t mF = kFireOnTheMove.Has(f.unitClass) ? 0 : f.hexesMoved;
    int32_t mT;
    // Fixed-wing targets get 32 to 35 from their speed, whatever distance they covered, so they
    // never count as stationary in mT. Helicopters count double: 10 hexes give 20, and 15 or more
    // reach the cap of 30.
    if (kFixedWingTargets.Has(t.unitClass))
        mT = t.speed > 8 ? 35 : (t.speed >= 7 ? 34 : (t.speed >= 5 ? 33 : 32));
    else if (IsHelicopterClass(t.unitClass))
        mT = std::min(2 * t.hexesMoved, 30);
    else
        mT = std::min<int32_t>(t.hexesMoved, 30);
    if (range < 1) range = 1;
    const int32_t R = range;

    int32_t FC = f.fireControl % 100;
    int32_t RF = f.rangeFinder;
    // A stationary firer with this weapon class gains 4 here on both ratings, and 1 more on fire
    // control below: a rating of 10 becomes 15.
    if (wc == 24) {
        FC += 2;
        RF += 2;
        if (mF == 0) {
            FC += 2;
            RF += 2;
        }
    }
    if (mF == 0) FC += 1;
    // This copy only feeds the distance comparisons further down. AccuracyAtRange reads the weapon
    // table itself, so changes to acc do not alter the base score.
    int32_t acc = w.accuracy;
    const bool atgm = kAntiTankGuided.Has(wc);
    if (mF == 0 && !atgm) acc += 2;

    const bool targetFlies = classMoveClass[t.unitClass] == kMoveAir;
    // Firers outside the anti-aircraft set lose all fire control against a target in the air,
    // including the point for standing still. Their acc shrinks too, which brings the long-range
    // penalties closer.
    if (targetFlies && t.altitude >= 1 && !kAntiAircraftFirers.Has(f.unitClass) && wc != 12) {
        FC = 0;
        acc /= 2;
        if (t.altitude == 2) acc /= 2;
        if (t.speed > 8) acc /= 2;
        if (wc == 4 && W < 3) {
            if (t.speed > 8 || t.altitude == 2) acc = 1;
            if (t.hexesMoved > 20 && R >= 3 && t.altitude >= 1) acc /= 2;
        } else if (wc != 4) {
            acc = 1;
        }
        acc = std::max<int32_t>(acc, 1);
    }
    // Comes after the floor of 1 above, so a launcher on the move can end with an acc of 0: four
    // hexes on the ground cost 20.
    if (mF > 0 && atgm) acc = std::max<int32_t>(acc - (f.flying ? 3 : 5) * mF, 0);

    // Base score.
    bool guided = false;
    int32_t base;
    // Armour-piercing cluster shots take the HE path, so out of range they also return the HE
    // code.
    const bool armourPiercing = gShotAmmoKind != kAmmoHE && !(gShotAmmoKind == kAmmoAP && gClusterShot == 1);
    if (armourPiercing) {
        const int32_t a = AccuracyAtRange(weapon, int16_t(R));
        if (a < 0) return kHitOutOfRangeAP;
        if (kGuidedWeapons.Has(wc)) {
            base = a + 5 * FC;
            guided = true;
        } else {
            base = a + FC;
        }
    } else {
        const int32_t a = AccuracyAtRange(weapon, int16_t(R));
        if (a < 0) return kHitOutOfRangeHE;
        // Indirect fire has a flat base, but the range check above still applies to it. This
        // branch comes before the guided one, so guided stays false here even for a guided weapon
        // class.
        if (f.indirectFire && !gStandoffAttack) {
            base = 100;
            if (t.vehicle) base += 2 * t.size + 30;
        } else if (kGuidedWeapons.Has(wc)) {
            base = a + 2 * FC + 2 * RF + (wc == 16 ? 35 : 0) + (wc == 17 ? 40 : 0);
            // Inside this reach the accuracy score counts in full. A stationary gun with accuracy
            // 10, warhead 2 and no fire control has 2 x 12 + 1 + 2 + 5 = 32 hexes; beyond that
            // only 0.7 of the score is kept. Air targets are exempt.
            guided = true;
        } else if (2 * acc + FC + W + 5 >= R || targetFlies) {
            base = a + FC;
            // The close-range factors stack: warhead 2 at one hex gets 1.2 x 1.5, and warhead 3 or
            // more gets another 1.5.
            if (R < 3 * W) base = MulFactor(base, 1.2);
            if (R < W + 1) base = MulFactor(base, 1.5);
            if (R < 2 && W >= 3) base = MulFactor(base, 1.5);
        } else {
            base = MulFactor(a, 0.7);
            if (R > 4 * W + 20) base = MulFactor(base, 0.7);
        }
    }
    // From here 1000 means one percent. Experience 65 is neutral: a base of 251 becomes 25100, and
    // experience 130 would double it.
    int32_t score = Product(Product(base, 100), f.experience) / 65;

    // Skill drives the later random tests and bonuses.
    const int32_t r = gHitChancePreview ? 99 : RandomBelow(100);
    // Below 50 the formation commander's rating counts if it beats the own leader's, otherwise the
    // firer's experience does. From 50 up it is the own leader's rating, which is 0 without a
    // leader.
    int32_t k = r < 50 ? (own < formation ? formation : f.experience) : own;
    k += f.rangingCount;
    if (atgm && f.rangingCount > 1) score = MulFactor(score, 0.75);
    // Done after the base score, so movement shortens the rangefinder only for the comparisons
    // below.
    if (mF > 0) RF = std::max<int32_t>(RF - 1, 0);
    const int32_t St = f.stabiliser;
    // A firer that has not moved is steady even with a stabiliser of 0.
    const bool steady = mF <= St;

    // Apparent size.
    int32_t s = t.size;
    const uint32_t targetHex = HexFlagsOf(target);
    const bool targetOnEdge = OnEdge(target);
    // A vehicle that fails any of these conditions keeps its plain size, because the branch below
    // takes only targets that are not vehicles.
    const bool vehicleRule = t.unitClass != kClassFortifications && !f.indirectFire && R >= 2 && t.vehicle &&
                             !t.flying && !targetOnEdge && !atgm;
    if (vehicleRule) {
        if (IsUnitConcealedFrom(target, firer)) --s;
        if ((targetHex & (kHexTrees | kHexWoodenBuilding | kHexBuilding | kHexStream)) != 0 ||
            HexElevationOf(target) > HexElevationOf(firer) + 1)
            --s;
    } else if (!t.vehicle && !t.flying && !targetOnEdge) {
        if (!t.crewed) {
            if (kSnipersAndObservers.Has(t.unitClass)) --s;
            if (t.experience > 90 && !f.indirectFire)
                --s;
            else if (t.experience < 60)
                ++s;
            if (mT >= 3) ++s;
        }
        // Hard cover counts like digging in, so an infantry unit in a trench hex reaches the
        // larger reductions without dugIn being set.
        if (!t.dugIn && (targetHex & kHardCover) == 0) {
            if ((targetHex & (kHexTrees | kHexWoodenBuilding)) != 0)
                --s;
            else if ((targetHex & kHexStream) != 0)
                --s;
        } else if (t.unitClass == kClassFortifications) {
            if ((targetHex & kHardCover) != 0) --s;
        } else {
            s -= (t.revealedByFire == 0 && !t.crewed) ? 3 : 2;
            if (R > 2 && !f.indirectFire && W < 3) --s;
        }
        // Adds to the terrain step above. Size 1 infantry of average experience, stationary in
        // trees and under direct fire at 5 hexes, drops to 0, then -1, then -2: its factor falls
        // from 75 to 15.
        if (mT == 0 && (targetHex & kStillCover) != 0) {
            --s;
            if (R > 3 && !f.indirectFire) --s;
        }
        if (mT > 0 && (targetHex & (kHexPavedRoad | kHexStoneBridge | kHexMud | kHexSwamp)) != 0) ++s;
        if ((kMachineGunsForSize.Has(f.unitClass) || (wc == 5 && W == 1)) && wc != 1 && mT >= 2) s += 2;
    }
    score = Product(score, TargetSizeFactor(s, target)) / 100;

    // Ranging: the band grows with every shot at the same target.
    const bool unitOrder = f.fireOrder < 1001;
    // Shots count toward the band only if the current fire order names this target. The skill and
    // the final floor read rangingCount without this condition.
    const int32_t n = f.fireOrder == uint16_t(target) ? f.rangingCount : 0;
    int32_t band;
    if (guided || n >= 3) {
        band = 100;
    } else if (n == 2) {
        band = 66;
        if (R <= RF && steady) band = R <= RF / 2 ? 75 : 70;
    } else {
        band = 33;
        if (R <= RF && steady) band = R <= RF / 2 ? 45 : 40;
    }
    if (wc == 1 && band < 50 && R < 6) band = 50;
    if (!unitOrder) band = 100;
    // These raises build on each other, each capped at 80, so only repeated shots, guidance or an
    // order at no unit reach 100. A stationary firer with fire control 1 and no rangefinder, first
    // shot at 2 hexes: 33 + 15 + 10 = 58.
    if (band < 80 && R <= 4 * RF && mF < 2) band = std::min<int32_t>(band + 5, 80);
    if (band < 80 && R <= 2 * RF && steady) band = std::min<int32_t>(band + (R <= RF ? 40 : 20), 80);
    if (band < 80 && R <= 2 * FC && steady) band = std::min<int32_t>(band + 15 + (R <= FC ? 15 : 0), 80);
    if (band < 80 && R <= 4 * FC && mF == 0)
        band = std::min<int32_t>(band + 5 + (R <= 2 * FC ? 5 : 0) + (R <= FC ? 10 : 0), 80);
    if (band < 70 && R <= RF && R <= FC && steady) band = 70;
    if (RF >= 20 && R <= 3 * RF && band < 50) band = 50;
    if (guided) band = 100;
    if (wc == 24 && R <= 3 * RF && band < 50 && steady) band = 50;
    if (band > 100) band = 100;
    if (band == 0) band = 1;
    score = Product(score, band) / 100;

    // Aimed fire at a unit.
    if (unitOrder && !t.flying && score < 75000) {
        const bool soft = !t.vehicle && t.unitClass != kClassFortifications && targetCategory != kCategoryGun;
        if (soft) {
            // Skill 65 earns the whole bonus, 4 percentage points when steady. Multiplying before
            // dividing keeps the fraction that k / 65 would lose.
            const int32_t bonus = k * (steady ? 4000 : 2000) / 65;
            if (R <= RF) score += bonus;
            if (FC >= 1 && R <= FC) score += bonus;
        } else {
            // The steps end at 1, 1.5, 2 and 2.5 times the rangefinder, compared in doubled
            // integers to avoid fractions. With a rating of 10, range 14 earns 15000 when steady
            // and range 24 earns 5000, both at skill 65.
            if (R <= RF)
                score += k * (steady ? 20000 : 10000) / 65;
            else if (2 * R <= 3 * RF)
                score += k * (steady ? 15000 : 5000) / 65;
            else if (R <= 2 * RF) {
                if (steady) score += k * 10000 / 65;
            } else if (2 * R <= 5 * RF) {
                if (steady) score += k * 5000 / 65;
            }
            if (FC >= 1 && R <= 2 * FC) {
                if (steady) score += k * 5000 / 65;
                if (R <= FC) {
                    score += (FC / 5 + 5) * k * 1000 / 65;
                    if (R <= FC / 2 && steady) score += k * 5000 / 65;
                }
            }
        }
        score = std::min<int32_t>(score, 75000);
    }

    // Guided weapons.
    if (guided && f.status == kStatusPinned) score = MulFactor(score, f.vehicle ? 0.75 : 0.66);
    if (guided && R > w.accuracy) score = MulFactor(score, 0.75);
    // Tests t.hexesMoved, not mT, because mT is above zero for fixed-wing targets even when they
    // have not moved.
    if ((guided || wc == 24) && t.hexesMoved == 0) {
        score += 5000;
        if (t.unitClass == kClassFortifications && f.status == kStatusReady && f.hexesMoved == 0)
            score += 15000;
    }
    if (guided && !gHitChancePreview) {
        // The bound grows with suppression, so a suppressed crew fails more often. The second draw
        // is made only after a failure, so the number of draws taken from the generator varies.
        // With suppression 0 a failure costs a quarter, never more.
        const int16_t nerve = RandomBelow(int16_t(2 * f.suppression + 155));
        if (nerve > k) {
            const int16_t shaken = RandomBelow(100);
            score = MulFactor(score, shaken < f.suppression ? 0.45 : 0.75);
        }
        const int16_t guidance = RandomBelow(155);
        if (guidance > k) score = MulFactor(score, 0.8);
        score = std::min<int32_t>(score, 90000);
    }

    // Long range.
    if (!guided && unitOrder && acc + 4 * RF + W + FC < R) {
        if (t.flying) {
            if (t.speed > 8 || t.altitude == 2) score = MulFactor(score, radar ? 0.6 : 0.3);
        } else {
            score = MulFactor(score, 0.75);
            if (2 * (acc + 3 * RF + W + FC) < R) score = MulFactor(score, 0.75);
        }
    }

    // Flying targets.
    if (t.flying) {
        // The halvings stack: a target at altitude 2 that moved more than 60 hexes leaves a
        // sixteenth of the score.
        if (!guided && !radar && !atgm && t.altitude >= 1) {
            score = MulFactor(score, 0.5);
            if (t.hexesMoved > 30) score = MulFactor(score, 0.5);
            if (t.hexesMoved > 60) score = MulFactor(score, 0.5);
            if (t.altitude == 2) score = MulFactor(score, 0.5);
        }
        if (radar && !atgm) {
            score += FC / 2;
            if (!guided) {
                if (t.hexesMoved > 60) score = MulFactor(score, 0.8);
                if (t.altitude == 2) score = MulFactor(score, 0.8);
            }
        }
        if (t.altitude == 0) score += FC + 15;
        int32_t countermeasure = f.ewValue;
        if (guided && !atgm) {
            // Without radar, a guided weapon resists jamming by its own accuracy: 45 gives 3.
            countermeasure = radar ? f.ewValue : w.accuracy / 15;
            if (radar && (t.altitude == 0 || t.altitude == 1)) {
                score = MulFactor(score, 0.8);
                if (R > 40) score = MulFactor(score, 0.8);
            }
            if (radar && R < 20) {
                score = MulFactor(score, 0.9);
                if (R < 10) score = MulFactor(score, 0.9);
            }
        }
        if ((radar || guided) && !atgm && t.ewValue > countermeasure) {
            const int32_t d = t.ewValue - countermeasure;
            // A lead of 1 is handled apart because dividing by 1 would cost nothing. A lead of 3
            // leaves a third.
            score = d == 1 ? MulFactor(score, 0.8) : score / d;
        }
    }

    // Moving and broken targets.
    if (t.vehicle && t.status >= kStatusRetreating && R >= 11 && !guided) score = MulFactor(score, 0.7);
    if (!guided && t.vehicle && mT > 0) {
        if (!unitOrder) {
            score = MulFactor(score, 0.75);
        } else {
            score -= (FC >= R * mT ? 15 : 25) * mT;
            // The deduction above can exceed a small score; the floor keeps the score positive for
            // the factors that follow.
            score = std::max<int32_t>(score, 1);
            if (5 * FC + acc + 5 < R) score = MulFactor(score, 0.9);
            if (2 * acc + 15 * FC + 10 < R) score /= 2;
            score = std::max<int32_t>(score, 1);
        }
    }
    if (atgm) {
        // The favourable band lies beyond twice the minimum range and within half the accuracy
        // value: for a minimum of 2 and accuracy 20, ranges 5 to 10.
        if (steady && f.status == kStatusReady && R > 2 * w.sabotRange && 2 * R <= w.accuracy && t.vehicle) {
            score += 20000;
            if (t.hexesMoved == 0) score += 25000;
            if (gLoc[firer].hidden == 1) score += 5000;
        }
        if (t.hexesMoved > 3 && R > 20) {
            score = MulFactor(score, 0.9);
            // Each limit passed costs another tenth: at 75 hexes the factor applies four times
            // with the one above, leaving about 0.66.
            for (int32_t limit : {30, 50, 70, 90})
                if (R > limit) score = MulFactor(score, 0.9);
            if (mT > 6) score = MulFactor(score, 0.8);
            if (mT > 9) score = MulFactor(score, 0.8);
            if (t.hexesMoved > 6) score = MulFactor(score, 0.8);
            if (t.hexesMoved > 10) score = MulFactor(score, 0.6);
        }
    }

    // Training, suppression and the firer's movement.
    if (unitOrder) {
        if (!gHitChancePreview) {
            const int16_t first = RandomBelow(int16_t(R + 50));
            if (first > k) {
                score = MulFactor(score, 0.9);
            } else {
                const int16_t second = RandomBelow(int16_t(R + 50));
                // Draws start at 0, so a skill of 60 or less can never earn this bonus.
                if (second < k - 60) score = MulFactor(score, 1.1);
            }
        }
    } else if (RandomBelow(110) < k) {
        score = MulFactor(score, 1.1);
    }
    if (f.suppression == 0 && unitOrder) score += 5000;
    if (f.unitClass == 44 || f.unitClass == 223) {
        if (R < 2 * acc)
            score = MulFactor(score, 1.25);
        else if (gStandoffAttack)
            score += 5000;
    }
    {
        // Each point of suppression costs 2 percent, or 4 for anti-tank guided weapons. The floor
        // of 1 is reached at 50 and 25 points, and it keeps the factor from going negative.
        const int32_t p = std::max<int32_t>((atgm ? 100 - 4 * f.suppression : 100 - 2 * f.suppression), 1);
        score = Product(score, p) / 100;
    }
    if (mF > 0 && !f.flying) {
        if (guided) {
            score = MulFactor(score, 0.7);
        } else {
            // Example: stabiliser 2 after 4 hexes gives 6 x 8 + 50 - 20 = 78 percent. The upper
            // limit means that moving costs at least a tenth.
            const int32_t p = std::clamp<int32_t>((St + 4) * 8 + 50 - 5 * mF, 5, 90);
            score = Product(score, p) / 100;
        }
    }
    if (f.flying && IsHelicopterClass(f.unitClass) && mF > 0 && guided) {
        const int32_t p = std::clamp<int32_t>(St * 8 + 50 - 5 * mF, 5, 100);
        score = Product(score, p) / 100;
    }
    if (t.flying) {
        if (atgm) {
            // The divisions add up to 1/64 once mT passes 20. Fixed-wing targets are there at
            // once, and a helicopter is after 11 hexes because its movement counts double.
            score /= 2;
            if (mT > 5) score /= 2;
            if (mT > 10) score /= 2;
            if (mT > 15) score /= 2;
            if (mT > 20) score /= 4;
        } else if (wc != 12 && wc != 4) {
            score = MulFactor(score, 0.7);
            if (R > 6 * St || R > 30) score /= 2;
            if (t.hexesMoved > St) score /= 2;
        }
    }
    const uint32_t firerHex = HexFlagsOf(firer);
    // A road or bridge in the hex lifts the penalty, since the firer then does not stand in open
    // water.
    if (!OnEdge(firer) && IsWaterHex(gLoc[firer].x, gLoc[firer].y) &&
        (firerHex & (kHexWoodBridge | kHexStoneBridge | kHexRoad | kHexPavedRoad)) == 0 && !f.flying) {
        if (f.speed == 0) {
            score /= 2;
        } else {
            score /= 5;
            if (guided) score /= 2;
        }
    }
    if (gShotAmmoKind == kAmmoHEAT && !guided && 2 * W + RF + 20 < R) score = MulFactor(score, 0.75);
    if (t.unitClass == kClassDemolition && R > 2) score = MulFactor(score, 0.25);

    // To percent.
    const int32_t preference = f.side == 1 ? gPref.PREF_HIT1 : gPref.PREF_HIT0;
    // A preference of 100 is neutral. Both divisions truncate, so a small score can become 0 here
    // and relies on the floors below.
    int32_t chance = Product(score, preference) / 100 / 1000;
    if (R < 2 && chance < k / 3) chance = k / 3 + RandomBelow(4);
    if (chance > 99)
        chance = 99;
    else
        chance = std::max<int32_t>(chance, f.rangingCount + 2);
    // Applied after the floor from ranging shots, so distance limits that floor too. At 40 hexes
    // an unguided shot stops at 92.
    if (!guided) chance = std::max<int32_t>(std::min<int32_t>(chance, 100 - R / 5), 1);

    // Close-range bonuses in whole percent.
    const bool eitherFlies = f.flying || t.flying;
    // Requiring chance to be below 2 x W + 10, which is also the upper clamp, ensures that this
    // block cannot lower a better chance.
    if (W > 3 && R <= 21 && chance < 2 * W + 10 && gClusterShot != 1 && wc != 8 && wc != 9 && wc != 18 &&
        mF == 0 && gShotAmmoKind == kAmmoHE && !eitherFlies) {
        int32_t b;
        if (t.dugIn)
            b = unitOrder ? ((W - 3) * 2 + (7 - R / 3) + 2 * W) / 3 : (2 * (W - 3) + 2 * W) / 3;
        else
            b = 3 * (W - 3) + (7 - R / 3) + 2 * W;
        b += 3 * t.size;
        if (targetCategory == kCategoryGun || R < 6) b += 5;
        if (R < 3) b += 10;
        if (t.hexesMoved > 1 &&
            (targetCategory == kCategoryInfantry || (targetCategory == kCategoryTeam && !t.dugIn)))
            b += 3 * t.hexesMoved;
        b = std::clamp<int32_t>(b, 1, 2 * W + 10);
        chance = std::clamp<int32_t>(chance + b, 5, 2 * W + 10);
    }
    if (R < 16 && (kMachineGunsClose.Has(f.unitClass) || (wc == 5 && W == 1)) && !t.dugIn && mF == 0 &&
        wc != 1 && !eitherFlies) {
        int32_t b = 10;
        if (R < 11) b += 6;
        if (R < 6) b += 5;
        b = std::min<int32_t>(b, 15);
        const bool foot = targetCategory == kCategoryInfantry || targetCategory == kCategoryTeam;
        if (foot && t.hexesMoved > 1) chance += 2 * t.hexesMoved;
        if (R < 12 && chance < 10)
            chance = 10;
        else if (R < 6 && chance < 15)
            chance = 15;
        else if (chance < 5)
            chance = 5;
        // The value b is not added to the chance; it only forms this ceiling for foot targets in
        // cover: 17 up to 10 hexes and 12 from 11 to 15.
        if (foot && (targetHex & kStillCover) != 0) chance = std::min(chance, b + 2);
    }
    if (R < 12 && kSnipers.Has(f.unitClass) && mF == 0 && f.status == kStatusReady && wc == 1 && W == 1 &&
        w.accuracy >= 20 && !eitherFlies) {
        if (t.unitClass == kClassDemolition)
            chance += t.size;
        else
            chance += t.size + (t.dugIn ? 3 : 15);
    }
    if (R < 3 && mF == 0 && f.status == kStatusReady && t.unitClass == kClassFortifications && !eitherFlies)
        chance += 5;
    if (t.landingPending == 5) chance = MulFactor(chance, 0.33);
    if ((targetHex & kHexWater) != 0 && R > 10 && !t.flying) {
        // A stone bridge without a wooden one spares the target the water penalty. The landing
        // rule below holds either way.
        if (!((targetHex & kHexStoneBridge) != 0 && (targetHex & kHexWoodBridge) == 0))
            chance = MulFactor(chance, 0.66);
        if (t.landingPending == 5) chance = 1;
    }
    if ((!radar || !t.flying) && unitOrder) {
        chance = VisibilityHitAdjust(chance, f.vision);
        if (gScenario.visibility < 31 && ((f.flying && f.hexesMoved > 5) || (t.flying && t.hexesMoved > 3)))
            chance /= 2;
    }
    // Needed again because the close-range bonuses can pass 99 and the halving can reach 0, and 0
    // would read as kHitRefused.
    chance = std::clamp<int32_t>(chance, 1, 99);
    if (gStandoffAttack) chance = std::min<int32_t>(chance, 90);
    return int16_t(chance);
}
