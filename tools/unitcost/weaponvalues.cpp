// The weapon value table: what one round of each kind of each weapon slot is worth, and its
// special kind, written into the weapons grid from which the unit rules read them back.
#include <algorithm>

#include "game/shell/arith.h"
#include "tools/unitcost/costengine.h"

namespace unitcost {

namespace {

// Members of this set earn a bonus for accuracy: 500 per point in the HE, AP and sabot sums and
// 2000 per point in the HEAT sum.
constexpr ClassSet kGuided{12, 13, 16, 17, 20, 21};

// Caption c heads column c, so the order here has to follow the kWpn column numbers.
const char* const kWeaponCaptions[kWeaponColumns] = {
    "ID", "Name", "On map HE", "Off map HE", "AP Value", "Sabot Value", "HEAT Value", "Special", "SCode"};

// The name is shown in the grid and the code is what SpecialCode reads back. A null name with code
// 0 means the weapon has no special kind.
struct Special {
    const char* name;
    int code;
};

} // namespace

// Fills row 0 with captions and row w with weapon slot w, working from the raw fields of the
// weapon. Results are stored as text, which WeaponValue and SpecialCode parse again, so this has
// to run before either gives a useful answer.
void CostCalculator::CalcWeaponValues() {
    // Everything is blanked first so that a second calculation keeps nothing of the previous one.
    // The code column gets "0" instead of blank so that it still parses as a number.
    for (int row = 0; row <= 250; ++row) {
        for (int c = 0; c < kWpnSCode; ++c)
            weapons.Set(row, c, std::string());
        weapons.Set(row, kWpnSCode, "0");
    }
    for (int c = 0; c < kWeaponColumns; ++c)
        weapons.Set(0, c, kWeaponCaptions[c]);

    const bool older = olderEra;
    for (int w = 1; w <= kLastWeaponSlot; ++w) {
        const WeaponFields wf = WeaponOf(w);
        // An unnamed slot gets zero values, while its ID and name stay blank from the clearing
        // above.
        if (Trimmed(wf.Name()).empty()) {
            for (int c = kWpnOnMapHe; c <= kWpnHeat; ++c)
                weapons.Set(w, c, "0");
            weapons.Set(w, kWpnSpecial, std::string());
            weapons.Set(w, kWpnSCode, "0");
            continue;
        }
        const int cls = wf.Class(), warhead = wf.Warhead(), hePen = wf.HePenetration(),
                  apPen = wf.ApPenetration();
        const int heKill = wf.HeKill(), accuracy = wf.Accuracy(), range = wf.Range();
        const int sabotRange = wf.SabotRange(), sabotPen = wf.SabotPenetration(),
                  heatPen = wf.HeatPenetration();
        const bool guided = kGuided.Has(cls);
        weapons.Set(w, kWpnId, int64_t(w));
        weapons.Set(w, kWpnName, wf.Name());
        DebugLine("weapon " + std::to_string(w) + " -> " + wf.Name());
        DebugLine("accuracy= " + std::to_string(accuracy));
        DebugLine("hepen= " + std::to_string(hePen));
        DebugLine("APpen= " + std::to_string(apPen));
        DebugLine("warhead= " + std::to_string(warhead));
        DebugLine("hekill = " + std::to_string(heKill));
        // Shared by both HE values. With hePen 2, heKill 5 and warhead 3 it is 2 + 15 + 4 = 21.
        const int base = hePen + 3 * heKill + 2 * (warhead - 1);

        // One HE round fired on the map.
        double onMap = 0;
        if (heKill != 0) {
            int r = range;
            // Range stops counting at 150 for the on-map value, except for class 12. Class 11 with
            // range 1 is valued as if it reached 16.
            if (r > 150 && cls != 12) r = 150;
            if (cls == 11 && r == 1) r = 16;
            // Integer arithmetic drops the fraction: range 10 becomes 12. With a base of 21 and no
            // class bonus that gives 252, and 252 * 0.0004 = 0.1008.
            r = r * 5 / 4;
            double v = double(r) * base;
            // A range of 0 would make the product 0; the floor is applied before the bonuses and
            // class factors.
            if (v < 1) v = 1;
            if (guided) v += accuracy * 500.0;
            // Class 12 is also in kGuided, so each accuracy point adds 1500 in all.
            if (cls == 12) v += r * 1000.0 + accuracy * 1000.0 + heKill * 1500.0 + hePen * 2000.0;
            if (cls == 8 || cls == 9 || cls == 18 || cls == 14) v *= 6;
            if (cls == 15) v *= 7;
            // This factor exists only in the on-map value; the off-map sum below has no
            // counterpart.
            if (cls == 20 || cls == 25) v *= 500;
            onMap = v * 0.0004;
        }
        // One HE round fired from off the map: ranges past 199 hexes count twice.
        const int L = heKill != 0 ? range + (range > 199 ? range - 199 : 0) : range;
        double offMap = 0;
        if (heKill != 0) {
            // Neither the 150 cap nor the 5/4 factor applies here: base 21 at range 250 gives 21 *
            // 301 = 6321, or 2.5284 after scaling.
            double v = double(base) * L;
            if (v < 1) v = 1;
            if (guided) v += accuracy * 500.0;
            if (cls == 12) v += L * 1000.0 + accuracy * 1000.0 + heKill * 1500.0 + hePen * 2000.0;
            if (cls == 8 || cls == 9 || cls == 18 || cls == 14) v *= 6;
            if (cls == 15) v *= 7;
            offMap = v * 0.0004;
        }
        // One HEAT round, a whole number.
        int32_t heat = 0;
        if (heatPen != 0) {
            // With accuracy 10, heatPen 30, L 50 and warhead 3 the sum is 50 + 7500 + 6 = 7556,
            // and the integer division below leaves 5.
            heat = accuracy * 5 + heatPen * L * 5 + warhead * 2;
            if (guided) heat += accuracy * 2000;
            if (cls == 20) heat = MulFactor(heat, 1.5);
            if (cls == 21) heat = MulFactor(heat, 1.25);
            // The constant is added before the division by 1500, so 3000 is worth 2 points here
            // and 6000 is worth 4 in the two classes below.
            if (cls == 22) heat = MulFactor(heat, 1.5) + 3000;
            if (cls == 23) heat = MulFactor(heat, 3.5) + 6000;
            if (cls == 24) heat = MulFactor(heat, 4.5) + 6000;
            heat /= 1500;
            if (heat < 1) heat = 1;
        }
        // One AP round; a marked weapon fires HEAT rounds as its AP ammunition.
        double ap = 0;
        // Needs the finished HEAT value, so the HEAT block has to stay above this one. None of the
        // AP bonuses or class factors apply to such a weapon.
        if (apPen == 222) {
            ap = heat;
            DebugLine("222 Kludge - use HEAT value for AP value");
        } else if (apPen != 0) {
            double v = accuracy * 5.0 + double(apPen) * L * 5 + warhead * 2;
            if (L > 199) {
                // Each hex past 199 is worth one full point after the division. Since L is already
                // stretched, range 250 with a nonzero heKill gains 102 points, and 51 when heKill
                // is 0.
                v += 1500.0 * (L - 199);
                DebugLine("add for off map AP - " + std::to_string(1500 * (L - 199)));
            }
            if (older) {
                // For apPen 10 and L 60 this adds 30 * 10 * 10 = 3000, two points, and the next
                // line adds 10 * 3 * 20 = 600, another 0.4.
                if (L > 30) v += double(L - 30) * apPen * 10;
                if (apPen > 7 && L > 50) v += double(L - 50) * (apPen - 7) * 20;
            }
            if (guided) v += accuracy * 500.0;
            if (cls == 14) v *= 6;
            if (cls == 15) v *= 7;
            ap = v / 1500;
        }
        // One sabot round.
        double sabot = 0;
        if (sabotPen != 0) {
            // Starts from the sabot round's own range, without the doubling past 199 hexes.
            double v = accuracy * 5.0 + double(sabotPen) * sabotRange * 5 + warhead * 2;
            if (guided) v += accuracy * 500.0;
            if (older) {
                if (sabotRange >= 30) v += double(sabotRange - 30) * sabotPen * 10;
                if (sabotPen > 10 && L > 40) v += double(L - 40) * (sabotPen - 10) * 20;
            }
            sabot = v / 1500;
        }
        weapons.Set(w, kWpnOnMapHe, FloatText(onMap));
        weapons.Set(w, kWpnOffMapHe, FloatText(offMap));
        weapons.Set(w, kWpnAp, FloatText(ap));
        weapons.Set(w, kWpnSabot, FloatText(sabot));
        weapons.Set(w, kWpnHeat, int64_t(heat));

        // The special kinds the infantry extras pay for.
        Special special{nullptr, 0};
        const int r2 = std::min(range, 199);
        if (cls == 2) {
            // Range 10, warhead 1 and heKill 4 make an LMG; raising accuracy to 11 is enough for
            // LMG2. The anti-tank test below asks for warhead 3 or more, so one weapon cannot
            // match both.
            if (r2 > 9 && warhead == 1 && heKill > 3) {
                special = {"LMG", 1};
                DebugLine("is an LMG");
                if (heKill > 9 || r2 > 15 || accuracy > 10) special = {"LMG2", 2};
            }
            if (warhead >= 3 && heatPen >= 10) {
                special = {"INFATW1", 3};
                DebugLine("is an AT weapon");
                if (r2 > 3 || heatPen > 19) {
                    special = {"INFATW2", 4};
                    DebugLine("is an AT weapon type 2");
                }
                // Later tests overwrite earlier ones, so the highest grade wins. With heatPen 25,
                // range 6 gives code 5 and range 5 stays at code 4, while heatPen 40 gives code 5
                // at any range.
                if ((r2 > 5 && heatPen > 20) || heatPen >= 40) {
                    special = {"INFATW3", 5};
                    DebugLine("is an AT weapon type 3");
                }
            }
        } else if (cls == 8) {
            special = {"FLAME", 9};
            DebugLine("is a flame weapon");
        } else if (cls == 22) {
            special = {"DC-RPG", 10};
            DebugLine("is a Dual-Charge AT weapon");
        } else if (cls == 23) {
            special = {"TA-RPG", 11};
            DebugLine("is a Top-Attack AT weapon");
        } else if (cls == 24) {
            special = {"NLAW-RPG", 12};
            DebugLine("is a Top-Attack inertial AT weapon");
        } else if (cls == 1) {
            // Accuracy 20 with range 13 is the least that gives code 91; a range over 19 or any AP
            // penetration turns it into 92.
            if (accuracy >= 20 && range >= 13) {
                special = {"SNIPR", 91};
                DebugLine("is a sniper rifle");
                if (range > 19 || apPen != 0) special = {"SNIPR2", 92};
            }
        } else if (cls == 20 || cls == 25) {
            special = {"EXPLOSIVES", 99};
            DebugLine("is explosives");
        }
        // A string must not be built from a null pointer, so a weapon without a special kind is
        // written as an empty name.
        weapons.Set(w, kWpnSpecial, special.name ? special.name : "");
        weapons.Set(w, kWpnSCode, int64_t(special.code));
    }
}

// The number comes from the grid text, so it has the precision FloatText wrote. Text that does not
// parse counts as 0.
double CostCalculator::WeaponValue(int w, int column) const {
    // Weapon numbers past the last slot have no row: no value.
    if (w < 1 || w > kLastWeaponSlot) return 0;
    double value = 0;
    return ParseFloat(weapons.Cell(w, column), value) ? value : 0;
}

// Reads the code column under the same slot limits as WeaponValue, so a weapon number out of range
// is simply not special.
int32_t CostCalculator::SpecialCode(int w) const {
    if (w < 1 || w > kLastWeaponSlot) return 0;
    int32_t code = 0;
    return ParseInt(weapons.Cell(w, kWpnSCode), code) ? code : 0;
}

} // namespace unitcost
