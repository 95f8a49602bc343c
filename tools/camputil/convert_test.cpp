/*
 * Tests the DOS campaign conversion through ConvertCheckedCampaigns on real files in a temporary
 * folder. DosRecord makes a repeatable DOS file from a seed, and Expected builds the wanted record
 * from the kMoves table and a name rule of its own, without calling the converter's code. The
 * tests compare the two byte for byte, then check which files were changed, which names are left
 * in the folder, and the exact sequence of message boxes.
 */
#include "tools/camputil/convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "testkit/testkit.h"

namespace {

using camputil::ConvertRow;

// The two layouts, field by field, as the conversion table gives them: offset in the DOS record,
// offset in the current record, element width and count, and whether the elements are widened.
struct Move {
    const char* field;
    uint32_t dos, current, width, count;
    bool widened;
};
// Offsets are written out as numbers rather than taken from the converter's constants, so a wrong
// constant there shows up as a difference. The name fields are missing because they are not plain
// copies; Expected adds them. The two widened arrays cause the shifts: buy points start 999 x 2 =
// 1,998 bytes later, air strikes and core type 3,996 later.
constexpr Move kMoves[] = {
    {"first byte", 0, 0, 1, 1, false},
    {"nodeCount", 33, 33, 2, 1, false},
    {"campaignNation", 35, 35, 1, 1, false},
    {"victoryLevel", 36, 36, 2, 4, false},
    {"buyPointDivisor", 44, 44, 2, 1, false},
    {"nodeYear", 46, 46, 2, 999, false},
    {"nodeMonth", 2044, 2044, 2, 999, false},
    {"nodeEnemyNation", 4042, 4042, 2, 999, false},
    {"nodeMissions", 6040, 6040, 2, 1998, false},
    {"nodeLength", 10036, 10036, 2, 999, false},
    {"nodeVisibility", 12034, 12034, 2, 999, false},
    {"nodeLocation", 14032, 14032, 2, 999, false},
    {"nodeReserved", 16030, 16030, 2, 999 * 24, false},
    {"nodeInUse", 95950, 95950, 1, 999, false},
    {"nodeWideRiver", 96949, 96949, 1, 999, false},
    {"nodeBeach", 97948, 97948, 1, 999, false},
    {"nodeBranch", 98947, 98947, 2, 999 * 5, false},
    {"nodeSupportPoints", 108937, 108937, 2, 999, true},
    {"nodeBuyPoints", 110935, 112933, 2, 999, true},
    {"nodeAirStrikes", 116929, 120925, 2, 999, false},
    {"campaignCoreType", 118927, 122923, 2, 1, false},
};

// Reads little-endian and extends with zeros, so a negative 16-bit value comes back as a large
// positive one until the caller casts it.
uint32_t Get(const std::vector<uint8_t>& b, uint32_t at, uint32_t width) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < width; ++i)
        v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

// Stores the low width bytes of v, lowest first, the counterpart of Get.
void Put(std::vector<uint8_t>& b, uint32_t at, uint32_t width, uint32_t v) {
    for (uint32_t i = 0; i < width; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// A DOS record with a different byte everywhere, garbage after every name's terminator, and the
// point counts that show the sign extension.
std::vector<uint8_t> DosRecord(uint32_t seed) {
    std::vector<uint8_t> b(136'909);
    uint32_t x = seed;
    for (uint8_t& v : b) {
        // The same seed gives the same bytes, which lets a test call DosRecord again for
        // comparison instead of keeping a copy.
        x = x * 1103515245u + 12345u;
        v = uint8_t(x >> 16);
    }
    const char name[] = "Operation Varn";
    std::memcpy(b.data() + 1, name, sizeof name); // terminator, then garbage
    for (int j = 0; j < 999; ++j) {
        uint8_t* n = b.data() + 63982 + 32 * j;
        // Every third node gets a zero at an index from 0 to 30: node 6 at 6, node 33 at 2. Node 0
        // gets it at index 0, which makes its name empty.
        if (j % 3 == 0) n[j % 31] = 0; // terminated somewhere inside, garbage after it
    }
    std::memset(b.data() + 63982 + 32 * 4, 'X', 32); // fills the whole field
    Put(b, 110935 + 2 * 5, 2, 40000);                // buy points of node 5
    // These values sit around the sign limit of 16 bits: 65535 must become -1, 32767 stay positive
    // and 32768 turn into -32768.
    Put(b, 108937 + 2 * 6, 2, 65535);                // support points of node 6
    Put(b, 108937 + 2 * 7, 2, 32767);
    Put(b, 110935 + 2 * 8, 2, 32768);
    return b;
}

// The converted record the table asks for.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& dos) {
    // Starts as zeros, so whatever neither the table nor the names fill is expected to be zero in
    // the converted file.
    std::vector<uint8_t> out(140'905, 0);
    for (const Move& m : kMoves)
        for (uint32_t i = 0; i < m.count; ++i) {
            const uint32_t v = Get(dos, m.dos + i * m.width, m.width);
            // The cast through int16_t gives the sign: 40000 becomes -25536, stored in four bytes.
            if (m.widened)
                Put(out, m.current + i * 4, 4, uint32_t(int32_t(int16_t(uint16_t(v)))));
            else
                Put(out, m.current + i * m.width, m.width, v);
        }
    // Stops at the first zero or after 32 bytes, so the garbage behind a terminator is expected to
    // vanish.
    auto name = [&](uint32_t at) {
        for (uint32_t i = 0; i < 32 && dos[at + i] != 0; ++i)
            out[at + i] = dos[at + i];
    };
    name(1);
    for (uint32_t j = 0; j < 999; ++j)
        name(63982 + 32 * j);
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(DosCampaignConversion, EveryFieldLandsWhereTheCurrentLayoutKeepsIt) {
    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
    const std::vector<uint8_t> dos = DosRecord(7);
    ASSERT_TRUE(folder.Write("dos/UCAMP003.DAT", dos));
    // The folder ends in a backslash, the form in which the converter is given it throughout these
    // tests.
    const auto converted = camputil::ConvertCheckedCampaigns(folder.Path() + "/dos\\", {{3, true}});
    ASSERT_EQ(converted, std::vector<bool>{true});

    const std::vector<uint8_t> got = Bytes(folder.Read("dos/UCAMP003.DAT"));
    ASSERT_EQ(got.size(), 140'905u);
    const std::vector<uint8_t> want = Expected(dos);
    // Going through the table first lets a failure name the field and entry; the comparison of the
    // whole record afterwards catches stray bytes between or behind the fields.
    for (const Move& m : kMoves)
        for (uint32_t i = 0; i < m.count; ++i) {
            const uint32_t w = m.widened ? 4 : m.width, at = m.current + i * w;
            ASSERT_EQ(Get(got, at, w), Get(want, at, w)) << m.field << " entry " << i;
        }
    EXPECT_TRUE(got == want) << "a byte outside the table's fields is not zero";

    // Literal results for the values planted by DosRecord, independent of the cast in Expected.
    auto point = [&](uint32_t at) { return int32_t(Get(got, at, 4)); };
    EXPECT_EQ(point(112933 + 4 * 5), -25536);
    EXPECT_EQ(point(108937 + 4 * 6), -1);
    EXPECT_EQ(point(108937 + 4 * 7), 32767);
    EXPECT_EQ(point(112933 + 4 * 8), -32768);
    // The per-node field the DOS layout lacks and the trailing area are zero, whatever the DOS file
    // held in its unread block and its tail.
    EXPECT_EQ(std::vector<uint8_t>(got.begin() + 116929, got.begin() + 120925),
              std::vector<uint8_t>(3996, 0));
    EXPECT_EQ(std::vector<uint8_t>(got.begin() + 122925, got.end()), std::vector<uint8_t>(17'980, 0));
    // Names stop at their terminator; a full field is its 32 bytes and nothing more.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.data() + 1)), "Operation Varn");
    // The name and its terminator take offsets 1 to 15, so offset 16 is the first byte that held
    // garbage in the DOS record.
    EXPECT_EQ(got[1 + 15], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.data() + 63982 + 32 * 4), 32),
              std::string(32, 'X'));
    // Node 5's name begins directly behind the full field of node 4 and must still start with its
    // own byte.
    EXPECT_EQ(got[63982 + 32 * 5], dos[63982 + 32 * 5]);
    // A single entry also proves that no warning was shown.
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Result: Converted 1"});
}

// A set, because a directory is listed in no fixed order. Names keep their case, so a file
// rewritten under another spelling would be noticed.
std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

TEST(DosCampaignConversion, OnlyWholeDosFilesAreConvertedAndCounted) {
    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
    // One file is longer than a DOS record and one shorter, which covers both ways to be refused
    // for size.
    const std::string current(140'905, 'c'), cut(500, 'x');
    ASSERT_TRUE(folder.Write("dos/UCAMP003.DAT", DosRecord(3)));
    ASSERT_TRUE(folder.Write("dos/ucamp017.dat", DosRecord(17))); // found whatever its case
    ASSERT_TRUE(folder.Write("dos/UCAMP020.DAT", current));       // converted before
    ASSERT_TRUE(folder.Write("dos/UCAMP021.DAT", cut));
    ASSERT_TRUE(folder.Write("dos/UCAMP030.DAT", DosRecord(30)));
    const std::string dir = folder.Path() + "/dos\\";
    // Number 30 is a valid DOS file left unchecked: it must stay unconverted and appear in neither
    // the warning nor the count.
    const std::vector<ConvertRow> rows = {{3, true}, {17, true}, {20, true}, {21, true}, {30, false}};

    EXPECT_EQ(camputil::ConvertCheckedCampaigns(dir, rows),
              (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(Bytes(folder.Read("dos/UCAMP003.DAT")), Expected(DosRecord(3)));
    // The lower-case file is converted under the name it had.
    EXPECT_EQ(folder.Read("dos/ucamp017.dat").size(), 140'905u);
    EXPECT_EQ(folder.Read("dos/UCAMP020.DAT"), current);
    EXPECT_EQ(folder.Read("dos/UCAMP021.DAT"), cut);
    EXPECT_EQ(folder.Read("dos/UCAMP030.DAT").size(), 136'909u);
    // Written in place under their own names, no temporary file left behind.
    EXPECT_EQ(Names(folder.Path() + "/dos"),
              (std::set<std::string>{"UCAMP003.DAT", "ucamp017.dat", "UCAMP020.DAT", "UCAMP021.DAT",
                                     "UCAMP030.DAT"}));
    // The refused files are listed in row order with their full sizes, and the warning comes
    // before the result.
    EXPECT_EQ(boxes.Log(),
              (std::vector<std::string>{"Marchwright - WinKFTRV: Not converted:\n"
                                        "UCAMP020.DAT holds 140905 bytes, not the 136909 of a DOS campaign\n"
                                        "UCAMP021.DAT holds 500 bytes, not the 136909 of a DOS campaign\n",
                                        "Result: Converted 2"}));
}

TEST(DosCampaignConversion, ACampaignThatCannotBeWrittenIsToldAndKeepsItsDosRecord) {
    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(folder.Write("dos/UCAMP003.DAT", DosRecord(3)));
    ASSERT_TRUE(folder.Write("dos/UCAMP004.DAT", DosRecord(4)));
    const std::string dir = folder.Path() + "/dos\\";
    {
        // Writing fails for campaign 3 alone, so the second row shows that the loop carries on
        // after a failure. The block ends the object's life before the folder is examined.
        testkit::FailingWrites full("UCAMP003.DAT");
        EXPECT_EQ(camputil::ConvertCheckedCampaigns(dir, {{3, true}, {4, true}}),
                  (std::vector<bool>{false, true}));
    }
    EXPECT_EQ(Bytes(folder.Read("dos/UCAMP003.DAT")), DosRecord(3)) << "the DOS record whole";
    // Two names and no more: the failed write must not leave a temporary file.
    EXPECT_EQ(Names(folder.Path() + "/dos"), (std::set<std::string>{"UCAMP003.DAT", "UCAMP004.DAT"}));
    EXPECT_EQ(boxes.Log(), (std::vector<std::string>{"Marchwright - WinKFTRV: Not converted:\n"
                                                     "UCAMP003.DAT could not be written\n",
                                                     "Result: Converted 1"}));
}

TEST(DosCampaignConversion, NothingCheckedOrNothingListed) {
    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(folder.Write("dos/UCAMP003.DAT", DosRecord(3)));
    const std::string dir = folder.Path() + "/dos\\";
    // A list with nothing checked still counts as a list, so the answer is a count of 0 and the
    // file keeps its DOS size.
    EXPECT_EQ(camputil::ConvertCheckedCampaigns(dir, {{3, false}}), std::vector<bool>{false});
    EXPECT_EQ(folder.Read("dos/UCAMP003.DAT").size(), 136'909u);
    // An empty list brings the request for a folder instead, with no result box after it.
    EXPECT_TRUE(camputil::ConvertCheckedCampaigns(dir, {}).empty());
    EXPECT_EQ(boxes.Log(),
              (std::vector<std::string>{"Result: Converted 0",
                                        "Marchwright - WinKFTRV: Please select a directory containing "
                                        "DOS KFTRV user campaigns\nto convert to WinKFTRV format!"}));
}

} // namespace
