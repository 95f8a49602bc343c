#include "game/shell/heap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "testkit/scratch.h"

namespace {

namespace fs = std::filesystem;

class HeapTest : public ::testing::Test {
  protected:
    void SetUp() override { gHeapOutOfMemoryHook = nullptr; }
    void TearDown() override {
        DestroyBlockHeap();
        gHeapOutOfMemoryHook = nullptr;
    }
    static uint8_t* Alloc(uint32_t n) { return static_cast<uint8_t*>(AllocBlock(n)); }
};

TEST_F(HeapTest, RefusesWhatCannotBeHandedOut) {
    EXPECT_EQ(AllocBlock(10), nullptr) << "no heap yet";
    ASSERT_TRUE(CreateBlockHeap(1000));
    EXPECT_TRUE(CreateBlockHeap(50)) << "a second create keeps the arena";
    EXPECT_EQ(AllocBlock(0), nullptr);
    EXPECT_EQ(AllocBlock(988), nullptr) << "need 1001 is above the arena";
    EXPECT_EQ(AllocZeroedBlock(0x10000, 0x10001), nullptr) << "a product past 32 bits";
    EXPECT_EQ(AllocZeroedBlock(-1, 4), nullptr);
    EXPECT_EQ(CheckBlockHeap(), 1);
    DestroyBlockHeap();
    EXPECT_EQ(CheckBlockHeap(), 1) << "an absent heap is sound";
    EXPECT_EQ(AllocBlock(1), nullptr);
}

TEST_F(HeapTest, SplitsAtNeedPlusTwelveAndNotBelow) {
    ASSERT_TRUE(CreateBlockHeap(1000));
    uint8_t* a = Alloc(50); // gross 63 at the arena's start
    uint8_t* guard = Alloc(1);
    ASSERT_TRUE(a && guard);
    EXPECT_EQ(guard - a, 63) << "blocks follow each other with no padding";
    EXPECT_EQ(BlockGrossSize(a), 63u);
    FreeBlock(a);

    // need 52: the 63-byte hole is 11 over and is handed out whole.
    uint8_t* whole = Alloc(39);
    EXPECT_EQ(whole, a);
    EXPECT_EQ(BlockGrossSize(whole), 63u);
    EXPECT_EQ(BlockDataSize(whole), 50u);
    FreeBlock(whole);

    // need 51: exactly need + 12, so a 12-byte remainder goes to the head of the free list.
    uint8_t* split = Alloc(38);
    EXPECT_EQ(split, a);
    EXPECT_EQ(BlockGrossSize(split), 51u);
    EXPECT_EQ(CheckBlockHeap(), 1);
    FreeBlock(split);
    EXPECT_EQ(Alloc(50), a) << "the remainder merged back into one hole";
}

TEST_F(HeapTest, BestFitTakesSmallestAndTiesGoToTheListHead) {
    ASSERT_TRUE(CreateBlockHeap(2000));
    uint8_t* b[8];
    const uint32_t sizes[8] = {100, 1, 50, 1, 70, 1, 50, 1};
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(b[i] = Alloc(sizes[i]), nullptr);
    FreeBlock(b[2]); // 50, freed first
    FreeBlock(b[0]); // 100
    FreeBlock(b[4]); // 70
    FreeBlock(b[6]); // 50, freed last: at the head
    EXPECT_EQ(Alloc(40), b[6]) << "smallest fitting, nearest the head";
    EXPECT_EQ(Alloc(40), b[2]);
    EXPECT_EQ(Alloc(60), b[4]);
    EXPECT_EQ(Alloc(90), b[0]);
    EXPECT_EQ(CheckBlockHeap(), 1);
}

TEST_F(HeapTest, FreeingBetweenTwoFreeNeighboursMergesAllThree) {
    ASSERT_TRUE(CreateBlockHeap(1000));
    uint8_t* a = Alloc(20);
    uint8_t* b = Alloc(30);
    uint8_t* c = Alloc(40);
    uint8_t* d = Alloc(1); // keeps c from touching the arena's free tail
    ASSERT_TRUE(a && b && c && d);
    FreeBlock(a);
    FreeBlock(c);
    FreeBlock(b);
    EXPECT_EQ(CheckBlockHeap(), 1);
    // One hole of 33 + 43 + 53 bytes at a: a request needing all of it lands there.
    uint8_t* all = Alloc(33 + 43 + 53 - 13);
    EXPECT_EQ(all, a);
    EXPECT_EQ(BlockGrossSize(all), 129u);
}

TEST_F(HeapTest, GuardBytesMarkUseAndSecondFreesAreIgnored) {
    ASSERT_TRUE(CreateBlockHeap(1000));
    uint8_t* p = Alloc(16);
    uint8_t* keep = Alloc(16);
    ASSERT_TRUE(p && keep);
    EXPECT_EQ(p[16], 'w');
    EXPECT_TRUE(IsBlockInUse(p));
    EXPECT_EQ(FreeBlock(p), 0);
    EXPECT_EQ(p[16], 'f');
    EXPECT_FALSE(IsBlockInUse(p));
    EXPECT_EQ(FreeBlock(p), 0);
    EXPECT_EQ(FreeBlock(keep + 4), 0) << "not a block's data pointer";
    EXPECT_EQ(FreeBlock(nullptr), 0);
    EXPECT_TRUE(IsBlockInUse(keep));
    EXPECT_EQ(CheckBlockHeap(), 1);
    // A block freed twice sits on the free list once: two requests get two places.
    uint8_t* q1 = Alloc(16);
    uint8_t* q2 = Alloc(16);
    EXPECT_EQ(q1, p);
    EXPECT_NE(q2, q1);
}

TEST_F(HeapTest, ZeroedBlockIsZeroAfterReuse) {
    ASSERT_TRUE(CreateBlockHeap(1000));
    uint8_t* p = Alloc(40);
    uint8_t* keep = Alloc(1);
    ASSERT_TRUE(p && keep);
    std::memset(p, 0xAB, 40);
    FreeBlock(p);
    auto* z = static_cast<uint8_t*>(AllocZeroedBlock(10, 4));
    ASSERT_EQ(z, p);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(z[i], 0) << i;
}

// Large ranges are zeroed by giving their whole pages back: every byte of the range must read zero
// afterwards, also after it is written again, and no byte beside it may change.
TEST_F(HeapTest, ZeroedRangesReadZeroAndLeaveTheirNeighbours) {
    constexpr uint32_t kBlock = 3'000'000;
    ASSERT_TRUE(CreateBlockHeap(2 * kBlock));
    uint8_t* p = Alloc(kBlock);
    uint8_t* next = Alloc(64);
    ASSERT_TRUE(p && next);
    struct Range {
        uint32_t from, count;
    } const ranges[] = {
        {1, kBlock - 2}, // both ends inside pages
        {0, kBlock},     // the whole block, up to its guard byte
        {4095, 70'000},  // a range of few pages
        {100, 1000},     // too short to give pages back
        {2'000'000, 0},  // nothing
    };
    for (const Range& r : ranges) {
        for (int pass = 0; pass < 2; ++pass) {
            std::memset(p, 0xAB, kBlock);
            std::memset(next, 0xCD, 64);
            ZeroBlockBytes(p + r.from, r.count);
            uint32_t wrong = 0;
            for (uint32_t i = 0; i < kBlock; ++i)
                wrong += p[i] != (i >= r.from && i - r.from < r.count ? 0 : 0xAB);
            EXPECT_EQ(wrong, 0u) << r.from << "+" << r.count << " pass " << pass;
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(next[i], 0xCD) << i;
            EXPECT_TRUE(IsBlockInUse(p) && IsBlockInUse(next));
        }
    }
    EXPECT_EQ(CheckBlockHeap(), 1);
    uint32_t wrong = 0;
    // A zeroed block taken over pages dirtied and given back before.
    std::memset(p, 0x5A, kBlock);
    FreeBlock(p);
    auto* z = static_cast<uint8_t*>(AllocZeroedBlock(int32_t(kBlock), 1));
    ASSERT_EQ(z, p);
    uint32_t nonzero = 0;
    for (uint32_t i = 0; i < kBlock; ++i)
        nonzero += z[i] != 0;
    EXPECT_EQ(nonzero, 0u);
    // Memory outside the arena is written as any memset would.
    uint8_t outside[70'000];
    std::memset(outside, 0x11, sizeof outside);
    ZeroBlockBytes(outside + 3, sizeof outside - 6);
    wrong = 0;
    for (size_t i = 0; i < sizeof outside; ++i)
        wrong += outside[i] != (i >= 3 && i < sizeof outside - 3 ? 0 : 0x11);
    EXPECT_EQ(wrong, 0u);
}

int gHookCalls;
uint8_t* gHookVictim;

bool FreeVictimHook(int16_t*) {
    ++gHookCalls;
    FreeBlock(gHookVictim);
    return true;
}

bool GiveUpHook(int16_t* retryCount) {
    ++gHookCalls;
    ++*retryCount;
    return false;
}

TEST_F(HeapTest, OutOfMemoryHook) {
    ASSERT_TRUE(CreateBlockHeap(200));
    gHookCalls = 0;
    gHookVictim = Alloc(100); // gross 113, 87 left free
    ASSERT_NE(gHookVictim, nullptr);
    gHeapOutOfMemoryHook = FreeVictimHook;
    EXPECT_EQ(Alloc(150), gHookVictim) << "retried after the hook released memory";
    EXPECT_EQ(gHookCalls, 1);

    gHeapOutOfMemoryHook = GiveUpHook;
    gHookCalls = 0;
    EXPECT_EQ(Alloc(150), nullptr);
    EXPECT_EQ(gHookCalls, 1);

    // Nothing free at all: the hook is not asked.
    DestroyBlockHeap();
    ASSERT_TRUE(CreateBlockHeap(100));
    ASSERT_NE(Alloc(87), nullptr);
    gHookCalls = 0;
    EXPECT_EQ(Alloc(1), nullptr);
    EXPECT_EQ(gHookCalls, 0);
}

TEST_F(HeapTest, CheckDetectsAnOverwrittenGuard) {
    ASSERT_TRUE(CreateBlockHeap(1000));
    uint8_t* p = Alloc(8);
    ASSERT_NE(p, nullptr);
    p[8] = 0; // a write one past the data
    EXPECT_EQ(CheckBlockHeap(), 0);
    EXPECT_EQ(AllocBlock(8), nullptr) << "a damaged heap hands out nothing";
}

TEST_F(HeapTest, CheckDetectsADamagedHeader) {
    ASSERT_TRUE(CreateBlockHeap(1000));
    uint8_t* p = Alloc(8);
    ASSERT_NE(p, nullptr);
    std::memset(p - 12, 0xFF, 12); // size and links smashed by an underrun
    EXPECT_EQ(CheckBlockHeap(), 0);
    EXPECT_EQ(BlockGrossSize(p), 0u);
    EXPECT_EQ(FreeBlock(p), 0);
}

class HeapFileTest : public HeapTest {
  protected:
    void SetUp() override {
        HeapTest::SetUp();
        dir_ = testkit::NewScratchFolder("heap_test");
        fs::create_directories(dir_);
        ASSERT_TRUE(CreateBlockHeap(10000));
    }
    void TearDown() override {
        testkit::RemoveScratchFolder(dir_);
        HeapTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path dir_;
};

TEST_F(HeapFileTest, ReadsWholeFiles) {
    std::string path = Write("data.bin", "hello, world");
    EXPECT_EQ(FileSize(path.c_str()), 12);
    uint32_t size = 0;
    auto* p = static_cast<char*>(ReadFileIntoBlock(path.c_str(), nullptr, 0, &size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(std::string(p, 12), "hello, world");
    EXPECT_GE(BlockDataSize(p), 12u);
    FreeBlock(p);

    char buffer[16] = {};
    EXPECT_EQ(ReadFileIntoBlock(path.c_str(), buffer, 12), buffer);
    EXPECT_EQ(std::string(buffer, 12), "hello, world");
    char small[8] = {};
    EXPECT_EQ(ReadFileIntoBlock(path.c_str(), small, sizeof small), nullptr) << "larger than the buffer";
    EXPECT_EQ(small[0], 0) << "nothing written into a refused buffer";
}

TEST_F(HeapFileTest, MissingEmptyAndShrinkingFilesGiveNullAndLeaveNoBlock) {
    std::string missing = (dir_ / "none.bin").string();
    EXPECT_EQ(FileSize(missing.c_str()), -1);
    EXPECT_EQ(ReadFileIntoBlock(missing.c_str(), nullptr), nullptr);
    std::string empty = Write("empty.bin", "");
    EXPECT_EQ(FileSize(empty.c_str()), 0);
    EXPECT_EQ(ReadFileIntoBlock(empty.c_str(), nullptr), nullptr);

    // A system file that reports a page but holds a few bytes reads short, as a file that shrank
    // between sizing and reading does.
    const char* shrinking = "/sys/devices/system/cpu/online";
    if (FileSize(shrinking) <= 16) GTEST_SKIP() << "no short-reading system file here";
    EXPECT_EQ(ReadFileIntoBlock(shrinking, nullptr), nullptr);
    EXPECT_EQ(CheckBlockHeap(), 1);
    EXPECT_NE(AllocBlock(10000 - 13), nullptr) << "the whole arena is free again";
}

} // namespace
