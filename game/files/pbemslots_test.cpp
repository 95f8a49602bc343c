#include "game/files/pbemslots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/common/mapdata.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/files/turnfile_fixture.h"
#include "game/shell/heap.h"
#include "platform/winsys/files.h"
#include "testkit/testkit.h"

namespace {

constexpr int kSlot = 4;

const uint32_t* PbemList() {
    static BlockIdList ids;
    std::memcpy(ids, gDefaultBlockIds, sizeof ids);
    for (uint32_t id : {48u, 49u, 50u, 55u, 58u})
        AddBlockId(id, ids);
    return ids;
}

EmailRecord* Email(uint8_t* block) {
    return reinterpret_cast<EmailRecord*>(block);
}

// Player 1 plays at this machine: he set his password here, player 2's came with the file, and his
// turn file went out in Full security.
class SlotMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CreateBlockHeap(20'000'000));
        LoadScrambleKey();
        ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/PBEM Games"));
        gEmail = {};
        gPbemBlock = {};
        gCampNum = 0;
        gPBEMMode = 0;
        gComputerPlayer[0] = gComputerPlayer[1] = 0;
        gMaxX = gMaxY = 40;
        ClearScenario();
        gScenario.month = 6;
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
        ASSERT_TRUE(SetPbemPassword(0, "alpha"));
        NoteOwnPbemPassword(0);
        ASSERT_TRUE(SetPbemPassword(1, "bravo"));
        gScenario.phase = 4; // sent for player 2's turn
        ASSERT_TRUE(WriteSaveFile(kSavePbemGame, kSlot, 0, PbemList()));
        sent = folder.Read("PBEM Games/KfEml004.dat");
        ASSERT_FALSE(sent.empty());
    }
    void TearDown() override {
        gEmail = {};
        NoteOwnPbemPassword(0);
        NoteOwnPbemPassword(1);
        gCampNum = 0;
        gPBEMMode = 0;
        DestroyBlockHeap();
    }
    // The file as it comes back, loaded as the opening menu loads it, then the memory's answer.
    int16_t Receive(const std::string& file) {
        if (!folder.Write("PBEM Games/KfEml004.dat", file)) return -100;
        if (!ReadSaveFile(kSavePbemGame, kSlot, 0, PbemList())) return -1;
        return CheckPbemSlotMemory(kSlot);
    }
    testkit::TempGameFolder folder;
    std::string sent;
};

TEST_F(SlotMemoryTest, TheOpponentsEditsOfThisPlayersPasswordAndOfTheModeAreRefused) {
    const std::string verifier1(gEmail.password[0], kPasswordLength);
    struct Case {
        const char* what;
        uint8_t phase;  // of the file as it comes back
        uint32_t block; // the block edited, 0 none
        void (*edit)(uint8_t*);
        int16_t code;
    };
    const Case cases[] = {
        {"player 2's turn played", 3, 0, nullptr, kSecurityOk},
        {"player 2's verifier copied over player 1's", 3, 33,
         [](uint8_t* b) { std::memcpy(Email(b)->password[0], Email(b)->password[1], kPasswordLength); },
         kSecurityPassword1Changed},
        {"player 1's verifier zeroed at its first byte", 3, 33,
         [](uint8_t* b) { Email(b)->password[0][0] = 0; }, kSecurityPassword1Changed},
        {"both verifiers zeroed", 3, 33,
         [](uint8_t* b) { std::memset(Email(b)->password, 0, 2 * kPasswordLength); },
         kSecurityPassword1Changed},
        {"player 2's own verifier, not this machine's", 3, 33,
         [](uint8_t* b) { Email(b)->password[1][2] ^= 1; }, kSecurityOk},
        {"the mode word set to Basic", 3, 58, [](uint8_t* b) { std::memcpy(b, &kPbemCampaignMode, 4); },
         kSecurityModeLowered},
        {"edited at player 2's purchase: a new game in the slot", 6, 33,
         [](uint8_t* b) { Email(b)->password[0][0] = 0; }, kSecurityOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = turnfile::Edited(
            kSlot, sent, 37, [&c](uint8_t* b) { reinterpret_cast<ScenarioRecord*>(b)->phase = c.phase; });
        if (c.block) file = turnfile::Edited(kSlot, file, c.block, c.edit);
        EXPECT_EQ(Receive(file), c.code);
    }
    // Nothing of the refusals was remembered: the file as sent still passes.
    EXPECT_EQ(Receive(sent), kSecurityOk);
    EXPECT_EQ(std::string(gEmail.password[0], kPasswordLength), verifier1);
}

TEST_F(SlotMemoryTest, ThePlayersOwnVerifierStaysHisAcrossLoadsAndANewGameTakesTheSlot) {
    // A new start of the program: nothing set in this run, the file loaded and played on.
    gEmail = {};
    NoteOwnPbemPassword(0);
    ASSERT_EQ(Receive(sent), kSecurityOk);
    gScenario.phase = 4;
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, kSlot, 0, PbemList()));
    EXPECT_EQ(ReadPbemSlotRecord(kSlot).own, 1) << "player 1's verifier is still this machine's";
    const std::string again = folder.Read("PBEM Games/KfEml004.dat");
    EXPECT_EQ(Receive(turnfile::Edited(kSlot, again, 33, [](uint8_t* b) { Email(b)->password[0][0] = 0; })),
              kSecurityPassword1Changed);

    // This machine's player is player 2 of a new game in the same slot: his own verifier is the one
    // he sets now, and player 1's new one is not his.
    ASSERT_EQ(Receive(turnfile::Edited(
                  kSlot,
                  turnfile::Edited(kSlot, sent, 37,
                                   [](uint8_t* b) { reinterpret_cast<ScenarioRecord*>(b)->phase = 6; }),
                  33, [](uint8_t* b) { Email(b)->password[0][3] ^= 1; })),
              kSecurityOk);
    ASSERT_TRUE(SetPbemPassword(1, "charlie"));
    NoteOwnPbemPassword(1);
    gScenario.phase = 1;
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, kSlot, 0, PbemList()));
    const PbemSlotRecord r = ReadPbemSlotRecord(kSlot);
    EXPECT_EQ(r.own, 2);
    EXPECT_EQ(std::strncmp(r.verifier[1], gEmail.password[1], kPasswordLength), 0);
}

TEST_F(SlotMemoryTest, AMissingOrMalformedMemoryKnowsNothingAndIsWrittenAnew) {
    const std::string good = folder.Read(kPbemSlotsFile);
    ASSERT_EQ(good.size(), kPbemSlotsFileBytes);
    EXPECT_EQ(good.compare(0, 12, std::string(kPbemSlotsTag, 12)), 0);
    uint32_t count;
    std::memcpy(&count, good.data() + 12, 4);
    EXPECT_EQ(count, 250u);
    // The slot's record at its place: known, player 1's own, Full, both verifiers.
    const size_t at = kPbemSlotsHeaderBytes + kSlot * kPbemSlotRecordBytes;
    EXPECT_EQ(good[at], 1);
    EXPECT_EQ(good[at + 1], 1);
    EXPECT_EQ(good.compare(at + 8, kPasswordLength, gEmail.password[0], kPasswordLength), 0);
    EXPECT_EQ(good.compare(at + 18, kPasswordLength, gEmail.password[1], kPasswordLength), 0);
    EXPECT_EQ(ReadPbemSlotRecord(kSlot + 1).known, 0) << "a slot never written";

    const std::string zeroed =
        turnfile::Edited(kSlot, sent, 33, [](uint8_t* b) { Email(b)->password[0][0] = 0; });
    std::string badRecord = good;
    badRecord[at + 1] = 9;
    std::string noTerminator = good;
    std::memset(&noTerminator[at + 8], 'x', kPasswordLength);
    const std::pair<const char*, std::string> damaged[] = {
        {"cut short", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"another tag", "X" + good.substr(1)},
        {"another count", good.substr(0, 12) + std::string("\xF9\0\0\0", 4) + good.substr(16)},
        {"an own mark of 9", badRecord},
        {"a verifier without its terminator", noTerminator},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(folder.Write(kPbemSlotsFile, bytes));
        EXPECT_EQ(Receive(zeroed), kSecurityOk) << "nothing known of the slot";
    }
    ASSERT_TRUE(winsys::RemoveFile(winsys::ResolvePath(kPbemSlotsFile)));
    EXPECT_EQ(Receive(zeroed), kSecurityOk);
    // The next turn file written here is remembered in a sound memory again.
    ASSERT_TRUE(Receive(sent) == kSecurityOk);
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, kSlot, 0, PbemList()));
    EXPECT_EQ(folder.Read(kPbemSlotsFile).size(), kPbemSlotsFileBytes);
    EXPECT_EQ(ReadPbemSlotRecord(kSlot).known, 1);
}

// In a PBEM campaign the first file of player 2 is his opening purchase; a battle's purchase phase
// there is no new game.
TEST_F(SlotMemoryTest, APbemCampaignStartsAGameOnlyAtPlayer2sOpeningPurchase) {
    gCampNum = 5;
    gPBEMMode = kPbemCampaignMode;
    gScenario.phase = 0;
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, kSlot, 0, PbemList()));
    const std::string campaign = folder.Read("PBEM Games/KfEml004.dat");
    auto at = [&](uint8_t phase) {
        return turnfile::Edited(
            kSlot,
            turnfile::Edited(kSlot, campaign, 37,
                             [phase](uint8_t* b) { reinterpret_cast<ScenarioRecord*>(b)->phase = phase; }),
            33, [](uint8_t* b) { Email(b)->password[0][0] = 0; });
    };
    EXPECT_EQ(Receive(at(11)), kSecurityOk);
    EXPECT_EQ(Receive(at(6)), kSecurityPassword1Changed);
    EXPECT_EQ(Receive(at(2)), kSecurityPassword1Changed);
    EXPECT_EQ(Receive(campaign), kSecurityOk) << "Basic as it was sent";
}

// A PBEM turn file put among the saved games is refused there: it would open without a turn check.
TEST_F(SlotMemoryTest, ATurnFileRenamedIntoTheSavedGamesIsRefused) {
    ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/saved games"));
    ASSERT_TRUE(folder.Write("saved games/KfSv004.dat", turnfile::Plain(kSlot, sent)));
    gEmail = {};
    gScenario.phase = 77;
    EXPECT_FALSE(ReadSaveFile(kSaveGame, kSlot, 0, nullptr));
    EXPECT_FALSE(AnyPbemPassword());
    EXPECT_EQ(gScenario.phase, 77) << "nothing of it placed";
    // Without its passwords it is a saved game like any other.
    ASSERT_TRUE(folder.Write("saved games/KfSv004.dat",
                             turnfile::Plain(kSlot, turnfile::Edited(kSlot, sent, 33, [](uint8_t* b) {
                                                 std::memset(Email(b)->password, 0, 20);
                                             }))));
    EXPECT_TRUE(ReadSaveFile(kSaveGame, kSlot, 0, nullptr));
    EXPECT_EQ(gScenario.phase, 4);
}

} // namespace
