// The penetration trials on the game's roll: captions, limits, the HEAT dump, reproducibility under
// a fixed seed, the order of the draws, and nations or tables that cannot give a weapon.
#include "tools/voruzo/apcalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "game/combat/penetration.h"
#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/oobfile.h"
#include "game/forces/ooblayout.h"
#include "game/forces/typetables.h"
#include "game/shell/random.h"
#include "testkit/testkit.h"

namespace {

using namespace voruzo;

// The members are filled by position in SetUp, so their order has to match the lists there. They
// are bytes because each is written to the file image as one byte.
struct Weapon {
    const char* name;
    uint8_t cls, warhead, hePen, apPen, range, sabotRange, sabotPen, heatPen;
};

// Gives every test a temporary game folder holding one nation file, for nation 1, with three
// weapons in slots 1 to 3. All other slots stay zero, which makes them unnamed and without rounds.
class Trials : public testing::Test {
  protected:
    testkit::TempGameFolder folder;
    ResultGrid grid;
    std::string message;

    void SetUp() override {
        // The type tables and the file cache are global and outlive a test, so weapons or files of
        // an earlier test could otherwise be found in place of the ones written here.
        ClearTypeTables();
        ForgetOobCache();
        gScenario.year = 0;
        gClusterShot = 0;
        std::vector<uint8_t> image(kOobFileSize, 0);
        // Slot 1 has every kind of round, slot 2 carries the AP mark 222 and has HEAT but no HE or
        // sabot, and slot 3 has only HE and AP.
        const Weapon weapons[] = {{"Tank gun", 4, 3, 8, 30, 10, 20, 40, 25},
                                  {"Marked", 4, 2, 0, 222, 50, 0, 0, 30},
                                  {"Rifle", 1, 1, 2, 3, 20, 0, 0, 0}};
        int w = 1;
        for (const Weapon& d : weapons) {
            SetOobName(image.data(), kOobWeaponName, w, d.name);
            SetOobByte(image.data(), kOobWeaponClass, w, d.cls);
            SetOobByte(image.data(), kOobWarheadSize, w, d.warhead);
            // HE and AP penetration share one field with two entries per weapon, HE at index 0 and
            // AP at index 1.
            SetOobByte(image.data(), kOobPenetration, w, d.hePen, 2, 0);
            SetOobByte(image.data(), kOobPenetration, w, d.apPen, 2, 1);
            SetOobByte(image.data(), kOobRange, w, d.range);
            SetOobByte(image.data(), kOobSabotRange, w, d.sabotRange);
            SetOobByte(image.data(), kOobSabotPenetration, w, d.sabotPen);
            SetOobByte(image.data(), kOobHeatPenetration, w, d.heatPen);
            ++w;
        }
        ASSERT_TRUE(folder.Write("game data/oobs/obat001.obf", image));
        // Puts a file into "out" so that the folder exists when the trials write their dump there.
        ASSERT_TRUE(folder.Write("out/.keep", ""));
    }
    void TearDown() override {
        ClearTypeTables();
        ForgetOobCache();
    }
    // Seeds before each run, so two calls with the same weapon and seed have to give the same grid
    // and dump.
    bool Run(int16_t nation, int16_t slot, uint32_t seed = 56) {
        SeedRandom(seed);
        return RunPenetrationTrials(nation, slot, folder.Path() + "/out/HEATDUMP.DAT", grid, message);
    }
    // Extraction skips white space, so the line ends do not matter here, and an empty dump gives
    // an empty list.
    std::vector<int> DumpValues() const {
        std::vector<int> values;
        std::istringstream in(folder.Read("out/HEATDUMP.DAT"));
        for (int v; in >> v;)
            values.push_back(v);
        return values;
    }
    // Checks an average row and the best row below it from firstColumn to the last range. Up to
    // column 40 the column number equals the range in hexes, so callers pass the weapon's range
    // plus one.
    void ExpectNoRounds(int firstColumn, int avgRow) const {
        for (int c = firstColumn; c <= kRangeCount; ++c) {
            ASSERT_EQ(grid.Cell(c, avgRow), "-1") << "column " << c;
            ASSERT_EQ(grid.Cell(c, avgRow + 1), "0") << "column " << c;
        }
    }
};

TEST(PenetrationCaptions, RangesAndNations) {
    const ResultGrid grid;
    // The columns chosen lie on both sides of each change of step: 40 and 41 are 40 and 45 hexes,
    // 52 and 53 are 100 and 110, and 62 is the last range, 200.
    const std::pair<int, const char*> ranges[] = {{1, "50"},    {2, "100"},   {40, "2000"}, {41, "2250"},
                                                  {52, "5000"}, {53, "5500"}, {62, "10000"}};
    for (const auto& [column, caption] : ranges)
        EXPECT_EQ(grid.Cell(column, 0), caption) << column;
    EXPECT_EQ(grid.Cell(63, 0), "");
    EXPECT_EQ(grid.Cell(0, 0), "Range");
    EXPECT_EQ(grid.Cell(0, 8), "best HE");
    const std::vector<std::string> nations = NationEntries();
    ASSERT_EQ(nations.size(), 99u);
    EXPECT_EQ(nations[0], "01 Egypt");
    EXPECT_EQ(nations[56], "57 Bosnia-Herzegovina ");
    EXPECT_EQ(nations[91], "92 Paraguay");
    EXPECT_EQ(nations[92], "93 93");
}

TEST_F(Trials, TankGunIsReproducibleAndStopsAtItsRanges) {
    ASSERT_TRUE(Run(1, 1)) << message;
    EXPECT_EQ(message, "");
    const std::vector<int> heat = DumpValues();
    // Has to stop the test on failure, because max_element below is dereferenced and needs at
    // least one value.
    ASSERT_EQ(heat.size(), size_t(kTrials));
    const std::string dump = folder.Read("out/HEATDUMP.DAT");
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), kTrials);
    EXPECT_EQ(dump.substr(dump.size() - 2), "\r\n");
    long sum = 0;
    for (int v : heat)
        sum += v;
    // Works out the average from the dump with the same truncating division, so grid and dump are
    // shown to come from the same rolls.
    EXPECT_EQ(grid.Cell(1, 5), std::to_string(sum / kTrials));
    EXPECT_EQ(grid.Cell(1, 6), std::to_string(*std::max_element(heat.begin(), heat.end())));
    EXPECT_GT(std::stoi(grid.Cell(1, 1)), 0);
    EXPECT_GT(std::stoi(grid.Cell(1, 7)), 0);
    ExpectNoRounds(11, 1); // AP range 10 hexes
    ExpectNoRounds(21, 3); // sabot range 20 hexes
    // Column 20 is the last one within the sabot range, so it must hold a real average, not the -1
    // that starts at column 21.
    EXPECT_GE(std::stoi(grid.Cell(20, 3)), 0);
    EXPECT_EQ(grid.Cell(2, 5), ""); // HEAT and HE are for the first range only

    const ResultGrid first = grid;
    // A run leaves cells it does not write unchanged, so without a fresh grid a cell the second
    // run failed to fill would still match.
    grid = ResultGrid();
    ASSERT_TRUE(Run(1, 1));
    for (int c = 0; c < kGridColumns; ++c)
        for (int r = 0; r < kGridRows; ++r)
            ASSERT_EQ(grid.Cell(c, r), first.Cell(c, r)) << c << "," << r;
    EXPECT_EQ(DumpValues(), heat);
}

// Pins the order of the rolls within a trial. Moving or skipping one would shift the random
// sequence and change the published figures even if each single roll stayed right.
TEST_F(Trials, DrawsFollowTheTrialOrder) {
    ASSERT_TRUE(Run(1, 1, 7));
    // The same trials replayed with the game's roll: HEAT, HE, then AP and sabot range by range.
    const int16_t w = RegisterWeapon(1, 1);
    ASSERT_GE(w, 0);
    // Restarts the sequence with the seed given to Run, so the replay begins where the trials
    // began.
    SeedRandom(7);
    long apFirst = 0, sabotLast = 0;
    int heBest = 0;
    for (int t = 0; t < kTrials; ++t) {
        // The result is not needed, but the roll has to be made so that the following ones draw
        // the same numbers as in the run.
        PenetrationAtRange(w, 1, kAmmoHEAT);
        heBest = std::max<int>(heBest, PenetrationAtRange(w, 1, kAmmoHE));
        for (int i = 0; i < kRangeCount; ++i) {
            const int16_t r = PenetrationRanges()[size_t(i)];
            const int16_t ap = PenetrationAtRange(w, r, kAmmoAP);
            const int16_t sabot = PenetrationAtRange(w, r, kAmmoSabot);
            // Hex 1 and hex 20 lie within the tank gun's AP and sabot ranges, so the run kept
            // these rolls and the plain sums can be compared with its averages.
            if (i == 0) apFirst += ap;
            if (r == 20) sabotLast += sabot;
        }
    }
    EXPECT_EQ(grid.Cell(1, 1), std::to_string(apFirst / kTrials));
    EXPECT_EQ(grid.Cell(20, 3), std::to_string(sabotLast / kTrials));
    EXPECT_EQ(grid.Cell(1, 8), std::to_string(heBest));
}

TEST_F(Trials, WeaponsWithoutSomeRounds) {
    ASSERT_TRUE(Run(1, 2)); // AP marked as HEAT
    ExpectNoRounds(1, 1);
    ExpectNoRounds(1, 3);
    EXPECT_EQ(DumpValues().size(), size_t(kTrials));
    // The weapon has no HE round, which shows as 0, while a missing AP or sabot round shows as -1.
    EXPECT_EQ(grid.Cell(1, 7), "0");

    ASSERT_TRUE(Run(1, 3)); // no HEAT: an empty dump
    EXPECT_EQ(grid.Cell(1, 5), "0");
    EXPECT_EQ(grid.Cell(1, 6), "0");
    // The run before left 5000 values in this file, so an empty one also proves that the dump is
    // replaced and not added to.
    EXPECT_TRUE(folder.Read("out/HEATDUMP.DAT").empty());
    EXPECT_GE(std::stoi(grid.Cell(20, 1)), 0);
    ExpectNoRounds(21, 1);

    // An empty slot is not an error: the trials run and report that there is nothing to fire.
    ASSERT_TRUE(Run(1, 4)); // an empty slot
    ExpectNoRounds(1, 1);
    ExpectNoRounds(1, 3);
    for (int r = 5; r <= 8; ++r)
        EXPECT_EQ(grid.Cell(1, r), "0") << r;
}

TEST_F(Trials, NationsWithoutAFileAndAFullTable) {
    bool readable = false;
    std::vector<std::string> lines = WeaponListLines(1, readable);
    EXPECT_TRUE(readable);
    ASSERT_EQ(lines.size(), 250u);
    EXPECT_EQ(lines[0], "00 -----");
    EXPECT_EQ(lines[1], "01 Tank gun");
    EXPECT_EQ(lines[249], "249 -----");

    // Nation 2 has no file: none of nation 1's weapons appear or run under its name.
    lines = WeaponListLines(2, readable);
    EXPECT_FALSE(readable);
    EXPECT_EQ(lines[1], "01 -----");
    EXPECT_FALSE(Run(2, 1));
    EXPECT_EQ(message, "Could not read " + OobFilePath(2) + ": nothing calculated");
    // The grid is still fresh here, so a blank cell shows that the failed run wrote nothing, not
    // even zeros.
    EXPECT_EQ(grid.Cell(1, 1), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/out/HEATDUMP.DAT"));

    // Marks every entry as in use, each under its own key, so registration finds no free place.
    // Nation 1's file is readable, which leaves the full table as the only reason for the failure
    // below.
    for (int i = 0; i < kWeaponSlots; ++i) {
        gWeaponTable[i].key = 900000 + i;
        gWeaponTable[i].inUse = 1;
    }
    EXPECT_FALSE(Run(1, 1));
    EXPECT_EQ(message,
              "The weapon table is full (500 weapons): restart the program to calculate further weapons");
    EXPECT_EQ(grid.Cell(1, 1), "");
}

} // namespace
