/*
 * Checks the user campaign record from raw bytes up to its rules: fields sit at their file
 * offsets, short, old, overlong and missing files read predictably, and the play check refuses or
 * clamps what it finds. The record tests share the global gUserCampaignImage, which outlives a
 * test, so each starts from GenerateCampaign, changes the image, writes it to a slot's file and
 * reads that back before PrepareUserCampaignForPlay judges it. Offsets are spelled out as numbers
 * where the file's bytes are examined, so a wrong entry in the field table cannot agree with
 * itself. The last test covers pure rules and needs neither record nor folder.
 */
#include "game/campaign/usercampaign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "game/files/pbem.h"
#include "platform/winsys/files.h"
#include "testkit/testkit.h"

namespace {

// Builds the value from the lowest byte up, so bytes E8 03 give 1000. The result is never
// sign-extended: a caller expecting a negative number must cast it to the field's own width. The
// caller also keeps at + width inside the string.
uint32_t ReadLe(const std::string& bytes, size_t at, int width) {
    uint32_t v = 0;
    for (int b = 0; b < width; ++b)
        v |= uint32_t(uint8_t(bytes[at + size_t(b)])) << (8 * b);
    return v;
}

// A small campaign as the editor leaves one: three linked nodes, every field distinct, and the
// reserved stretches holding a pattern that must come back unchanged.
void GenerateCampaign() {
    // Nodes 3 to 998 stay all zero, so they are unlinked and have no valid month, year or nation;
    // the refusal cases below rely on this for node 40.
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    // Byte 0 lies before the name, which starts at byte 1, and no UcField covers it; the marker
    // shows that it survives the round trip.
    gUserCampaignImage[0] = 0x5A;
    // The factor 7 is odd, so the pattern repeats only after 256 bytes and neighbouring nodes'
    // 48-byte blocks differ; a block moved by one node would not compare equal.
    for (uint32_t i = 0; i < 48u * kCampaignNodes; ++i)
        gUserCampaignImage[kUcNodeReserved + i] = uint8_t(i * 7 + 1);
    for (uint32_t i = kUcReservedTail; i < kUserCampaignSize; ++i)
        gUserCampaignImage[i] = uint8_t(i * 13 + 5);
    UcSetName("Three Bridges");
    UcSet(kUcLinkedCount, 3);
    UcSet(kUcNation, 7);
    UcSet(kUcLevelMarginalLoss, 100);
    UcSet(kUcLevelDraw, 200);
    UcSet(kUcLevelMarginalVictory, 300);
    UcSet(kUcLevelDecisiveVictory, 400);
    UcSet(kUcBprDivisor, 1000);
    UcSet(kUcCoreType, 1);
    for (int n = 0; n < 3; ++n) {
        UcSet(kUcYear, n, 0, 80 + n);
        UcSet(kUcMonth, n, 0, 3 + n);
        UcSet(kUcEnemyNation, n, 0, 11 + n);
        // The two sides' missions run in opposite directions, 0/3, 1/2 and 2/1 for nodes 0 to 2,
        // so swapped sides would show while each value stays within the permitted 0..3.
        UcSet(kUcMission, n, 0, n);
        UcSet(kUcMission, n, 1, 3 - n);
        UcSet(kUcLength, n, 0, 20 + n);
        UcSet(kUcVisibility, n, 0, 30 + n);
        UcSet(kUcLinked, n, 0, 1);
        UcSet(kUcWideRiver, n, 0, n == 1);
        UcSet(kUcBeach, n, 0, n == 2);
        // Every result leads the same way, 0 to 1 to 2 and then the editor's end value 1000, so
        // the play check has exactly these three nodes to visit.
        for (int k = 0; k < 5; ++k)
            UcSet(kUcNext, n, k, n == 2 ? 1000 : n + 1);
        UcSet(kUcSupportPoints, n, 0, -500 * (n + 1));
        UcSet(kUcBuildPoints, n, 0, 1000 * (n + 1));
        UcSet(kUcDeployLine, n, 0, 10 + n);
        UcSet(kUcDeployLine, n, 1, 70 - n);
        // Gives -1, 0 and 1: the lowest permitted value is included and exercises the sign of a
        // 2-byte field.
        UcSet(kUcFlights, n, 0, n - 1);
        UcSetScenarioName(n, ("Bridge " + std::to_string(n)).c_str());
    }
}

// GoogleTest builds a new fixture for each test, so each gets its own folder object, but the
// record image is global and is not reset here.
class UserCampaignFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/campaigns")); }
    testkit::TempGameFolder folder;
};

TEST_F(UserCampaignFile, AGeneratedRecordIsWrittenAtItsOffsetsAndReadBackByteForByte) {
    GenerateCampaign();
    // The copy is taken before writing, because the image is overwritten further down and the
    // original bytes are needed for the final comparison.
    const std::vector<uint8_t> written(gUserCampaignImage, gUserCampaignImage + kUserCampaignSize);
    ASSERT_TRUE(WriteUserCampaignFile(4));
    const std::string file = folder.Read("campaigns/ucamp004.dat");
    ASSERT_EQ(file.size(), 140'905u);
    // The fields where the file format puts them.
    EXPECT_EQ(uint8_t(file[0]), 0x5A);
    // The explicit length 14 takes in the terminator after the 13 letters; a plain literal would
    // stop at it and leave it unchecked.
    EXPECT_EQ(file.substr(1, 14), std::string("Three Bridges\0", 14));
    EXPECT_EQ(ReadLe(file, 33, 2), 3u);
    EXPECT_EQ(uint8_t(file[35]), 7);
    EXPECT_EQ(ReadLe(file, 40, 2), 300u);
    EXPECT_EQ(ReadLe(file, 44, 2), 1000u);
    EXPECT_EQ(ReadLe(file, 46 + 2 * 2, 2), 82u) << "node 2's year";
    EXPECT_EQ(ReadLe(file, 2044 + 2 * 1, 2), 4u) << "node 1's month";
    EXPECT_EQ(ReadLe(file, 4042 + 2 * 2, 2), 13u);
    // A node has two 2-byte missions, so node 1's entry starts at 6044 and its second element at
    // 6046, holding 3 - 1 = 2.
    EXPECT_EQ(ReadLe(file, 6040 + 4 * 1 + 2, 2), 2u) << "node 1's side-1 mission";
    EXPECT_EQ(ReadLe(file, 10036 + 2 * 1, 2), 21u);
    EXPECT_EQ(ReadLe(file, 12034 + 2 * 2, 2), 32u);
    EXPECT_EQ(file.substr(63982 + 32 * 2, 9), std::string("Bridge 2\0", 9));
    EXPECT_EQ(uint8_t(file[95950 + 2]), 1);
    EXPECT_EQ(uint8_t(file[96949 + 1]), 1);
    EXPECT_EQ(uint8_t(file[97948 + 2]), 1);
    // Five 2-byte links make 10 bytes a node: node 2's start at 98967 and its last is at 98975.
    EXPECT_EQ(ReadLe(file, 98947 + 10 * 2 + 2 * 4, 2), 1000u) << "node 2 after a decisive victory";
    EXPECT_EQ(ReadLe(file, 98947 + 10 * 0 + 2 * 3, 2), 1u);
    EXPECT_EQ(int32_t(ReadLe(file, 108937 + 4 * 1, 4)), -1000);
    EXPECT_EQ(ReadLe(file, 112933 + 4 * 2, 4), 3000u);
    EXPECT_EQ(ReadLe(file, 116929 + 4 * 2 + 2, 2), 68u);
    // Node 0's -1 is stored as FF FF, which ReadLe returns as 65535; the cast to 16 bits brings
    // the sign back.
    EXPECT_EQ(int16_t(ReadLe(file, 120925, 2)), -1);
    EXPECT_EQ(ReadLe(file, 122923, 2), 1u);

    // Filling the image with a foreign value means the comparison below can only succeed on bytes
    // that came from the file.
    std::memset(gUserCampaignImage, 0xEE, sizeof gUserCampaignImage);
    const UserCampaignRead read = ReadUserCampaignFile(4);
    EXPECT_TRUE(read.present);
    EXPECT_FALSE(read.oddSize);
    EXPECT_EQ(read.fileSize, 140'905);
    EXPECT_EQ(std::memcmp(gUserCampaignImage, written.data(), kUserCampaignSize), 0);
    EXPECT_EQ(UcName(), "Three Bridges");
    EXPECT_EQ(UcScenarioName(1), "Bridge 1");
}

TEST_F(UserCampaignFile, ShortOldLongAndMissingFilesReadWhatFitsAndSaySo) {
    GenerateCampaign();
    const std::string whole(reinterpret_cast<const char*>(gUserCampaignImage), kUserCampaignSize);
    struct Case {
        const char* what;
        size_t size;
        bool odd;
        const char* note; // part of the message
    };
    const Case cases[] = {
        {"the older format", 136'909, false, ""},
        {"a cut file", 500, true, "has only 500 bytes"},
        {"a longer file", 140'905 + 64, true, "longer than a campaign"},
        {"one byte", 1, true, "has only 1 bytes"},
    };
    // The image is not refilled between cases, so each read starts with the previous one's bytes.
    // The 500-byte file follows one of 136,909 bytes, and its zero tail therefore proves that the
    // reader clears the record first.
    for (const Case& c : cases) {
        std::string bytes = whole;
        // Cuts the record for the smaller sizes; only the longer file gains 64 bytes of X, which
        // must not reach the record.
        bytes.resize(c.size, 'X');
        ASSERT_TRUE(folder.Write("campaigns/ucamp009.dat", bytes));
        const UserCampaignRead read = ReadUserCampaignFile(9);
        EXPECT_EQ(read.oddSize, c.odd) << c.what;
        const size_t kept = std::min<size_t>(c.size, kUserCampaignSize);
        EXPECT_EQ(std::memcmp(gUserCampaignImage, whole.data(), kept), 0) << c.what;
        // For the longer file kept equals the record size, so this range is empty and the check
        // holds of itself.
        EXPECT_TRUE(std::all_of(gUserCampaignImage + kept, gUserCampaignImage + kUserCampaignSize,
                                [](uint8_t b) { return b == 0; }))
            << c.what << ": the rest of the record is empty";
        const std::string note = UserCampaignSizeNote(read);
        EXPECT_NE(note.find(c.note), std::string::npos) << c.what << ": " << note;
        if (c.odd) {
            EXPECT_NE(note.find("campaigns/ucamp009.dat"), std::string::npos);
        }
    }
    // A missing slot reads as zeros and is no campaign.
    std::memset(gUserCampaignImage, 0xEE, sizeof gUserCampaignImage);
    const UserCampaignRead missing = ReadUserCampaignFile(123);
    EXPECT_FALSE(missing.present);
    EXPECT_FALSE(missing.oddSize);
    EXPECT_EQ(gUserCampaignImage[777], 0);
    std::string problem;
    EXPECT_FALSE(PrepareUserCampaignForPlay(missing, problem));
    EXPECT_EQ(problem, "Error loading campaigns/ucamp123.dat [enter]!");
}

TEST_F(UserCampaignFile, ImpossibleBattlesOnThePlayersRoadRefuseTheCampaignNamingTheFile) {
    struct Case {
        const char* what;
        // Changes the record or the battle files just before the record is written. The lambdas
        // capture nothing, which is what lets them convert to a plain function pointer.
        void (*spoil)();
        const char* problem; // empty: accepted
    };
    // The expected text also fixes which value is judged: enemy nation 0x0C00 has 12 in its high
    // byte and 0 in its low byte, and is reported as nation 0.
    const Case cases[] = {
        {"as generated", [] {}, ""},
        {"player nation 0", [] { UcSet(kUcNation, 0); }, "campaigns/ucamp002.dat: nation 0"},
        {"player nation 100", [] { UcSet(kUcNation, 100); }, "campaigns/ucamp002.dat: nation 100"},
        {"enemy nation 0", [] { UcSet(kUcEnemyNation, 0, 0, 0); }, "campaigns/ucamp002.dat: node 0 nation 0"},
        {"enemy nation in the high byte only", [] { UcSet(kUcEnemyNation, 1, 0, 0x0C00); },
         "campaigns/ucamp002.dat: node 1 nation 0"},
        {"mission 4", [] { UcSet(kUcMission, 2, 1, 4); }, "campaigns/ucamp002.dat: node 2 mission 4"},
        {"month 0", [] { UcSet(kUcMonth, 1, 0, 0); }, "campaigns/ucamp002.dat: node 1 month 0"},
        {"month 13", [] { UcSet(kUcMonth, 0, 0, 13); }, "campaigns/ucamp002.dat: node 0 month 13"},
        {"year 45", [] { UcSet(kUcYear, 2, 0, 45); }, "campaigns/ucamp002.dat: node 2 year 45"},
        {"year 121", [] { UcSet(kUcYear, 1, 0, 121); }, "campaigns/ucamp002.dat: node 1 year 121"},
        // Nodes play never reaches, or that hold no battle, are no reason to refuse.
        {"an unreachable battle",
         [] {
             UcSet(kUcLinked, 40, 0, 1);
             UcSet(kUcMonth, 40, 0, 77);
         },
         ""},
        // Every node on the road needs its battle, checked before the first is fought.
        {"an empty node on the road", [] { UcSet(kUcNext, 0, 0, 40); },
         "campaigns/ucamp002.dat: node 40 has no battle campaigns/C002s040.dat"},
        {"a node's battle file missing", [] { winsys::RemoveFile(winsys::ResolvePath("campaigns/C002s002.dat")); },
         "campaigns/ucamp002.dat: node 2 has no battle campaigns/C002s002.dat"},
        {"a node's battle file empty", [] { winsys::WriteFileAtomic(winsys::ResolvePath("campaigns/C002s001.dat"), "", 0); },
         "campaigns/ucamp002.dat: node 1 has no battle campaigns/C002s001.dat"},
        // Links that run in a circle are followed once.
        {"a loop",
         [] {
             // Node 2 now leads back to node 1 instead of ending, so the walk from node 0 has to
             // notice nodes it has already visited in order to finish.
             for (int k = 0; k < 5; ++k)
                 UcSet(kUcNext, 2, k, 1);
             UcSet(kUcYear, 1, 0, 200);
         },
         "campaigns/ucamp002.dat: node 1 year 200"},
        {"no name", [] { UcSetName(""); }, "Error loading campaigns/ucamp002.dat [enter]!"},
    };
    for (const Case& c : cases) {
        // The record and all three battle files are rebuilt for each case, since earlier cases
        // spoil the image and remove or empty a battle file.
        GenerateCampaign();
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(folder.Write("campaigns/C002s00" + std::to_string(n) + ".dat", "a battle"));
        // Must come after the battle files are written, or a removed file would be put back, and
        // before the record is written, or the change would be lost when the slot is read.
        c.spoil();
        ASSERT_TRUE(WriteUserCampaignFile(2));
        const UserCampaignRead read = ReadUserCampaignFile(2);
        // The placeholder shows that an accepted campaign empties the message rather than leaving
        // the caller's old text in it.
        std::string problem = "unchanged";
        EXPECT_EQ(PrepareUserCampaignForPlay(read, problem), std::string(c.problem).empty()) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

TEST_F(UserCampaignFile, HostileValuesAreClampedAndNamesEndInsideTheirFields) {
    GenerateCampaign();
    UcSet(kUcDeployLine, 0, 0, -5);
    UcSet(kUcDeployLine, 1, 1, 500);
    UcSet(kUcFlights, 0, 0, -7);
    UcSet(kUcFlights, 1, 0, 99);
    UcSet(kUcSupportPoints, 0, 0, INT32_MIN);
    UcSet(kUcBuildPoints, 0, 0, INT32_MIN);
    UcSet(kUcBuildPoints, 2, 0, 70000);
    // Covers bytes 1 to 32 with no terminator, so an unbounded copy would run on into the linked
    // count at byte 33.
    std::memset(gUserCampaignImage + 1, 'N', 32);                    // the name fills its field
    std::memset(gUserCampaignImage + kUcScenarioName + 32, 'S', 32); // so does node 1's
    ASSERT_TRUE(WriteUserCampaignFile(3));
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(folder.Write("campaigns/C003s00" + std::to_string(n) + ".dat", "a battle"));
    const UserCampaignRead read = ReadUserCampaignFile(3);
    EXPECT_EQ(UcName(), std::string(31, 'N')) << "a bounded copy even before the pass";
    std::string problem;
    ASSERT_TRUE(PrepareUserCampaignForPlay(read, problem)) << problem;
    EXPECT_EQ(UcGet(kUcDeployLine, 0, 0), 0);
    EXPECT_EQ(UcGet(kUcDeployLine, 1, 1), 159);
    EXPECT_EQ(UcGet(kUcDeployLine, 2, 1), 68) << "a line on the map stays";
    EXPECT_EQ(UcGet(kUcFlights, 0), -1);
    EXPECT_EQ(UcGet(kUcFlights, 1), 50);
    EXPECT_EQ(UcGet(kUcFlights, 2), 1);
    EXPECT_EQ(UcGet(kUcSupportPoints, 0), -65000);
    EXPECT_EQ(UcGet(kUcBuildPoints, 2), 65000);
    EXPECT_EQ(OpeningCorePoints(), 65000) << "the size of the most negative value, clamped";
    // Byte 32 is the last of the name field, where the pass has put the terminator over the final
    // N.
    EXPECT_EQ(gUserCampaignImage[32], 0);
    EXPECT_EQ(UcScenarioName(1), std::string(31, 'S'));
    EXPECT_EQ(UcGet(kUcYear, 999), 0) << "no node 999";
    EXPECT_EQ(UcGet(kUcMission, 0, 2), 0) << "no third mission";
    // Writes outside a field change nothing beside it.
    const int32_t divisor = UcGet(kUcBprDivisor), support = UcGet(kUcSupportPoints, 0);
    UcSet(kUcYear, -1, 0, 5);
    UcSet(kUcNext, 998, 5, 5);
    UcSet(kUcNext, 999, 0, 5);
    EXPECT_EQ(UcGet(kUcBprDivisor), divisor);
    EXPECT_EQ(UcGet(kUcSupportPoints, 0), support);
}

TEST(UserCampaignRules, BudgetsEndsAndFileNames) {
    struct Budget {
        int32_t stored, computed, points;
    };
    // Stored -500 gives 500 even when only 100 was computed, while stored 500 leaves a computed
    // 300 alone. The extremes check the limit: INT32_MIN has no positive counterpart in 32 bits,
    // and INT32_MAX caps 90000 at 65000.
    for (const Budget& b :
         {Budget{0, 700, 700}, Budget{-500, 700, 500}, Budget{-500, 100, 500}, Budget{500, 700, 500},
          Budget{500, 300, 300}, Budget{INT32_MIN, 10, 65000}, Budget{INT32_MAX, 90000, 65000}})
        EXPECT_EQ(CampaignBudget(b.stored, b.computed), b.points) << b.stored << " " << b.computed;
    EXPECT_FALSE(EndsCampaign(0)) << "a link to node 0 leads back to the start";
    EXPECT_FALSE(EndsCampaign(998));
    EXPECT_TRUE(EndsCampaign(999));
    EXPECT_TRUE(EndsCampaign(1000));
    EXPECT_EQ(UserCampaignPath(7), "campaigns/ucamp007.dat");
    // Three digits are a minimum, so the highest slot prints four, while -3 is limited to slot 0.
    EXPECT_EQ(UserCampaignPath(1000), "campaigns/ucamp1000.dat");
    EXPECT_EQ(UserCampaignPath(-3), "campaigns/ucamp000.dat");
    EXPECT_EQ(CampaignBattlePath(3, 12), "campaigns/C003s012.dat");
    // Kind 5 takes the letter i and does not continue the a to e sequence; 9 is limited to 5 and
    // gives the same name, as -4 gives that of kind 0.
    EXPECT_EQ(CampaignNodeTextPath(3, 12, 5), "campaigns/U003i012.txt");
    EXPECT_EQ(CampaignNodeTextPath(3, 12, 2), "campaigns/U003c012.txt");
    EXPECT_EQ(CampaignNodeTextPath(3, 12, -4), "campaigns/U003a012.txt");
    EXPECT_EQ(CampaignNodeTextPath(3, 12, 9), "campaigns/U003i012.txt");
    EXPECT_EQ(CampaignDescriptionPath(3), "campaigns/Ucamp003.txt");
}

} // namespace
