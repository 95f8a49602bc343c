// The cost run: every unit slot priced by its era's rule set, which chooses the class routine
// that sums the unit's components, adds the class extras and factors and turns the total into the
// final point cost.
#include "game/shell/arith.h"
#include "tools/unitcost/costengine.h"
#include "tools/unitcost/costmath.h"

namespace unitcost {

namespace {

// Fills the costs table, one row per unit slot, with the captions in row 0. CalcAllUnits refreshes
// the weapon values, then passes each named slot to UnitCost. There a class routine writes the
// base cell and returns a raw sum C, later steps adjust C and gather extras in E, and Multiplied
// turns the total into points. Terms that carry the class scale S keep it until the last division,
// so 5 * S is worth five points before the multiplier.
const char* const kCostCaptions[kCostColumns] = {
    "ID",    "Name",           "Base",           "Ammo",  "Cost",  "Extras",
    "Total", "*Scaled Value*", "Old OOB Points", "Class", "Nation"};

std::string Num(int64_t v) {
    return std::to_string(v);
}

} // namespace

void CostCalculator::CalcAllUnits() {
    if (debugText) log_.Open(DebugLogPath());
    DebugLine("== Start Run ==");
    // The weapon values must be in place before the loop, since RoundCost reads them for units
    // that carry ammunition.
    CalcWeaponValues();
    // Clearing first keeps an earlier run's figures out of cells that a routine leaves alone;
    // CalcTransportPlane, for one, writes no ammo value. The nation column lies outside this loop,
    // but both paths of the unit loop set it.
    for (int row = 0; row < kCostRows; ++row)
        for (int c = kColId; c <= kColClass; ++c)
            costs.Set(row, c, std::string());
    for (int c = 0; c < kCostColumns; ++c)
        costs.Set(0, c, kCostCaptions[c]);
    for (int u = 1; u <= kLastUnitSlot; ++u) {
        const UnitFields unit = Unit(u);
        costs.Set(u, kColId, int64_t(u));
        costs.Set(u, kColName, unit.Name());
        // A name made only of blanks marks a free slot. It skips pricing, so its ammo, cost and
        // total cells stay empty rather than zero.
        if (Trimmed(unit.Name()).empty()) {
            costs.Set(u, kColBase, "0");
            costs.Set(u, kColName, "UNUSED");
            costs.Set(u, kColOldPoints, "0");
            costs.Set(u, kColClass, std::string());
            costs.Set(u, kColNation, std::string());
            continue;
        }
        if (olderEra)
            UnitCostOlderEra(u, unit.Class());
        else
            UnitCostModern(u, unit.Class());
    }
    DebugLine("== End Run ==");
    CloseDebugLog();
}

int32_t CostCalculator::UnitCostModern(int u, int unitClass) {
    return UnitCost(u, unitClass, Era::Modern);
}

int32_t CostCalculator::UnitCostOlderEra(int u, int unitClass) {
    return UnitCost(u, unitClass, Era::Older);
}

// The order of steps decides the price: the class factor acts on C once the class extra is in it,
// E is never scaled down, and the fixed-price classes override both at the end. The class scale
// must not be zero, because the total is divided by it.
int32_t CostCalculator::UnitCost(int u, int unitClass, Era era) {
    const int k = unitClass;
    const UnitFields unit = Unit(u);
    const int32_t S = ClassScale(k);
    const bool small = unit.Size() == 0;
    DebugLine(" ");
    DebugLine((era == Era::Modern ? "TRV >>>>> Process unit " : "Brenno >>>>> Process unit ") + Num(u) +
              " - " + unit.Name());
    costs.Set(u, kColOldPoints, int64_t(unit.Cost()));
    costs.Set(u, kColClass, ClassName(era, k));
    costs.Set(u, kColNation, int64_t(unit.Byte(kOobUnitNation)));

    int32_t C = 0;
    switch (RoutineFor(era, k)) {
    case ClassRoutine::Mortar:
        C = CalcMortar(u);
        break;
    case ClassRoutine::AAA:
        C = CalcAAA(u);
        break;
    case ClassRoutine::OnMapArty:
        C = CalcOnMapArty(u);
        break;
    case ClassRoutine::OffMapArty:
        C = CalcOFFMapArty(u);
        break;
    case ClassRoutine::StrikePlane:
        C = CalcStrikePlane(u);
        break;
    case ClassRoutine::TransportPlane:
        C = CalcTransportPlane(u);
        break;
    case ClassRoutine::Helicopter:
        C = CalcHelicopter(u);
        break;
    case ClassRoutine::Spotter:
        C = CalcSpotter(u);
        break;
    case ClassRoutine::Others:
        C = Calcothers(u);
        break;
    }
    // Class 214 pays its ten per cent on the routine's sum alone, before extras come in.
    if (era == Era::Modern && k == 214) C = MulFactor(C, 1.1);

    int32_t E = 0;
    // The amount goes into C, where the class factor below can still shrink it, and is also kept
    // whole in E.
    if (const ClassExtra extra = ClassExtraFor(era, k); extra.n != 0) {
        C = Add32(C, Mul32(extra.n, S));
        E = Mul32(extra.n, S);
        DebugLine(extra.text);
    }
    switch (ClassFactorFor(era, k)) {
    case ClassFactor::Fort:
        C = MulFactor(C, 0.66666);
        DebugLine("fort - cost is 2/3");
        break;
    case ClassFactor::Gun:
        C = MulFactor(C, 0.75);
        DebugLine("ATG - cost is 75%");
        break;
    case ClassFactor::Elite:
        C = Add32(C, Mul32(2, S));
        E = Add32(E, Mul32(2, S));
        DebugLine(era == Era::Older ? "Extras for elite infantry/cavalry" : "Extras for elite infantry");
        break;
    case ClassFactor::None:
        break;
    }
    if (kSmallScoutClasses.Has(k) && small) {
        C = Add32(C, S);
        E = Add32(E, S);
        DebugLine("Extras for size 0 scouts");
    }
    // Weapon extras enter E alone, after the class factor, so no factor reduces them.
    E = Add32(E, InfantryWeaponExtras(u));
    // These overrides must follow the additions above, or a zero-cost class would pick up extras
    // again. Only C and E are reset; the base and ammo cells keep what the class routine wrote.
    if (k == 42 || k == 54) {
        C = 0;
        E = 0;
        DebugLine(era == Era::Older ? "Extras -crews and assault rafts are zero cost"
                                    : "Extras -crews and assault boats are zero cost");
    } else if (k == 55) {
        C = Mul32(50, S);
        E = 0;
        DebugLine("Extras - HQ always costs 50");
    } else if (k == DemolitionClass(era)) {
        // DoDemolition replaces the class routine's sum and rewrites the base and ammo cells as
        // well.
        C = DoDemolition(u);
        E = 0;
    }
    costs.Set(u, kColCost, int64_t(C));
    costs.Set(u, kColExtras, int64_t(E));
    costs.Set(u, kColTotal, int64_t(Add32(C, E)));

    // Dividing by S brings the raw total back to points, and only then does the multiplier act. An
    // HQ arrives with 50 * S and no extras, so it costs 50, or 75 at a multiplier of 1.5. The
    // floor of 2 spares classes 42 and 54, which must stay at zero.
    int32_t P = Multiplied(Div32(Add32(C, E), S));
    if (P < 2 && k != 54 && k != 42) P = 2;
    if (P > MAX_COST) {
        P = MAX_COST;
        DebugLine("Cost capped to MAX_COST of " + Num(MAX_COST));
    }
    costs.Set(u, kColScaled, int64_t(P));
    return P;
}

// The multiplier is read from its text for each unit. Text that fails to parse counts as 1, and
// values below 0.05 are raised to 0.05. The value used is written back to both members, so the
// text shows what was applied.
int32_t CostCalculator::Multiplied(int32_t points) {
    float M = 1.0f;
    if (!ParseSingle(multiplierText, M)) M = 1.0f;
    if (M < 0.05f) M = 0.05f;
    multiplier = M;
    multiplierText = FloatText(M);
    // The integer times the single-precision multiplier, exact, then rounded to double and up.
    const double product = double(static_cast<long double>(points) * static_cast<long double>(M));
    // Single precision shows in the result: 1.1 is stored slightly high, so 10 points come to just
    // over 11 and are charged as 12.
    return CeilTo32(product);
}

// Sums the parts common to four of the class routines and records them as base before any weapon
// cost. The aaa flag changes two terms: electronic warfare is priced as for aircraft, and fire
// control from 100 up counts as radar.
int32_t CostCalculator::GroundComponents(int u, bool aaa) {
    int32_t B = 0;
    B = Add32(B, CrewCost(u));
    B = Add32(B, SizeCost(u));
    B = Add32(B, CarryCapacityCost(u));
    B = Add32(B, GroundMoveCost(u));
    B = Add32(B, SwimCost(u));
    B = Add32(B, aaa ? AirEwCost(u) : EwCost(u));
    B = Add32(B, RadioCost(u));
    B = Add32(B, FireControlCost(u, aaa));
    B = Add32(B, RangeFinderCost(u));
    B = Add32(B, StabiliserCost(u));
    B = Add32(B, SurvivabilityCost(u));
    B = Add32(B, RateOfFireCost(u));
    B = Add32(B, SmokeDischargerCost(u));
    B = Add32(B, VisionCost(u));
    B = Add32(B, ArmourCost(u));
    costs.Set(u, kColBase, int64_t(B));
    return B;
}

// The flat 5 * S joins after the base cell is written, so it shows up in the cost but not in base
// or ammo.
int32_t CostCalculator::CalcMortar(int u) {
    DebugLine("CalcMortar routine called");
    const int32_t B = GroundComponents(u, false);
    return Add32(Add32(B, WeaponsAmmoCost(u, false)), Mul32(5, Scale(u)));
}

int32_t CostCalculator::CalcAAA(int u) {
    DebugLine("CalcAAA routine called");
    const int32_t B = GroundComponents(u, true);
    return Add32(B, WeaponsAmmoCost(u, false));
}

int32_t CostCalculator::CalcOnMapArty(int u) {
    DebugLine("CalcOnMapArty routine called");
    const int32_t B = GroundComponents(u, false);
    int32_t R = Add32(Add32(B, WeaponsAmmoCost(u, false)), Mul32(5, Scale(u)));
    const int k = Unit(u).Class();
    // The surcharge covers the whole sum, ammunition and the flat 5 * S included.
    if (k == 43 || k == 137 || k == 151) R = MulFactor(R, 1.1);
    return R;
}

// Only crew, radio and rate of fire form the base here; size, movement and armour play no part.
// Passing true makes the HE rounds use the off-map weapon values.
int32_t CostCalculator::CalcOFFMapArty(int u) {
    DebugLine("CalcOFFMapArty routine called");
    int32_t B = CrewCost(u);
    B = Add32(B, RadioCost(u));
    B = Add32(B, RateOfFireCost(u));
    costs.Set(u, kColBase, int64_t(B));
    int32_t R = Add32(Add32(B, WeaponsAmmoCost(u, true)), Mul32(75, Scale(u)));
    const int k = Unit(u).Class();
    if (k == 31 || k == 210 || k == 211) R = MulFactor(R, 1.1);
    return R;
}

int32_t CostCalculator::Calcothers(int u) {
    DebugLine("Calcothers routine called");
    const int32_t B = GroundComponents(u, false);
    return Add32(B, WeaponsAmmoCost(u, false));
}

int32_t CostCalculator::CalcStrikePlane(int u) {
    DebugLine("CalcStrikePlane routine called");
    int32_t B = CrewCost(u);
    B = Add32(B, SizeCost(u));
    B = Add32(B, AircraftSpeedCost(u));
    B = Add32(B, AirEwCost(u));
    B = Add32(B, FireControlCost(u, false));
    B = Add32(B, RangeFinderCost(u));
    B = Add32(B, StabiliserCost(u));
    B = Add32(B, VisionCost(u));
    B = Add32(B, AircraftArmourCost(u));
    costs.Set(u, kColBase, int64_t(B));
    const int32_t sum = Add32(B, AircraftWeaponsAmmoCost(u));
    const int k = Unit(u).Class();
    // The reduction covers airframe and weapons together, while the base and ammo cells keep the
    // unreduced amounts.
    return MulFactor(sum, k == 62 || k == 243 || k == 244 ? 0.66 : 0.75);
}

// Lift counts six times, then the whole sum is cut to 0.3 of itself. No weapon is priced, and the
// base cell shows the amount before the cut.
int32_t CostCalculator::CalcTransportPlane(int u) {
    DebugLine("CalcTransportPlane routine called");
    int32_t B = CrewCost(u);
    B = Add32(B, SizeCost(u));
    B = Add32(B, Mul32(6, CarryCapacityCost(u)));
    B = Add32(B, AircraftSpeedCost(u));
    B = Add32(B, AirEwCost(u));
    B = Add32(B, AircraftArmourCost(u));
    costs.Set(u, kColBase, int64_t(B));
    return MulFactor(B, 0.3);
}

int32_t CostCalculator::CalcHelicopter(int u) {
    DebugLine("CalcHelicopter routine called");
    int32_t B = CrewCost(u);
    B = Add32(B, SizeCost(u));
    B = Add32(B, CarryCapacityCost(u));
    // Speed goes in without the scale, so it weighs less as S grows: speed 100 adds 200 raw, which
    // is 20 points at S = 10 in the modern era.
    B = Add32(B, 2 * Unit(u).Speed());
    B = Add32(B, AirEwCost(u));
    B = Add32(B, RadioCost(u));
    B = Add32(B, FireControlCost(u, false));
    B = Add32(B, RangeFinderCost(u));
    B = Add32(B, StabiliserCost(u));
    B = Add32(B, RateOfFireCost(u));
    B = Add32(B, VisionCost(u));
    B = Add32(B, AircraftArmourCost(u));
    costs.Set(u, kColBase, int64_t(B));
    const int32_t W = WeaponsAmmoCost(u, false);
    // Weapons are weighted and joined to the base before a single truncation: W = 101 and B = 10
    // make 136.25, so 136. The older era triples the truncated figure.
    int32_t R = TruncTo32(static_cast<long double>(W) * 1.25L + B);
    if (olderEra) R = Mul32(R, 3);
    return R;
}

int32_t CostCalculator::CalcSpotter(int u) {
    DebugLine("CalcSpotter routine called");
    const int32_t S = Scale(u);
    int32_t B = CrewCost(u);
    B = Add32(B, SizeCost(u));
    const int speed = Unit(u).Speed();
    DebugLine("Speed is " + Num(speed));
    // Speeds up to 20 pay 15 * S, 21 to 89 pay 30 * S, and 90 or more pay 50 * S. Weapons are not
    // priced for this routine.
    B = Add32(B, Mul32(speed <= 20 ? 15 : speed >= 90 ? 50 : 30, S));
    B = Add32(B, AirEwCost(u));
    B = Add32(B, VisionCost(u));
    B = Add32(B, AircraftArmourCost(u));
    costs.Set(u, kColBase, int64_t(B));
    return B;
}

int32_t CostCalculator::DoDemolition(int u) {
    DebugLine("DoDemolition routine called");
    const UnitFields unit = Unit(u);
    const int32_t S = Scale(u);
    int32_t R = Mul32(10, S);
    costs.Set(u, kColBase, int64_t(R));
    R = Add32(R, WeaponsAmmoCost(u, false));
    const int r = unit.Byte(kOobRadioChance);
    // Whole tens count: a radio value of 57 gives 5 steps and adds 20 * S, while anything below 10
    // adds nothing.
    if (r > 9) R = Add32(R, Mul32(Mul32(r / 10, 4), S));
    for (int s = 0; s < 4; ++s) {
        const int w = unit.Weapon(s), h = unit.HeRounds(s);
        if (w <= 0 || h <= 0) continue;
        // HE rounds are charged here on top of their share in WeaponsAmmoCost: three rounds add 3
        // * S, or 33 * S for a weapon of class 18.
        R = Add32(R, WeaponOf(w).Class() == 18 ? Mul32(Mul32(11, h), S) : Mul32(h, S));
    }
    return R;
}

} // namespace unitcost
