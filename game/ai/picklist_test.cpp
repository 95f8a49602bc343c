/*
 * Checks the pick-list readers against small files written to a temporary game folder. The cases
 * centre on damaged input: short files, words among the numbers, values too large, incomplete date
 * groups and absent files. Date lookups read the global scenario, so the fixture sets it before
 * each test and some tests move the year on.
 */
#include "game/ai/picklist.h"

#include <gtest/gtest.h>

#include <string>

#include "game/common/scenario.h"
#include "platform/winsys/files.h"
#include "testkit/testkit.h"

namespace {

// Gives consecutive integers, one to a line: Lines(101, 10) is 101 to 110, so a value read back
// shows its position.
std::string Lines(int from, int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::to_string(from + i) + "\n";
    return s;
}

int gOpens = 0;
// Installed as the open trace to show that a refused nation number returns before any file is
// opened.
void CountOpen(const std::string&, const char*) {
    ++gOpens;
}

class PickListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared first so that no scenario value from another test remains; the date is then June
        // 1985.
        ClearScenario();
        gScenario.month = 6;
        gScenario.year = 85;
    }
    testkit::TempGameFolder folder_;
};

TEST_F(PickListTest, TheIndexGivesTheEnemysEntryOrTheLastOneRead) {
    ASSERT_TRUE(folder_.Write("game data/picklists/PK200300.dat", Lines(101, 10)));
    EXPECT_EQ(LookUpPickListSet(3, 4), 104);
    EXPECT_EQ(LookUpPickListSet(3, 12), 110) << "a short file yields its last integer";
    EXPECT_EQ(LookUpPickListSet(5, 4), 0) << "no index file";
    ASSERT_TRUE(folder_.Write("game data/picklists/PK200500.dat", "7 8 x 9\n"));
    EXPECT_EQ(LookUpPickListSet(5, 9), 8) << "reading stops at the word";
    ASSERT_TRUE(folder_.Write("game data/picklists/PK200600.dat", "70000\n"));
    EXPECT_EQ(LookUpPickListSet(6, 1), 70000 & 0xFFFF) << "the low 16 bits";
    gOpens = 0;
    winsys::SetOpenTrace(CountOpen);
    EXPECT_EQ(LookUpPickListSet(3, 0), 0);
    EXPECT_EQ(LookUpPickListSet(3, 100), 0);
    EXPECT_EQ(LookUpPickListSet(0, 4), 0);
    // The trace is global and must be removed, or later tests would go on counting.
    winsys::SetOpenTrace(nullptr);
    EXPECT_EQ(gOpens, 0) << "nations outside 1..99 open nothing";
}

TEST_F(PickListTest, TheFirstGroupHoldingTheDateGivesTheId) {
    ASSERT_TRUE(folder_.Write("game data/picklists/PK200300.dat", "12\n12\n"));
    // The second and third groups both hold June 1985, while the first ends in 1979, so 6 rather
    // than 7 proves that file order decides.
    ASSERT_TRUE(
        folder_.Write("game data/picklists/PK003012.dat", "1 46 12 79 5\n1 80 12 89 6\n6 85 6 85 7\n"));
    EXPECT_EQ(LookUpPickListId(3, 2), 6) << "the earlier of two groups wins";
    gScenario.year = 95;
    EXPECT_EQ(LookUpPickListId(3, 2), 1) << "no group holds the date";
    EXPECT_EQ(LookUpPickListId(4, 2), 1) << "no set file: set 0, no file either";
    // A group in 301st place is never reached.
    std::string many;
    // These 300 groups end in 1950 and miss the date of 1995. The next one would match and give 8,
    // so an answer of 1 shows the limit at work.
    for (int i = 0; i < 300; ++i)
        many += "1 46 12 50 9\n";
    ASSERT_TRUE(folder_.Write("game data/picklists/PK003012.dat", many + "1 46 12 120 8\n"));
    EXPECT_EQ(LookUpPickListId(3, 2), 1);
    // A final incomplete group keeps the values of the group before it: 1 90 12 [99 3].
    gScenario.year = 95;
    ASSERT_TRUE(folder_.Write("game data/picklists/PK003012.dat", "1 96 12 99 3\n1 90 12\n"));
    EXPECT_EQ(LookUpPickListId(3, 2), 3);
    // The fourth number is now present, so the group ends in 1994 instead of inheriting 99, and
    // 1995 falls outside it.
    ASSERT_TRUE(folder_.Write("game data/picklists/PK003012.dat", "1 96 12 99 3\n1 90 12 94\n"));
    EXPECT_EQ(LookUpPickListId(3, 2), 1);
}

TEST_F(PickListTest, AShortOrBrokenListKeepsTheDefaultsFromWhereItStops) {
    const PickList& d = DefaultPickList();
    EXPECT_EQ(d[1], 1);
    EXPECT_EQ(d[9], 39);
    EXPECT_EQ(d[146], 0);
    EXPECT_EQ(d[140], 2);
    EXPECT_EQ(BuiltInPickList()[2], 503);
    EXPECT_EQ(BuiltInPickList()[143], 206);
    EXPECT_EQ(ReadPickList(3, 7).p, d.p) << "a missing file";
    ASSERT_TRUE(folder_.Write("game data/picklists/P0030007.dat", Lines(1000, 100)));
    PickList p = ReadPickList(3, 7);
    EXPECT_EQ(p[100], 1099);
    EXPECT_EQ(p[101], d[101]);
    EXPECT_EQ(p[146], d[146]);
    // The word stands in 50th place: 49 numbers before it and 96 after make 146 tokens. Skipping
    // the word instead of stopping would put 2000 in entry 50.
    std::string word = Lines(1000, 49) + "fifty\n" + Lines(2000, 96);
    ASSERT_TRUE(folder_.Write("game data/picklists/P0030007.dat", word));
    p = ReadPickList(3, 7);
    EXPECT_EQ(p[49], 1048);
    for (int n = 50; n <= 146; ++n)
        EXPECT_EQ(p[n], d[n]) << n;
    // Signs, tabs and CR line ends read as the numbers they are; a value beyond 32 bits ends the list.
    ASSERT_TRUE(folder_.Write("game data/picklists/P0030007.dat", "-5\r\n+6\t7\r\n99999999999\r\n8\n"));
    p = ReadPickList(3, 7);
    EXPECT_EQ(p[1], -5);
    EXPECT_EQ(p[2], 6);
    EXPECT_EQ(p[3], 7);
    EXPECT_EQ(p[4], d[4]);
    EXPECT_EQ(p[5], d[5]);
    // Binary junk is refused as a word.
    ASSERT_TRUE(folder_.Write("game data/picklists/P0030007.dat", std::string("\x01\xff\x00\x7f", 4)));
    EXPECT_EQ(ReadPickList(3, 7).p, d.p);
    // Anything after the 146th value is ignored.
    ASSERT_TRUE(folder_.Write("game data/picklists/P0030007.dat", Lines(1, 200)));
    // With 200 numbers counting from 1, entry 146 must hold 146; any shift in the indexing would
    // show here.
    EXPECT_EQ(ReadPickList(3, 7)[146], 146);
}

TEST_F(PickListTest, FileNamesHaveTheirFixedWidths) {
    EXPECT_EQ(PickListIndexPath(3), "game data/picklists/PK200300.dat");
    EXPECT_EQ(PickListSetPath(3, 12), "game data/picklists/PK003012.dat");
    EXPECT_EQ(PickListPath(3, 7), "game data/picklists/P0030007.dat");
}

} // namespace
