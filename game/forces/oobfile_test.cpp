/*
 * Tests the entry records and the OOB file reader and writer on images built in memory and files
 * put in a temporary game folder. Images made by NationImage carry the nation number in their
 * first comment byte, which shows whose image gOobImage holds after a load. That buffer and
 * gOobNation are global, so the order of loads within a test matters: each load starts from what
 * the one before it left. File opens are counted through a trace hook to tell a cached answer from
 * a real read.
 */
#include "game/forces/oobfile.h"

#include "game/forces/oobentries.h"
#include "game/forces/oobfixture.h"
#include "platform/winsys/files.h"

#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Binary mode and the raw buffer iterator keep every byte, whitespace and line ends included. A
// file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Writes the bytes as given, without WriteOobFile, so that tests can make files of a wrong length.
void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A small image meant to pass the check: the unit's weapon number 1 points at the weapon put in
// just before.
std::vector<uint8_t> NationImage(uint8_t nation) {
    auto img = BlankOobImage();
    PutOobWeapon(img.data(), 1, MakeWeapon("Rifle", 1, 8));
    PutOobUnit(img.data(), 1, MakeUnit("Rifle Squad", 68, nation, 1));
    img[kOobComment] = nation; // tells the images apart
    return img;
}

// The expected offsets are plain numbers instead of column constants. A shifted column would still
// agree between the put and get functions, and only fixed positions show it.
TEST(OobEntries, ColumnsLandAtTheirOffsets) {
    auto img = BlankOobImage();
    OobUnitEntry u = MakeUnit("Tank", 59, 12, 3);
    // Two different bytes, so that a swapped byte order is noticed.
    u.cost = 0x1234;
    u.rounds[2][1] = 77;
    u.armour[13] = 99;
    u.desertIconId = 0xBEEF;
    ASSERT_TRUE(PutOobUnit(img.data(), 7, u));
    OobFormationEntry f{};
    f.members[9] = 1005;
    f.experienceMod = -3;
    ASSERT_TRUE(PutOobFormation(img.data(), 5, f));
    OobWeaponEntry w = MakeWeapon("Gun", 3, 20);
    w.kill[1] = 44;
    ASSERT_TRUE(PutOobWeapon(img.data(), 249, w));

    // Each offset is column start + entry * values per entry + index, with two bytes to a word:
    // 33080 + 7 * 8 + 5 is the second rounds value of weapon slot 2 of unit 7.
    struct Case {
        uint32_t at;
        uint8_t value;
    } cases[] = {
        {10080 + 7 * 15, 'T'},
        {25080 + 7, 59},
        {29080 + 7 * 4, 3},
        {33080 + 7 * 8 + 5, 77},
        {42080 + 7 * 14 + 13, 99},
        {72080 + 14, 0x34},
        {72080 + 15, 0x12},
        {74080 + 7, 12},
        {103080 + 14, 0xEF},
        {103080 + 15, 0xBE},
        {151080 + 5 * 20 + 18, 1005 & 0xFF},
        {151080 + 5 * 20 + 19, 1005 >> 8},
        {173080 + 5, uint8_t(-3)},
        {80 + 249 * 15, 'G'},
        {3830 + 249, 3},
        {5330 + 249 * 2 + 1, 44},
        {6080 + 249, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(img[c.at], c.value) << "offset " << c.at;

    // One past the last unit, one past the last weapon, and a negative number.
    EXPECT_FALSE(PutOobUnit(img.data(), 1000, u));
    EXPECT_FALSE(PutOobWeapon(img.data(), 250, w));
    EXPECT_FALSE(PutOobFormation(img.data(), -1, f));
}

TEST(OobFile, WriteAndReadKeepEveryByte) {
    TempGameFolder folder;
    auto img = BlankOobImage();
    // Entry 0, the reserved ranges and the spare columns hold bytes no rule models.
    for (uint32_t i = 0; i < kOobFileSize; ++i)
        img[i] = uint8_t(i * 7 + 3);
    // The pattern also put numbers of 250 and more in the weapon columns, which ReadOobFile would
    // refuse; this loop and the next bring weapons below 250 and members below 2000.
    for (int e = 0; e < kOobUnitEntries; ++e)
        for (int s = 0; s < 4; ++s)
            SetOobByte(img.data(), kOobWeapons, e, uint8_t((e + s) % 250), 4, s);
    for (int f = 0; f < kOobFormationEntries; ++f)
        for (int m = 0; m < 10; ++m)
            SetOobWord(img.data(), kOobMembers, f, uint16_t((f * 10 + m) % 2000), 10, m);
    // Comes after the loops, which would otherwise overwrite this unit's weapons.
    OobUnitEntry u = MakeUnit("Scout Car", 32, 7, 2);
    u.slope[3] = -12;
    PutOobUnit(img.data(), 998, u);

    ASSERT_TRUE(WriteOobFile(OobFilePath(7), img.data()));
    // The file can equal img because the pattern's first zero is at byte 219 (219 * 7 + 3 = 1536),
    // past the comment, so WriteOobFile finds no tail to clear.
    EXPECT_EQ(ReadBytes(folder.root() / "game data/oobs/obat007.obf"), img);

    std::vector<uint8_t> back(kOobFileSize);
    ASSERT_TRUE(ReadOobFile(OobFilePath(7), back.data()));
    EXPECT_EQ(back, img);
    OobUnitEntry got = GetOobUnit(back.data(), 998);
    EXPECT_STREQ(got.name, "Scout Car");
    EXPECT_EQ(got.slope[3], -12);
    // Comparing raw memory works because the record is packed and has no padding bytes.
    EXPECT_EQ(std::memcmp(&got, &u, sizeof u), 0);
}

TEST(OobFile, LoadReadsOnceAndKeepsTheLastNationOnFailure) {
    TempGameFolder folder;
    WriteNationFile(12, NationImage(12));
    WriteNationFile(7, NationImage(7));

    ASSERT_EQ(LoadOobFile(12), gOobImage);
    EXPECT_EQ(gOobNation, 12);
    EXPECT_EQ(gOobImage[kOobComment], 12);
    // The cached nation is served without touching the file.
    std::filesystem::remove(folder.root() / "game data/oobs/obat012.obf");
    // The file is gone by now, so only the cached image can answer.
    EXPECT_EQ(LoadOobFile(12), gOobImage);

    ASSERT_EQ(LoadOobFile(7), gOobImage);
    EXPECT_EQ(gOobImage[kOobComment], 7);

    // Every refused load leaves nation 7's image in place.
    auto shortFile = NationImage(3);
    // One byte short is enough for a refusal.
    shortFile.resize(kOobFileSize - 1);
    WriteBytes(folder.root() / "game data/oobs/obat003.obf", shortFile);
    auto badWeapon = NationImage(5);
    // 250 is the first weapon number past the table, in the last slot of the last unit, so the
    // check has to reach the end of the column.
    SetOobByte(badWeapon.data(), kOobWeapons, 999, 250, 4, 3);
    WriteNationFile(5, badWeapon);
    auto badMember = NationImage(6);
    SetOobWord(badMember.data(), kOobMembers, 0, 2000, 10, 0);
    WriteNationFile(6, badMember);

    // In turn: a short file, a bad weapon, a bad member, a deleted file whose image nation 7 has
    // replaced, a file that was not written, and two numbers outside 0..999.
    for (int16_t nation : {3, 5, 6, 12, 99, -1, 1000}) {
        EXPECT_EQ(LoadOobFile(nation), nullptr) << nation;
        EXPECT_EQ(gOobNation, 7);
        EXPECT_EQ(gOobImage[kOobComment], 7);
        EXPECT_STREQ(OobName(gOobImage, kOobUnitName, 1), "Rifle Squad");
    }
}

std::vector<std::string> gOpened;
void NoteOpen(const std::string& resolved, const char*) {
    gOpened.push_back(resolved);
}

// While a scope is open, nations taken in turn are each read from their file once, a missing one
// too; after it, every change of nation reads the file again.
TEST(OobFile, AReadScopeReadsEachNationsFileOnce) {
    TempGameFolder folder;
    WriteNationFile(12, NationImage(12));
    WriteNationFile(7, NationImage(7));
    // An earlier test may have left one of these nations loaded, which would hide an open from the
    // count.
    ForgetOobCache();
    gOpened.clear();
    winsys::SetOpenTrace(NoteOpen);
    {
        const OobReadScope reads;
        for (int16_t nation : {12, 7, 12, 44, 7, 44, 12}) {
            const uint8_t* img = LoadOobFile(nation);
            if (nation == 44) {
                EXPECT_EQ(img, nullptr);
                continue;
            }
            ASSERT_EQ(img, gOobImage);
            EXPECT_EQ(gOobNation, nation);
            EXPECT_EQ(gOobImage[kOobComment], nation);
        }
        // One open each for 12, 7 and the missing 44, out of seven loads.
        EXPECT_EQ(gOpened.size(), 3u);
    }
    gOpened.clear();
    // Nation 12 is still loaded from the scope, so starting with 7 makes each of the three loads a
    // change of nation; starting with 12 would open one file fewer.
    for (int16_t nation : {7, 12, 7})
        ASSERT_EQ(LoadOobFile(nation), gOobImage);
    EXPECT_EQ(gOpened.size(), 3u);
    // Takes the hook off again, so later tests do not add to gOpened.
    winsys::SetOpenTrace(nullptr);
}

TEST(OobFile, ALongerFileIsReadByItsFirstBytes) {
    TempGameFolder folder;
    auto longFile = NationImage(4);
    longFile.insert(longFile.end(), 500, 0xEE);
    WriteBytes(folder.root() / "game data/oobs/obat004.obf", longFile);
    ASSERT_EQ(LoadOobFile(4), gOobImage);
    EXPECT_EQ(gOobNation, 4);
    // Cuts off the 500 extra bytes, leaving what the image should hold.
    longFile.resize(kOobFileSize);
    EXPECT_EQ(std::vector<uint8_t>(gOobImage, gOobImage + kOobFileSize), longFile);
}

TEST(OobFile, TheCommentIsWrittenZeroPaddedAfterItsText) {
    TempGameFolder folder;
    auto img = BlankOobImage();
    std::memset(img.data() + kOobComment, 'x', kOobCommentLength);
    // Nine bytes are the eight characters and the terminator; the x bytes behind them must come
    // out as zeros.
    std::memcpy(img.data() + kOobComment, "Nation 7", 9); // its terminator, then stale bytes
    ASSERT_TRUE(WriteOobFile(OobFilePath(7), img.data()));
    const auto written = ReadBytes(folder.root() / "game data/oobs/obat007.obf");
    ASSERT_EQ(written.size(), kOobFileSize);
    EXPECT_EQ(std::memcmp(written.data(), "Nation 7", 8), 0);
    for (int i = 8; i < kOobCommentLength; ++i)
        EXPECT_EQ(written[size_t(i)], 0) << i;
    // Clearing must stop at the end of the comment.
    EXPECT_TRUE(
        std::equal(written.begin() + kOobCommentLength, written.end(), img.begin() + kOobCommentLength));
}

// The highest numbers allowed, next to the refused 250 and 2000 of the load test.
TEST(OobFile, IndexesAtTheTableEdgesAreAccepted) {
    auto img = BlankOobImage();
    SetOobByte(img.data(), kOobWeapons, 999, 249, 4, 3);
    SetOobWord(img.data(), kOobMembers, 999, 1999, 10, 9);
    EXPECT_TRUE(IsOobImageValid(img.data()));
}

// LoadOobFile asks for the lower-case path, while the folder and file on disk differ from it in
// case.
TEST(OobFile, FolderAndFileNamesMatchWhateverTheirCase) {
    TempGameFolder folder;
    std::filesystem::rename(folder.root() / "game data/oobs", folder.root() / "game data/OObs");
    WriteBytes(folder.root() / "game data/OObs/OBAT011.OBF", NationImage(11));
    ASSERT_NE(LoadOobFile(11), nullptr);
    EXPECT_EQ(gOobImage[kOobComment], 11);
}

TEST(OobFile, NamesAndOlderEraFiles) {
    EXPECT_EQ(OobFilePath(7), "game data/oobs/obat007.obf");
    EXPECT_EQ(OobFilePath(112), "game data/oobs/obat112.obf");
    EXPECT_EQ(OlderEraOobFilePath(7), "game data/oobs/Kfob007.obf");
    EXPECT_TRUE(IsOlderEraOobFile("game data/oobs/KFOB012.OBF"));
    EXPECT_TRUE(IsOlderEraOobFile("C:\\old\\kfob001.obf"));
    // Only the last path component counts, so a folder named kfob does not make a file older-era.
    EXPECT_FALSE(IsOlderEraOobFile("kfob/obat001.obf"));
    EXPECT_FALSE(IsOlderEraOobFile("obat001.obf"));
}

} // namespace
