// The component costs of a unit: each a small integer function of one unit slot of the buffer, its
// class scale and the era.
#include <algorithm>
#include <cmath>

#include "game/shell/arith.h"
#include "tools/unitcost/costengine.h"
#include "tools/unitcost/costmath.h"

namespace unitcost {

namespace {

// Prices one aspect of a unit per method, returning raw points for the class routines to add up.
// Results that carry the class scale lose it in UnitCost's final division; survivability, rate of
// fire and smoke dischargers go in unscaled, so they weigh less as the scale grows. For
// ammunition, RoundCost prices a count of rounds from the weapon values, which must be computed
// beforehand, the per-type methods guard and log it, and two sums over the weapon slots finish in
// StoreAmmoCost.
std::string Num(int64_t v) {
    return std::to_string(v);
}

} // namespace

int32_t CostCalculator::CrewCost(int u) {
    const int32_t cost = Mul32(Scale(u), Unit(u).Crew());
    DebugLine("Crew cost = " + Num(cost));
    return cost;
}

// Only size 0 costs anything. An air unit of that size pays 10 * S; others pay 4 * S with a crew
// above three and 2 * S otherwise.
int32_t CostCalculator::SizeCost(int u) {
    const UnitFields unit = Unit(u);
    const int32_t S = Scale(u);
    int32_t cost = 0;
    if (unit.Size() == 0) {
        if (DefaultMoveClass(CurrentEra(), unit.Class()) == kMoveAir)
            cost = Mul32(S, 10);
        else
            cost = Mul32(S, unit.Crew() > 3 ? 4 : 2);
    }
    DebugLine("Size cost = " + Num(cost));
    return cost;
}

int32_t CostCalculator::CarryCapacityCost(int u) {
    const UnitFields unit = Unit(u);
    const int c = unit.Byte(kOobLiftCapacity);
    const bool air = kAirLiftClasses.Has(unit.Class());
    // The lift byte holds three ranges that are folded into one load figure. Below 100 it counts
    // as it stands; 100 to 200 loses 95 for air-lift classes or 98 for others, so 113 becomes 18
    // or 15; above 200 it loses 188 or 194, so 201 becomes 13 or 7.
    int y = c;
    if (c > 200)
        y = c - (air ? 188 : 194);
    else if (c >= 100)
        y = c - (air ? 95 : 98);
    // Multiplying by the scale before dividing by 3 keeps precision that an early division would
    // lose.
    const int32_t cost = Div32(Mul32(Scale(u), y), 3);
    DebugLine("carry capacity cost = " + Num(cost));
    return cost;
}

int32_t CostCalculator::GroundMoveCost(int u) {
    const UnitFields unit = Unit(u);
    const int speed = unit.Speed();
    // A unit with speed 0 keeps y at -5 and so earns a discount: with S = 10 the raw amount is -50
    // before halving. Its move class is logged as 0 whatever the slot says.
    int y = -5, m = 0;
    if (speed != 0) {
        const int override = unit.Byte(kOobMoveClassCode);
        // The override is stored one higher than the move class it names, which leaves 0 free to
        // mean the default of the unit's class.
        m = override != 0 ? override - 1 : DefaultMoveClass(CurrentEra(), unit.Class());
        if (m == 0 || m == 3 || m == 6)
            y = speed / 3;
        else if (m == 1)
            y = speed / 5;
        else if (m == 2)
            y = speed / 4;
        else
            y = 0;
    }
    DebugLine("Move Class = " + Num(m));
    const int32_t cost = Div32(Mul32(Scale(u), y), 2);
    DebugLine("Ground Unit MP cost = " + Num(cost));
    return cost;
}

int32_t CostCalculator::SwimCost(int u) {
    return Mul32(Scale(u), Unit(u).Byte(kOobSwimSpeed));
}

// The older era pays nothing here and logs nothing. In the modern era the value is a code, not a
// quantity, so each known code has its own price.
int32_t CostCalculator::EwCost(int u) {
    if (olderEra) return 0;
    const UnitFields unit = Unit(u);
    const int e = unit.Byte(kOobEwValue);
    int y = 0;
    switch (e) {
    case 0:
        break;
    case 1:
        y = 6;
        DebugLine("ARENA - 1 Shot");
        break;
    case 2:
        y = 12;
        DebugLine("ARENA - 2 Shots");
        break;
    case 3:
        y = 5;
        DebugLine("VIRSS - 1 Shot");
        break;
    case 4:
        y = 10;
        DebugLine("VIRSS - 2 Shots");
        break;
    case 15: {
        y = 15;
        const int k = unit.Class();
        // The class decides only whether the log line appears; code 15 is charged 15 * S for every
        // class.
        if (k == 57 || k == 63 || k == 229 || k == 243) DebugLine("GPS artillery");
        break;
    }
    default:
        // An unlisted code is logged and costs nothing.
        DebugLine("Spurious EW value of " + Num(e));
        break;
    }
    const int32_t cost = Mul32(y, Scale(u));
    DebugLine("non - AAA Electronic Warfare value = " + Num(cost));
    return cost;
}

// Here the value is a quantity at 10 * S a point, in both eras, unlike the coded reading in
// EwCost.
int32_t CostCalculator::AirEwCost(int u) {
    const int32_t cost = Mul32(Mul32(Scale(u), Unit(u).Byte(kOobEwValue)), 10);
    DebugLine("Air or AAA Electronic Warfare value = " + Num(cost));
    return cost;
}

int32_t CostCalculator::RadioCost(int u) {
    const int r = Unit(u).Byte(kOobRadioChance);
    // Radio values fall into bands at 10, 30, 50 and 70. A value of 55 is band 3; the older era
    // lifts it to 4, but a value of 9 or less stays free in both.
    int band = r <= 9 ? 0 : r <= 29 ? 1 : r <= 49 ? 2 : r <= 69 ? 3 : 4;
    if (olderEra && r > 9) ++band;
    const int32_t cost = Mul32(Scale(u), band);
    DebugLine("Radio value = " + Num(cost));
    return cost;
}

int32_t CostCalculator::FireControlCost(int u, bool aaa) {
    const int f = Unit(u).Byte(kOobFireControl);
    int32_t y = 0;
    if (aaa && f >= 100) {
        DebugLine("AAA radar type unit ");
        // Radar values are measured from 99: 119 gives 20 * 2.5 = 50, plus 15, so 65. Past 129 the
        // fixed 15 gives way to f - 114, which equals 15 at 129, so the two formulas meet there;
        // 139 gives 100 + 25 = 125.
        const int32_t c = MulFactor(f - 99, 2.5);
        y = c + 15;
        if (f > 129) y = f + c - 114;
    } else {
        // The product stops growing at 99, but the f - 29 part added below has no such limit, so
        // higher values still cost more.
        const int32_t c = MulFactor(std::min(f, 99), 1.15);
        y = c;
        if (f > 29) y = f + c - 29;
    }
    if (olderEra && y > 0) y = MulFactor(y, 1.5);
    const int32_t cost = Mul32(y, Scale(u));
    DebugLine("FC cost = " + Num(cost));
    return cost;
}

int32_t CostCalculator::RangeFinderCost(int u) {
    const int g = Unit(u).Byte(kOobRangeFinder);
    const int32_t c = MulFactor(g, 2.25);
    int32_t y = c;
    // Each point above 17 adds one more: a value of 20 gives 45 + 3 = 48, and the older era makes
    // that 72.
    if (g > 17) y = g + c - 17;
    if (olderEra && y > 0) y = MulFactor(y, 1.5);
    const int32_t cost = Mul32(y, Scale(u));
    DebugLine("RF cost = " + Num(cost));
    return cost;
}

int32_t CostCalculator::StabiliserCost(int u) {
    const int32_t cost = Mul32(Mul32(Scale(u), Unit(u).Byte(kOobStabiliser)), 4);
    DebugLine("Stabiliser cost = " + Num(cost));
    return cost;
}

// No class scale is applied: a value of 6 adds 12 raw, little more than one point at a scale of
// 10.
int32_t CostCalculator::SurvivabilityCost(int u) {
    const int32_t cost = Unit(u).Byte(kOobSurvivability) * 2;
    DebugLine("Survivability cost = " + Num(cost));
    return cost;
}

int32_t CostCalculator::RateOfFireCost(int u) {
    const int32_t cost = Unit(u).Byte(kOobRateOfFire);
    DebugLine("Rate of Fire cost = " + Num(cost));
    return cost;
}

int32_t CostCalculator::SmokeDischargerCost(int u) {
    const int32_t cost = Unit(u).Byte(kOobSmokeDischargers);
    DebugLine("Smoke Discharger cost = " + Num(cost));
    return cost;
}

int32_t CostCalculator::VisionCost(int u) {
    const int v = Unit(u).Byte(kOobVision);
    int32_t y = v / 3;
    // The price jumps at 40: vision 39 counts 13 and vision 40 counts 80. The older era triples
    // either figure.
    if (v >= 40) {
        y = 2 * v;
        DebugLine("Thermal or Radar Vision");
    }
    if (olderEra) y *= 3;
    const int32_t cost = Mul32(y, Scale(u));
    DebugLine("Vision cost = " + Num(cost));
    return cost;
}

// Works in three stages: each of the seven faces takes the better of its steel and HEAT ratings,
// older-era faces are then weighted, and the sum is scaled, divided down and adjusted for reactive
// armour and the top. Classes 0 and 254 skip the face weighting and the hull side, and their sum
// is halved.
int32_t CostCalculator::ArmourCost(int u) {
    const UnitFields unit = Unit(u);
    const int k = unit.Class();
    const int32_t S = Scale(u);
    const bool fortLike = k == 0 || k == 254;
    int32_t a[7];
    for (int f = 0; f < 7; ++f)
        a[f] = std::max(unit.Steel(f), unit.HeatArmour(f));
    if (olderEra) {
        for (int f = 0; f < 7; ++f) {
            // The cap has to come before the weighting below, so a front held at 40 is still
            // multiplied by 2.75 afterwards.
            if (f == 0 && unit.HeatArmour(0) > 40 && a[0] > 40 && (k == 36 || k == 37)) a[0] = 40;
            if (fortLike) continue;
            // Faces 1 and 4 count each point above 5 three times before the bands apply: 14
            // becomes 14 + 18 = 32, which lands in the top band and gives 88.
            if ((f == 1 || f == 4) && a[f] > 5) a[f] = a[f] + 2 * (a[f] - 5);
            if (a[f] >= 28)
                a[f] = MulFactor(a[f], 2.75);
            else if (a[f] >= 12)
                a[f] = MulFactor(a[f], 1.9);
            else if (a[f] >= 4)
                a[f] = MulFactor(a[f], 1.33);
            // This tests the slot's own steel rating, not the weighted figure, so a face rated on
            // HEAT alone gets no extra point.
            if (unit.Steel(f) >= 6) a[f] += 1;
        }
    }
    int32_t B = 0;
    for (int f = 0; f < 7; ++f) {
        if (f == 1) {
            // Hull sides count half again; forts and bunkers have none.
            if (!fortLike) B = int32_t(std::trunc(double(B) + a[1] * 1.5));
        } else {
            B += a[f];
        }
    }
    if (fortLike) B /= 2;
    if (B < 0) B = 0;
    B = Mul32(B, S);
    DebugLine("Basic Armour value = " + Num(B));

    int32_t E = 0;
    bool advanced = false;
    if (!olderEra) {
        int32_t sum = 0;
        for (int f = 0; f < 7; ++f) {
            const int e = unit.Era(f);
            // Values 1 to 10 count at about face value. Above 10 the first ten are dropped and the
            // rest weighs 1.75, so 14 gives 7, and one such face is enough to mark the unit as
            // advanced.
            if (e >= 1 && e <= 10) {
                sum += MulFactor(e, 1.01);
            } else if (e > 10) {
                sum += MulFactor(e - 10, 1.75);
                advanced = true;
            }
        }
        E = Mul32(sum, S);
    }
    // Reactive armour counts only on a unit with some basic armour. In the modern era with S = 10,
    // a basic value of 400 becomes 100; an E of 70 adds 35 + 1, and steel on the top face adds 60,
    // for 196.
    if (B > 0) {
        B /= olderEra && !fortLike ? 3 : 4;
        if (E > 0) {
            if (advanced) DebugLine("Unit has Advanced ERA");
            DebugLine("ERA armour value = " + Num(E));
            B = Add32(B, int64_t(E / 2) + 1);
        }
        // An open top is cheaper.
        if (unit.Steel(6) != 0) {
            B = Add32(B, Mul32(6, S));
        } else {
            B = Add32(B, Mul32(2, S));
            // The reduction comes last, so it also covers the reactive armour and the 2 * S just
            // added. Only top steel decides this; a HEAT rating there does not count.
            B = MulFactor(B, 0.666);
        }
    }
    if (B < 0) B = 0;
    return B;
}

int32_t CostCalculator::AircraftSpeedCost(int u) {
    const int speed = Unit(u).Speed();
    // Only the first term carries the scale; the 20 per point of speed goes in raw.
    return Add32(Mul32(Scale(u), speed <= 8 ? 10 : 20), speed * 20);
}

int32_t CostCalculator::AircraftArmourCost(int u) {
    const UnitFields unit = Unit(u);
    const int32_t S = Scale(u);
    // Slots of the steel array serve aircraft differently: entry 0 is priced at 5 * S a point and
    // entry 1 at 15 * S.
    const int32_t cost = Add32(Mul32(Mul32(S, 5), unit.Steel(0)), Mul32(Mul32(S, 15), unit.Steel(1)));
    DebugLine("Aircraft hull value is " + Num(unit.Steel(0)));
    DebugLine("Aircraft protection value is " + Num(unit.Steel(1)));
    DebugLine("Aircraft armour value is " + Num(cost));
    return cost;
}

// The count is multiplied in before rounding up, so fractions add up across rounds: five rounds at
// 0.25 make 1.25 and cost 2. Even a weapon valued at 0 costs 1, so callers must rule out a count
// of zero first.
int32_t CostCalculator::RoundCost(int w, int n, int column) {
    double v = WeaponValue(w, column) * n;
    if (v < 1) v = 1;
    return CeilTo32(v);
}

int32_t CostCalculator::HeRoundCost(int w, int n, bool offMap) {
    // A weapon number past the last weapon slot names no weapon.
    if (w <= 0 || w > kLastWeaponSlot || n == 0) return 0;
    DebugLine(offMap ? "offmap" : "onmap");
    const int32_t cost = RoundCost(w, n, offMap ? kWpnOffMapHe : kWpnOnMapHe);
    DebugLine((offMap ? "Off map unit HE cost for " : "ON map unit HE cost for ") + Num(n) +
              " shots = " + Num(cost));
    return cost;
}

int32_t CostCalculator::ApRoundCost(int w, int n) {
    if (w <= 0 || w > kLastWeaponSlot || n == 0) return 0;
    const int32_t cost = RoundCost(w, n, kWpnAp);
    DebugLine("AP shell cost for " + Num(n) + " shots = " + Num(cost));
    return cost;
}

int32_t CostCalculator::SabotRoundCost(int w, int n) {
    if (w <= 0 || w > kLastWeaponSlot || n == 0) return 0;
    const int32_t cost = RoundCost(w, n, kWpnSabot);
    DebugLine("SABOT shell cost for " + Num(n) + " shots = " + Num(cost));
    return cost;
}

int32_t CostCalculator::HeatRoundCost(int w, int n) {
    if (w <= 0 || w > kLastWeaponSlot || n == 0) return 0;
    const int32_t cost = RoundCost(w, n, kWpnHeat);
    DebugLine("HEAT shell cost for " + Num(n) + " shots = " + Num(cost));
    return cost;
}

// A total of zero stays zero, but any armed unit pays at least S, which is one point after the
// final division.
int32_t CostCalculator::StoreAmmoCost(int u, int32_t t, int32_t s) {
    if (t > 0) {
        t = std::max(t, s);
        DebugLine("min cost of arming");
    }
    DebugLine("value of weapons Ammo = " + Num(t));
    costs.Set(u, kColAmmo, int64_t(t));
    return t;
}

// Adds up the four slots and triples the total. Flame and napalm weapons pay a fixed amount by
// weapon class, whatever their rounds, and this is tripled too: class 8 adds 2 * S and ends as 6 *
// S. The offMap flag affects HE rounds only.
int32_t CostCalculator::WeaponsAmmoCost(int u, bool offMap) {
    const UnitFields unit = Unit(u);
    const int32_t S = Scale(u);
    int32_t T = 0;
    for (int s = 0; s < 4; ++s) {
        const int w = unit.Weapon(s);
        const WeaponFields weapon = WeaponOf(w);
        DebugLine("Weapon " + Num(s) + " - " + weapon.Name());
        switch (weapon.Class()) {
        case 8:
            T = Add32(T, Mul32(2, S));
            DebugLine("Add " + Num(Mul32(2, S)) + " for infantry flamethrower");
            break;
        case 9:
            T = Add32(T, Mul32(6, S));
            DebugLine("Add " + Num(Mul32(6, S)) + " for vehicle flamethrower");
            break;
        case 18:
            T = Add32(T, Mul32(6, S));
            DebugLine("Add " + Num(Mul32(6, S)) + " for using napalm weapon");
            break;
        default:
            break;
        }
        if (unit.HeRounds(s) > 0) T = Add32(T, HeRoundCost(w, unit.HeRounds(s), offMap));
        if (unit.ApRounds(s) > 0) {
            int32_t c = ApRoundCost(w, unit.ApRounds(s));
            // The dearer AP rate goes by the unit's class, not the weapon's, and applies in the
            // modern era only.
            if (!olderEra && kDearApClasses.Has(unit.Class())) c = MulFactor(c, 1.75);
            T = Add32(T, c);
        }
        // Sabot and HEAT counts exist once per unit and belong to the first weapon, so charging
        // them in other slots would count them again.
        if (s == 0) {
            const int sabot = unit.Byte(kOobSabotRounds), heat = unit.Byte(kOobHeatRounds);
            if (sabot > 0) T = Add32(T, SabotRoundCost(w, sabot));
            if (heat > 0) T = Add32(T, HeatRoundCost(w, heat));
        }
    }
    T = Mul32(T, 3);
    return StoreAmmoCost(u, T, S);
}

// The slot's price starts from its HE rounds, so cannons without HE rounds cost nothing. A class
// 14 weapon worth 2 with no cannons becomes 24, then 792 after the factor of 33.
int32_t CostCalculator::AircraftWeaponsAmmoCost(int u) {
    const UnitFields unit = Unit(u);
    const int32_t S = Scale(u);
    int32_t T = 0;
    for (int s = 0; s < 4; ++s) {
        const int w = unit.Weapon(s);
        const WeaponFields weapon = WeaponOf(w);
        DebugLine("Weapon " + Num(s) + " - " + weapon.Name());
        int32_t d = HeRoundCost(w, unit.HeRounds(s), false);
        // The AP count of an aircraft's slot is its number of cannons.
        const int m = unit.ApRounds(s);
        if (m > 0) {
            d = MulFactor(Mul32(m, d), 0.666);
            DebugLine("Weapon cannons multiplier applied = " + Num(m));
        }
        if (weapon.Class() == 14) d = Mul32(d, 12);
        T = Add32(T, d);
    }
    T = Mul32(T, 33);
    return StoreAmmoCost(u, T, S);
}

// Returns extras for infantry classes and 0 for the rest. The running sum is a float so that
// quarters survive until the end: three plain slots at S = 10 make 7.5 and return 7, where
// truncating each slot would give 6.
int32_t CostCalculator::InfantryWeaponExtras(int u) {
    const UnitFields unit = Unit(u);
    const int32_t S = Scale(u);
    float X = 0;
    const bool small = unit.Size() == 0;
    if (IsInfantryClass(unit.Class())) {
        DebugLine("Check infantry unit for weapon slot usage, LMG and At weapons");
        for (int s = 0; s < 4; ++s) {
            const int w = unit.Weapon(s);
            if (w <= 0) continue;
            // Every filled slot pays 0.25 * S, but the last slot of a size 0 unit pays 2.25 * S.
            X = float(X + FactorProduct(S, small && s == 3 ? 2.25 : 0.25));
            DebugLine("weapon slot " + Num(s) + " used, add some points ");
            const int32_t code = SpecialCode(w);
            // A weapon without a special code pays the slot charge only.
            if (code <= 0) continue;
            DebugLine(" ** weapon " + weapons.Cell(w, kWpnName) + " is a " + weapons.Cell(w, kWpnSpecial));
            double factor = 0;
            switch (code) {
            case 1:
            case 3:
                factor = 1.0;
                break;
            case 2:
                factor = 2.5;
                break;
            case 4:
            case 91:
                factor = 2.0;
                break;
            case 5:
                factor = 3.0;
                break;
            case 9:
                factor = 0.5;
                break;
            case 10:
            case 11:
            case 12:
                factor = 7.0;
                break;
            case 92:
                factor = 4.0;
                break;
            default:
                break;
            }
            int32_t y = MulFactor(S, factor);
            // For these codes the ammunition load matters, and slot 0 also counts the unit's HEAT
            // rounds. With S = 10 and code 3, 4 AP and 10 HEAT rounds make 14: y goes from 10 to
            // 26 for passing 6, then to 46 for passing 12.
            if (code == 3 || code == 4 || code == 5 || code == 10 || code == 11 || code == 12) {
                int n = unit.ApRounds(s);
                if (s == 0) n += unit.Byte(kOobHeatRounds);
                if (n > 6) {
                    y = TruncTo32(y + FactorProduct(S, 1.666));
                    DebugLine("add extra for >6 AP rounds");
                    if (n > 12) {
                        y = Add32(y, Mul32(2, S));
                        DebugLine("add extra for >12 AP rounds");
                    }
                }
            }
            X = float(static_cast<long double>(X) + y);
        }
    }
    DebugLine("scratch value = " + FloatText(X));
    const int32_t result = TruncTo32(X);
    DebugLine("Extras added = " + Num(result));
    return result;
}

} // namespace unitcost
