/*
 * Checks the CSV dump end to end by filling a few table slots, running DumpNationCsv into a
 * temporary folder and reading the files back. Expected text comes from two sources: stored files
 * hold the header and the first rows, and ExpectDump generates the unused rows for the remaining
 * slots. The other tests cover the file names and a write that fails halfway through the three
 * files. SetUp runs before each test, so its values and the stored files have to change together.
 */
#include "tools/oobeditor/csvdump.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobeditor_fixture.h"

namespace oobeditor {
namespace {

// Nation 7 with units 1 and 5, weapon 7 and formations 1 and 3 in use.
class CsvDump : public OobEditorFixture, public testing::Test {
  protected:
    void SetUp() override {
        loadedNation = 7;
        NationNames[7] = "Testland";
        UnitClassNames[0] = "Command";
        UnitClassNames[68] = "Rifles";
        OobUnit& u = gTables.units[1];
        u = OobUnit{};
        u.name = "Rifle Squad";
        u.nation = 7;
        u.unitClass = 68;
        u.cost = 25;
        u.size = 2;
        u.crew = 9;
        u.speed = 6;
        u.swimSpeed = 1;
        u.moveClass = 4;
        u.radio = 70;
        u.survivability = 3;
        u.loadCost = 5;
        u.firstMonth = 1;
        u.firstYear = 45;
        u.lastMonth = 12;
        u.lastYear = 95;
        u.vision = 10;
        u.rateOfFire = 2;
        u.weapon = {0, 250, 7, 0}; // no weapon, a number past the weapons, a weapon
        // Rounds are given to the slots without a named weapon too, so the stored row shows that
        // the counts are printed whatever the weapon number is.
        u.heRounds = {10, 4, 200, 0};
        u.apRounds = {0, 5, 0, 0};
        u.heatRounds = 2;
        u.sabotRounds = 1;
        u.weaponSound = {3, 6, 8, 0};
        // Steel runs 1 to 7 and HEAT 8 to 14, so no two of these cells are equal and a swapped
        // column changes the text.
        for (int i = 0; i < 7; ++i) {
            u.steelArmour[size_t(i)] = uint8_t(1 + i);
            u.heatArmour[size_t(i)] = uint8_t(8 + i);
        }
        u.eraArmour[2] = 11;
        u.unitSound = 12;
        u.icon = 41;
        u.picture = 123;
        gTables.units[5].name = "HQ Squad";
        gTables.units[5].nation = 7;
        OobWeapon& w = gTables.weapons[7];
        w.name = "MG 42";
        w.weaponClass = 2;
        w.warheadSize = 1;
        w.hePenetration = 3;
        w.heKill = 4;
        w.accuracy = 60;
        w.range = 8;
        OobFormation& f = gTables.formations[1];
        f.name = "1st Company";
        f.nation = 7;
        f.formationType = 2;
        f.buyPage = 3;
        f.fromMonth = 1;
        f.fromYear = 45;
        f.untilMonth = 12;
        f.untilYear = 95;
        // A negative modifier, to cover the minus sign in a cell.
        f.experienceModifier = -5;
        f.moraleModifier = 3;
        // Covers the member ranges and their edges: formation 3, unit 5, an empty slot, 1000 and
        // 2000 which name nothing, and 1999 for the last formation.
        f.member = {1003, 5, 0, 1000, 2000, 1999, 0, 0, 0, 0};
        OobFormation& p = gTables.formations[3];
        // The copy comes first and the differing fields are overwritten after it; the other way
        // round would lose them.
        p = f;
        p.name = "Rifle Pl";
        p.formationType = 1;
        p.experienceModifier = p.moraleModifier = 0;
        p.member = {};
    }

    // The dump's first lines are the stored ones; every later line is the unused row of its slot.
    void ExpectDump(const std::string& name, int slots, int fillers) {
        const std::string text = folder.Read("dumps/" + name);
        const std::string golden = ReadSource("tools/oobeditor/testdata/" + name);
        // ReadSource returns an empty string for a file it cannot open, and an empty prefix would
        // match any dump, so this has to be checked before the comparison.
        ASSERT_FALSE(golden.empty()) << name;
        ASSERT_EQ(text.substr(0, golden.size()), golden) << name;
        // The header's line end is taken off the count: 6 line ends mean 5 stored rows, and the
        // generated rows then start at slot 6.
        const int stored = int(std::count(golden.begin(), golden.end(), '\n')) - 1;
        std::string rest;
        for (int s = stored + 1; s <= slots; ++s) {
            rest += "7,Testland," + std::to_string(s) + ",XUNUSEDX,";
            for (int i = 0; i < fillers; ++i)
                rest += "-,";
            rest += "\r\n";
        }
        EXPECT_EQ(text.substr(golden.size()), rest) << name;
    }
    static std::string ReadSource(const std::string& relative) {
        // Binary mode keeps the CR LF pairs as stored, which the byte-for-byte comparison depends
        // on.
        FILE* f = std::fopen(testkit::SourcePath(relative).c_str(), "rb");
        if (!f) return {};
        std::string s;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
        return s;
    }
};

TEST_F(CsvDump, TheThreeFilesMatchTheirStoredRowsAndEveryOtherSlotIsUnused) {
    folder.Write("dumps/.keep", std::string());
    DumpNationCsv(7, folder.Path() + "/dumps");
    // The slot counts are the last numbers of each table, and the fillers are the counts that each
    // builder passes to Unused.
    ExpectDump("obatDUMP07unit.csv", 999, 71);
    ExpectDump("obatDUMP07wpns.csv", 249, 16);
    ExpectDump("obatDUMP07fmns.csv", 999, 30);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CsvDump, FileNamesGiveTheNationAtLeastTwoDigits) {
    EXPECT_EQ(DumpFileName(7, "unit"), "obatDUMP07unit.csv");
    EXPECT_EQ(DumpFileName(42, "wpns"), "obatDUMP42wpns.csv");
    EXPECT_EQ(DumpFileName(100, "fmns"), "obatDUMP100fmns.csv");
}

TEST_F(CsvDump, AFileThatCannotBeWrittenIsReportedAndTheOthersAreStillWritten) {
    // Writing a file below this path makes a directory of the weapons file's name, so the dump
    // cannot put a file there and EISDIR is the expected reason.
    folder.Write("dumps/obatDUMP07wpns.csv/blocked", std::string("x"));
    DumpNationCsv(7, folder.Path() + "/dumps");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].icon, forms::BoxIcon::Warning);
    EXPECT_EQ(boxes.Shown()[0].text, "Unable to open csv output file " + folder.Path() +
                                         "/dumps/obatDUMP07wpns.csv\n" + std::strerror(EISDIR));
    // Units are written before the failing file and formations after it, so these two lines show
    // that neither side is affected.
    EXPECT_FALSE(folder.Read("dumps/obatDUMP07unit.csv").empty());
    EXPECT_FALSE(folder.Read("dumps/obatDUMP07fmns.csv").empty());
}

} // namespace
} // namespace oobeditor
