// Problem-unit checks: the weapon and ammunition rules case by case, the empty OOB entry, the
// "Problem?" texts, a golden problem list of a loaded scenario, and the test run over all slots.
#include "tools/scenutil/problems.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "game/common/typerecords.h"
#include "platform/forms/messages.h"
#include "testkit/testkit.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/scenutil_fixture.h"
#include "tools/scenutil/slots.h"

namespace scenutil {
namespace {

using namespace scenutil::test;

// One unit in use with one weapon slot filled, against weapon table entries written here.
struct WeaponCase {
    // Printed when an expectation of the case fails.
    const char* what;
    uint8_t unitClass;
    int slot;
    int32_t weapon; // index into the weapon table
    // Rounds in the order HE, AP, sabot, HEAT; the expected marks below use the same order.
    std::array<uint8_t, 4> rounds;
    // When true, the slot must be marked with the weapon index itself.
    bool weaponProblem;
    std::array<uint8_t, 4> bad;
};

// Each case puts one slot on unit 7, runs the checks over all units and compares that slot's
// weapon mark and its four ammunition marks.
TEST(ProblemChecks, WeaponAndAmmunitionRules) {
    // Zeroed tables keep leftovers of other tests out of the results.
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gWeaponTable, 0, sizeof gWeaponTable);
    // Sets the name and the four values that the checks compare with the rounds.
    auto weapon = [](int i, const char* name, uint8_t killHe, uint8_t ap, uint8_t sabot, uint8_t heat) {
        WeaponRecord& w = gWeaponTable[i];
        std::snprintf(w.name, sizeof w.name, "%s", name);
        w.kill[kAmmoHE] = killHe;
        w.penetration[kAmmoAP] = ap;
        w.penetration[kAmmoSabot] = sabot;
        w.penetration[kAmmoHEAT] = heat;
        w.inUse = 1;
    };
    weapon(0, "Gun", 10, 30, 0, 0);
    weapon(1, "", 0, 0, 0, 0);
    weapon(2, "HEAT launcher", 0, 222, 0, 20);
    weapon(3, "Old launcher", 5, 222, 0, 0);
    weapon(4, "Sabot gun", 5, 30, 50, 0);
    // Example: weapon 0 with 5 HE and 2 sabot is named and has 7 rounds, so it is no weapon
    // problem; its sabot penetration is 0 and the slot is the first, so only the sabot mark is
    // set.
    const WeaponCase cases[] = {
        {"index 0 is a weapon: its HE fits", 13, 0, 0, {5, 0, 0, 0}, false, {0, 0, 0, 0}},
        {"index 0 with no rounds at all", 13, 1, 0, {0, 0, 0, 0}, true, {0, 0, 0, 0}},
        {"index 0 with sabot it cannot fire", 13, 0, 0, {5, 0, 2, 0}, false, {0, 0, 1, 0}},
        {"an unnamed entry with 5 HE", 13, 0, 1, {5, 0, 0, 0}, true, {1, 0, 0, 0}},
        {"index 500 is outside the table", 13, 2, 500, {5, 5, 5, 5}, true, {0, 0, 0, 0}},
        {"a negative index other than empty", 13, 3, -9, {0, 0, 0, 0}, true, {0, 0, 0, 0}},
        {"AP rounds of a fighter-bomber", 44, 0, 3, {0, 4, 0, 0}, false, {0, 0, 0, 0}},
        {"AP as HEAT with a HEAT value", 13, 0, 2, {0, 4, 0, 0}, false, {0, 0, 0, 0}},
        {"AP as HEAT without a HEAT value", 13, 0, 3, {0, 4, 0, 0}, false, {0, 1, 0, 0}},
        {"AP as HEAT on a SEAD aircraft", 214, 0, 3, {0, 4, 0, 0}, false, {0, 0, 0, 0}},
        {"sabot in the first slot", 13, 0, 4, {0, 0, 3, 0}, false, {0, 0, 0, 0}},
        {"sabot and HEAT past the first slot", 13, 1, 0, {1, 0, 3, 3}, false, {0, 0, 0, 0}},
        {"HEAT in the first slot without a HEAT value", 13, 0, 4, {0, 0, 0, 2}, false, {0, 0, 0, 1}},
    };
    for (const WeaponCase& c : cases) {
        std::memset(gUnit, 0, sizeof gUnit);
        UnitRecord& u = gUnit[7];
        u.inUse = 1;
        u.unitClass = c.unitClass;
        // A zeroed slot would not be empty: it would mean weapon 0 without rounds, which is a
        // weapon problem. Hence -1 in the slots a case does not use.
        for (int k = 0; k < 4; ++k)
            u.weapon[k] = -1;
        u.weapon[c.slot] = int16_t(c.weapon);
        for (int k = 0; k < 4; ++k)
            u.ammo[c.slot][k] = c.rounds[size_t(k)];
        // Left uninitialised on purpose of the call below, which fills both tables completely.
        ProblemChecks checks;
        CheckUnitWeapons(checks);
        EXPECT_EQ(checks.weapon[7][size_t(c.slot)], c.weaponProblem ? c.weapon : kNoWeaponProblem) << c.what;
        EXPECT_EQ(checks.ammo[7][size_t(c.slot)], c.bad) << c.what;
        // Unit 6 is not in use and must stay without marks.
        EXPECT_EQ(checks.HasWeaponProblem(6), false);
    }
}

TEST(ProblemChecks, EmptyOobEntries) {
    EXPECT_FALSE(IsOobEntryEmpty(kNationA, kTank));
    EXPECT_TRUE(IsOobEntryEmpty(kNationA, kEmptyEntry));
    EXPECT_TRUE(IsOobEntryEmpty(kNationA, 1000)) << "outside the file";
    EXPECT_TRUE(IsOobEntryEmpty(kNationA, -1));
    // Loading another nation's file first makes sure an image is in memory, so the next check
    // would notice an answer taken from that file.
    ASSERT_NE(LoadOobFile(kNationB), nullptr);
    // A nation without a file: the entry cannot be found, whatever file was read before.
    EXPECT_TRUE(IsOobEntryEmpty(98, kTank));
}

class ScenarioProblems : public ::testing::Test {
  protected:
    // Empties the slots from 3 up, so a test finds there only the scenarios it writes itself.
    ScenarioProblems() { RemoveScenarioSlotsFrom(3); }
    forms::ScriptedMessageBoxes boxes;
};

// The units of the fixture scenario made into problem units after a load, then checked again.
TEST_F(ScenarioProblems, GoldenProblemList) {
    WriteFixtureScenario(10, "Problem test");
    Fixer fixer;
    fixer.ListClick(10);
    fixer.Load();
    ASSERT_EQ(fixer.loadedSlot, 10);
    // The scenario has no problem units as loaded; those found further down come from the edits
    // alone.
    EXPECT_FALSE(fixer.problemFound);
    // The weapon table as the load filled it, in unit order.
    const char* const names[] = {"105mm Gun", "7.62mm MG", "Sagger ATGM", "105mm Gun", "7.62mm MG"};
    // The edits below choose weapons by index, so the test stops here if the load filled the table
    // in another order.
    for (int i = 0; i < 5; ++i)
        ASSERT_STREQ(gWeaponTable[i].name, names[i]) << i;

    // A named weapon without rounds in the third slot: "Yes - Wpn ".
    gUnit[kUnitHq].weapon[2] = 0;
    std::memset(gUnit[kUnitHq].ammo[2], 0, 4);
    gUnit[kUnitCarrier].ammo[0][kAmmoHE] = 2;    // the missile has no HE kill value
    gUnit[kUnitCarrier].ammo[1][kAmmoSabot] = 2; // never checked past the first slot
    gUnit[kUnitRifles].ammo[0][kAmmoAP] = 5;
    gUnit[kUnitRifles].ammo[0][kAmmoHEAT] = 3;
    UnitRecord& tank = gUnit[kUnitEnemyTank];
    tank.oobEntry = kEmptyEntry;
    // 517 and -7 both lie outside the weapon table and mark two weapon slots. The third slot holds
    // the missile with HE rounds it has no kill value for, so the text becomes "Yes - Wpn + Ammo"
    // and the empty OOB entry no longer shows in it.
    tank.weapon[0] = 517;
    tank.weapon[1] = -7;
    tank.weapon[2] = 2;
    tank.ammo[2][kAmmoHE] = 3;
    // Only the OOB entry is wrong here, which leaves the plain "Yes".
    gUnit[kUnitEnemyRifles].oobEntry = kEmptyEntry;
    // The load's grid knows nothing of the edits made in memory; clearing and filling it again
    // brings them in.
    fixer.ClearReportGrid();
    fixer.FillReportGrid();

    EXPECT_TRUE(fixer.problemFound);
    const std::string expected[] = {"Yes - Wpn ", "Yes - Ammo ", "Yes - Ammo ", "Yes - Wpn + Ammo", "Yes"};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(fixer.grid.Cell(kColProblem, n + 1), expected[n]) << "unit " << n;
    // Row 6 is the first one after the five units of the scenario.
    EXPECT_EQ(fixer.grid.Cell(kColProblem, 6), "");

    testkit::TempGameFolder out;
    const std::string path = out.Path() + "/ProblemList.txt";
    ASSERT_TRUE(WriteTextLines(path, ProblemListLines(fixer.labelLoaded, fixer.grid, fixer.checks)));
    // Read in binary so that the carriage returns count in the comparison. If the golden file
    // cannot be opened, want stays empty and the test fails.
    std::ifstream golden(testkit::SourcePath("tools/scenutil/testdata/problemlist.txt"), std::ios::binary);
    std::stringstream want;
    want << golden.rdbuf();
    EXPECT_EQ(out.Read("ProblemList.txt"), want.str());
}

TEST_F(ScenarioProblems, TestOfAllSlotsListsTheSlotsWithProblemUnits) {
    WriteFixtureScenario(12, "All slots test");
    gUnit[kUnitEnemyRifles].oobEntry = kEmptyEntry; // kept in the file: the load cannot refresh it
    // Until this save the bad entry exists in memory only; it puts the changed units into slot 12.
    ASSERT_TRUE(WriteSaveFile(kSaveScenario, 12, 0, nullptr));
    // A second scenario without problems shows that the run reports by finding and not merely by a
    // slot being occupied.
    WriteFixtureScenario(14, "No problems here");
    Fixer fixer;
    int served = 0;
    const std::vector<std::string> lines = fixer.TestAllScenarios([&] { ++served; });
    // The callback count does not depend on how many slots hold a scenario.
    EXPECT_EQ(served, 1000);
    EXPECT_EQ(lines, (std::vector<std::string>{"Start Run", "===", "",
                                               "Problem Found in scenario 12  --- All slots test", "",
                                               "===", "Run Complete"}));
    EXPECT_EQ(fixer.loadedSlot, 0) << "the run ends with slot 0 loaded";
    EXPECT_EQ(fixer.labelLoaded, SlotText(0));
}

TEST_F(ScenarioProblems, TestOfAllSlotsWithoutScenarioFiles) {
    testkit::TempGameFolder empty;
    const std::string kept = gameFolder;
    // The folder is a global shared with other tests, so it is put back before the expectations
    // are checked.
    gameFolder = empty.Path();
    Fixer fixer;
    // An empty callback must be accepted. With nothing found, the two blank lines of the report
    // stand next to each other.
    const std::vector<std::string> lines = fixer.TestAllScenarios({});
    gameFolder = kept;
    EXPECT_EQ(lines, (std::vector<std::string>{"Start Run", "===", "", "", "===", "Run Complete"}));
    EXPECT_EQ(fixer.labelLoaded, "None Loaded");
}

} // namespace
} // namespace scenutil
