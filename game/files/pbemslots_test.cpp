#include "game/files/pbemslots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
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
        gScenario.phase = kPhaseSide1Moves; // sent for player 2's turn 5
        gScenario.turn = 5;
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

ScenarioRecord* Scenario(uint8_t* block) {
    return reinterpret_cast<ScenarioRecord*>(block);
}

// The file as sent, at another place of its game.
std::string At(const std::string& file, uint8_t phase, uint8_t turn, uint16_t battles = 0) {
    return turnfile::Edited(kSlot, file, 37, [=](uint8_t* b) {
        Scenario(b)->phase = phase;
        Scenario(b)->turn = turn;
        Scenario(b)->battlesFought = battles;
    });
}

TEST_F(SlotMemoryTest, OnlyTheOpponentsNextTurnWithThisPlayersPasswordAndModeComesBack) {
    // Sent at side 1's turn 5. The holder of the file tries what he can.
    const std::string next = At(sent, kPhaseSide0Moves, 6);
    struct Case {
        const char* what;
        std::string file;
        int16_t code;
    };
    auto email = [](const std::string& file, void (*edit)(uint8_t*)) {
        return turnfile::Edited(kSlot, file, 33, edit);
    };
    const Case cases[] = {
        {"player 2's turn played", next, kSecurityOk},
        {"player 2's own verifier, not this machine's",
         email(next, [](uint8_t* b) { Email(b)->password[1][2] ^= 1; }), kSecurityOk},
        {"player 2's verifier copied over player 1's",
         email(next, [](uint8_t* b) { std::memcpy(Email(b)->password[0], Email(b)->password[1], kPasswordLength); }),
         kSecurityPassword1Changed},
        {"player 1's verifier zeroed at its first byte", email(next, [](uint8_t* b) { Email(b)->password[0][0] = 0; }),
         kSecurityPassword1Changed},
        {"both verifiers zeroed", email(next, [](uint8_t* b) { std::memset(Email(b)->password, 0, 2 * kPasswordLength); }),
         kSecurityPassword1Changed},
        {"the mode word set to Basic",
         turnfile::Edited(kSlot, next, 58, [](uint8_t* b) { std::memcpy(b, &kPbemCampaignMode, 4); }),
         kSecurityModeLowered},
        // Swap, play, restore: player 1's turn 6 played at the holder's machine, then his own.
        {"two turns later, the verifiers put back", At(sent, kPhaseSide0Moves, 7), kSecurityTurnSkipped},
        {"player 1's turn played for him", At(sent, kPhaseSide1Moves, 6), kSecurityTurnSkipped},
        {"the battle's last turn skipped to", At(sent, kPhaseSide0Moves, 30), kSecurityTurnSkipped},
        {"the file sent, changed at its place",
         turnfile::Edited(kSlot, sent, 38, [](uint8_t* b) { b[0] ^= 1; }), kSecurityTurnNotNewer},
        {"an older turn", At(sent, kPhaseSide0Moves, 5), kSecurityTurnNotNewer},
        // The new-game phases in a slot whose game is in play here.
        {"side 1's purchase", At(sent, kPhaseSide1Purchase, 0), kSecuritySlotInPlay},
        {"the tournament's first file", At(sent, kPhaseTournamentStart, 0), kSecuritySlotInPlay},
        {"side 1's purchase in Basic",
         turnfile::Edited(kSlot, At(sent, kPhaseSide1Purchase, 0), 58,
                          [](uint8_t* b) { std::memcpy(b, &kPbemCampaignMode, 4); }),
         kSecuritySlotInPlay},
        {"a PBEM campaign's opening purchase",
         turnfile::Edited(kSlot, At(sent, kPbemOpeningPurchase, 0), 21, [](uint8_t* b) { b[0] = kModePbemCampaign; }),
         kSecuritySlotInPlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Receive(c.file), c.code);
    }
    // Nothing of the refusals was remembered: the file as sent still passes, and so does the next.
    EXPECT_EQ(Receive(sent), kSecurityOk);
    EXPECT_EQ(Receive(next), kSecurityOk);
}

// The places each machine hands on and takes back, in both kinds of game: the file of the next
// step passes at the machine that sent the one before, the one after it does not.
TEST_F(SlotMemoryTest, EachStepOfABattleAndOfAPbemCampaignIsTakenBackInTurn) {
    struct Step {
        uint8_t campNum;
        uint8_t phase, turn;
        uint16_t battles;
    };
    struct Game {
        const char* what;
        std::vector<Step> steps; // files as they change hands, player 1's first
    };
    const Game games[] = {
        {"a PBEM battle",
         {{0, kPhaseSide1Purchase, 0, 0}, {0, kPhaseSide0Deploys, 0, 0}, {0, kPhaseSide1Moves, 1, 0},
          {0, kPhaseSide0Moves, 2, 0}, {0, kPhaseSide1Moves, 2, 0}, {0, kPhasePbemEndedBySide1, 99, 0}}},
        {"a PBEM campaign",
         {{5, kPbemOpeningPurchase, 0, 0}, {5, kPbemSetUpBattle, 0, 0}, {5, kPbemPlayer2Buys, 0, 0},
          {5, kPbemSide0Moves, 0, 0}, {5, kPbemSide1Moves, 1, 0}, {5, kPbemSide0Moves, 2, 0},
          {5, kPbemSide1Moves, 2, 0}, {5, kPbemReportDue, 3, 1}, {5, kPbemPlayer2Buys, 0, 1},
          {5, kPbemSide0Moves, 0, 1}}},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.what);
        for (size_t i = 0; i + 1 < g.steps.size(); ++i) {
            SCOPED_TRACE(i);
            // This machine wrote step i with its player's password: player 1 for the even steps.
            const Step& s = g.steps[i];
            const int side = i % 2 == 0 ? 0 : 1;
            // Only this machine's player set his password here; the memory is this machine's alone.
            gEmail = {};
            NoteOwnPbemPassword(int16_t(1 - side));
            ASSERT_TRUE(SetPbemPassword(0, "alpha"));
            ASSERT_TRUE(SetPbemPassword(1, "bravo"));
            NoteOwnPbemPassword(int16_t(side));
            winsys::RemoveFile(winsys::ResolvePath(kPbemSlotsFile));
            gCampNum = s.campNum;
            gScenario.phase = s.phase;
            gScenario.turn = s.turn;
            gScenario.battlesFought = s.battles;
            ASSERT_TRUE(WriteSaveFile(kSavePbemGame, kSlot, 0, PbemList()));
            ASSERT_EQ(ReadPbemSlotRecord(kSlot).own, 1 << side);
            const std::string written = folder.Read("PBEM Games/KfEml004.dat");
            auto back = [&](const Step& b) {
                return turnfile::Edited(kSlot, At(written, b.phase, b.turn, b.battles), 21,
                                        [&b](uint8_t* x) { x[0] = b.campNum; });
            };
            EXPECT_EQ(Receive(back(g.steps[i + 1])), kSecurityOk) << "the next step";
            if (i + 2 < g.steps.size()) {
                EXPECT_NE(Receive(back(g.steps[i + 2])), kSecurityOk) << "the step after it";
            }
        }
    }
}

TEST_F(SlotMemoryTest, AGameThisMachineKnowsIsRecognisedInAnotherSlot) {
    const std::string next = At(sent, kPhaseSide0Moves, 6);
    auto into = [](int32_t slot, const std::string& file) { return turnfile::Plain(slot, turnfile::Plain(kSlot, file)); };
    ASSERT_TRUE(folder.Write("PBEM Games/KfEml007.dat", into(7, next)));
    ASSERT_TRUE(ReadSaveFile(kSavePbemGame, 7, 0, PbemList()));
    EXPECT_EQ(CheckPbemSlotMemory(7), kSecurityGameOfOtherSlot);
    // With the holder's verifier over player 1's, it is still known by player 2's.
    const std::string swapped = turnfile::Edited(
        kSlot, next, 33, [](uint8_t* b) { std::memcpy(Email(b)->password[0], Email(b)->password[1], kPasswordLength); });
    ASSERT_TRUE(folder.Write("PBEM Games/KfEml007.dat", into(7, swapped)));
    ASSERT_TRUE(ReadSaveFile(kSavePbemGame, 7, 0, PbemList()));
    EXPECT_EQ(CheckPbemSlotMemory(7), kSecurityGameOfOtherSlot);
    // A new game in that slot, with its own passwords, is no game of this machine's.
    ASSERT_TRUE(SetPbemPassword(0, "charlie"));
    ASSERT_TRUE(SetPbemPassword(1, "delta"));
    gScenario.phase = kPhaseSide1Purchase;
    gScenario.turn = 0;
    EXPECT_EQ(CheckPbemSlotMemory(7), kSecurityOk);
}

// A slot whose game is over here takes a new one, the two-player scenario's first file among them;
// while its game is in play it takes none.
TEST_F(SlotMemoryTest, ANewGameTakesASlotOnlyOnceItsOldGameIsOver) {
    auto fresh = [&](uint8_t phase) {
        return turnfile::Edited(kSlot, At(sent, phase, 0), 33, [](uint8_t* b) {
            Email(b)->password[0][3] ^= 1; // player 1's new verifier
            std::memset(Email(b)->password[1], 0, kPasswordLength);
        });
    };
    EXPECT_EQ(Receive(fresh(kPhaseTournamentStart)), kSecuritySlotInPlay);
    EXPECT_EQ(Receive(fresh(kPhaseSide1Purchase)), kSecuritySlotInPlay);
    // Player 2 ended the battle with his turn: the file that tells it is taken, and remembered.
    EXPECT_EQ(Receive(At(sent, kPhasePbemEndedBySide1, 99)), kSecurityOk);
    EXPECT_EQ(ReadPbemSlotRecord(kSlot).over, 1);
    EXPECT_EQ(Receive(At(sent, kPhaseSide0Moves, 6)), kSecurityTurnNotNewer) << "nothing of it after its end";
    EXPECT_EQ(Receive(fresh(kPhaseTournamentStart)), kSecurityOk);
    EXPECT_EQ(Receive(fresh(kPhaseSide1Purchase)), kSecurityOk);
    // This machine's player is player 2 of the new game: his own verifier is the one he sets now.
    ASSERT_TRUE(SetPbemPassword(1, "charlie"));
    NoteOwnPbemPassword(1);
    gScenario.phase = kPhaseSide0Deploys;
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, kSlot, 0, PbemList()));
    const PbemSlotRecord r = ReadPbemSlotRecord(kSlot);
    EXPECT_EQ(r.own, 2);
    EXPECT_EQ(r.over, 0);
    EXPECT_EQ(std::strncmp(r.verifier[1], gEmail.password[1], kPasswordLength), 0);
}

TEST_F(SlotMemoryTest, ThePlayersOwnVerifierStaysHisAcrossLoads) {
    // A new start of the program: nothing set in this run, the file loaded and played on.
    gEmail = {};
    NoteOwnPbemPassword(0);
    ASSERT_EQ(Receive(At(sent, kPhaseSide0Moves, 6)), kSecurityOk);
    gScenario.phase = kPhaseSide1Moves;
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, kSlot, 0, PbemList()));
    EXPECT_EQ(ReadPbemSlotRecord(kSlot).own, 1) << "player 1's verifier is still this machine's";
    const std::string again = folder.Read("PBEM Games/KfEml004.dat");
    EXPECT_EQ(Receive(turnfile::Edited(kSlot, At(again, kPhaseSide0Moves, 7), 33,
                                       [](uint8_t* b) { Email(b)->password[0][0] = 0; })),
              kSecurityPassword1Changed);
}

TEST_F(SlotMemoryTest, AMissingOrMalformedMemoryKnowsNothingAndIsWrittenAnew) {
    const std::string good = folder.Read(kPbemSlotsFile);
    ASSERT_EQ(good.size(), kPbemSlotsFileBytes);
    EXPECT_EQ(good.compare(0, 12, std::string(kPbemSlotsTag, 12)), 0);
    uint32_t count;
    std::memcpy(&count, good.data() + 12, 4);
    EXPECT_EQ(count, 250u);
    // The slot's record at its place: known, player 1's own, the game mode and phase, Full, both
    // verifiers, the turn.
    const size_t at = kPbemSlotsHeaderBytes + kSlot * kPbemSlotRecordBytes;
    EXPECT_EQ(good[at], 1);
    EXPECT_EQ(good[at + 1], 1);
    EXPECT_EQ(good[at + 3], kPhaseSide1Moves);
    EXPECT_EQ(good.compare(at + 8, kPasswordLength, gEmail.password[0], kPasswordLength), 0);
    EXPECT_EQ(good.compare(at + 18, kPasswordLength, gEmail.password[1], kPasswordLength), 0);
    EXPECT_EQ(ReadPbemSlotRecord(kSlot + 1).known, 0) << "a slot never written";

    const std::string zeroed =
        turnfile::Edited(kSlot, sent, 33, [](uint8_t* b) { Email(b)->password[0][0] = 0; });
    std::string badRecord = good;
    badRecord[at + 1] = 9;
    std::string noTerminator = good;
    std::memset(&noTerminator[at + 8], 'x', kPasswordLength);
    const std::string oldRecords = good.substr(0, 10) + "OT" + good.substr(12, 4 + 250 * 32);
    const std::pair<const char*, std::string> damaged[] = {
        {"cut short", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"another tag", "X" + good.substr(1)},
        {"another count", good.substr(0, 12) + std::string("\xF9\0\0\0", 4) + good.substr(16)},
        {"an own mark of 9", badRecord},
        {"a verifier without its terminator", noTerminator},
        {"records of 32 bytes under the first tag", oldRecords},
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

// The last slot has its record at the end of the memory; the slot after it has none and changes
// nothing.
TEST_F(SlotMemoryTest, TheLastSlotIsRememberedAndTheOneAfterItIsNot) {
    const int32_t last = kPbemSlots - 1;
    // Another game, with passwords of its own.
    ASSERT_TRUE(SetPbemPassword(0, "echo"));
    NoteOwnPbemPassword(0);
    ASSERT_TRUE(SetPbemPassword(1, "foxtrot"));
    gScenario.phase = kPhaseSide1Moves;
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, int16_t(last), 0, PbemList()));
    const std::string memory = folder.Read(kPbemSlotsFile);
    ASSERT_EQ(memory.size(), kPbemSlotsFileBytes);
    const size_t at = kPbemSlotsHeaderBytes + size_t(last) * kPbemSlotRecordBytes;
    EXPECT_EQ(memory[at], 1);
    EXPECT_EQ(memory.compare(at + 8, kPasswordLength, gEmail.password[0], kPasswordLength), 0);
    EXPECT_EQ(ReadPbemSlotRecord(last).known, 1);
    EXPECT_EQ(ReadPbemSlotRecord(kSlot).known, 1) << "the first slot written keeps its record";
    const std::string lastFile = folder.Read("PBEM Games/KfEml249.dat");
    ASSERT_TRUE(folder.Write("PBEM Games/KfEml249.dat", turnfile::Edited(last, lastFile, 33, [](uint8_t* b) {
        Email(b)->password[0][0] = 0;
    })));
    ASSERT_TRUE(ReadSaveFile(kSavePbemGame, int16_t(last), 0, PbemList()));
    EXPECT_EQ(CheckPbemSlotMemory(last), kSecurityPassword1Changed);

    RememberPbemSlot(kPbemSlots);
    EXPECT_EQ(folder.Read(kPbemSlotsFile), memory);
    EXPECT_EQ(ReadPbemSlotRecord(kPbemSlots).known, 0);
    EXPECT_EQ(CheckPbemSlotMemory(kPbemSlots), kSecurityOk);
}

// The memory written whole beside itself and then renamed over the old one: a rename that fails
// after that leaves no work file behind, is told, and nothing of the new record is taken for known.
TEST_F(SlotMemoryTest, AFailedRenameOfTheMemoryIsToldAndLeavesNoRecord) {
    ASSERT_TRUE(winsys::RemoveFile(winsys::ResolvePath(kPbemSlotsFile)));
    // A folder in the memory's place: the work file is written, the rename over it fails.
    ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/" + kPbemSlotsFile));
    ASSERT_TRUE(folder.Write(std::string(kPbemSlotsFile) + "/keep", "x"));
    testing::internal::CaptureStderr();
    gScenario.phase = kPhaseSide1Moves;
    EXPECT_TRUE(WriteSaveFile(kSavePbemGame, kSlot, 0, PbemList())) << "the turn file itself is written";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(kPbemSlotsFile), std::string::npos) << err;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_EQ(ReadPbemSlotRecord(kSlot).known, 0);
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
