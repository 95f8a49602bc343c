/*
 * Works out how much armour a round defeats, either by a random roll or by a fixed estimate. Both
 * ways start in SetUp, which refuses bad kinds and fills a Shot with the effective kind, range and
 * limits; that kind then picks the formula. The rolls share one random sequence, so the order of
 * the draws and the conditions that skip them are part of the behaviour. gClusterShot and
 * gBombardmentShot are read during the call and must already describe the shot.
 */
#include "game/combat/penetration.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/classset.h"
#include "game/shell/arith.h"
#include "game/shell/random.h"

namespace {

// Weapon classes whose HEAT roll gains a further warhead draw plus 5.
constexpr ClassSet kExtraChargeHeat{20, 21, 22, 23, 24};

// The shared set-up: the kind's penetration (a 222 byte turns the round into HEAT), the range the
// weapon measures and its maximum. False when the result is 0 without further work.
struct Shot {
    const WeaponRecord* w;
    // Rmax is never 0 once SetUp has returned true, so LinearFall may divide by it.
    int32_t kind, pen, W, R, Rmax;
};

bool SetUp(const WeaponRecord& w, int16_t range, int16_t kind, Shot& s) {
    if (kind < 0 || kind > 3) return false;
    s.w = &w;
    s.kind = kind;
    s.pen = w.penetration[kind];
    // The change to HEAT comes before the sabot test below, so a sabot byte of 222 needs no sabot
    // range.
    if (s.pen == kHeatRoundMark) {
        s.pen = w.penetration[kAmmoHEAT];
        s.kind = kAmmoHEAT;
    }
    s.W = w.warheadSize;
    s.Rmax = std::max<int32_t>(w.range, 1);
    s.R = range;
    if (w.weaponClass == 11 && s.W < 3) s.R = std::min(10 * s.R, s.Rmax);
    if (kGuidedWeapons.Has(w.weaponClass) || gClusterShot == 1) s.R = 1;
    if (s.kind == kAmmoSabot) {
        s.Rmax = w.sabotRange;
        if (s.Rmax == 0) return false;
    }
    return true;
}

// Falls from the full pen at range 0 to a third at Rmax, and below 0 past one and a half times
// Rmax, so callers clamp. Pen 30, Rmax 30, R 10: (40 + 30) / 3 = 23.
int32_t LinearFall(const Shot& s, int32_t R) {
    return (2 * s.pen * (s.Rmax - R) / s.Rmax + s.pen) / 3;
}

int32_t RollHE(const Shot& s) {
    const int32_t pen = s.pen, W = s.W;
    if (pen == 0) {
        // Drawn even for a warhead below 2, which can never succeed. Warhead 3 succeeds on 0..3, 4
        // chances in 75.
        const int16_t roll = RandomBelow(75);
        return roll <= W && W >= 2 ? 1 : 0;
    }
    if (pen == 1) {
        if (RandomBelow(100) <= 80) return 0;
        const int16_t roll = RandomBelow(99);
        return roll <= W && W >= 2 && gBombardmentShot == 0 ? 2 : 1;
    }
    // The first draw starts at 0 and the others at 1, so the average tops out at pen - 1: 11 for
    // pen 12.
    const int16_t a = RandomBelow(int16_t(pen));
    const int16_t b = RandomOneTo(int16_t(pen));
    const int16_t c = RandomOneTo(int16_t(pen));
    int32_t v = (a + b + c) / 3;
    switch (RandomOneTo(6)) {
    case 1:
        v += RandomOneTo(int16_t(W));
        break;
    case 5:
        v = 0;
        break;
    case 6:
        v -= 1;
        break;
    default:
        break;
    }
    // Bomblets and anti-radiation and air-to-surface missiles keep a floor on a lucky roll.
    const int wc = s.w->weaponClass;
    const double floor = wc == 14 ? 0.15 : (wc == 16 || wc == 17 ? 0.33 : 0.0);
    // The draw is made only when v lies below the floor, and it can rescue the 0 left by a 5 on
    // the die.
    if (floor > 0.0 && v < FactorProduct(pen, floor) && RandomBelow(99) > 60) v = MulFactor(pen, floor);
    return v;
}

int32_t RollArmourPiercing(const Shot& s) {
    const int32_t pen = s.pen, W = s.W, Rmax = s.Rmax;
    const int32_t R = std::max<int32_t>(s.R, 1);
    int32_t v = LinearFall(s, R);
    if (10 * R <= Rmax || R < 2) v = std::max(v, pen);
    // Kept so that the survival draw below can cancel all the gains at once.
    const int32_t base = v;
    if (W > 2) {
        // Warhead 5 within 50 hexes gains 3 on a draw above 66, otherwise 1.
        if (R <= 10 * W) v += RandomBelow(100) > 66 ? W - 2 : 1;
    } else if (RandomBelow(100) > 90) {
        v += 1;
    }
    if (s.kind == kAmmoSabot) {
        if (R <= 2 * W && RandomBelow(99) > 75) v += 1;
        if (R <= W && RandomBelow(99) > 75) v += 1;
    }
    // A gain survives only with the 11 % chance of a draw of 10 or less.
    if (v > base && RandomBelow(100) > 10) v = base;
    // Warhead 3 loses a point on draws 4..9, six chances in ten; a warhead of 9 or more never
    // does.
    if (v >= 1 && 4 * R >= Rmax && RandomBelow(10) > W) v -= 1;
    return v;
}

// Range plays no part here. The draw d picks a row of the table, and 18..95 leaves the value as it
// is.
int32_t RollHeat(const Shot& s) {
    const int32_t pen = s.pen, W = s.W;
    const int16_t a = RandomBelow(int16_t(W));
    const int16_t b = RandomBelow(int16_t(W));
    int32_t v = (a + b) / 2 + pen;
    if (kExtraChargeHeat.Has(s.w->weaponClass)) v += RandomBelow(int16_t(W)) + 5;
    const int16_t d = RandomOneTo(100);
    // Later charges are more reliable; the draw is made only where the row asks and the date holds.
    auto modern = [] { return gScenario.year >= 70 && RandomBelow(99) > 33; };
    if (d == 1) {
        v = modern() ? v / 5 : 0;
    } else if (d <= 3) {
        v /= 5;
    } else if (d <= 8) {
        v = modern() ? v / 3 : v / 4;
    } else if (d <= 17) {
        // The older round is divided by 1, 2 or 3, so it may still keep its full value.
        v = modern() ? MulFactor(v, 0.75) : v / RandomOneTo(3);
    } else if (d >= 96) {
        if (d == 96 && pen >= 12 && RandomBelow(99) > 80) v += RandomOneTo(int16_t(pen / 6));
        v += RandomOneTo(int16_t(W));
    }
    return v;
}

} // namespace

int16_t PenetrationAtRange(int16_t weapon, int16_t range, int16_t kind) {
    if (weapon < 0 || weapon >= kWeaponSlots) return 0;
    return PenetrationAtRange(gWeaponTable[weapon], range, kind);
}

int16_t PenetrationAtRange(const WeaponRecord& weapon, int16_t range, int16_t kind) {
    Shot s;
    if (!SetUp(weapon, range, kind, s)) return 0;
    int32_t v;
    // Dispatches on s.kind, not on the argument, because SetUp may have turned the round into
    // HEAT.
    if (s.kind == kAmmoHE)
        v = RollHE(s);
    else if (s.kind == kAmmoHEAT)
        v = RollHeat(s);
    else
        v = RollArmourPiercing(s);
    // The HE die can leave -1 and the linear fall goes negative far out, so the result is held at
    // 0.
    return int16_t(std::max<int32_t>(v, 0));
}

int16_t ExpectedPenetration(int16_t weapon, int16_t range, int16_t kind) {
    Shot s;
    if (weapon < 0 || weapon >= kWeaponSlots || !SetUp(gWeaponTable[weapon], range, kind, s)) return 0;
    int32_t v;
    if (s.kind == kAmmoHEAT) {
        v = s.pen;
    } else if (s.kind == kAmmoHE) {
        // Pen 12, warhead 4, half of Rmax: 12 + 12 = 24, plus 19 makes 43, / 6 = 7, plus 2 gives
        // 9.
        int32_t t = 2 * s.pen * (s.Rmax - s.R) / s.Rmax + s.pen;
        t += t * 80 / 100;
        v = t / 6 + s.W / 2;
    } else {
        v = LinearFall(s, s.R);
    }
    return int16_t(std::max<int32_t>(v, 0));
}
