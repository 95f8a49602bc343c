// The shape cache: runs, loading by (run base, index), locks and eviction order.
#include "game/shell/shapecache.h"

#include <cstdio>
#include <string>

#include "game/shell/heap.h"
#include "testkit/testkit.h"
#include <gtest/gtest.h>

namespace {

// Serves both as the cache's name callback and as WriteMember's naming rule, so a file written for
// a member is the one that AdhLoad looks for. The limit of 64 matches the callers' local arrays
// and fits the cache's larger buffer.
void NameOf(char* buffer, uint32_t base, uint32_t index) {
    std::snprintf(buffer, 64, "m%u_%u.shp", base, index);
}
int32_t SizeOf(const char* name) {
    return FileSize(name);
}

// The cache takes its table and its blocks from the block heap, so the heap is created first and
// destroyed last.
class ShapeCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CreateBlockHeap(4'000'000));
        // With no loader given, these tests go through the size callback and the exact-length
        // read.
        ASSERT_EQ(AdhInit(8, AllocBlock, FreeBlock, SizeOf, NameOf, nullptr), 8);
    }
    void TearDown() override {
        AdhShutdown();
        DestroyBlockHeap();
    }
    void WriteMember(uint32_t base, uint32_t index, size_t bytes = 16) {
        char name[64];
        NameOf(name, base, index);
        ASSERT_TRUE(folder_.Write(name, std::string(bytes, 'x')));
    }
    testkit::TempGameFolder folder_;
};

TEST_F(ShapeCacheTest, InitRefusesMissingCallbacksAndASecondCache) {
    EXPECT_EQ(AdhInit(8, AllocBlock, FreeBlock, SizeOf, NameOf, nullptr), -1);
    // Without this shutdown the next two calls would fail because a cache exists, and would say
    // nothing about the missing callbacks.
    AdhShutdown();
    EXPECT_EQ(AdhInit(8, nullptr, FreeBlock, SizeOf, NameOf, nullptr), -1);
    EXPECT_EQ(AdhInit(8, AllocBlock, FreeBlock, SizeOf, nullptr, nullptr), -1);
    // Shows that the refused calls left nothing behind.
    EXPECT_EQ(AdhInit(8, AllocBlock, FreeBlock, SizeOf, NameOf, nullptr), 8);
}

TEST_F(ShapeCacheTest, ReserveTakesTheFirstRunThatFits) {
    void* a[1] = {};
    void* b[3] = {};
    void* c[3] = {};
    EXPECT_EQ(AdhReserve(1, -1, a, 1), 0);
    // The same cell is bound twice, which does not matter here since nothing is loaded.
    EXPECT_EQ(AdhReserve(1, -1, a, 1), 1);
    EXPECT_EQ(AdhReserve(0, -1, b, 1), -1);
    EXPECT_EQ(AdhReserve(3, 0, b, 1), -1);
    EXPECT_EQ(AdhReserve(3, -1, nullptr, 1), -1);
    // Free slots 2..7: a run of three goes to 2, the next to 5, and then nothing fits.
    EXPECT_EQ(AdhReserve(3, -1, b, 1), 2);
    EXPECT_EQ(AdhReserve(3, -1, c, 1), 5);
    EXPECT_EQ(AdhReserve(1, -1, a, 1), -1);
    // Slot 3 is the second of the run that starts at 2, so it is bound to the second handle.
    EXPECT_EQ(gAdhSlots[3].cell, &b[1]);
    EXPECT_EQ(gAdhSlots[4].runBase, 2u);
    EXPECT_EQ(gAdhSlots[4].runLength, 3u);
}

TEST_F(ShapeCacheTest, ReserveSkipsARunWithASlotInUse) {
    void* h[3] = {};
    AdhReserve(1, -1, h, 1); // slot 0
    AdhReserve(1, -1, h, 1); // slot 1
    // The cache has no call that gives a run back, so the gap is made by hand.
    gAdhSlots[0].inUse = 0;  // free slots 0, 2..7, slot 1 in use
    // Slot 0 is free, but a run of three from there would cover slot 1; the search moves on to 2,
    // 3 and 4.
    EXPECT_EQ(AdhReserve(3, -1, h, 1), 2);
}

TEST_F(ShapeCacheTest, LoadsAMemberOnceAndRefusesIndexesOutsideItsRun) {
    void* icons[2] = {};
    void* tiles[3] = {};
    ASSERT_EQ(AdhReserve(2, -1, icons, 1), 0);
    ASSERT_EQ(AdhReserve(3, -1, tiles, 1), 2);
    WriteMember(0, 1, 40);
    // This file exists so that the refusal of index 2 below can only come from the run check, not
    // from a missing file.
    WriteMember(0, 2);
    EXPECT_TRUE(AdhLoad(0, 1));
    ASSERT_NE(icons[1], nullptr);
    // The heap may round a block up, so only a lower bound is checked.
    EXPECT_GE(BlockDataSize(icons[1]), 40u);
    void* first = icons[1];
    EXPECT_TRUE(AdhLoad(0, 1));
    // An unchanged pointer shows that the second load used the cell and did not read again.
    EXPECT_EQ(icons[1], first);
    // Index 2 of the first run lies in the second run: refused, nothing loaded.
    EXPECT_FALSE(AdhLoad(0, 2));
    EXPECT_EQ(tiles[0], nullptr);
    // 2 + 3 is slot 5, which no run has taken.
    EXPECT_FALSE(AdhLoad(2, 3));
    EXPECT_FALSE(AdhLoad(0, 0)); // no file
    EXPECT_EQ(icons[0], nullptr);
    // The sum comes to 1, a slot that is in use and loaded, yet the call must fail.
    EXPECT_FALSE(AdhLoad(0xFFFFFFFFu, 2)); // wraps round
}

TEST_F(ShapeCacheTest, AShortFileLeavesTheMemberAbsent) {
    void* run[2] = {};
    // The fixed size of 64 is what gets read, and the size callback is not asked. Only 10 bytes
    // arrive, so the block is freed and the cell stays null.
    ASSERT_EQ(AdhReserve(2, 64, run, 1), 0); // a fixed size larger than the file
    WriteMember(0, 0, 10);
    EXPECT_FALSE(AdhLoad(0, 0));
    EXPECT_EQ(run[0], nullptr);
}

TEST_F(ShapeCacheTest, EvictionTakesTheOldestUnlockedMemberAndSparesLocksAndTheKeptSlot) {
    void* run[4] = {};
    ASSERT_EQ(AdhReserve(4, -1, run, 1), 0);
    for (uint32_t i = 0; i < 4; ++i)
        WriteMember(0, i);
    for (uint32_t i = 0; i < 4; ++i)
        ASSERT_TRUE(AdhLoad(0, i));
    // The four loads stamp slots 0 to 3 with 0, 1, 2 and 3, and this one gives slot 0 the stamp 4.
    AdhLoad(0, 0); // 0 is now the newest; 1 the oldest
    AdhLock(0, 1);
    EXPECT_TRUE(AdhEvictOldest(2)); // 1 locked, 2 kept: 3 goes
    EXPECT_EQ(run[3], nullptr);
    // With nothing kept, slot 2 at stamp 2 goes before slot 0 at stamp 4.
    EXPECT_TRUE(AdhEvictOldest(-1));
    EXPECT_EQ(run[2], nullptr);
    EXPECT_TRUE(AdhEvictOldest(-1));
    EXPECT_EQ(run[0], nullptr);
    EXPECT_FALSE(AdhEvictOldest(-1)); // only the locked one is left
    EXPECT_NE(run[1], nullptr);
    AdhUnlock(0, 1);
    EXPECT_TRUE(AdhEvictOldest(-1));
    // Eviction leaves the slot reserved, so no new AdhReserve is needed.
    EXPECT_TRUE(AdhLoad(0, 1)); // loaded again on its next use
}

TEST_F(ShapeCacheTest, AfterTheCounterWrapsTheLatestSlotInTableOrderGoesFirst) {
    void* run[3] = {};
    ASSERT_EQ(AdhReserve(3, -1, run, 1), 0);
    for (uint32_t i = 0; i < 3; ++i)
        WriteMember(0, i);
    // Slot 2 gets stamp 0 and slot 1 gets stamp 1, against table order.
    ASSERT_TRUE(AdhLoad(0, 2));
    ASSERT_TRUE(AdhLoad(0, 1));
    // Set by hand to stand one stamp before the wrap.
    gAdhAgeCounter = 0xFFFFFFFFu;
    ASSERT_TRUE(AdhLoad(0, 0)); // the stamp wraps the counter to 0
    EXPECT_EQ(gAdhAgeCounter, 0u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(gAdhSlots[i].age, 0u);
    // All ages and the counter are 0 now, so the tie rule decides and the last loaded slot in the
    // table, slot 2, goes.
    EXPECT_TRUE(AdhEvictOldest(-1));
    EXPECT_EQ(run[2], nullptr);
    EXPECT_NE(run[1], nullptr);
}

// Stands outside the fixture because it needs a cache set up with a loader callback.
TEST(ShapeCacheLoaderTest, AWholeFileLoaderFillsTheCellAndALoadKeepsTheCallersLock) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(CreateBlockHeap(1'000'000));
    // Static, so that the lambda can count without a capture and still convert to a plain function
    // pointer.
    static int loads;
    loads = 0;
    auto loader = [](const char* name, void*) -> void* {
        ++loads;
        return ReadFileIntoBlock(name, nullptr);
    };
    ASSERT_EQ(AdhInit(4, AllocBlock, FreeBlock, SizeOf, NameOf, loader), 4);
    void* run[2] = {};
    ASSERT_EQ(AdhReserve(2, -1, run, 1), 0);
    ASSERT_TRUE(folder.Write("m0_1.shp", "icon"));
    // Locked before the first load, to show that AdhLoad puts back the lock it found instead of
    // clearing it.
    AdhLock(0, 1);
    EXPECT_TRUE(AdhLoad(0, 1));
    EXPECT_TRUE(AdhLoad(0, 1));
    // The second load found the cell filled, so the loader ran once.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(static_cast<char*>(run[1])[0], 'i');
    EXPECT_TRUE(gAdhSlots[1].locked);
    EXPECT_FALSE(AdhLoad(0, 0)); // the loader finds no file
    // A failed load also restores the earlier state, here unlocked, and it still counted as a
    // loader call.
    EXPECT_FALSE(gAdhSlots[0].locked);
    EXPECT_EQ(loads, 2);
    AdhShutdown();
    DestroyBlockHeap();
}

// A load that needs room evicts other members through the heap's hook, never itself.
TEST(ShapeCacheMemoryTest, ALoadUnderMemoryPressureEvictsOthersButNotItself) {
    testkit::TempGameFolder folder;
    // Four members of 120,000 bytes need 480,000, so at most three fit in this heap and the fourth
    // load has to evict.
    ASSERT_TRUE(CreateBlockHeap(400'000));
    ASSERT_EQ(AdhInit(4, AllocBlock, FreeBlock, SizeOf, NameOf, nullptr), 4);
    static void* run[4];
    for (void*& p : run)
        p = nullptr;
    ASSERT_EQ(AdhReserve(4, -1, run, 1), 0);
    for (uint32_t i = 0; i < 4; ++i) {
        char name[64];
        NameOf(name, 0, i);
        ASSERT_TRUE(folder.Write(name, std::string(120'000, char('a' + i))));
    }
    // Keeps the same contract as EvictForMemory: true after an eviction, otherwise one more retry
    // counted and false.
    gHeapOutOfMemoryHook = [](int16_t* retries) {
        if (AdhEvictOldest(-1)) return true;
        ++*retries;
        return false;
    };
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(AdhLoad(0, i)) << i;
    EXPECT_NE(run[3], nullptr);
    EXPECT_EQ(static_cast<char*>(run[3])[0], 'd');
    // Slot 0 had the lowest stamp, while slot 3 was locked by its own load and its cell was still
    // null.
    EXPECT_EQ(run[0], nullptr); // the oldest made room
    // The hook is global, so it is taken out before the cache and the heap it works on go away.
    gHeapOutOfMemoryHook = nullptr;
    AdhShutdown();
    DestroyBlockHeap();
}

} // namespace
