// The shape cache over the own heap.
#include "game/shell/shapecache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/common/resources.h"
#include "platform/winsys/files.h"

// Non-null means that the cache exists. The pointer may lie inside sTableBlock rather than at its
// start, so it must not be freed itself.
AdhSlot* gAdhSlots = nullptr;
uint32_t gAdhSlotCount = 0;
// The next use stamp to hand out. A larger stamp means a later use, until the counter wraps.
uint32_t gAdhAgeCounter = 0;
char gAdhFileName[kAdhFileNameSize];

namespace {

AdhAlloc sAlloc = nullptr;
AdhFree sFree = nullptr;
AdhFileSize sFileSize = nullptr;
AdhFileName sFileName = nullptr;
AdhLoadFile sLoadFile = nullptr;
void* sTableBlock = nullptr; // the block the aligned table lies in

// The slot takes the current count and the counter then moves on, so before a wrap every stamp
// given lies below the counter.
void Stamp(AdhSlot& slot) {
    slot.age = gAdhAgeCounter++;
}

// Reads exactly n bytes of the named file into a new block, or gives nothing.
void* ReadExactly(const char* name, int32_t n) {
    // This allocation may evict other members through the heap's hook, which is why AdhLoad locks
    // its slot before coming here.
    void* block = sAlloc(uint32_t(n));
    if (!block) return nullptr;
    FILE* f = winsys::OpenFile(name, "rb");
    size_t got = 0;
    if (f) {
        got = std::fread(block, 1, size_t(n), f);
        std::fclose(f);
    }
    // A file that cannot be opened leaves got at 0 and fails like a short one. The block goes back
    // to the heap, so a failed load holds no memory.
    if (got != size_t(n)) {
        sFree(block);
        return nullptr;
    }
    return block;
}

} // namespace

int32_t AdhInit(int32_t slotCount, AdhAlloc alloc, AdhFree free, AdhFileSize fileSize, AdhFileName fileName,
                AdhLoadFile loadFile) {
    if (!alloc || !free || !fileSize || !fileName || gAdhSlots || slotCount < 1) return -1;
    // The sum is done in 64 bits so that a large slotCount cannot wrap before the 32-bit limit is
    // tested. The extra alignof(AdhSlot) bytes leave room to move the start up: with an alignment
    // of 8, a block ending in address 4 has its table start 4 bytes later.
    uint64_t bytes = uint64_t(slotCount) * sizeof(AdhSlot) + alignof(AdhSlot);
    if (bytes > 0xFFFFFFFFu) return -1;
    void* block = alloc(uint32_t(bytes));
    if (!block) return -1;
    // Heap blocks carry no alignment promise; the table starts at the next aligned address.
    uintptr_t at =
        (reinterpret_cast<uintptr_t>(block) + alignof(AdhSlot) - 1) & ~uintptr_t(alignof(AdhSlot) - 1);
    auto* table = reinterpret_cast<AdhSlot*>(at);
    sTableBlock = block;
    // Zeroed slots have inUse 0, so the whole table starts out free.
    std::memset(table, 0, size_t(slotCount) * sizeof(AdhSlot));
    gAdhSlots = table;
    gAdhSlotCount = uint32_t(slotCount);
    gAdhAgeCounter = 0;
    sAlloc = alloc;
    sFree = free;
    sFileSize = fileSize;
    sFileName = fileName;
    sLoadFile = loadFile;
    return slotCount;
}

// Gives back the table alone; blocks of loaded members stay with their cells. With gAdhSlots null
// the load, lock and evict calls do nothing, and AdhInit can run again.
void AdhShutdown() {
    if (sTableBlock && sFree) sFree(sTableBlock);
    sTableBlock = nullptr;
    gAdhSlots = nullptr;
    gAdhSlotCount = 0;
}

// First fit: returns the lowest slot that starts count free slots in a row, and that number is the
// run base for later calls. A size of 0 is refused, while a negative one means that the size is
// asked for at load time.
int32_t AdhReserve(int32_t count, int32_t size, void** handles, uint32_t flags) {
    if (count < 1 || size == 0 || !handles || !gAdhSlots) return -1;
    for (uint32_t i = 0; i < gAdhSlotCount; ++i) {
        if (gAdhSlots[i].inUse) continue;
        // A later start would reach even further past the end, so the search stops. With 8 slots
        // and a count of 3, slot 6 would need 9.
        if (uint64_t(i) + uint64_t(count) > gAdhSlotCount) return -1;
        bool free = true;
        for (uint32_t k = 0; k < uint32_t(count) && free; ++k)
            free = !gAdhSlots[i + k].inUse;
        if (!free) continue;
        for (uint32_t k = 0; k < uint32_t(count); ++k) {
            AdhSlot& s = gAdhSlots[i + k];
            // The cache keeps the address of the caller's cell and writes through it later, so the
            // handles array must outlive the run. A cell that is not null counts as loaded, so it
            // should be null on entry.
            s.cell = &handles[k];
            s.runBase = i;
            s.age = 0;
            s.runLength = uint32_t(count);
            s.size = size;
            s.flags = flags;
            s.inUse = 1;
            s.locked = 0;
        }
        return int32_t(i);
    }
    return -1;
}

bool AdhLoad(uint32_t base, uint32_t index) {
    if (!gAdhSlots) return false;
    // The unsigned sum can wrap: 0xFFFFFFFF + 2 gives 1, which the test s < base catches.
    uint32_t s = base + index;
    if (s < base || s >= gAdhSlotCount) return false;
    AdhSlot& slot = gAdhSlots[s];
    // The member must belong to the run it is asked for, not to a run that follows it.
    if (!slot.inUse || slot.runBase != base || s >= slot.runBase + slot.runLength || !slot.cell) return false;
    // The caller's own lock is put back at the end, whether the load worked or not.
    uint8_t wasLocked = slot.locked;
    slot.locked = 1; // an eviction for this very load must not take it
    bool ok = false;
    // A member already in memory only gets a new stamp; no file is touched.
    if (*slot.cell) {
        Stamp(slot);
        ok = true;
    } else {
        AdhBuildFileName(base, index);
        void* block = nullptr;
        if (sLoadFile) {
            // A whole-file loader finds the size itself, so slot.size plays no part on this path.
            block = sLoadFile(gAdhFileName, nullptr);
        } else {
            int32_t n = slot.size >= 1 ? slot.size : sFileSize(gAdhFileName);
            if (n > 0) block = ReadExactly(gAdhFileName, n);
        }
        if (block) {
            *slot.cell = block;
            Stamp(slot);
            ok = true;
        }
    }
    // After a successful load the counter can be 0 only because the stamp just given was
    // 0xFFFFFFFF. Clearing every age keeps old high stamps from looking newer than the small ones
    // that follow, at the price of the use order so far.
    if (ok && gAdhAgeCounter == 0)
        for (uint32_t i = 0; i < gAdhSlotCount; ++i)
            gAdhSlots[i].age = 0;
    slot.locked = wasLocked;
    return ok;
}

// The lock is a flag and not a count, so one AdhUnlock undoes any number of locks.
void AdhLock(uint32_t base, uint32_t index) {
    uint32_t s = base + index;
    if (gAdhSlots && s >= base && s < gAdhSlotCount) gAdhSlots[s].locked = 1;
}

void AdhUnlock(uint32_t base, uint32_t index) {
    uint32_t s = base + index;
    if (gAdhSlots && s >= base && s < gAdhSlotCount) gAdhSlots[s].locked = 0;
}

// Picks the loaded, unlocked slot with the lowest stamp. The argument keep is a slot number in the
// whole table, not an index in a run, and -1 spares none.
bool AdhEvictOldest(int32_t keep) {
    if (!gAdhSlots) return false;
    int64_t victim = -1;
    uint32_t best = gAdhAgeCounter;
    for (uint32_t i = 0; i < gAdhSlotCount; ++i) {
        const AdhSlot& s = gAdhSlots[i];
        if (!s.inUse || !s.cell || !*s.cell || s.locked || int64_t(i) == keep) continue;
        // Equality counts, so among equal stamps the later slot wins. It also lets slots of age 0
        // qualify just after a wrap, when the counter itself is 0.
        if (s.age <= best) {
            best = s.age;
            victim = i;
        }
    }
    if (victim < 0) return false;
    AdhSlot& s = gAdhSlots[victim];
    // The slot stays reserved and bound; only the block goes, and the null cell makes the next
    // AdhLoad read the file again.
    sFree(*s.cell);
    *s.cell = nullptr;
    return true;
}

void AdhBuildFileName(uint32_t base, uint32_t index) {
    // The name is empty if no callback is set or the callback writes nothing, and the last byte is
    // forced to zero in case it fills the buffer.
    gAdhFileName[0] = 0;
    if (sFileName) sFileName(gAdhFileName, base, index);
    gAdhFileName[kAdhFileNameSize - 1] = 0;
}

void ShapeCacheFileName(char* out, uint32_t run, uint32_t index) {
    if (!out) return;
    // The sign is tested first, since a failed reservation leaves -1, which would become
    // 0xFFFFFFFF in the cast. Index 7 gives icon0007.shp.
    if (gIconRun >= 0 && run == uint32_t(gIconRun)) {
        std::snprintf(out, kAdhFileNameSize, "Game Data\\Graphics\\icon%4.4u.shp", index);
        return;
    }
    for (int z = 0; z < kTerrainZoomLevels; ++z)
        if (gTerrainRun[z] >= 0 && run == uint32_t(gTerrainRun[z])) {
            // Index 5 at zoom level 2 gives ter05z2.shp.
            std::snprintf(out, kAdhFileNameSize, "Game Data\\Graphics\\ter%2.2uz%1.1d.shp", index, z);
            return;
        }
}

// The cells are cleared before they are bound, because AdhLoad takes any non-null cell for a
// loaded shape. The size of -1 makes it ask for each file's size.
void ReserveShapeCacheRuns() {
    std::memset(gIconRunTable, 0, sizeof gIconRunTable);
    std::memset(gTerrainRunTable, 0, sizeof gTerrainRunTable);
    gIconRun = AdhReserve(kIconRunSlots, -1, gIconRunTable, 1);
    for (int z = 0; z < kTerrainZoomLevels; ++z)
        gTerrainRun[z] = AdhReserve(kTerrainRunSlots, -1, gTerrainRunTable[z], 1);
}

bool EvictForMemory(int16_t* retries) {
    // No slot needs to be named here: the one being loaded is protected by the lock that AdhLoad
    // sets.
    const bool freed = AdhEvictOldest(-1);
    if (!freed && retries) ++*retries;
    return freed;
}
