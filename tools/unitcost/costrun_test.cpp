// The cost run of both eras over one fixture file: every row's figures worked out by hand from the
// rules, with the rounding cases that a double or a float product would get wrong.
#include <gtest/gtest.h>

#include "unitcost_fixture.h"

namespace {

using unitcost::kColClass;
using unitcost::kColName;
using unitcost::kColNation;
using unitcost::kColOldPoints;
using unitcost_test::CostFolder;
using unitcost_test::OobImage;

using Cells = std::vector<std::string>; // Base, Ammo, Cost, Extras, Total, Scaled

// Units: 1 a tank with fire control 20 and an open top, 2 an HQ, 3 a crew, 4 a cheap truck, 5 a
// unit worth 40,000, 6 a glider, 7 class 134, 8 a rifle squad with a light machine gun, 9 class 214.
OobImage Fixture() {
    OobImage o;
    o.Add(1, {"LMG", 2, 1, 2, 0, 5, 5, 12});
    o.Unit(1, "Tank", 13);
    o.Set(kOobCrew, 1, 4);
    o.Set(kOobSpeed, 1, 30);
    o.Set(kOobFireControl, 1, 20);
    o.Steel(1, 0, 10);
    o.Cost(1, 77);
    o.Set(kOobUnitNation, 1, 12);
    o.Unit(2, "HQ", 55, 0);
    o.Unit(3, "Crew", 54, 0);
    o.Set(kOobCrew, 3, 2);
    o.Unit(4, "Jeep", 26);
    o.Set(kOobSpeed, 4, 10);
    o.Unit(5, "Fortress", 13);
    o.Set(kOobCrew, 5, 250);
    o.Set(kOobStabiliser, 5, 187);
    o.Set(kOobRateOfFire, 5, 180);
    o.Unit(6, "Glider", 47);
    o.Unit(7, "Sappers", 134);
    o.Unit(8, "Rifles", 1, 0);
    o.Set(kOobCrew, 8, 4);
    o.Set(kOobSpeed, 8, 6);
    o.Arm(8, 0, 1, 10);
    o.Unit(9, "Jet", 214);
    o.Set(kOobSpeed, 9, 1);
    return o;
}

class CostRun : public CostFolder {
  protected:
    void Run(const char* name) {
        WriteOob(name, Fixture());
        ASSERT_TRUE(calc.LoadOb(PathOf(name)));
        // The glider at scale 1: its base of 10 shows the transport factor's truncation.
        ASSERT_TRUE(calc.SetScale(47, "1"));
        calc.Recalculate();
    }
};

TEST_F(CostRun, ModernGrid) {
    Run("obat012.obf");
    EXPECT_FALSE(calc.olderEra);
    EXPECT_EQ(calc.statusText, "Points Recalculated");
    EXPECT_EQ(calc.fileNameText, "TRV OOB obat012.obf");
    const std::vector<std::pair<int, Cells>> rows = {
        // fire control 20: trunc(20 x 1.15) = 22, so 880; armour 400 / 4 + 80, x 0.666 = 119
        {1, {"1359", "0", "1359", "0", "1359", "33"}},
        {2, {"-20", "0", "2000", "0", "2000", "50"}},      // HQ always 50 S
        {3, {"60", "0", "0", "0", "0", "0"}},              // crews cost nothing, no minimum
        {4, {"40", "0", "40", "0", "40", "2"}},            // 1 point raised to 2
        {5, {"40000", "0", "40000", "0", "40000", "999"}}, // 1000 capped
        {6, {"10", "", "2", "0", "2", "2"}},               // trunc(10 x 0.3) = 2
        {7, {"400", "0", "400", "0", "400", "10"}},        // demolition: 10 S
        {8, {"360", "40", "400", "50", "450", "11"}},      // ammo at least S; LMG slot extras
        {9, {"420", "0", "346", "0", "346", "8"}},         // trunc(trunc(420 x 0.75) x 1.1)
    };
    for (const auto& [u, figures] : rows) {
        SCOPED_TRACE(u);
        EXPECT_EQ(Figures(u), figures);
    }
    EXPECT_EQ(calc.costs.Cell(1, kColOldPoints), "77");
    EXPECT_EQ(calc.costs.Cell(1, kColClass), "Medium Tank");
    EXPECT_EQ(calc.costs.Cell(7, kColClass), "Demolition");
    EXPECT_EQ(calc.costs.Cell(1, kColNation), "12");
    EXPECT_EQ(calc.costs.Cell(10, kColName), "UNUSED");
    EXPECT_EQ(calc.costs.Cell(10, kColOldPoints), "0");
    EXPECT_EQ(calc.costs.Cell(0, 7), "*Scaled Value*");
    EXPECT_EQ(calc.costs.Cell(999, 0), "999");
}

TEST_F(CostRun, OlderEraGrid) {
    Run("kfob012.obf");
    EXPECT_TRUE(calc.olderEra);
    EXPECT_EQ(calc.fileNameText, "Brenno OOB kfob012.obf");
    const std::vector<std::pair<int, Cells>> rows = {
        // fire control 22 x 1.5 = 33; armour 10 x 1.33 + 1 = 14, 560 / 3 + 80, x 0.666 = 177
        {1, {"1857", "0", "1857", "0", "1857", "46"}},
        {2, {"-20", "0", "2000", "0", "2000", "50"}},
        {3, {"60", "0", "0", "0", "0", "0"}},
        {4, {"40", "0", "40", "0", "40", "2"}},
        {5, {"40000", "0", "40000", "0", "40000", "999"}},
        {6, {"10", "", "2", "0", "2", "2"}},
        {7, {"-100", "0", "900", "1000", "1900", "47"}}, // DD tank: 25 S extra
        {8, {"360", "40", "400", "50", "450", "11"}},
        {9, {"0", "0", "80", "80", "160", "4"}}, // an elite class of this era
    };
    for (const auto& [u, figures] : rows) {
        SCOPED_TRACE(u);
        EXPECT_EQ(Figures(u), figures);
    }
    EXPECT_EQ(calc.costs.Cell(7, kColClass), "DD Tank");
    EXPECT_EQ(calc.costs.Cell(9, kColClass), "Marine Scout");
}

TEST_F(CostRun, MultiplierIsASingleRoundedUp) {
    WriteOob("obat001.obf", Fixture());
    ASSERT_TRUE(calc.LoadOb(PathOf("obat001.obf")));
    struct Case {
        const char* typed;
        const char* shown;
        const char* hq;  // 50 points before the multiplier
        const char* sap; // 10 points before the multiplier
    };
    for (const Case c : {Case{"1.1", "1.10000002384186", "56", "12"}, Case{"x", "1", "50", "10"},
                         Case{"0.01", "0.0500000007450581", "3", "2"}, Case{"2", "2", "100", "20"}}) {
        SCOPED_TRACE(c.typed);
        calc.multiplierText = c.typed;
        calc.Recalculate();
        EXPECT_EQ(calc.multiplierText, c.shown);
        EXPECT_EQ(calc.costs.Cell(2, unitcost::kColScaled), c.hq);
        EXPECT_EQ(calc.costs.Cell(7, unitcost::kColScaled), c.sap);
        EXPECT_EQ(calc.costs.Cell(3, unitcost::kColScaled), "0");
    }
}

TEST_F(CostRun, DebugLogHoldsOnlyTheLastRunInTheOutputFolder) {
    calc.debugText = true;
    calc.outputFolder = folder.Path() + "/out";
    ASSERT_TRUE(folder.Write("out/.keep", ""));
    WriteOob("obat001.obf", Fixture());
    ASSERT_TRUE(calc.LoadOb(PathOf("obat001.obf")));
    calc.Recalculate();
    const std::string log = folder.Read("out/KFVDebug.txt");
    EXPECT_TRUE(folder.Read("KFVDebug.txt").empty());
    ASSERT_EQ(log.rfind("== Start Run ==\n", 0), 0u);
    EXPECT_EQ(log.find("== Start Run =="), log.rfind("== Start Run =="));
    EXPECT_EQ(log.find('\r'), std::string::npos);
    for (const char* line :
         {"\nweapon 1 -> LMG\naccuracy= 5\nhepen= 2\nAPpen= 0\nwarhead= 1\nhekill = 5\nis an LMG\n",
          "\n \nTRV >>>>> Process unit 1 - Tank\nCalcothers routine called\nCrew cost = 160\n",
          "\nFC cost = 880\n", "\nExtras - HQ always costs 50\n", "\nCost capped to MAX_COST of 999\n",
          "\nonmap\nON map unit HE cost for 10 shots = 2\n", "\nscratch value = 50\nExtras added = 50\n",
          "\n== End Run ==\n"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(log.find(line), std::string::npos);
    }
}

// The debug log goes where the settings say, else to the user's work folder, and only without one
// beside the program.
TEST_F(CostRun, TheDebugLogsFolderIsTheSettingsOrTheWorkFolder) {
    struct Case {
        std::string ini, work, folder;
    };
    const std::string root = folder.Path();
    for (const Case& c :
         {Case{"[Options]\r\nOutputFolder=" + root + "/named\r\n", root + "/work", root + "/named"},
          Case{"[Options]\r\nDebugText=1\r\n", root + "/work", root + "/work"},
          Case{"", "", root + "/bin"}}) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(folder.Write("unitcoster.INI", c.ini));
        unitcost::CostCalculator calc;
        calc.programFolder = root + "/bin";
        calc.workFolder = c.work;
        calc.ReadSettings(root + "/unitcoster.INI");
        EXPECT_EQ(calc.DebugLogPath(), c.folder + "/KFVDebug.txt");
        EXPECT_EQ(calc.WorkFolder(), c.work.empty() ? root + "/bin" : c.work);
    }
}

} // namespace
