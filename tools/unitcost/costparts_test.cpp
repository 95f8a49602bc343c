// Weapon values, single component costs and the float texts between them.
#include <gtest/gtest.h>

#include "tools/unitcost/costtables.h"
#include "unitcost_fixture.h"

namespace {

using namespace unitcost;
using unitcost_test::CostFolder;
using unitcost_test::OobImage;

// Exponents from -5 to 14 are written plainly, so 0.0004 stays as it is while 4e-6 and the
// 18-digit value take an E. The single 1.1 shows its rounding error, because fifteen digits are
// more than a float holds.
TEST(FloatText, FifteenSignificantDigitsRoundTrip) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case c : {Case{0.0004, "0.0004"}, Case{274.0 / 1500, "0.182666666666667"}, Case{1.0, "1"},
                         Case{double(1.1f), "1.10000002384186"}, Case{4e-6, "4E-6"}, Case{-2.5, "-2.5"},
                         Case{123456789012345678.0, "1.23456789012346E17"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatText(c.value), c.text);
    }
    double back = 0;
    ASSERT_TRUE(ParseFloat("0.182666666666667", back));
    EXPECT_EQ(back, 0.182666666666667);
    // Each text breaks the number syntax in its own way: no text, a decimal comma, letters only,
    // an exponent without digits, a second sign, and a point without digits.
    for (const char* bad : {"", "1,5", "inf", "1e", "--1", "."})
        EXPECT_FALSE(ParseFloat(bad, back)) << bad;
}

// The weapon bytes go straight into calc.oob without a file, and CalcWeaponValues fills the grid
// from them. Each weapon is built to reach one rule, so a change to that rule should show in its
// own row.
TEST_F(CostFolder, WeaponValues) {
    OobImage o;
    o.Add(2, {"Pistol", 3, 0, 0, 0, 1, 0, 0});                // base 1, v 0 raised to 1
    o.Add(3, {"AT rifle", 4, 2, 0, 5, 0, 4, 10});             // no HE kill: no HE value
    // The part of the range past 199 is added once more: 255 - 199 = 56, and 255 + 56 = 311. The
    // AP cell is then (15550 + 2 + 168000) / 1500 = 122.368.
    o.Add(4, {"Long gun", 4, 1, 0, 10, 2, 0, 255});           // L = 311: the off-map AP term
    o.Add(5, {"Missile", 12, 1, 0, 0, 1, 0, 200});            // class 12 keeps range 200
    o.Add(6, {"Marked", 4, 2, 0, 222, 0, 10, 20, 0, 0, 100}); // AP takes the HEAT value
    o.Add(7, {"Panzerfaust", 2, 3, 0, 0, 0, 0, 1, 0, 0, 50});
    o.Add(8, {"Sniper", 1, 1, 1, 1, 1, 20, 13});
    o.Add(249, {"Charge", 20, 1, 0, 0, 0, 0, 1});
    // The expected 2.00133333333333 is 3002 / 1500 cut to fifteen digits.
    o.Add(9, {"APFSDS", 4, 1, 0, 0, 0, 0, 10, 20, 30});
    calc.oob = o.bytes;
    calc.CalcWeaponValues();
    struct Row {
        int w;
        std::vector<std::string> cells; // ID .. SCode
    };
    // The last row is a slot without a weapon: its ID and name stay blank, but its values must
    // read "0" because the rules parse these cells as numbers.
    const std::vector<Row> rows = {
        {2, {"2", "Pistol", "0.0004", "0.0004", "0", "0", "0", "", "0"}},
        {3, {"3", "AT rifle", "0", "0", "0.182666666666667", "0", "0", "", "0"}},
        // (10 x 311 x 5 + 2 + 1500 x 112) / 1500
        {4, {"4", "Long gun", "0.4488", "0.7464", "122.368", "0", "0", "", "0"}},
        // (250 x 3 + 250 x 1000 + 1500) / 2500; off the map the range past 199 counts twice
        {5, {"5", "Missile", "100.9", "81.2412", "0", "0", "0", "", "0"}},
        {6, {"6", "Marked", "0", "0", "6", "0", "6", "", "0"}},
        {7, {"7", "Panzerfaust", "0", "0", "0", "0", "1", "INFATW3", "5"}},
        {8, {"8", "Sniper", "0.0256", "0.0208", "0.111333333333333", "0", "0", "SNIPR2", "92"}},
        {9, {"9", "APFSDS", "0", "0", "0", "2.00133333333333", "0", "", "0"}},
        {249, {"249", "Charge", "0", "0", "0", "0", "0", "EXPLOSIVES", "99"}},
        {10, {"", "", "0", "0", "0", "0", "0", "", "0"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.w);
        // The whole row is compared at once, so a mismatch prints all its cells together.
        std::vector<std::string> cells;
        for (int c = 0; c < kWeaponColumns; ++c)
            cells.push_back(calc.weapons.Cell(r.w, c));
        EXPECT_EQ(cells, r.cells);
    }
    EXPECT_EQ(calc.weapons.Cell(0, kWpnSCode), "SCode");
    // The rules read the values back from the texts.
    EXPECT_EQ(calc.WeaponValue(3, kWpnAp), 0.182666666666667);
    // Slot 249 is in use above, while 250 lies past the weapon slots and must give 0.
    EXPECT_EQ(calc.WeaponValue(250, kWpnAp), 0.0);
}

TEST_F(CostFolder, ComponentCosts) {
    OobImage o;
    o.Unit(1, "Flak", 8);
    o.Set(kOobFireControl, 1, 150);
    o.Set(kOobLiftCapacity, 1, 200);
    o.Set(kOobEwValue, 1, 1);
    o.Unit(2, "Lorry", 27);
    o.Set(kOobLiftCapacity, 2, 201);
    o.Set(kOobFireControl, 2, 20);
    o.Steel(2, 6, 1); // closed top
    o.Steel(2, 0, 8);
    o.Unit(3, "Jet", 44);
    calc.oob = o.bytes;
    calc.CalcWeaponValues();
    EXPECT_EQ(calc.FireControlCost(1, false), 234 * 40);
    // 51 x 2.5 = 127.5 is cut to 127, so the result is 163 x 40 = 6520, against 234 x 40 = 9360
    // without the flag.
    EXPECT_EQ(calc.FireControlCost(1, true), (150 + 127 - 114) * 40); // c = trunc(51 x 2.5)
    // 20 x 1.15 gives 22 and not 23: the double nearest to 1.15 lies just below it, so the exact
    // product is a little under 23. Rounding that product to a double before truncating would give
    // 23.
    EXPECT_EQ(calc.FireControlCost(2, false), 22 * 40);
    // The capacities 200 and 201 differ by one, yet the counts are 102 and 7. The product comes
    // before the division: 40 x 7 / 3 = 93, where 7 / 3 first would give 80.
    EXPECT_EQ(calc.CarryCapacityCost(1), 40 * 102 / 3);
    EXPECT_EQ(calc.CarryCapacityCost(2), 40 * 7 / 3);
    // The lorry has no speed set, which costs a flat -100 instead of 0.
    EXPECT_EQ(calc.GroundMoveCost(2), -100);
    EXPECT_EQ(calc.EwCost(1), 6 * 40);
    EXPECT_EQ(calc.ArmourCost(1), 0);                // no armour, no open-top term
    // 9 x 40 / 4 = 90 for the armour and 6 x 40 = 240 for the closed top make 330.
    EXPECT_EQ(calc.ArmourCost(2), 9 * 40 / 4 + 240); // closed: 6 S
    // The era is read when a cost is asked for, so switching the flag needs no new load. It is
    // switched back because the aircraft checks below use the modern rules.
    calc.olderEra = true;
    EXPECT_EQ(calc.EwCost(1), 0);
    calc.olderEra = false;

    // An aircraft slot with 4 cannons and an HE cost of 10: trunc(40 x 0.666) = 26, then x 33.
    o.Add(1, {"Cannon", 3, 1, 1, 0, 1, 0, 1});
    o.Arm(3, 0, 1, 10, 4);
    calc.oob = o.bytes;
    calc.CalcWeaponValues();
    // This overrides the computed HE value, which works because the costs read the grid's texts.
    // It has to follow CalcWeaponValues, which fills the same cells.
    calc.weapons.Set(1, kWpnOnMapHe, "1");
    EXPECT_EQ(calc.AircraftWeaponsAmmoCost(3), 26 * 33);
    // The call returns the cost and also writes it to the ammo cell of the unit's row.
    EXPECT_EQ(calc.costs.Cell(3, kColAmmo), "858");
    // A weapon number past the weapon slots adds no rounds.
    o.Arm(3, 0, 250, 10, 0);
    // calc.oob is a copy, so a change to the image counts only after it is assigned again.
    calc.oob = o.bytes;
    EXPECT_EQ(calc.AircraftWeaponsAmmoCost(3), 0);
}

// The banded components at each edge of their bands, with the class scale 40.
TEST_F(CostFolder, BandedComponentsAtTheirEdges) {
    struct Move {
        uint8_t unitClass, moveClassByte, speed;
        int32_t cost; // 40 x (speed / divisor) / 2
    };
    // The speed is divided first and loses its remainder: 24 / 5 = 4 gives 80, the same as speed
    // 20, and 25 gives 100. A move class byte of 0 leaves the class its default. Other values are
    // one above the move class, so 2 means class 1, soft wheeled.
    const Move moves[] = {
        {27, 0, 20, 40 * 4 / 2}, {27, 0, 24, 40 * 4 / 2}, {27, 0, 25, 40 * 5 / 2}, // soft wheeled: / 5
        {11, 0, 20, 40 * 5 / 2}, {11, 0, 23, 40 * 5 / 2},                          // wheeled armoured: / 4
        {13, 0, 20, 40 * 6 / 2},                                                   // tracked: / 3
        {13, 2, 20, 40 * 4 / 2}, // the byte gives soft wheeled
        {44, 0, 20, 0},          // air: nothing
    };
    for (const Move& m : moves) {
        OobImage o;
        o.Unit(1, "Unit", m.unitClass);
        o.Set(kOobSpeed, 1, m.speed);
        o.Set(kOobMoveClassCode, 1, m.moveClassByte);
        calc.oob = o.bytes;
        EXPECT_EQ(calc.GroundMoveCost(1), m.cost) << int(m.unitClass) << " at " << int(m.speed);
    }

    struct Band {
        bool older;
        uint8_t value;
        int32_t cost;
    };
    // Below 40 the modern rules count a third of the value, 39 / 3 = 13, and from 40 twice the
    // value. Times 3 for the older era, these become 39 and 240.
    const Band visions[] = {
        {false, 39, 13 * 40}, {false, 40, 80 * 40}, {false, 41, 82 * 40}, // thermal or radar from 40
        {true, 39, 39 * 40},  {true, 40, 240 * 40},                       // the older era times 3
    };
    for (const Band& v : visions) {
        OobImage o;
        o.Unit(1, "Unit", 13);
        o.Set(kOobVision, 1, v.value);
        calc.oob = o.bytes;
        calc.olderEra = v.older;
        EXPECT_EQ(calc.VisionCost(1), v.cost) << (v.older ? "older " : "modern ") << int(v.value);
    }
    // The bands start at 10, 30, 50 and 70, and each adds one scale of 40. The pairs 9 and 10, 29
    // and 30, 49 and 50, 69 and 70 pin both sides of each edge.
    const Band radios[] = {
        {false, 9, 0},   {false, 10, 40},  {false, 29, 40},  {false, 30, 80},
        {false, 49, 80}, {false, 50, 120}, {false, 69, 120}, {false, 70, 160},
        {true, 9, 0},    {true, 10, 80},   {true, 30, 120},  {true, 70, 200}, // one band more above 9
    };
    for (const Band& r : radios) {
        OobImage o;
        o.Unit(1, "Unit", 13);
        o.Set(kOobRadioChance, 1, r.value);
        calc.oob = o.bytes;
        calc.olderEra = r.older;
        EXPECT_EQ(calc.RadioCost(1), r.cost) << (r.older ? "older " : "modern ") << int(r.value);
    }
    calc.olderEra = false;
}

// One class number can mean different things in the two eras, so each lookup needs the era. Class
// 141 and older class 210 carry both an extra and a factor, so neither rules out the other. The
// space at the end of "COIN Scout " is part of the name.
TEST(CostTables, ClassesOfBothEras) {
    EXPECT_STREQ(ClassName(Era::Modern, 228), "COIN Scout ");
    EXPECT_STREQ(ClassName(Era::Older, 228), "Demolition");
    EXPECT_STREQ(ClassName(Era::Older, 1), "Infantry");
    EXPECT_EQ(DefaultMoveClass(Era::Modern, 216), 8);
    EXPECT_EQ(DefaultMoveClass(Era::Older, 216), 0);
    EXPECT_EQ(RoutineFor(Era::Modern, 53), ClassRoutine::Helicopter);
    EXPECT_EQ(RoutineFor(Era::Older, 203), ClassRoutine::Others);
    EXPECT_EQ(ClassExtraFor(Era::Modern, 141).n, 1);
    EXPECT_EQ(ClassFactorFor(Era::Modern, 141), ClassFactor::Elite);
    EXPECT_EQ(ClassExtraFor(Era::Older, 210).n, 30);
    EXPECT_EQ(ClassFactorFor(Era::Older, 210), ClassFactor::Elite);
    EXPECT_EQ(ClassFactorFor(Era::Older, 254), ClassFactor::Fort);
}

} // namespace
