#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"

#include <gtest/gtest.h>

#include <functional>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/mapdata.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/opfire.h"
#include "game/files/prefs.h"
#include "game/files/recorder.h"
#include "game/files/turnfile_fixture.h"
#include "game/files/storedblocks_fixture.h"
#include "game/map/zoomterrain.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/shapecache.h"
#include "platform/winsys/files.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    return std::vector<uint8_t>(v.begin(), v.end());
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& in, uint8_t& flag) {
    uint32_t n = uint32_t(in.size());
    const uint8_t* p = PackRle(n, flag, in.data());
    std::vector<uint8_t> out(p, p + n);
    if (gPackBuffer) FreeBlock(gPackBuffer);
    gPackBuffer = nullptr;
    return out;
}

class PackingTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(CreateBlockHeap(20'000'000)); }
    void TearDown() override { DestroyBlockHeap(); }
};

TEST_F(PackingTest, PacksTheByteExactCases) {
    struct Case {
        const char* what;
        std::vector<uint8_t> in;
        uint8_t flag;
        std::vector<uint8_t> out;
    };
    std::vector<uint8_t> same300(300, 0x55), alternating(200);
    for (size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = i % 2 ? 'B' : 'A';
    // A run is seen only when its third byte lies inside a record's 127 bytes.
    std::vector<uint8_t> distinct124(124), distinct125(125);
    for (size_t i = 0; i < distinct125.size(); ++i)
        distinct125[i] = uint8_t(i < 124 ? (distinct124[i] = uint8_t(i)) : i);
    auto join = [](std::vector<uint8_t> a, std::initializer_list<std::vector<uint8_t>> more) {
        for (const auto& m : more)
            a.insert(a.end(), m.begin(), m.end());
        return a;
    };
    const std::vector<uint8_t> run10(10, 200), run4(4, 200);
    const Case cases[] = {
        {"a run whose third byte ends the record", join(distinct124, {run4}), 1,
         join(Bytes({124}), {distinct124, Bytes({0x84, 200})})},
        {"a run whose third byte is past the record", join(distinct125, {run10}), 1,
         join(Bytes({127}), {distinct125, Bytes({200, 200, 0x88, 200})})},
        {"literals then a run", Bytes({0x41, 0x42, 0x43, 0x43, 0x43, 0x43}), 1,
         Bytes({0x02, 0x41, 0x42, 0x84, 0x43})},
        {"a run then a literal", Bytes({0x41, 0x41, 0x41, 0x41, 0x42}), 1, Bytes({0x84, 0x41, 0x01, 0x42})},
        {"not shorter stays raw", Bytes({0x41, 0x42, 0x43}), 0, Bytes({0x41, 0x42, 0x43})},
        {"300 equal bytes", same300, 1, Bytes({0xFF, 0x55, 0xFF, 0x55, 0xAE, 0x55})},
        {"alternating stays raw", alternating, 0, alternating},
        {"two equal bytes stay literal", Bytes({7, 7, 8, 8, 8, 8, 8}), 1, Bytes({2, 7, 7, 0x85, 8})},
        {"a pair goes on into the literals after it", Bytes({7, 7, 8, 9, 5, 5, 5, 5, 5, 5}), 1,
         Bytes({4, 7, 7, 8, 9, 0x86, 5})},
        {"a pair inside literals does not end them", Bytes({1, 2, 2, 4, 3, 3, 3, 3, 3, 3}), 1,
         Bytes({4, 1, 2, 2, 4, 0x86, 3})},
        {"a pair at the end is a literal", Bytes({8, 8, 8, 8, 8, 7, 7}), 1, Bytes({0x85, 8, 2, 7, 7})},
        {"three equal bytes are a run", Bytes({5, 5, 5, 6, 6, 6, 6, 6}), 1, Bytes({0x83, 5, 0x85, 6})},
        {"three after literals are a run", Bytes({1, 2, 5, 5, 5, 6, 6, 6, 6}), 1,
         Bytes({2, 1, 2, 0x83, 5, 0x84, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t flag = 9;
        EXPECT_EQ(Pack(c.in, flag), c.out);
        EXPECT_EQ(flag, c.flag);
    }
}

// A table of every kind of record at once, its packing worked out by hand from the rule: runs of
// 127, 128 and 129 bytes (the bytes past 127 begin a literal), runs of 2 and 3, literals of 126
// (the window ends inside the run after it), 127 and 128 bytes. Placed after runs of 3 to 70 bytes
// it starts at every place of an eight- or sixty-four-byte word.
TEST_F(PackingTest, PacksEveryKindOfRecordAtEveryAlignment) {
    auto run = [](int count, int value) { return std::vector<uint8_t>(size_t(count), uint8_t(value)); };
    auto rising = [](int count, int from) {
        std::vector<uint8_t> v;
        for (int i = 0; i < count; ++i)
            v.push_back(uint8_t(from + i));
        return v;
    };
    std::vector<uint8_t> table, packed;
    auto add = [](std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
        to.insert(to.end(), more.begin(), more.end());
    };
    add(table, run(127, 0x11));
    add(packed, Bytes({0xFF, 0x11}));
    add(table, run(128, 0x22));
    add(table, Bytes({0x01, 0x02}));
    add(table, run(3, 0x33));
    add(packed, Bytes({0xFF, 0x22, 0x03, 0x22, 0x01, 0x02, 0x83, 0x33}));
    add(table, run(129, 0x44));
    add(table, Bytes({0x55, 0x55, 0x66}));
    add(table, run(4, 0x77));
    add(packed, Bytes({0xFF, 0x44, 0x05, 0x44, 0x44, 0x55, 0x55, 0x66, 0x84, 0x77}));
    add(table, rising(126, 0x80));
    add(table, run(5, 0x09));
    add(packed, Bytes({0x7F}));
    add(packed, rising(126, 0x80));
    add(packed, Bytes({0x09, 0x84, 0x09}));
    add(table, rising(127, 0x10));
    add(table, run(3, 0x0A));
    add(packed, Bytes({0x7F}));
    add(packed, rising(127, 0x10));
    add(packed, Bytes({0x83, 0x0A}));
    add(table, rising(128, 0x20));
    add(table, run(4, 0x0B));
    add(packed, Bytes({0x7F}));
    add(packed, rising(127, 0x20));
    add(packed, Bytes({0x01, 0x9F, 0x84, 0x0B}));
    add(table, run(2, 0x0D));
    add(packed, Bytes({0x02, 0x0D, 0x0D}));
    for (int lead = 3; lead <= 70; ++lead) {
        SCOPED_TRACE(lead);
        std::vector<uint8_t> in = run(lead, 0xEE), out = Bytes({128 + lead, 0xEE});
        add(in, table);
        add(out, packed);
        uint8_t flag = 9;
        EXPECT_EQ(Pack(in, flag), out);
        EXPECT_EQ(flag, 1);
    }
}

// The packing's scan taken step by step as the format describes it: bytes are taken in one at a
// time, keeping the current run, until a run of three that follows other bytes, a different byte
// after a run of three, 127 bytes or the end.
std::vector<uint8_t> PackByTheScan(const std::vector<uint8_t>& d, uint8_t& flag) {
    std::vector<uint8_t> out;
    const size_t n = d.size();
    for (size_t p = 0; p < n;) {
        size_t k = 0, runStart = p, run = 0;
        uint8_t value = 0;
        while (p + k < n && k < 127) {
            const uint8_t b = d[p + k];
            if (run > 0 && b == value) {
                ++run;
                ++k;
                if (run == 3 && k > run) break;
                continue;
            }
            if (run >= 3) break;
            value = b;
            runStart = p + k;
            run = 1;
            ++k;
        }
        if (run < 3) {
            out.push_back(uint8_t(k));
            out.insert(out.end(), d.begin() + long(p), d.begin() + long(p + k));
            p += k;
        } else if (runStart == p) {
            out.push_back(uint8_t(128 + run));
            out.push_back(value);
            p += run;
        } else {
            out.push_back(uint8_t(runStart - p));
            out.insert(out.end(), d.begin() + long(p), d.begin() + long(runStart));
            p = runStart;
        }
    }
    flag = out.size() < n ? 1 : 0;
    return flag ? out : d;
}

// Runs of every length around the word sizes and the 127-byte cap, pairs, and literals of few
// values (so that runs of three begin anywhere among them) or longer than a record, at every length
// up to a few hundred bytes and in blocks of tens of kilobytes.
TEST_F(PackingTest, PacksAsTheScanDoesWhateverTheRunsAndLiterals) {
    std::mt19937 rng(79);
    for (int trial = 0; trial < 3000; ++trial) {
        const size_t target = trial < 2500 ? size_t(trial % 400) : 20'000 + rng() % 50'000;
        std::vector<uint8_t> in;
        while (in.size() < target) {
            const uint32_t kind = rng() % 4;
            const uint8_t v = uint8_t(rng() % (trial % 3 == 0 ? 3 : 256));
            if (kind == 0) {
                in.insert(in.end(), 1 + rng() % (rng() % 4 == 0 ? 300 : 20), v);
            } else if (kind == 1) {
                in.insert(in.end(), 2, v);
            } else {
                for (uint32_t i = 0, m = 1 + rng() % (rng() % 8 == 0 ? 300 : 40); i < m; ++i)
                    in.push_back(uint8_t(rng() % (kind == 2 ? 4 : 256)));
            }
        }
        in.resize(target);
        uint8_t expectedFlag = 9, flag = 9;
        const std::vector<uint8_t> expected = PackByTheScan(in, expectedFlag);
        ASSERT_EQ(Pack(in, flag), expected) << "trial " << trial << ", " << in.size() << " bytes";
        ASSERT_EQ(flag, expectedFlag) << "trial " << trial;
        if (!flag) continue;
        std::vector<uint8_t> back(in.size());
        ASSERT_EQ(UnpackRle(expected.data(), uint32_t(expected.size()), back.data(), uint32_t(back.size())),
                  in.size());
        ASSERT_EQ(back, in) << "trial " << trial;
    }
}

TEST_F(PackingTest, UnpackRestoresAndStaysInsideBothBuffers) {
    std::mt19937 rng(7);
    std::vector<uint8_t> data(50'000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (i / 300) % 3 == 0 ? uint8_t(rng()) : uint8_t(i / 1000);
    uint8_t flag;
    const std::vector<uint8_t> packed = Pack(data, flag);
    ASSERT_EQ(flag, 1);
    std::vector<uint8_t> back(data.size());
    EXPECT_EQ(UnpackRle(packed.data(), uint32_t(packed.size()), back.data(), uint32_t(back.size())),
              data.size());
    EXPECT_EQ(back, data);

    // Cut to the capacity, to the source left, and a run control with no value byte writes nothing.
    uint8_t small[4] = {};
    const uint8_t run[] = {0x90, 0x11};
    EXPECT_EQ(UnpackRle(run, 2, small, 4), 4u);
    const uint8_t literal[] = {0x05, 1, 2};
    EXPECT_EQ(UnpackRle(literal, 3, small, 4), 2u);
    const uint8_t lone[] = {0x01, 9, 0x85};
    EXPECT_EQ(UnpackRle(lone, 3, small, 4), 1u);
    // The size alone, as the reader stages a block, is what the unpacking writes.
    EXPECT_EQ(UnpackedRleSize(packed.data(), uint32_t(packed.size()), 6'000'000), data.size());
    EXPECT_EQ(UnpackedRleSize(packed.data(), uint32_t(packed.size()), 777), 777u);
    EXPECT_EQ(UnpackedRleSize(run, 2, 4), 4u);
    EXPECT_EQ(UnpackedRleSize(literal, 3, 4), 2u);
    EXPECT_EQ(UnpackedRleSize(lone, 3, 4), 1u);
}

TEST_F(PackingTest, DataNearTheBufferSizeIsStoredRawUnlessItPacks) {
    std::mt19937 rng(3);
    std::vector<uint8_t> data(kPackBufferSize - 10);
    for (auto& b : data)
        b = uint8_t(rng());
    uint32_t n = uint32_t(data.size());
    uint8_t flag = 9;
    EXPECT_EQ(PackRle(n, flag, data.data()), data.data());
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(n, data.size());
    FreeBlock(gPackBuffer);
    gPackBuffer = nullptr;
    // A block as large that does pack is packed as the scan packs it.
    for (size_t i = 0; i < data.size(); ++i)
        if ((i / 300) % 2) data[i] = uint8_t(i / 3000);
    uint8_t expectedFlag = 9;
    const std::vector<uint8_t> expected = PackByTheScan(data, expectedFlag);
    ASSERT_EQ(expectedFlag, 1);
    EXPECT_TRUE(Pack(data, flag) == expected);
    EXPECT_EQ(flag, 1);
}

TEST(BlockIdLists, AddAndFind) {
    BlockIdList list;
    std::memcpy(list, gDefaultBlockIds, sizeof list);
    EXPECT_TRUE(HasBlockId(59, list));
    EXPECT_FALSE(HasBlockId(48, list));
    EXPECT_FALSE(HasBlockId(0, list));
    EXPECT_TRUE(AddBlockId(48, list));
    EXPECT_TRUE(AddBlockId(48, list)); // already there
    EXPECT_TRUE(HasBlockId(48, list));
    BlockIdList full;
    for (int i = 0; i < kSaveBlockRows; ++i)
        full[i] = uint32_t(i + 1);
    EXPECT_FALSE(AddBlockId(60, full));
    EXPECT_EQ(FindSaveBlock(44), -1);
    EXPECT_EQ(FindSaveBlock(0), -1);
    EXPECT_EQ(gSaveBlockTable[FindSaveBlock(59)].sizeRule, 986002);
    int used = 0;
    for (const SaveBlockEntry& e : gSaveBlockTable)
        used += e.id != 0;
    EXPECT_EQ(used, 57);
}

// Every table filled with a seeded pattern that passes the load checks.
void FillGame(uint32_t seed) {
    std::mt19937 rng(seed);
    for (const SaveBlockEntry& e : gSaveBlockTable) {
        if (!e.address || e.sizeRule <= 0 || e.id == 48) continue;
        auto* p = static_cast<uint8_t*>(e.address);
        for (int32_t i = 0; i < e.sizeRule; ++i)
            p[i] = uint8_t(rng());
    }
    std::memset(gUnit, 0, sizeof gUnit);
    for (int u = 0; u < 40; ++u) {
        UnitRecord& r = gUnit[u * 3];
        std::snprintf(r.name, sizeof r.name, "U%u-%d", seed, u);
        r.inUse = 1;
        r.side = uint8_t(u % 2);
        r.formation = uint16_t(u % 2); // formation 0 of side 0, formation 1 of side 1
        r.leader = kNoUnit;
        r.crewLink = kNoUnit;
        r.carriedBy = -1;
        r.firstPassenger = -1;
        r.unitType = kNoUnit;
        r.nation = uint8_t(seed % 90);
        r.men = uint8_t(rng());
        for (int s = 0; s < 4; ++s)
            r.weapon[s] = -1;
    }
    for (int i = 0; i < kHexCount; ++i) {
        gBlock[i].label = uint8_t(i % 100);
        gEdge[i].count = uint8_t(i % 7);
        gTerId[i] = int16_t(i % 700);
    }
    gMaxX = int32_t(20 + seed % 140);
    gMaxY = int32_t(20 + seed % 180);
    for (int i = 0; i < kMapObjectCount; ++i) {
        gLoc[i].x = int16_t(i % 3 ? (i + seed) % gMaxX : -1);
        gLoc[i].y = int16_t(i % 3 ? (i * 7) % gMaxY : -1);
    }
    for (auto& f : gWay)
        for (WayPoint& w : f)
            w = {uint16_t(rng() % 160), uint16_t(rng() % 200)};
    std::snprintf(gMapName, sizeof gMapName, "map %u", seed);
    std::snprintf(gScenName, sizeof gScenName, "scenario %u", seed);
    std::memset(&gEmail, 0, sizeof gEmail);
    gEmail.compSide = 2;
    std::memset(gLeader, 0, sizeof gLeader);
    std::memset(gForm, 0, sizeof gForm);
    for (uint16_t f = 0; f < 2; ++f) {
        gForm[f].inUse = 1;
        gForm[f].side = f;
    }
    gScenario.month = uint8_t(1 + seed % 12);
    gScenario.season = uint8_t(seed % 3);
    gScenario.nation[0] = 3;
    gScenario.nation[1] = 7;
    gScenario.mapSide[0] = 0;
    gScenario.mapSide[1] = 1;
    gPref = PreferencesRecord{};
    gPref.PREF_HIT0 = int16_t(50 + seed % 100);
    gPref.PREF_SOUND_VOL = int16_t(seed % 5);
    for (int i = 0; i < kMapTextCount; ++i)
        std::snprintf(gMapText[i], kMapTextLength, "label %d/%u", i, seed);
    std::snprintf(gPbemBlock.folder1, kPbemFolderLength, "/one");
    std::snprintf(gPbemBlock.folder2, kPbemFolderLength, "/two");
    for (int16_t u = 0; u < 1000; ++u) {
        OpFireFilterRecord* f = OpFireFilterOf(u);
        f->overwatchX = uint16_t(u % 2 ? kNoOverwatch : u % 160);
        f->overwatchY = uint16_t(u % 2 ? kNoOverwatch : u % 200);
    }
    gUnitCount = 118;
    // The loaders place every unit's ID tag again: the game saved has its tags where they belong.
    PlaceUnitIdTags();
}

std::vector<uint8_t> Image(uint32_t id) {
    const SaveBlockEntry& e = gSaveBlockTable[FindSaveBlock(int32_t(id))];
    const auto* p = static_cast<const uint8_t*>(e.address);
    return std::vector<uint8_t>(p, p + e.sizeRule);
}
std::vector<std::vector<uint8_t>> Snapshot() {
    std::vector<std::vector<uint8_t>> all;
    for (const SaveBlockEntry& e : gSaveBlockTable)
        all.push_back(e.address && e.sizeRule > 0 ? Image(e.id) : std::vector<uint8_t>());
    return all;
}

class SaveFileTest : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CreateBlockHeap(40'000'000)); // the screen fixture keeps an arena that exists
        ScreenFixture::SetUp();
        for (const char* d : {"saved games", "scenarios", "maps", "campaigns", "PBEM Games", "Tournaments"})
            ASSERT_TRUE(winsys::CreateDirectory(folder_.Path() + "/" + d));
        gRecorderEnabled = 1;
        std::memset(gComputerPlayer, 0, sizeof gComputerPlayer);
        std::memset(&gEmail, 0, sizeof gEmail); // a password left by another test would be asked for
    }
    void TearDown() override {
        for (int16_t c = 0; c < kRecorderChannels; ++c)
            CloseRecorderChannel(c);
        gScenario.recorderChannel = 0xFFFF;
        ScreenFixture::TearDown();
    }
    std::string File(int16_t kind, int16_t slot, int16_t sub = 0) {
        char name[64];
        BuildSaveFileName(name, sizeof name, kind, slot, sub);
        return folder_.Read(name);
    }
    void Put(int16_t kind, int16_t slot, const std::string& bytes) {
        char name[64];
        BuildSaveFileName(name, sizeof name, kind, slot, 0);
        ASSERT_TRUE(folder_.Write(name, bytes));
    }
    testkit::TempGameFolder folder_;
};

BlockIdList gGameIds, gPbemIds;
const uint32_t* ListOf(int16_t kind) {
    std::memcpy(gGameIds, gDefaultBlockIds, sizeof gGameIds);
    for (uint32_t id : {48u, 49u, 50u})
        AddBlockId(id, gGameIds);
    std::memcpy(gPbemIds, gGameIds, sizeof gPbemIds);
    AddBlockId(55, gPbemIds);
    AddBlockId(58, gPbemIds);
    switch (kind) {
    case kSaveGame:
        return gGameIds;
    case kSavePbemGame:
        return gPbemIds;
    case kSaveMap:
        return gMapBlockIds;
    case kSaveCampaignMap:
        return gCampaignMapBlockIds;
    default:
        return nullptr;
    }
}

TEST_F(SaveFileTest, EveryKindRoundTripsEveryBlockOfItsList) {
    for (int16_t kind = kSaveGame; kind <= kSaveTournament; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        FillGame(100 + kind);
        // Kind 5 reads the map of a campaign battle file written whole.
        const int16_t writeKind = kind == kSaveCampaignMap ? int16_t(kSaveCampaignBattle) : kind;
        ASSERT_TRUE(WriteSaveFile(writeKind, 12, 3, kind == kSaveCampaignMap ? nullptr : ListOf(kind)));
        const auto saved = Snapshot(); // after the save, which marks the scenario record's scrambled byte
        FillGame(900 + kind);
        const auto other = Snapshot();
        ASSERT_TRUE(ReadSaveFile(kind, 12, 3, ListOf(kind)));
        const uint32_t* list = ListOf(kind) ? ListOf(kind) : gDefaultBlockIds;
        for (int r = 0; r < kSaveBlockRows; ++r) {
            const SaveBlockEntry& e = gSaveBlockTable[r];
            if (!e.address || e.sizeRule <= 0 || e.id == 48) continue;
            // The after-load steps rebuild these on purpose.
            const bool rebuilt =
                e.id == 41 || (e.id == 19 && (kind == 2 || kind == 4)) ||
                (kind == 2 && (e.id == 1 || e.id == 23 || e.id == 34 || e.id == 35 || e.id == 37)) ||
                (kind == 3 && e.id == 17);
            // Every load clears the filters, and PBEM and tournament loads the PBEM state, before placing.
            const bool cleared =
                (e.id == 59 || (e.id == 55 && (kind == 6 || kind == 7))) && !HasBlockId(e.id, list);
            if (rebuilt || cleared) continue;
            SCOPED_TRACE(e.name);
            EXPECT_EQ(Image(e.id), HasBlockId(e.id, list) ? saved[r] : other[r]);
        }
    }
}

// Ids of the records of a saved file, in file order.
std::vector<uint32_t> RecordIds(const std::string& file) {
    std::vector<uint32_t> ids;
    ForEachStoredBlock(file, [&](const SaveBlockHeader& h, const uint8_t*) {
        ids.push_back(h.id);
        return true;
    });
    return ids;
}

// With every upper experience slot empty the further block is left out, so the file holds only
// blocks that every reader of the format knows; with one value in it the block is written.
TEST_F(SaveFileTest, UpperExperienceBlockIsWrittenOnlyWhenItHoldsAValue) {
    FillGame(32);
    std::memset(gUnitExp, 0, sizeof gUnitExp);
    std::memset(gLeadExp, 0, sizeof gLeadExp);
    gUnitExp[10] = 40;
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 6, 0, nullptr));
    const auto without = RecordIds(File(kSaveGame, 6));
    EXPECT_EQ(std::count(without.begin(), without.end(), 61u), 0);
    EXPECT_EQ(std::count(without.begin(), without.end(), 25u), 1);
    gLeadExp[999][2] = 1;
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 7, 0, nullptr));
    const auto with = RecordIds(File(kSaveGame, 7));
    EXPECT_EQ(std::count(with.begin(), with.end(), 61u), 1);
    gLeadExp[999][2] = 0;
    ASSERT_TRUE(ReadSaveFile(kSaveGame, 7, 0, nullptr));
    EXPECT_EQ(gLeadExp[999][2], 1);
    EXPECT_EQ(gUnitExp[10], 40);
}

// The experience tables of all 1000 unit and leader slots travel: slots 0..499 in the blocks as they
// always were (1000 and 4000 bytes), slots 500..999 in one further block.
TEST_F(SaveFileTest, ExperienceOfEveryUnitAndLeaderSlotTravels) {
    EXPECT_EQ(gSaveBlockTable[FindSaveBlock(25)].sizeRule, 1000);
    EXPECT_EQ(gSaveBlockTable[FindSaveBlock(24)].sizeRule, 4000);
    EXPECT_EQ(gSaveBlockTable[FindSaveBlock(61)].sizeRule, 5000);
    auto fill = [](uint16_t base) {
        for (int i = 0; i < kExperienceSlots; ++i) {
            gUnitExp[i] = uint16_t(base + 7 * i);
            for (int k = 0; k < 4; ++k)
                gLeadExp[i][k] = uint16_t(base + 4 * i + k);
        }
    };
    auto matches = [](uint16_t base, int from, int to) {
        for (int i = from; i < to; ++i) {
            if (gUnitExp[i] != uint16_t(base + 7 * i)) return false;
            for (int k = 0; k < 4; ++k)
                if (gLeadExp[i][k] != uint16_t(base + 4 * i + k)) return false;
        }
        return true;
    };
    FillGame(31);
    fill(1);
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 3, 0, nullptr));
    fill(5000);
    ASSERT_TRUE(ReadSaveFile(kSaveGame, 3, 0, nullptr));
    EXPECT_TRUE(matches(1, 0, kExperienceSlots));

    // A file without the further block, as older files are: its upper slots come back empty rather
    // than left over from the game before.
    BlockIdList older;
    std::memcpy(older, gDefaultBlockIds, sizeof older);
    for (uint32_t& id : older)
        if (id == 61) id = 0;
    fill(1);
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 4, 0, older));
    fill(5000);
    ASSERT_TRUE(ReadSaveFile(kSaveGame, 4, 0, nullptr));
    EXPECT_TRUE(matches(1, 0, kExperienceSlotsPerBlock));
    for (int i = kExperienceSlotsPerBlock; i < kExperienceSlots; ++i) {
        ASSERT_EQ(gUnitExp[i], 0) << i;
        ASSERT_EQ(gLeadExp[i][3], 0) << i;
    }
    // A reader whose list lacks the block drops its record; a map load touches neither table.
    fill(1);
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 5, 0, nullptr));
    fill(5000);
    ASSERT_TRUE(ReadSaveFile(kSaveGame, 5, 0, gMapBlockIds));
    EXPECT_TRUE(matches(5000, 0, kExperienceSlots));
}

TEST_F(SaveFileTest, PbemAndTournamentFilesAreScrambledOnDiskAndLoadingLeavesThemSo) {
    FillGame(5);
    std::snprintf(gEmail.password[0], kPasswordLength, "secret");
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, 4, 0, ListOf(kSavePbemGame)));
    winsys::scripted::Key('A');
    ASSERT_FALSE(WriteSaveFile(kSaveTournament, 5, 0, nullptr)); // player 1's password refuses
    std::memset(&gEmail, 0, sizeof gEmail);
    ASSERT_TRUE(WriteSaveFile(kSaveTournament, 5, 0, nullptr));
    const std::string pbem = File(kSavePbemGame, 4), tournament = File(kSaveTournament, 5);
    EXPECT_NE(pbem.substr(0, 15), kSaveTag);
    EXPECT_NE(tournament.substr(0, 15), kSaveTag);
    EXPECT_EQ(int64_t(gScenario.scrambled), int64_t(0)); // set only for a scrambled PBEM save
    const auto saved = Snapshot();
    FillGame(6);
    ASSERT_TRUE(ReadSaveFile(kSaveTournament, 5, 0, nullptr));
    EXPECT_EQ(Image(1), saved[FindSaveBlock(1)]);
    ASSERT_TRUE(ReadSaveFile(kSavePbemGame, 4, 0, ListOf(kSavePbemGame)));
    EXPECT_STREQ(gEmail.password[0], "secret");
    EXPECT_EQ(File(kSavePbemGame, 4), pbem);
    EXPECT_EQ(File(kSaveTournament, 5), tournament);
}

TEST_F(SaveFileTest, OlderHeaderIsReadFromOffsetTwelve) {
    FillGame(21);
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 2, 0, nullptr));
    const auto saved = Snapshot();
    std::string file = File(kSaveGame, 2);
    file = std::string("KFVTS_SAVE_x") + file.substr(kSaveTagLength);
    Put(kSaveGame, 2, file);
    char name[64];
    BuildSaveFileName(name, sizeof name, kSaveGame, 2, 0);
    EXPECT_EQ(SaveHeaderLength(name), kOldSaveHeaderLength);
    EXPECT_TRUE(IsSaveFileScrambled(name));
    FillGame(22);
    ASSERT_TRUE(ReadSaveFile(kSaveGame, 2, 0, nullptr));
    EXPECT_EQ(Image(17), saved[FindSaveBlock(17)]);
    EXPECT_EQ(Image(54), saved[FindSaveBlock(54)]);
}

TEST_F(SaveFileTest, BytesInMemoryLoadLikeTheFile) {
    FillGame(23);
    std::snprintf(gEmail.password[0], kPasswordLength, "pw");
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, 3, 0, ListOf(kSavePbemGame)));
    const auto saved = Snapshot();
    const std::string file = File(kSavePbemGame, 3);
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    FillGame(24);
    const auto other = Snapshot();
    EXPECT_FALSE(ReadSaveBytes(kSavePbemGame, 4, bytes, file.size(), nullptr)); // another slot's key
    EXPECT_FALSE(ReadSaveBytes(0, 3, bytes, file.size(), nullptr));
    EXPECT_FALSE(ReadSaveBytes(kSaveGame, 3, nullptr, 40, nullptr));
    EXPECT_EQ(Snapshot(), other);
    ASSERT_TRUE(ReadSaveBytes(kSavePbemGame, 3, bytes, file.size(), ListOf(kSavePbemGame)));
    EXPECT_EQ(Image(1), saved[FindSaveBlock(1)]);
    EXPECT_STREQ(gEmail.password[0], "pw");
}

// A block of a written file as its memory image: found by id, unpacked when it is packed.
std::vector<uint8_t> StoredBlock(const std::string& file, uint32_t id, uint32_t size) {
    for (size_t pos = kSaveTagLength; pos + sizeof(SaveBlockHeader) <= file.size();) {
        uint32_t blockId, length;
        std::memcpy(&blockId, file.data() + pos, 4);
        std::memcpy(&length, file.data() + pos + 4, 4);
        const bool packed = file[pos + 8] != 0;
        pos += sizeof(SaveBlockHeader);
        if (blockId != id) {
            pos += length;
            continue;
        }
        std::vector<uint8_t> image(size);
        const auto* data = reinterpret_cast<const uint8_t*>(file.data() + pos);
        if (packed) {
            EXPECT_EQ(UnpackRle(data, length, image.data(), size), size) << id;
        } else {
            EXPECT_EQ(length, size) << id;
            std::memcpy(image.data(), data, std::min(length, size));
        }
        return image;
    }
    ADD_FAILURE() << "no block " << id;
    return std::vector<uint8_t>(size);
}

struct StoredByte {
    size_t at;     // offset in the record, as the record's layout gives it
    uint8_t value; // little-endian: a 16-bit value's low byte first
};
void ExpectRecordBytes(const std::vector<uint8_t>& block, size_t recordAt,
                       std::initializer_list<StoredByte> bytes) {
    for (const StoredByte& b : bytes)
        EXPECT_EQ(int(block[recordAt + b.at]), int(b.value)) << "offset 0x" << std::hex << b.at;
}

TEST_F(SaveFileTest, StoredRecordsHoldTheirFieldsAtTheLayoutsOffsets) {
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gForm, 0, sizeof gForm);
    std::memset(gLeader, 0, sizeof gLeader);
    std::memset(&gScenario, 0, sizeof gScenario);
    UnitRecord& u = gUnit[3];
    std::memcpy(u.name, "Panzer IV", 9);
    u.unitClass = 59;
    u.icon = 0x1234;
    u.weapon[1] = 0x0105;
    u.ammo[2][3] = 77;   // slot 2, HEAT
    u.armour[8][1] = 88; // top, against AP
    u.men = 5;
    u.fireOrder = 1001;
    u.cost = 0xABCD;
    u.leader = 3;
    u.oobEntry = 0x0249;
    u.carriedBy = -1;
    u.side = 1;
    u.altitude = 2;
    u.desertIcon = 0x4321;
    u.hitsTaken = 9;
    FormationRecord& f = gForm[2];
    std::memcpy(f.name, "1st Platoon", 11);
    f.hqUnit = 0x0102;
    f.buyMark = 99;
    f.hqLevel = 3;
    f.moraleMod = -5;
    LeaderRecord& l = gLeader[3];
    l.unit = 3;
    l.rank = 6;
    l.rally = -2;
    l.command[2] = 7;
    gScenario.month = 6;
    gScenario.year = 44;
    gScenario.nation[1] = 44;
    gScenario.turn = 12;
    gScenario.vhX[2] = 33;
    std::memcpy(gScenario.locationName, "Kursk", 5);
    gScenario.recorderChannel = 0x0102;
    gScenario.keepCore = 1;
    const BlockIdList ids = {1, 34, 35, 37};
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 6, 0, ids));
    const std::string file = File(kSaveGame, 6);

    // Records of 261, 60 and 40 bytes, one after another in their tables.
    ExpectRecordBytes(StoredBlock(file, 1, sizeof gUnit), 3 * 261,
                      {{0x00, 'P'},  {0x08, 'V'},  {0x09, 0},    {0x10, 59}, {0x12, 0x34}, {0x13, 0x12},
                       {0x1c, 0x05}, {0x1d, 0x01}, {0x39, 77},   {0x5f, 88}, {0x74, 5},    {0x7c, 0xE9},
                       {0x7d, 0x03}, {0x86, 0xCD}, {0x87, 0xAB}, {0x88, 3},  {0x89, 0},    {0xa3, 0x49},
                       {0xa4, 0x02}, {0xaf, 0xFF}, {0xb0, 0xFF}, {0xb6, 1},  {0xd7, 2},    {0xd8, 0},
                       {0xfa, 0x21}, {0xfb, 0x43}, {0xfc, 9}});
    ExpectRecordBytes(StoredBlock(file, 35, sizeof gForm), 2 * 60,
                      {{0x00, '1'},
                       {0x0a, 'n'},
                       {0x1a, 0x02},
                       {0x1b, 0x01},
                       {0x30, 99},
                       {0x31, 0},
                       {0x32, 3},
                       {0x34, 0xFB}});
    ExpectRecordBytes(StoredBlock(file, 34, sizeof gLeader), 3 * 40,
                      {{0x10, 3}, {0x11, 0}, {0x13, 6}, {0x14, 0xFE}, {0x17, 7}});
    const std::vector<uint8_t> scenario = StoredBlock(file, 37, sizeof gScenario);
    ASSERT_EQ(scenario.size(), 594u);
    ExpectRecordBytes(scenario, 0,
                      {{0x04, 6},
                       {0x05, 44},
                       {0x0a, 44},
                       {0x10, 12},
                       {0x13, 33},
                       {0x89, 'K'},
                       {0x8d, 'k'},
                       {0x1bf, 0x02},
                       {0x1c0, 0x01},
                       {0x1d7, 1}});
}

TEST_F(SaveFileTest, ARecorderRecordOfNoBytesGivesAnEmptyChannel) {
    // The save-block fuzzer's find (its seed empty_recorder_record without the pick byte): the tag,
    // then the data of recorder channel 1 (block 50) with length 0, not packed.
    const std::string file("KFVTS_SAVE_V100\0\0\0\0\x06"
                           "\x32\0\0\0"
                           "\0\0\0\0"
                           "\0",
                           29);
    // (Read as a campaign battle's map: a saved game without its scenario is refused.)
    ASSERT_TRUE(ReadSaveBytes(kSaveCampaignMap, 3, reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                              ListOf(kSaveGame)));
    ASSERT_NE(gRecBuffer[1], nullptr);
    EXPECT_EQ(int(gRecChannel[1].allocated), 1);
    EXPECT_EQ(int64_t(gRecChannel[1].writePos), 0);
    EXPECT_EQ(gRecBuffer[1][0], 0);
    EXPECT_EQ(gRecBuffer[0], nullptr);
}

TEST_F(SaveFileTest, TagOnlyFileLoadsAndClearsOnlyTheFilters) {
    FillGame(8);
    const auto before = Snapshot();
    Put(kSaveCampaignMap, 3, std::string(kSaveTag) + std::string(5, '\0'));
    ASSERT_TRUE(ReadSaveFile(kSaveCampaignMap, 3, 0, nullptr));
    EXPECT_EQ(int(OpFireFilterOf(0)->overwatchX), kNoOverwatch);
    EXPECT_EQ(Image(1), before[FindSaveBlock(1)]);
    EXPECT_EQ(Image(8), before[FindSaveBlock(8)]);
}

// A saved game or PBEM game is a battle: one cut to its tag, or without its scenario, would open
// the battle in memory as if it were the file's. A PBEM file of two humans with player 1's
// password is always scrambled: one found plain was written by hand.
TEST_F(SaveFileTest, ASavedGameWithoutItsScenarioOrAPlainPbemFileIsRefused) {
    FillGame(31);
    BlockIdList noScenario;
    std::memcpy(noScenario, ListOf(kSaveGame), sizeof noScenario);
    for (uint32_t& id : noScenario)
        if (id == 37) id = 0;
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, noScenario));
    const std::string withoutScenario = File(kSaveGame, 9);
    std::snprintf(gEmail.password[0], kPasswordLength, "secret");
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, 4, 0, ListOf(kSavePbemGame)));
    const std::string plainPbem = turnfile::Plain(4, File(kSavePbemGame, 4));
    gEmail = {};
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, 5, 0, ListOf(kSavePbemGame)));
    const std::string openPbem = File(kSavePbemGame, 5);
    ASSERT_EQ(openPbem.substr(0, 15), kSaveTag) << "no password: written plain";
    struct Case {
        const char* what;
        int16_t kind, slot;
        std::string file;
    } cases[] = {
        {"a saved game cut to its tag", kSaveGame, 9, std::string(kSaveTag) + std::string(5, '\0')},
        {"a PBEM game cut to its tag", kSavePbemGame, 4, std::string(kSaveTag) + std::string(5, '\0')},
        {"a saved game without its scenario", kSaveGame, 9, withoutScenario},
        {"a PBEM game with player 1's password, unscrambled", kSavePbemGame, 4, plainPbem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.kind, c.slot, c.file);
        FillGame(77);
        const auto before = Snapshot();
        EXPECT_FALSE(ReadSaveFile(c.kind, c.slot, 0, ListOf(c.kind)));
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_TRUE(ReadSaveFile(kSavePbemGame, 5, 0, ListOf(kSavePbemGame))) << "plain as it was written";
}

// A good saved game, damaged one way per case, must be refused with every table as it was.
TEST_F(SaveFileTest, DamagedFilesAreRefusedAndTheGameStaysAsItWas) {
    FillGame(31);
    gMaxX = 500; // a map wider than the tables
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, nullptr));
    const std::string badWidth = File(kSaveGame, 9);
    FillGame(31);
    gUnit[3].carriedBy = 1200;
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, nullptr));
    const std::string badLink = File(kSaveGame, 9);
    FillGame(31);
    std::memset(gMapText[4], 'x', kMapTextLength); // no terminator
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, nullptr));
    const std::string badLabel = File(kSaveGame, 9);
    FillGame(31);
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, nullptr));
    const std::string good = File(kSaveGame, 9);
    const size_t first = kSaveTagLength; // the first record's header (gUnit)

    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string s = good;
        for (uint8_t b : bytes)
            s[at++] = char(b);
        return s;
    };
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"shorter than the tag", good.substr(0, 15)},
        {"no tag", with(0, {'X'})},
        {"cut inside a record header", good.substr(0, first + 5)},
        {"cut inside a block", good.substr(0, good.size() - 7)},
        {"unknown block id 44", with(first, {44, 0, 0, 0})},
        {"packed flag 2", with(first + 8, {2})},
        {"length past the end", with(first + 4, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"map wider than the tables", badWidth},
        {"unit link outside the table", badLink},
        {"label without terminator", badLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(kSaveGame, 9, c.file);
        FillGame(77);
        const auto before = Snapshot();
        const PreferencesRecord pref = gPref;
        EXPECT_FALSE(ReadSaveFile(kSaveGame, 9, 0, nullptr));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(std::memcmp(&pref, &gPref, sizeof pref), 0);
    }
    Put(kSaveGame, 9, good);
    EXPECT_TRUE(ReadSaveFile(kSaveGame, 9, 0, nullptr));
    EXPECT_FALSE(ReadSaveFile(kSaveGame, -1, 0, nullptr));
    EXPECT_FALSE(ReadSaveFile(kSaveGame, 10, 0, nullptr)); // missing
}

// Tables that pack to a small part of their size, and that the checks read little of, are placed
// from the file's bytes once the whole file is checked: a good file places them whole, and a file
// refused by a later block, or by such a table's own data coming out short, leaves every table as
// it was.
TEST_F(SaveFileTest, TablesPlacedFromTheFileArePlacedWholeOrNotAtAll) {
    auto fill = [](int16_t farX) {
        FillGame(31);
        std::fill(std::begin(gRiver), std::end(gRiver), int16_t(0x0707));
        std::memset(gMine, 0, sizeof gMine);
        gMine[777] = 3;
        std::memset(gExtraBlock, 0, sizeof gExtraBlock);
        for (int16_t u = 0; u < kUnitSlots; ++u)
            OpFireFilterOf(u)->overwatchX = OpFireFilterOf(u)->overwatchY = kNoOverwatch;
        OpFireFilterOf(5)->overwatchX = 12;
        OpFireFilterOf(5)->overwatchY = 40;
        gExtraBlock[900'000] = 1; // past the filters
        OpFireFilterOf(998)->overwatchX = uint16_t(farX);
    };
    fill(kNoOverwatch);
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, nullptr));
    const std::string good = File(kSaveGame, 9);
    const std::vector<uint8_t> river = Image(3), mines = Image(9), extra = Image(59);
    fill(kMapColumns); // an overwatch hex off the map, in the last filter
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, nullptr));
    const std::string farOverwatch = File(kSaveGame, 9);
    fill(kNoOverwatch);
    std::memset(gMapText[4], 'x', kMapTextLength); // no terminator, in a block after them
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, nullptr));
    const std::string badLabel = File(kSaveGame, 9);

    // The first control byte of a packed record, one byte shorter.
    auto shortened = [&](uint32_t id, uint32_t size) {
        std::string s = good;
        bool found = false;
        ForEachStoredBlock(good, [&](const SaveBlockHeader& h, const uint8_t* data) {
            if (h.id != id) return true;
            EXPECT_EQ(h.packed, 1) << id;
            EXPECT_LE(h.length * 16, size) << id;
            const size_t at = size_t(data - reinterpret_cast<const uint8_t*>(good.data()));
            s[at] = char(uint8_t(s[at]) - 1);
            found = true;
            return false;
        });
        if (!found) ADD_FAILURE() << "no block " << id;
        return s;
    };
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"the river table one byte short", shortened(3, sizeof gRiver)},
        {"the op-fire block one byte short", shortened(59, sizeof gExtraBlock)},
        {"an overwatch hex off the map", farOverwatch},
        {"a label without terminator after them", badLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(kSaveGame, 9, c.file);
        FillGame(77);
        const auto before = Snapshot();
        EXPECT_FALSE(ReadSaveFile(kSaveGame, 9, 0, nullptr));
        EXPECT_EQ(Snapshot(), before);
    }
    Put(kSaveGame, 9, good);
    FillGame(77);
    ASSERT_TRUE(ReadSaveFile(kSaveGame, 9, 0, nullptr));
    EXPECT_EQ(Image(3), river);
    EXPECT_EQ(Image(9), mines);
    EXPECT_EQ(Image(59), extra);
}

// A sound battle on top of the pattern: a carrier with its passenger, a crew and its vehicle, a
// leader, and a destroyed unit whose leader was released; and a unit whose type no file holds,
// with the air move class on a rifle squad's class.
void AddLinks() {
    gUnit[0].capacity = 10;
    gUnit[0].firstPassenger = 6;
    gUnit[6].carriedBy = 0;
    gUnit[12].crewLink = 18;
    gUnit[18].crewLink = 12;
    gUnit[0].leader = 0;
    gLeader[0].inUse = 1;
    gLeader[0].unit = 0;
    gUnit[57].status = kStatusDestroyed;
    gUnit[57].leader = 9;
    gUnit[60].unitClass = 68;
    gUnit[60].moveClass = 7;
    gUnit[60].vehicle = 1;
}

// Links that name a free slot, the other side or a unit that cannot carry, in-use bytes other than
// 0 and 1, and map objects beyond the file's own map: each refused, with every table as it was.
TEST_F(SaveFileTest, BrokenLinksAndPlacesAreRefusedAndTheGameStaysAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"a formation in use as 254", [] { gForm[5].inUse = 254; }},
        {"a leader in use as 254", [] { gLeader[7].inUse = 254; }},
        {"a map object beyond the map's width", [] { gLoc[2500].x = int16_t(gMaxX), gLoc[2500].y = 1; }},
        {"a map object beyond the map's height", [] { gLoc[2501].x = 1, gLoc[2501].y = int16_t(gMaxY); }},
        {"a unit at the unused victory hex's mark", [] { gLoc[5].x = gLoc[5].y = kUnusedFlagMark; }},
        {"an objective flag past the map but not at the mark", [] { gLoc[kObjFlagFirst + 3].x = int16_t(gMaxX); }},
        {"a unit carried by a free slot", [] { gUnit[9].carriedBy = 1; }},
        {"a passenger whose carrier does not carry it", [] { gUnit[9].carriedBy = 3; }},
        {"a carrier of the other side",
         [] {
             gUnit[27].capacity = 10;
             gUnit[27].firstPassenger = 24;
             gUnit[24].carriedBy = 27;
         }},
        {"a carrier that cannot carry",
         [] {
             gUnit[30].unitClass = 68; // a rifle squad: no capacity (a fortification has some)
             gUnit[30].firstPassenger = 36;
             gUnit[36].carriedBy = 30;
         }},
        {"a crew link at a free slot", [] { gUnit[42].crewLink = 2; }},
        {"a crew of the other side", [] { gUnit[42].crewLink = 45; }},
        {"a formation not in use", [] { gUnit[48].formation = 5; }},
        {"a formation of the other side", [] { gUnit[51].formation = 0; }},
        {"a leader not in use for a unit in the battle", [] { gUnit[54].leader = 9; }},
        {"a leader of a unit of the other side", [] { gLeader[0].unit = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillGame(31);
        AddLinks();
        c.damage();
        ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, nullptr));
        FillGame(77);
        const auto before = Snapshot();
        EXPECT_FALSE(ReadSaveFile(kSaveGame, 9, 0, nullptr));
        EXPECT_EQ(Snapshot(), before);
    }
    FillGame(31);
    AddLinks();
    // The flags of unused victory hexes stand at the unused mark, as the game places them.
    for (int k = 0; k < kObjFlagCount; ++k)
        gLoc[kObjFlagFirst + k].x = gLoc[kObjFlagFirst + k].y = kUnusedFlagMark;
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 9, 0, nullptr));
    FillGame(77);
    ASSERT_TRUE(ReadSaveFile(kSaveGame, 9, 0, nullptr));
    EXPECT_EQ(gLoc[kObjFlagFirst + 20].x, kUnusedFlagMark);
    EXPECT_EQ(int(gUnit[6].carriedBy), 0);
    // No order of battle here holds the squad's type: it takes its class's move class, on foot.
    EXPECT_EQ(int(gUnit[60].unitType), kNoUnit);
    EXPECT_EQ(int(gUnit[60].moveClass), 0);
    EXPECT_EQ(int(gUnit[60].vehicle), 0);
}

size_t StateHash() {
    size_t h = 0;
    for (const SaveBlockEntry& e : gSaveBlockTable)
        if (e.address && e.sizeRule > 0)
            h = h * 31 + std::hash<std::string_view>()(
                             std::string_view(static_cast<const char*>(e.address), size_t(e.sizeRule)));
    return h * 31 +
           std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&gPref), 200));
}

// Seeded random damage to a good file: whatever the reader makes of it, it never reads outside its
// buffers (the sanitizers watch) and a refusal leaves the game as it was.
TEST_F(SaveFileTest, RandomDamageIsRefusedWholeOrReadWhole) {
    FillGame(91);
    ASSERT_TRUE(OpenRecorderChannel(kRecorderChannelSize, 0, 1));
    RecordBattleSnapshot();
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 11, 0, ListOf(kSaveGame)));
    const std::string good = File(kSaveGame, 11);
    std::mt19937 rng(1234);
    int refused = 0;
    for (int round = 0; round < 60; ++round) {
        std::string bad = good;
        if (round % 4 == 0) {
            bad.resize(rng() % good.size());
        } else {
            for (int k = 0; k < 1 + round % 5; ++k)
                bad[rng() % std::min<size_t>(bad.size(), 4096)] = char(rng());
        }
        Put(kSaveGame, 11, bad);
        FillGame(92);
        const size_t before = StateHash();
        if (!ReadSaveFile(kSaveGame, 11, 0, ListOf(kSaveGame))) {
            ++refused;
            EXPECT_EQ(StateHash(), before) << "round " << round;
        }
    }
    EXPECT_GT(refused, 30);
}

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldFile) {
    FillGame(41);
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 1, 0, nullptr));
    const std::string old = File(kSaveGame, 1);
    FillGame(42);
    rlimit saved{}, small{};
    getrlimit(RLIMIT_FSIZE, &saved);
    small = saved;
    small.rlim_cur = 4096;
    signal(SIGXFSZ, SIG_IGN);
    // The failure is told in a box with the file and the reason, until a key.
    std::vector<std::string> printed;
    static std::vector<std::string>* sink;
    sink = &printed;
    gTextDrawHook = [](gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* t) {
        sink->push_back(t ? t : "");
    };
    winsys::scripted::Key('A');
    setrlimit(RLIMIT_FSIZE, &small);
    const bool wrote = WriteSaveFile(kSaveGame, 1, 0, nullptr);
    setrlimit(RLIMIT_FSIZE, &saved);
    gTextDrawHook = nullptr;
    EXPECT_FALSE(wrote);
    EXPECT_EQ(File(kSaveGame, 1), old);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0], "File save failed!.  Press any key to continue ...");
    EXPECT_EQ(printed[1], "saved games/KfSv001.dat");
    EXPECT_EQ(printed[2], std::strerror(EFBIG));
    EXPECT_FALSE(WriteSaveFile(kSaveGame, -1, 0, nullptr));
}

TEST_F(SaveFileTest, PreferencesOfAHumanGameKeepRealismFromTheFileAndInterfaceFromThePlayer) {
    FillGame(51);
    gPref.PREF_MUSIC = 0;
    gPref.PREF_HIT0 = 55;
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 6, 0, nullptr));
    gEmail.computerPlayer[1] = 1;
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 7, 0, nullptr));
    for (int16_t slot : {6, 7}) {
        SCOPED_TRACE(slot);
        gPref.PREF_MUSIC = 1;
        gPref.PREF_HIT0 = 150;
        ASSERT_TRUE(ReadSaveFile(kSaveGame, slot, 0, nullptr));
        EXPECT_EQ(int64_t(gPref.PREF_MUSIC), int64_t(1));
        EXPECT_EQ(int64_t(gPref.PREF_HIT0),
                  int64_t(slot == 6 ? 55 : 150)); // with a computer player all current settings stay
    }
}

// Between two humans every realism setting comes from the file and every other word of the record
// stays as the player has it; with a computer player the whole record stays.
TEST_F(SaveFileTest, EachRealismSettingOfAHumanGameComesFromTheFile) {
    const size_t realism[] = {
        offsetof(PreferencesRecord, PREF_BREAK),       offsetof(PreferencesRecord, PREF_AMMO),
        offsetof(PreferencesRecord, PREF_COMMAND),     offsetof(PreferencesRecord, PREF_MORALE),
        offsetof(PreferencesRecord, PREF_SPOTTER),     offsetof(PreferencesRecord, PREF_MOVE_SHOOT),
        offsetof(PreferencesRecord, PREF_MINES),       offsetof(PreferencesRecord, PREF_COUNTRY_EXP),
        offsetof(PreferencesRecord, PREF_SPOT0),       offsetof(PreferencesRecord, PREF_SPOT1),
        offsetof(PreferencesRecord, PREF_HIT0),        offsetof(PreferencesRecord, PREF_HIT1),
        offsetof(PreferencesRecord, PREF_ROUT0),       offsetof(PreferencesRecord, PREF_ROUT1),
        offsetof(PreferencesRecord, PREF_TROOP_QUAL0), offsetof(PreferencesRecord, PREF_TROOP_QUAL1),
        offsetof(PreferencesRecord, PREF_TANK_TOUGH0), offsetof(PreferencesRecord, PREF_TANK_TOUGH1),
        offsetof(PreferencesRecord, PREF_INF_TOUGH0),  offsetof(PreferencesRecord, PREF_INF_TOUGH1),
        offsetof(PreferencesRecord, PREF_ARTY_EFFECT), offsetof(PreferencesRecord, PREF_MAP_WIDTH),
        offsetof(PreferencesRecord, PREF_HIDDEN_FIRE), offsetof(PreferencesRecord, PREF_AIR0),
        offsetof(PreferencesRecord, PREF_AIR1),        offsetof(PreferencesRecord, PREF_MAP_HEIGHT),
        offsetof(PreferencesRecord, PREF_POINT0),      offsetof(PreferencesRecord, PREF_POINT1),
    };
    // Every 16-bit word gets a value of its own in the file and another now, within what a loaded
    // record keeps: flags 1 in the file and 0 now, the ranged fields inside their ranges.
    auto fill = [](int base, int16_t flag, int16_t width, int16_t height, int16_t air) {
        uint16_t words[sizeof(PreferencesRecord) / 2];
        for (size_t w = 0; w < std::size(words); ++w)
            words[w] = uint16_t(base + w);
        std::memcpy(&gPref, words, sizeof gPref);
        for (int16_t* f : {&gPref.PREF_MUSIC,       &gPref.PREF_OBJ_FLAGS,   &gPref.PREF_SOUND,
                           &gPref.PREF_ID_TAG,      &gPref.PREF_HEX_SIDE,    &gPref.PREF_AUTO_RALLY,
                           &gPref.PREF_ANIMATION,   &gPref.PREF_MOVE_RADIUS, &gPref.PREF_USER_PREF,
                           &gPref.PREF_BREAK,       &gPref.PREF_AMMO,        &gPref.PREF_COMMAND,
                           &gPref.PREF_MORALE,      &gPref.PREF_SPOTTER,     &gPref.PREF_MOVE_SHOOT,
                           &gPref.PREF_MINES,       &gPref.PREF_COUNTRY_EXP, &gPref.PREF_FAST_ART,
                           &gPref.PREF_HIDDEN_FIRE, &gPref.PREF_AITKHVY})
            *f = flag;
        gPref.PREF_SOUND_VOL = gPref.PREF_ANIM_LEVEL = gPref.PREF_DELAY = int16_t(flag + 2);
        gPref.PREF_MAP_WIDTH = width;
        gPref.PREF_MAP_HEIGHT = height;
        gPref.PREF_AIR0 = air;
        gPref.PREF_AIR1 = int16_t(air + 1);
        return gPref;
    };
    auto words = [](const PreferencesRecord& r, size_t w) {
        uint16_t v;
        std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + 2 * w, 2);
        return v;
    };
    for (uint8_t computer : {0, 1}) {
        SCOPED_TRACE(computer ? "with a computer player" : "two humans");
        FillGame(53);
        gEmail.computerPlayer[0] = 0;
        gEmail.computerPlayer[1] = computer;
        const PreferencesRecord saved = fill(1000, 1, 100, 90, 10);
        ASSERT_TRUE(WriteSaveFile(kSaveGame, 8, 0, nullptr));
        const PreferencesRecord current = fill(3000, 0, 150, 180, 30);
        ASSERT_TRUE(ReadSaveFile(kSaveGame, 8, 0, nullptr));
        for (size_t w = 0; w < sizeof(PreferencesRecord) / 2; ++w) {
            const bool fromFile =
                !computer && std::find(std::begin(realism), std::end(realism), 2 * w) != std::end(realism);
            EXPECT_EQ(words(gPref, w), words(fromFile ? saved : current, w)) << "record offset " << 2 * w;
        }
    }
}

TEST_F(SaveFileTest, PasswordRuleRefusesWithItsMessages) {
    FillGame(61);
    std::vector<std::string> printed;
    static std::vector<std::string>* sink;
    sink = &printed;
    gTextDrawHook = [](gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* t) {
        sink->push_back(t ? t : "");
    };
    std::snprintf(gEmail.password[1], kPasswordLength, "two");
    winsys::scripted::Key('A');
    EXPECT_FALSE(WriteSaveFile(kSaveGame, 1, 0, nullptr));
    EXPECT_TRUE(WriteSaveFile(kSaveTournament, 1, 0, nullptr)); // only player 2's password
    std::snprintf(gEmail.password[0], kPasswordLength, "one");
    winsys::scripted::Key('A');
    EXPECT_FALSE(WriteSaveFile(kSaveTournament, 1, 0, nullptr));
    EXPECT_TRUE(WriteSaveFile(kSavePbemGame, 1, 0, nullptr));
    gTextDrawHook = nullptr;
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0],
              "Email Games may only be saved in first 5 slots.  Press any key to continue playing...");
    EXPECT_EQ(printed[1], "File save failed!.  Press any key to continue ...");
    // A scenario that carries a password is refused, and refusing it changes nothing. Only a PBEM
    // save can write one (played against the computer, so it stays plain); it is moved to a slot.
    gComputerPlayer[1] = 1;
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, 2, 0, nullptr));
    Put(kSaveScenario, 2, File(kSavePbemGame, 2));
    std::memset(&gEmail, 0, sizeof gEmail);
    FillGame(62);
    const auto before = Snapshot();
    EXPECT_FALSE(ReadSaveFile(kSaveScenario, 2, 0, nullptr));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SaveFileTest, RecordedTurnsTravelWithTheGame) {
    FillGame(71);
    ASSERT_TRUE(OpenRecorderChannel(kRecorderChannelSize, 1, 1));
    for (int i = 0; i < 50; ++i)
        RecordEvent(kEventMapObject, i);
    const uint32_t length = gRecChannel[1].writePos;
    const std::vector<uint8_t> recorded(gRecBuffer[1], gRecBuffer[1] + length);
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 8, 0, ListOf(kSaveGame)));
    CloseRecorderChannel(1);
    ASSERT_TRUE(ReadSaveFile(kSaveGame, 8, 0, ListOf(kSaveGame)));
    EXPECT_EQ(int64_t(gRecChannel[0].allocated), int64_t(0));
    ASSERT_EQ(int(gRecChannel[1].allocated), 1);
    EXPECT_EQ(int64_t(gRecChannel[1].writePos), int64_t(length));
    EXPECT_EQ(std::vector<uint8_t>(gRecBuffer[1], gRecBuffer[1] + length), recorded);
    // A file refused after its recorded turn was read gives the new channel buffer back to the own
    // heap, however often it is tried, and leaves the channel as it was.
    auto channelBuffersFree = [] {
        std::vector<void*> taken;
        while (void* b = AllocBlock(kRecorderChannelSize))
            taken.push_back(b);
        for (void* b : taken)
            FreeBlock(b);
        return taken.size();
    };
    const size_t free = channelBuffersFree();
    ASSERT_GE(free, 1u);
    const std::string whole = File(kSaveGame, 8);
    Put(kSaveGame, 9, whole + std::string("\x2C\0\0\0\0\0\0\0\0", 9));
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(ReadSaveFile(kSaveGame, 9, 0, ListOf(kSaveGame)));
    EXPECT_EQ(channelBuffersFree(), free);
    EXPECT_EQ(std::vector<uint8_t>(gRecBuffer[1], gRecBuffer[1] + length), recorded);
    // Recorded turns cannot come back while the recorder is off.
    gRecorderEnabled = 0;
    EXPECT_FALSE(ReadSaveFile(kSaveGame, 8, 0, ListOf(kSaveGame)));
    EXPECT_EQ(int64_t(gRecChannel[1].allocated), int64_t(1));
}

TEST_F(SaveFileTest, LoadingAMapTakesUnusedUnitsOffTheMap) {
    FillGame(81);
    ASSERT_TRUE(WriteSaveFile(kSaveMap, 4, 0, gMapBlockIds));
    const MapObjectRecord used = gLoc[3];
    ASSERT_TRUE(ReadSaveFile(kSaveMap, 4, 0, gMapBlockIds));
    EXPECT_EQ(int64_t(gLoc[3].x), int64_t(used.x)); // unit 3 is in use
    EXPECT_EQ(int64_t(gLoc[4].x), int64_t(-1));
    EXPECT_EQ(int64_t(gLoc[4].y), int64_t(-1));
}

} // namespace
