/*
 * Scores one firer's possible targets and stores the index of the best in the firer's fire order.
 * ChooseDirectFireTarget walks the firer's line-of-sight row and asks a Scorer about the units on
 * it. Score first rejects targets that are ineligible or being left for a later pass, then hands
 * the rest to Flying, Vehicle or Soft. These work on different scales, yet their results compete
 * directly: a negative score is never chosen, while 0 can be. Some scores draw random numbers, so
 * the order of units, slots and conditions affects the result.
 */
#include "game/ai/targetchoice.h"

#include <algorithm>
#include <cstring>

#include "game/combat/directfire.h"
#include "game/combat/hitchance.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/forces/classset.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

constexpr ClassSet kMachineGunClasses{4, 144, 149, 176, 177, 193, 194, 254};
constexpr ClassSet kInfantryAntiTankClasses{2, 3, 29, 142, 146, 165, 206, 207, 208, 209, 212, 213};
constexpr uint8_t kClassCrew = 54;
constexpr uint8_t kClassAmmoCarrier = 56;

// A weapon number outside the table means an empty slot; this check must come before the number is
// used to index gWeaponTable.
bool HasWeapon(const UnitRecord& u, int s) {
    return u.weapon[s] >= 0 && u.weapon[s] < kWeaponSlots;
}
bool IsUsable(const UnitRecord& u, int s) {
    return HasWeapon(u, s) && u.weaponActive[s] != 0 && u.slotHit[s] == 0;
}
// Damaged or inactive weapons still count here, so a unit whose guns are all knocked out is not
// treated as unarmed.
bool Unarmed(const UnitRecord& u) {
    for (int s = 0; s < 4; ++s)
        if (HasWeapon(u, s)) return false;
    return true;
}
int Category(const UnitRecord& u) {
    return classCategory[u.unitClass];
}

// Binds a reference to the firer's record on construction, so the firer index must be
// range-checked first.
class Scorer {
  public:
    Scorer(int16_t firer, int16_t pass) : f_(firer), pass_(pass), fr_(gUnit[firer]) {}
    int32_t Score(int16_t t);

  private:
    int32_t Flying(int16_t t, int16_t d) const;
    int32_t Vehicle(int16_t t, int16_t d, bool atgm) const;
    int32_t Soft(int16_t t, int16_t d, bool atgm) const;

    const int16_t f_, pass_;
    const UnitRecord& fr_;
};

// The pass limits only loosen as the pass number rises, and from pass 8 none of them applies. The
// two-hex limit on crews holds in every pass.
int32_t Scorer::Score(int16_t t) {
    const UnitRecord& tr = gUnit[t];
    if (gLosList[f_][t] == 0 || tr.inUse != 1 || tr.side == fr_.side || tr.status > kStatusRouted) return -1;
    if (tr.offMap || fr_.offMap || tr.reinforceTurn != 0 || fr_.reinforceTurn != 0) return -1;
    if (IsEdgeHex(gLoc[t].x, gLoc[t].y) || IsEdgeHex(gLoc[f_].x, gLoc[f_].y)) return -1;
    const int16_t d = UnitDistance(f_, t);
    const bool atgm = HasAtgmWeapon(t);
    const int tc = Category(tr), fc = Category(fr_);
    // A unit with an anti-tank missile has a filled slot and so is never empty, which is why the
    // next two tests need no exception for it.
    const bool empty = tr.firstPassenger < 0 && Unarmed(tr);
    if (pass_ < 8 && tc == kCategorySoft && empty && d > 2) return -1;
    if (!tr.flying && pass_ < 6 && empty && d > 2 && tr.unitClass == kClassAmmoCarrier) return -1;
    if (pass_ < 3 && fc == kCategoryAfv && !atgm && tc != 1 && tc != 2 && tc != 3 && d > 5) return -1;
    if (pass_ < 3 && fc == kCategoryCarrier && !atgm && tc != 2 && tc != 3 && tc != 5 && d > 5) return -1;
    if (tr.unitClass == kClassCrew && d > 2) return -1;
    if (tr.flying) return Flying(t, d);
    if (tr.vehicle) return Vehicle(t, d, atgm);
    return Soft(t, d, atgm);
}

// The best hit chance of a usable slot that may engage the aircraft, 0 included; the negative codes
// of a shot that cannot be made do not count.
int32_t Scorer::Flying(int16_t t, int16_t d) const {
    int32_t best = -1;
    for (int16_t s = 0; s < 4; ++s) {
        if (!IsUsable(fr_, s) || !CanFireAt(f_, t, s)) continue;
        const int16_t h = HitChance(f_, fr_.weapon[s], t, d, s);
        if (h >= 0) best = std::max<int32_t>(best, h);
    }
    return best;
}

int32_t Scorer::Vehicle(int16_t t, int16_t d, bool atgm) const {
    const UnitRecord& tr = gUnit[t];
    const int tc = Category(tr), fc = Category(fr_);
    const bool machineGun = kMachineGunClasses.Has(fr_.unitClass);
    // Starting at 0 keeps a vehicle that got this far eligible even if no slot is usable or can
    // penetrate it; the -1 of a failed slot cannot lower it.
    int32_t best = 0;
    for (int16_t s = 0; s < 4; ++s) {
        if (!IsUsable(fr_, s)) continue;
        const int16_t h = HitChance(f_, fr_.weapon[s], t, d, s);
        int32_t v;
        bool suitable = false;
        // Low chances and negative codes both become 1 and leave the slot unsuitable, so only the
        // passenger bonus can still apply, giving 16 at most.
        if (h < 10) {
            v = 1;
        } else if (IsSoftTarget(t)) {
            // A soft vehicle: anything that hits it hurts it.
            v = h;
            suitable = true;
            if (machineGun && h > 15) v = 30;
        } else {
            // Armour is worth a shot only from a slot whose rounds go through it.
            int16_t penetrates = 0;
            suitable = ChooseAmmoKind(f_, s, t, &penetrates, -1) != kNoAmmoKind && penetrates == 1;
            v = suitable ? h : -1;
        }
        if (tr.firstPassenger >= 0 && v > 0 && (suitable || tr.transport == 0)) v += 15;
        // This replaces the hit chance of a distant, harmless vehicle with a moderate value. A
        // machine gun's fixed 30 is not above 30 and stays as it is.
        if (v > 30 && tr.firstPassenger < 0 && Unarmed(tr) && suitable && d > 4 && pass_ < 4)
            v = (fc == kCategoryAfv ? 24 : 28) + RandomBelow(9);
        // A chance of 60 against an AFV 10 hexes away becomes 110, but at 30 hexes it is cut to
        // 35. Against a soft vehicle it drops to 55 and is then cut to 35.
        if ((fc == kCategoryAfv || fc == kCategoryGun) && suitable && v > 5) {
            if (tc == kCategoryAfv && d < 30)
                v += 50;
            else if (tc == kCategoryCarrier && d < 20)
                v += 20;
            else {
                if (tc == kCategorySoft) v -= 5;
                v = std::min<int32_t>(v, 35);
            }
        }
        if (fc == kCategoryCarrier && suitable && v > 5) {
            if (tc == kCategoryCarrier && d < 20)
                v += 30;
            else {
                if (tc == kCategorySoft) v -= 5;
                v = std::min<int32_t>(v, 35);
            }
        }
        if (kInfantryAntiTankClasses.Has(fr_.unitClass) && v > 5 && suitable) {
            if (tc == kCategoryAfv) v += 50;
            if (tc == kCategoryCarrier) v += 30;
            if (tc == kCategorySoft) v -= 5;
        }
        // Added after the caps above, so a value held at 35 becomes 135.
        if (atgm && suitable) v += 100;
        if (tr.unitClass == kClassAmmoCarrier && suitable) v += 50;
        // Must come after the bonuses, since it cancels them: in passes 0 to 2 a routed carrier
        // worth 135 falls to 40.
        if ((tr.status == kStatusRetreating || tr.status == kStatusRouted) && tc != kCategoryAfv && v > 40 &&
            pass_ < 3)
            v = 40;
        best = std::max(best, v);
    }
    return best;
}

int32_t Scorer::Soft(int16_t t, int16_t d, bool atgm) const {
    const UnitRecord& tr = gUnit[t];
    const bool machineGun = kMachineGunClasses.Has(fr_.unitClass);
    // Distance alone decides here, with no look at the firer's weapons: 3 hexes give 77, 10 give
    // 0, and 11 give -11, which is never chosen.
    if (tr.crewed && !fr_.crewed) return (10 - d) * 11;
    // At 6 hexes this gives 2, or 27 against a missile carrier. Without the missile the score
    // turns negative beyond 8 hexes.
    if (!tr.crewed && fr_.crewed) return tr.status < kStatusRouted ? 8 - d + (atgm ? 25 : 0) : -1;
    // From here on both sides are crewed or neither is.
    if (tr.crewed && tr.status >= kStatusRouted) return -1;
    int32_t score = -1;
    for (int16_t s = 0; s < 4; ++s) {
        if (!IsUsable(fr_, s)) continue;
        const int16_t chance = HitChance(f_, fr_.weapon[s], t, d, s);
        const bool he = fr_.ammo[s][kAmmoHE] > 0;
        if (tr.crewed) {
            const int32_t h = chance / 2;
            // The score compared against already includes an earlier slot's bonuses: a halved
            // chance of 20 raised to 45 is replaced only by a later one above 45.
            if (h <= score || !he) continue;
            score = h;
            if (atgm && h > 5) score += 25;
            if (machineGun && h > 15) score += 15;
            continue;
        }
        const int32_t h = chance;
        if (h <= score || !he) continue;
        const int32_t range = gWeaponTable[fr_.weapon[s]].range;
        score = h;
        const int tc = Category(tr);
        // The random number is drawn only when all the tests before it pass, so moving it would
        // change the sequence of later draws.
        if (Category(fr_) == kCategoryInfantry && (tc == kCategoryInfantry || tc == kCategoryTeam) && d < 6 &&
            d < range && h >= 10 && RandomBelow(99) > 60 && tr.status < kStatusRetreating)
            score += 25;
        if (atgm && h > 5 && d < range && d < 30) score += 25;
        if (machineGun && h >= 10 && d < range && d < 30) score += 25;
    }
    return score;
}

} // namespace

// Rounds left and slot damage are ignored: a launcher with no missiles still counts.
bool HasAtgmWeapon(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return false;
    const UnitRecord& u = gUnit[unit];
    for (int s = 0; s < 4; ++s)
        if (HasWeapon(u, s) && kAntiTankGuided.Has(gWeaponTable[u.weapon[s]].weaponClass)) return true;
    return false;
}

// An invalid firer returns before any record is touched. Otherwise the fire order is overwritten
// even when nothing is found, so an old target does not linger.
int16_t ChooseDirectFireTarget(int16_t firer, int16_t pass) {
    if (firer < 0 || firer >= kUnitSlots) return -1;
    Scorer scorer(firer, pass);
    int32_t best = -1;
    int16_t target = -1;
    const int16_t count = std::min<int16_t>(gUnitCount, kUnitSlots);
    const uint8_t* row = gLosList[firer];
    for (int16_t t = 0; t < count; ++t) {
        // A unit out of sight scores -1, which never wins: eight of them are passed at once.
        if (t % 8 == 0 && t + 8 <= count) {
            uint64_t eight;
            // Copying the bytes avoids any alignment requirement on the row, and the test on t + 8
            // keeps the read within the counted units.
            std::memcpy(&eight, row + t, sizeof eight);
            if (eight == 0) {
                // The loop's own increment supplies the eighth step: from 16 this sets 23, and the
                // next unit examined is 24.
                t = int16_t(t + 7);
                continue;
            }
        }
        const int32_t s = scorer.Score(t);
        if (s > best) {
            best = s;
            target = t;
        }
    }
    gUnit[firer].fireOrder = target < 0 ? kNoFireOrder : uint16_t(target);
    return int16_t(std::min<int32_t>(best, INT16_MAX));
}
