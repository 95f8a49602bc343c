/*
 * Runs the scrambling, the security store, the password fields, the check after a load and the
 * masked entry against files in a temporary game folder. The turn-file tests share one path:
 * UpdatePbemSecurityState records a secured game, WriteSaveFile writes it, ReadSaveFile brings it
 * back and CheckPbemTurnSecurity judges it. State lives in globals such as gEmail, gPbemBlock,
 * gScenario and gSecurityRecord, so a test sets or clears what it depends on. Passwords and OOB
 * files must be in place before a battle's start is recorded, because the record is made from
 * them.
 */
#include "game/files/pbem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/files/saveblock.h"
#include "game/shell/heap.h"
#include "game/shell/inputline.h"
#include "game/shell/random.h"
#include "game/shell/screenkit_fixture.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"
#include "testkit/testkit.h"

namespace {

// Test content for a slot file: the 15-character save tag, five zeros, then bytes that repeat only
// after 251 steps, so a shifted or swapped stretch shows. Byte 35 is 245 and byte 36 is 252 % 251
// = 1. For n below 20 the tag itself is cut.
std::string Pattern(size_t n) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; ++i)
        s[i] = char(i < 20 ? "KFVTS_SAVE_V100\0\0\0\0\0"[i] : (i * 7) % 251);
    return s;
}

// Reads a counter from the store's raw bytes, past ReadSecurityRecord and its repair. Slot 3,
// counter 0 lies at 3 * 1576 + 23 * 4 = 4820. The copy avoids an unaligned read; the caller must
// have made sure that the record is there, since nothing checks the length.
int32_t StoredCounter(const std::string& store, int slot, int which) {
    int32_t v;
    std::memcpy(&v, store.data() + size_t(slot) * kSecurityRecordBytes + kSecurityCounterWord[which] * 4, 4);
    return v;
}

// The scramble key is global and outlives a test, so it is loaded again on both sides of each
// test. The folder is a member and therefore exists before SetUp and until after TearDown.
class ScrambleTest : public ::testing::Test {
  protected:
    void SetUp() override { LoadScrambleKey(); }
    void TearDown() override { LoadScrambleKey(); }
    testkit::TempGameFolder folder;
};

// Takes both kinds of slot file through a scramble and back, at slots 12 and 412, and then shows
// that the slot takes part in the result.
TEST_F(ScrambleTest, ScramblingTwiceWithTheSlotRestoresTheFileAndAnotherSlotDoesNot) {
    const std::string plain = Pattern(5000);
    for (bool tournament : {false, true}) {
        SCOPED_TRACE(tournament ? "tournament" : "PBEM");
        const std::string path = tournament ? "Tournaments/KfTScn412.dat" : "PBEM Games/KfEml012.dat";
        const int slot = tournament ? 412 : 12;
        ASSERT_TRUE(folder.Write(path, plain));
        ASSERT_TRUE(ScrambleSlotFile(slot, tournament));
        const std::string scrambled = folder.Read(path);
        ASSERT_EQ(scrambled.size(), plain.size());
        EXPECT_NE(scrambled.compare(0, 15, plain, 0, 15), 0) << "a scrambled file never shows the tag";
        // The work file has the same name with the last three letters replaced, as KfEml012.new,
        // and must be gone once the rewrite has succeeded.
        EXPECT_FALSE(winsys::FileExists(winsys::ResolvePath(path.substr(0, path.size() - 3) + "new")));
        ASSERT_TRUE(UnscrambleSlotFile(slot, tournament));
        EXPECT_EQ(folder.Read(path), plain);
        // Scrambled for this slot, unscrambled as if for the next one.
        std::string other = scrambled;
        // ScrambleByte undoes itself, so slot 12 here would give the plain text back; slot 13 must
        // not.
        for (size_t p = 0; p < other.size(); ++p)
            other[p] = char(ScrambleByte(uint8_t(other[p]), uint32_t(p), slot + 1));
        EXPECT_NE(other, plain);
    }
    EXPECT_FALSE(ScrambleSlotFile(77, false)) << "no file to scramble";
}

TEST_F(ScrambleTest, TheKeyComesFromTheSettingsAndAMalformedOneKeepsTheBuiltInKey) {
    // Scrambling 32 zero bytes gives a fingerprint of the key in force, so two keys can be
    // compared without access to the key itself.
    auto scrambledFirstBytes = [] {
        std::string s;
        for (uint32_t p = 0; p < 32; ++p)
            s += char(ScrambleByte(0, p, 3));
        return s;
    };
    const std::string builtIn = scrambledFirstBytes();
    const std::string ini = std::string(gGameFolder) + "\\game data\\VASKGAME.INI";
    ASSERT_TRUE(folder.Write("game data/VASKGAME.INI", std::string("[Game]\n")));
    ASSERT_TRUE(
        winsys::WritePrivateProfileString("PBEM", "ScrambleKey", "00112233445566778899aabbccddeeff", ini));
    // ScrambleByte works with the key loaded last; a changed setting has no effect until this
    // call.
    LoadScrambleKey();
    const std::string own = scrambledFirstBytes();
    EXPECT_NE(own, builtIn);
    // The scrambling must undo itself under a key from the settings too. The positions run to 63,
    // past the key's 16 bytes, and the largest value, 63 * 3 = 189, still fits a byte.
    for (uint32_t p = 0; p < 64; ++p)
        EXPECT_EQ(ScrambleByte(ScrambleByte(uint8_t(p * 3), p, 3), p, 3), uint8_t(p * 3));
    // One key is too short, another has the right 32 characters but two that are not hex digits.
    // The player's own key is in force when the loop begins, so a refused setting must bring the
    // built-in key back and not leave the previous one standing.
    for (const char* bad : {"0011", "zz112233445566778899aabbccddeeff", ""}) {
        ASSERT_TRUE(winsys::WritePrivateProfileString("PBEM", "ScrambleKey", bad, ini));
        LoadScrambleKey();
        EXPECT_EQ(scrambledFirstBytes(), builtIn) << bad;
    }
}

class StoreTest : public ::testing::Test {
  protected:
    testkit::TempGameFolder folder;
};

TEST_F(StoreTest, AMissingStoreIsMadeWithFreshCountersAndTheFixedTime) {
    CreateSecurityStore();
    const std::string store = folder.Read(kSecurityStoreFile);
    ASSERT_EQ(store.size(), kSecurityStoreBytes);
    // The first, an inner and the last slot. A fresh counter is the slot plus the counter's offset
    // and not 0: loads of player 1 in slot 7 start at 7 + 1171 = 1178.
    for (int slot : {0, 7, 249})
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(StoredCounter(store, slot, c), slot + kSecurityCounterOffset[c]);
    uint64_t time = 0;
    ASSERT_TRUE(winsys::GetFileTime(winsys::ResolvePath(kSecurityStoreFile), time));
    EXPECT_EQ(time, SecurityStoreTime());
    // The records are filled up with random words, so a store made anew would differ; equal bytes
    // prove that the second call left it alone.
    CreateSecurityStore();
    EXPECT_EQ(folder.Read(kSecurityStoreFile), store) << "a sound store is kept at start-up";
}

TEST_F(StoreTest, AStoreOfTheWrongSizeKeepsItsWholeRecordsAndGetsTheMissingOnesFresh) {
    // A store whose record 3 has counted loads, failures and quits.
    CreateSecurityStore();
    // The record is read first so that the filler around the six counters is written back as it
    // was.
    ASSERT_TRUE(ReadSecurityRecord(3));
    for (int c = 0; c < 6; ++c)
        gSecurityRecord[kSecurityCounterWord[c]] = 100 + c;
    ASSERT_TRUE(WriteSecurityRecord(3));
    const std::string sound = folder.Read(kSecurityStoreFile);
    auto counted = [](const std::string& store) {
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(StoredCounter(store, 3, c), 100 + c) << c;
    };
    auto fresh = [](const std::string& store, int slot) {
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(StoredCounter(store, slot, c), slot + kSecurityCounterOffset[c]) << slot << "/" << c;
    };
    // 100 * 1576 + 788 = 158,388 bytes: records 0 to 99 are whole and record 100 is not, so it
    // counts as missing.
    const size_t cut = 100 * kSecurityRecordBytes + kSecurityRecordBytes / 2; // record 100 half there
    // The second size is one byte too long, 394,001. There all 250 records are whole and only the
    // extra byte has to go.
    for (size_t size : {cut, size_t(kSecurityStoreBytes + 1)}) {
        SCOPED_TRACE(size);
        std::string broken = sound;
        // resize does both jobs: it cuts the short case and appends an 'x' in the long one.
        broken.resize(size, 'x');
        ASSERT_TRUE(folder.Write(kSecurityStoreFile, broken));
        CreateSecurityStore();
        const std::string store = folder.Read(kSecurityStoreFile);
        ASSERT_EQ(store.size(), kSecurityStoreBytes);
        counted(store);
        // Record 100 is the first one made anew and 249 the last, so both ends of the replaced
        // stretch are looked at.
        if (size == cut) {
            fresh(store, 100);
            fresh(store, 249);
        } else {
            EXPECT_EQ(StoredCounter(store, 249, 0), StoredCounter(sound, 249, 0));
        }
    }
    // Cut between start-ups: a read repairs it and reads the slot, kept or fresh; a write keeps
    // the whole records around its own.
    std::string broken = sound;
    broken.resize(cut);
    ASSERT_TRUE(folder.Write(kSecurityStoreFile, broken));
    ASSERT_TRUE(ReadSecurityRecord(3));
    EXPECT_EQ(gSecurityRecord[kSecurityCounterWord[kCounterFail2]], 100 + kCounterFail2);
    // The repair has to reach the file, not just the record in memory.
    EXPECT_EQ(folder.Read(kSecurityStoreFile).size(), kSecurityStoreBytes);
    ASSERT_TRUE(folder.Write(kSecurityStoreFile, broken));
    ASSERT_TRUE(ReadSecurityRecord(200));
    // Slot 200 lay behind the cut, so the read gives its fresh value, 200 + 1171 = 1371.
    EXPECT_EQ(gSecurityRecord[kSecurityCounterWord[kCounterLoads1]],
              200 + kSecurityCounterOffset[kCounterLoads1]);
    ASSERT_TRUE(folder.Write(kSecurityStoreFile, broken));
    // gSecurityRecord still holds slot 200's record from the read above. It goes to slot 150 with
    // this one counter changed, which is why no other counter of slot 150 is compared below.
    gSecurityRecord[kSecurityCounterWord[kCounterQuits1]] = 7;
    ASSERT_TRUE(WriteSecurityRecord(150));
    const std::string written = folder.Read(kSecurityStoreFile);
    ASSERT_EQ(written.size(), kSecurityStoreBytes);
    counted(written);
    EXPECT_EQ(StoredCounter(written, 150, kCounterQuits1), 7);
    // Slot 120 lies between the cut and the written record; a write past the end must fill that
    // gap with fresh records.
    fresh(written, 120);
}

// Sets the same password for both sides and checks the stored field byte by byte, then the
// matching, then the clearing.
TEST(PbemPasswordTest, FieldsHoldASaltedHashThatMatchesTheTypedTextInAnyCase) {
    gEmail = {};
    const auto start = std::chrono::steady_clock::now();
    SetPbemPassword(0, "Alpha9");
    // The hash is slow by design, but a player waits for it, so it is held under a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Built with an explicit length, so the searches cover all ten bytes and would see text behind
    // a zero.
    const std::string field(gEmail.password[0], kPasswordLength);
    EXPECT_EQ(field.find("Alpha9"), std::string::npos);
    EXPECT_EQ(field.find("alpha9"), std::string::npos);
    EXPECT_EQ(field[kPasswordLength - 1], '\0');
    // The field is handled as a zero-terminated string; a zero within the first nine bytes would
    // cut the hash short.
    EXPECT_EQ(std::strlen(gEmail.password[0]), size_t(kPasswordLength - 1)) << "no zero inside the hash";
    EXPECT_TRUE(AnyPbemPassword());
    EXPECT_TRUE(PbemPasswordMatches(0, "Alpha9"));
    EXPECT_TRUE(PbemPasswordMatches(0, "ALPHA9"));
    EXPECT_FALSE(PbemPasswordMatches(0, "Alpha"));
    EXPECT_FALSE(PbemPasswordMatches(1, "Alpha9")) << "side 1 has none";
    SetPbemPassword(1, "Alpha9");
    EXPECT_NE(std::memcmp(gEmail.password[0], gEmail.password[1], kPasswordLength), 0) << "salted";
    EXPECT_TRUE(PbemPasswordMatches(1, "alpha9"));
    std::strcpy(gEmail.password[1], "alpha9"); // a field holding a password in the clear is refused
    EXPECT_FALSE(PbemPasswordMatches(1, "alpha9"));
    // An empty text and a null pointer both clear a field. AnyPbemPassword turns false only when
    // both sides are empty.
    SetPbemPassword(0, "");
    SetPbemPassword(1, nullptr);
    EXPECT_FALSE(AnyPbemPassword());
}

// A PBEM game of two humans on slot 5, started by player 1 with both nations' OOB files present.
class TurnFileTest : public ::testing::Test {
  public:
    // The members are public because the prepare functions in the table of security results reach
    // folder through a TurnFileTest reference, which protected access would not allow from a
    // derived test.
    static constexpr int kSlot = 5;
    // Builds the game in the order the record needs: OOB files and store first, then cleared
    // globals, nations and passwords, and the recording last. Some tests call it again to start
    // over, so it must reset whatever they change.
    void SetUp() override {
        ASSERT_TRUE(CreateBlockHeap(20'000'000));
        LoadScrambleKey();
        ASSERT_TRUE(folder.Write("game data/oobs/obat001.obf", std::string("FIRST NATION")));
        ASSERT_TRUE(folder.Write("game data/oobs/obat002.obf", std::string("SECOND")));
        ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/PBEM Games"));
        CreateSecurityStore();
        gEmail = {};
        gPbemBlock = {};
        // Tests of the campaign mode leave their value here, and the check answers differently in
        // that mode.
        gPBEMMode = 0;
        gComputerPlayer[0] = gComputerPlayer[1] = 0;
        // The nation numbers choose the OOB files: 1 is obat001.obf and 2 is obat002.obf.
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
        gScenario.turn = 4;
        gScenario.month = 6;
        gScenario.year = 44;
        gMaxX = gMaxY = 40;
        // Must come before the update below, which records nothing for a game without passwords.
        SetPbemPassword(0, "alpha");
        SetPbemPassword(1, "bravo");
        gScenario.phase = 6; // a new battle: the slot, the nations and player 1's folder are recorded
        UpdatePbemSecurityState(kSlot, 0, 0, 0, -1);
        // Set only after the recording: in phase 6 a later update would record the start of the
        // battle again.
        gScenario.phase = 3; // player 1 to move
    }
    void TearDown() override { DestroyBlockHeap(); }
    // The default save blocks plus those a PBEM game needs; 55 is the security state, without
    // which a load could not bring it back. The list is copied afresh on each call, so the added
    // ids do not pile up, and it is static so that the returned pointer stays valid.
    static const uint32_t* List() {
        static BlockIdList ids;
        std::memcpy(ids, gDefaultBlockIds, sizeof ids);
        for (uint32_t id : {48u, 49u, 50u, 55u, 58u})
            AddBlockId(id, ids);
        return ids;
    }
    // The slot names the file and is independent of gPbemBlock.slot: Save(7) writes file 7 with a
    // game that still says slot 5.
    static bool Save(int slot = kSlot) { return WriteSaveFile(kSavePbemGame, int16_t(slot), 0, List()); }
    static bool Load(int slot = kSlot) { return ReadSaveFile(kSavePbemGame, int16_t(slot), 0, List()); }
    // Gives -1 when the load fails, a value no security result has, so a file that cannot be read
    // is not mistaken for a judged one. The check works on what the load has just put into the
    // globals.
    static int16_t LoadAndCheck(int slot = kSlot) {
        if (!Load(slot)) return -1;
        return CheckPbemTurnSecurity(slot);
    }
    // The number is padded to three digits: slot 5 is "PBEM Games/KfEml005.dat".
    std::string SlotFile(int slot = kSlot) const {
        char name[64];
        std::snprintf(name, sizeof name, "PBEM Games/KfEml%.3d.dat", slot);
        return name;
    }
    testkit::TempGameFolder folder;
};

TEST_F(TurnFileTest, ATurnFileSentAndReceivedPassesItsCheckAndReportsItsPaths) {
    ASSERT_TRUE(Save());
    const std::string sent = folder.Read(SlotFile());
    EXPECT_NE(sent.compare(0, 15, "KFVTS_SAVE_V100"), 0) << "scrambled on disk";
    // Exchanged by hand: copied out, the slot file gone, copied back in.
    ASSERT_TRUE(winsys::CopyFile(winsys::ResolvePath(SlotFile()), folder.Path() + "/outbox.dat", false));
    ASSERT_TRUE(winsys::RemoveFile(winsys::ResolvePath(SlotFile())));
    ASSERT_TRUE(winsys::CopyFile(folder.Path() + "/outbox.dat", winsys::ResolvePath(SlotFile()), false));
    // Memory is wiped so that the values found after the load can only have come from the file.
    gPbemBlock = {};
    gScenario.turn = 0;
    EXPECT_EQ(LoadAndCheck(), kSecurityOk);
    EXPECT_EQ(gScenario.turn, 4);
    EXPECT_EQ(folder.Read(SlotFile()), sent) << "the file stays scrambled after a load";
    const std::string report = folder.Read(kPbemPathsFile);
    EXPECT_NE(report.find("Game         save slot : 5\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Game         Turn      : 4\n"), std::string::npos);
    EXPECT_NE(report.find("Current Player         : Player 1\n"), std::string::npos);
    EXPECT_NE(report.find("Player 1     directory : " + winsys::GetCurrentDirectory() + "\n"),
              std::string::npos);
    // Player 2 has not set up yet, so his folder is empty. That does not fail the check here,
    // because player 1 is to move.
    EXPECT_NE(report.find("Player 2     directory : \n"), std::string::npos);
    EXPECT_NE(report.find("Player 2 nation        : 2 "), std::string::npos);
}

TEST_F(TurnFileTest, AReportThatCannotBeWrittenIsToldAndTheOldReportStaysWhole) {
    ASSERT_TRUE(Save());
    ASSERT_TRUE(folder.Write(kPbemPathsFile, std::string("the report of an earlier check\n")));
    {
        // Writes to the report fail while this object lives; the block ends before the old report
        // is read back.
        testkit::FailingWrites full(kPbemPathsFile);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LoadAndCheck(), kSecurityOk) << "the check itself is not changed";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "winKFTRV: cannot write \"PBEMPaths.txt\": " + std::string(std::strerror(ENOSPC)) + "\n");
    }
    EXPECT_EQ(folder.Read(kPbemPathsFile), "the report of an earlier check\n");
}

TEST_F(TurnFileTest, AFolderLongerThanThePathFieldPassesItsOwnCheckAndAMoveIsStillCaught) {
    namespace fs = std::filesystem;
    // Two folders whose first 300 characters agree: a field cut to them could not tell them apart,
    // and a comparison with the cut field would call the first one moved.
    const fs::path base = fs::path(folder.Path()) / std::string(140, 'a') / std::string(140, 'b');
    // The two paths differ in their last character only, far behind the 238 characters that the
    // field keeps as text.
    const fs::path first = base / (std::string(100, 'c') + "1"), moved = base / (std::string(100, 'c') + "2");
    // Both folders get the same OOB files, so that the folder is the one thing left to differ when
    // the check runs in the second.
    for (const fs::path& p : {first, moved}) {
        fs::create_directories(p / "game data" / "oobs");
        fs::create_directories(p / "PBEM Games");
        for (const char* oob : {"obat001.obf", "obat002.obf"})
            fs::copy_file(fs::path(folder.Path()) / "game data" / "oobs" / oob,
                          p / "game data" / "oobs" / oob);
    }
    fs::current_path(first);
    CreateSecurityStore();
    // SetUp recorded the short folder; the start is recorded again from the long one, which is now
    // the current directory.
    gPbemBlock = {};
    gScenario.phase = 6;
    UpdatePbemSecurityState(kSlot, 0, 0, 0, -1);
    gScenario.phase = 3;
    // A shortened path fills the field exactly: 238 characters, "~" and 16 digits make 255, and
    // the zero is the 256th byte.
    EXPECT_EQ(std::strlen(gPbemBlock.folder1), size_t(kPbemFolderLength - 1));
    ASSERT_TRUE(Save());
    EXPECT_EQ(LoadAndCheck(), kSecurityOk) << "its own folder is no changed path";
    // folder.Read takes paths relative to the temporary folder, hence the conversion. The report
    // must show the real path and not the shortened field.
    EXPECT_NE(folder.Read(fs::relative(first / kPbemPathsFile, folder.Path()).string())
                  .find("Current Game directory : " + first.string() + "\n"),
              std::string::npos)
        << "the report names the folder whole";

    // The whole game folder copied elsewhere, store and turn file with it.
    for (const std::string& f : {std::string(kSecurityStoreFile), SlotFile()})
        fs::copy_file(first / f, moved / f);
    fs::current_path(moved);
    EXPECT_EQ(LoadAndCheck(), kSecurityPath1Changed);
    // The current directory belongs to the whole process, so it is put back before anything else
    // depends on it.
    fs::current_path(folder.Path());

    // The field of a long folder is compared without regard to case, as a short one is.
    char field[kPbemFolderLength];
    PbemFolderField(first.string(), field);
    std::string upper = first.string();
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_TRUE(SamePbemFolder(field, upper));
    // The kept characters agree for both paths, so the digest alone tells them apart.
    EXPECT_FALSE(SamePbemFolder(field, moved.string()));
    PbemFolderField("/short/folder", field);
    EXPECT_STREQ(field, "/short/folder") << "a path that fits is kept as it is";
}

TEST_F(TurnFileTest, TamperedOrMovedTurnFilesAreRefused) {
    ASSERT_TRUE(Save());
    std::string bytes = folder.Read(SlotFile());
    std::string tampered = bytes;
    tampered[22] ^= 0x40; // inside the first record's block id
    ASSERT_TRUE(folder.Write(SlotFile(), tampered));
    EXPECT_FALSE(Load());
    ASSERT_TRUE(folder.Write(SlotFile(), bytes.substr(0, bytes.size() - 3)));
    EXPECT_FALSE(Load()) << "cut short";
    // The bytes are a good file of slot 5 under slot 6's name; the slot goes into the scrambling,
    // so the content comes out wrong.
    ASSERT_TRUE(folder.Write(SlotFile(6), bytes));
    EXPECT_FALSE(Load(6)) << "scrambled for slot 5, it does not read as slot 6";
    // The untouched bytes must still load, which shows that the refusals came from the changes and
    // that a refused load leaves nothing behind that spoils the next.
    ASSERT_TRUE(folder.Write(SlotFile(), bytes));
    EXPECT_TRUE(Load());
}

// Plays a turn and then goes back to the file from before it. The old file says 0 loads and the
// store says 1, so the check counts a failure for player 1 and saves the game with the store's
// numbers, 1 load and 1 failure.
TEST_F(TurnFileTest, AnOldCopyOfTheTurnFileCountsAFailureAndIsResavedWithTheStoreCounters) {
    ASSERT_TRUE(Save());
    const std::string before = folder.Read(SlotFile());
    ASSERT_EQ(LoadAndCheck(), kSecurityOk);
    UpdatePbemSecurityState(kSlot, 0, 1, 0, -1); // player 1 starts his turn
    ASSERT_TRUE(Save());
    ASSERT_TRUE(folder.Write(SlotFile(), before)); // and loads the copy kept from before it
    EXPECT_EQ(LoadAndCheck(), kSecurityCountsMismatch);
    const std::string store = folder.Read(kSecurityStoreFile);
    EXPECT_EQ(StoredCounter(store, kSlot, kCounterFail1), 1);
    EXPECT_EQ(StoredCounter(store, kSlot, kCounterLoads1), 1);
    EXPECT_NE(folder.Read(SlotFile()), before) << "re-saved";
    // Cleared so that the counters compared below are those of the re-saved file.
    gPbemBlock = {};
    EXPECT_EQ(LoadAndCheck(), kSecurityOk) << "the re-saved file agrees with the store";
    EXPECT_EQ(gPbemBlock.failures1, 1);
    EXPECT_EQ(gPbemBlock.loads[0], 1);
}

// A table of single changes to a good saved game and the code each must give. A prepare function
// that changes the game in memory has to save it again, since the load that follows overwrites
// memory.
TEST_F(TurnFileTest, EachSecurityResultComesFromItsPreparedFiles) {
    struct Case {
        const char* what;
        std::function<void(TurnFileTest&)> prepare; // after the game was saved on slot 5
        int slot;
        int16_t code;
        bool reseeds; // the generator is reseeded from the clock before the code is returned
    };
    const std::string here = winsys::GetCurrentDirectory();
    std::string upper = here;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    const Case cases[] = {
        {"nothing changed", [](TurnFileTest&) {}, kSlot, kSecurityOk, true},
        {"player 1's OOB file missing",
         [](TurnFileTest& t) { winsys::RemoveFile(winsys::ResolvePath("game data/oobs/obat001.obf")); },
         kSlot, kSecurityOob1Missing, true},
        {"player 1's OOB file changed",
         [](TurnFileTest& t) { t.folder.Write("game data/oobs/obat001.obf", std::string("FIRST NATIOM")); },
         kSlot, kSecurityOob1Changed, true},
        {"player 2's OOB file changed",
         [](TurnFileTest& t) { t.folder.Write("game data/oobs/obat002.obf", std::string("SECONE")); }, kSlot,
         kSecurityOob2Changed, true},
        {"player 2's OOB file missing",
         [](TurnFileTest& t) { winsys::RemoveFile(winsys::ResolvePath("game data/oobs/obat002.obf")); },
         kSlot, kSecurityOob2Missing, true},
        {"player 1's folder differs only in case",
         [upper](TurnFileTest&) {
             // Written into the block and saved, so the file carries the folder in capitals while
             // the game still runs in the real one.
             std::snprintf(gPbemBlock.folder1, sizeof gPbemBlock.folder1, "%s", upper.c_str());
             Save();
         },
         kSlot, kSecurityOk, true},
        {"player 1 moved the game",
         [](TurnFileTest&) {
             std::snprintf(gPbemBlock.folder1, sizeof gPbemBlock.folder1, "/somewhere/else");
             Save();
         },
         kSlot, kSecurityPath1Changed, true},
        {"player 2 to move from a folder never recorded",
         [](TurnFileTest&) {
             // Phase 4 makes player 2 the side to move, so now his folder is compared, and SetUp
             // recorded none for him.
             gScenario.phase = 4;
             Save();
         },
         kSlot, kSecurityPath2Changed, true},
        {"saved into another slot", [](TurnFileTest&) { Save(7); }, 7, kSecurityWrongSlot, false},
        {"the opponent's failures changed in the store",
         [](TurnFileTest&) {
             // Changes the store alone. Player 1 is to move, so a difference in player 2's
             // failures is reported as the opponent's and not as a count mismatch.
             ReadSecurityRecord(kSlot);
             ++gSecurityRecord[kSecurityCounterWord[kCounterFail2]];
             WriteSecurityRecord(kSlot);
         },
         kSlot, kSecurityOpponentReloaded, false},
        {"the store cut short: the slot's record made fresh, unlike the file's",
         [](TurnFileTest& t) { t.folder.Write(kSecurityStoreFile, std::string(10, 'x')); }, kSlot,
         kSecurityCountsMismatch, true},
        {"a PBEM campaign with its OOB files as recorded",
         [](TurnFileTest&) { gPBEMMode = kPbemCampaignMode, Save(); }, kSlot, kSecurityCampaignOk, false},
        {"a PBEM campaign with player 1's OOB file changed",
         [](TurnFileTest& t) {
             // The mode is saved with the good OOB file still there; the change afterwards shows
             // that a campaign game has its OOB files checked as well.
             gPBEMMode = kPbemCampaignMode;
             Save();
             t.folder.Write("game data/oobs/obat001.obf", std::string("CHANGED"));
         },
         kSlot, kSecurityOob1Changed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new recording, so files removed or counters changed by the one
        // before do not carry over.
        SetUp();
        ASSERT_TRUE(Save());
        c.prepare(*this);
        ASSERT_TRUE(Load(c.slot));
        constexpr uint64_t kMarker = 0x123456789ABCDEF0ull; // no seed gives upper bits
        // Set after the load and right before the check, so that a change in the generator can
        // only be the check's doing.
        SetRandomState(kMarker);
        EXPECT_EQ(CheckPbemTurnSecurity(c.slot), c.code);
        // A seed from the clock is the scripted clock's last reading, taken by the reseed.
        const uint64_t seeded = uint32_t(winsys::scripted::Now() * 22695477u + 1u);
        if (c.reseeds)
            EXPECT_EQ(RandomState(), seeded);
        else
            EXPECT_EQ(RandomState(), kMarker) << "neither reseeded nor drawn from";
        TearDown();
    }
    // The loop ended with a TearDown, so the game is set up again for these calls and for the
    // framework's own TearDown.
    SetUp();
    // Valid slots are 0 to 249; 250 is the first one past the end.
    EXPECT_EQ(CheckPbemTurnSecurity(250), kSecurityUnknown);
    EXPECT_EQ(CheckPbemTurnSecurity(-1), kSecurityUnknown);
}

TEST_F(TurnFileTest, ANationMissingAtTheStartStaysMissingAndIsChangedOnceItsFileAppears) {
    ASSERT_TRUE(winsys::RemoveFile(winsys::ResolvePath("game data/oobs/obat002.obf")));
    gScenario.phase = 6;
    UpdatePbemSecurityState(kSlot, 0, 0, 0, -1);
    // A missing file is recorded as 1, not as the -1 that OobCheckValue gives.
    EXPECT_EQ(gPbemBlock.oobCheck[1], 1);
    gScenario.phase = 3;
    ASSERT_TRUE(Save());
    EXPECT_EQ(LoadAndCheck(), kSecurityOob2Missing);
    ASSERT_TRUE(folder.Write("game data/oobs/obat002.obf", std::string("SECOND")));
    // The file still records 1, while the new file's bytes sum to 444 and give 443, so the nation
    // now counts as changed.
    EXPECT_EQ(LoadAndCheck(), kSecurityOob2Changed);
}

// The start of a new battle (phase 6) and of a PBEM campaign battle (phase 11) record the slot, the
// nations' check values and player 1's folder and clear player 2's; player 2's set-up (phase 1)
// records only his folder; a turn (phase 3) records none of them.
TEST_F(TurnFileTest, WhatEachPhaseRecordsInTheSecurityState) {
    const std::string here = winsys::GetCurrentDirectory();
    struct Case {
        uint8_t phase;
        bool started, secondSetUp;
    } cases[] = {{6, true, false}, {11, true, false}, {1, false, true}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.phase));
        // Planted values that no recording here would give, so a kept field can be told from a
        // rewritten one.
        gPbemBlock.slot = 77;
        gPbemBlock.oobCheck[0] = gPbemBlock.oobCheck[1] = 0;
        std::snprintf(gPbemBlock.folder1, sizeof gPbemBlock.folder1, "one before");
        std::snprintf(gPbemBlock.folder2, sizeof gPbemBlock.folder2, "two before");
        gScenario.phase = c.phase;
        UpdatePbemSecurityState(kSlot, 0, 0, 0, -1);
        EXPECT_EQ(gPbemBlock.slot, c.started ? kSlot : 77);
        EXPECT_EQ(gPbemBlock.oobCheck[0] != 0, c.started);
        EXPECT_EQ(gPbemBlock.oobCheck[1] != 0, c.started);
        EXPECT_EQ(std::string(gPbemBlock.folder1), c.started ? here : "one before");
        // Three outcomes: cleared by a start, so that a folder of the last game does not linger;
        // set by player 2's set-up; otherwise kept.
        EXPECT_EQ(std::string(gPbemBlock.folder2), c.started ? "" : c.secondSetUp ? here : "two before");
    }
}

TEST_F(TurnFileTest, TheStoreMirrorsTheCountersAndOnlySecuredGamesTouchIt) {
    // Different numbers for loads and quits, so that swapped counters would show.
    UpdatePbemSecurityState(kSlot, 1, 2, 3, -1);
    const std::string store = folder.Read(kSecurityStoreFile);
    EXPECT_EQ(StoredCounter(store, kSlot, kCounterLoads2), 2);
    EXPECT_EQ(StoredCounter(store, kSlot, kCounterQuits2), 3);
    EXPECT_EQ(gPbemBlock.quits2, 3);
    EXPECT_EQ(gPbemBlock.slot, kSlot);
    int32_t sum = 0;
    for (char ch : std::string("FIRST NATION"))
        sum += uint8_t(ch);
    // The bytes of "FIRST NATION" sum to 881, so the recorded value is 880.
    EXPECT_EQ(gPbemBlock.oobCheck[0], sum - 1) << "the byte sum with the end-of-file value";
    // The neighbouring slot still has its fresh value, 1177: the write stayed within its own
    // record.
    EXPECT_EQ(StoredCounter(store, 6, kCounterLoads1), 6 + kSecurityCounterOffset[kCounterLoads1]);
    SetPbemPassword(0, "");
    SetPbemPassword(1, "");
    UpdatePbemSecurityState(kSlot, 1, 5, 5, -1);
    EXPECT_EQ(gPbemBlock.quits2, 3) << "an open game keeps no counters";
}

} // namespace

namespace {

class MaskedEntryTest : public screenkit_test::ScreenFixture {};

// Global because the drawing hook gets no argument through which a test could hand it a list.
std::vector<std::string> gDrawn;
void RecordDrawn(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gDrawn.push_back(text ? text : "");
}

TEST_F(MaskedEntryTest, ATypedPasswordShowsOnlyAsterisksAndEscapeEmptiesIt) {
    namespace sc = winsys::scripted;
    gDrawn.clear();
    gTextDrawHook = RecordDrawn;
    // The keys are queued before InputMaskedLine runs and are played while it waits for input; the
    // pauses leave it time to draw between letters.
    for (char c : std::string("Secret")) {
        sc::TypeText(std::string(1, c));
        sc::Wait(20);
    }
    sc::Wait(20);
    // Queued ahead of the Return key, so the picture is taken while the line is still being
    // edited.
    sc::Call([] { EXPECT_FALSE(testkit::SaveLastFrame("pbem_masked_password").empty()); });
    sc::Key(winsys::VK_RETURN);
    char typed[kPasswordLength] = {};
    EXPECT_TRUE(InputMaskedLine(4, typed, kPasswordLength, 3, 3, true));
    EXPECT_STREQ(typed, "Secret");
    EXPECT_NE(std::find(gDrawn.begin(), gDrawn.end(), "******"), gDrawn.end());
    // Looks at everything drawn, not just the last text, because a letter shown for one frame
    // would already give the password away. An empty text passes.
    for (const std::string& t : gDrawn)
        EXPECT_EQ(t.find_first_not_of('*'), std::string::npos) << "shown in the clear: " << t;

    // Twelve characters for a buffer of ten: nine are kept, the last byte is the zero, and 9, A
    // and B are dropped.
    for (char c : std::string("0123456789AB")) {
        sc::TypeText(std::string(1, c));
        sc::Wait(20);
    }
    sc::Key(winsys::VK_RETURN);
    EXPECT_TRUE(InputMaskedLine(4, typed, kPasswordLength, 3, 3, true));
    EXPECT_STREQ(typed, "012345678") << "nine characters fit";
    sc::TypeText("x");
    sc::Wait(20);
    // typed still holds the nine digits from before, so Escape has to empty the buffer as well as
    // return false.
    sc::Key(winsys::VK_ESCAPE);
    EXPECT_FALSE(InputMaskedLine(4, typed, kPasswordLength, 3, 3, false));
    EXPECT_STREQ(typed, "");
    // The hook is global and would go on recording in later tests.
    gTextDrawHook = nullptr;
}

TEST_F(MaskedEntryTest, APasswordTypedWithNoPauseIsStoredAsTypedAndMatchesWhenTypedAgain) {
    namespace sc = winsys::scripted;
    // With no pauses several keys can be waiting at once; none may be lost or change places. The
    // line break ends the entry.
    sc::TypeTextWithoutPause("Tz9kQm2w\n");
    char typed[kPasswordLength] = {};
    ASSERT_TRUE(InputMaskedLine(4, typed, kPasswordLength, 3, 3, true));
    // The exact text is compared here because the password match below ignores letter case and
    // would not notice a changed one.
    EXPECT_STREQ(typed, "Tz9kQm2w");
    SetPbemPassword(0, typed);
    sc::TypeTextWithoutPause("Tz9kQm2w\n");
    ASSERT_TRUE(InputMaskedLine(4, typed, kPasswordLength, 3, 3, true));
    EXPECT_TRUE(PbemPasswordMatches(0, typed));
    // Removes the password so that later tests do not find a secured game.
    std::memset(&gEmail, 0, sizeof gEmail);
}

} // namespace
