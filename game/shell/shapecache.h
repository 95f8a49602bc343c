// The shape cache: fixed slots bound in runs to the callers' handle cells, loaded on first use,
// stamped on every use and evicted oldest first when the own heap runs out of room.
#pragma once

#include <cstdint>

struct AdhSlot {
    void** cell;      // the caller's handle cell: null while not loaded
    uint32_t runBase; // first slot of the run
    uint32_t age;     // use stamp
    uint32_t runLength;
    int32_t size; // block size; below 1: ask the size callback
    uint32_t flags;
    uint8_t inUse;
    uint8_t locked;
};

using AdhAlloc = void* (*)(uint32_t size);
using AdhFree = int (*)(void* block); // the cell is cleared after it
using AdhFileSize = int32_t (*)(const char* name);
using AdhFileName = void (*)(char* buffer, uint32_t runBase, uint32_t index);
using AdhLoadFile = void* (*)(const char* name, void* buffer);

inline constexpr int kAdhFileNameSize = 260;

extern AdhSlot* gAdhSlots;
extern uint32_t gAdhSlotCount;
extern uint32_t gAdhAgeCounter;
extern char gAdhFileName[kAdhFileNameSize];

// slotCount, or -1 when a callback other than loadFile is missing, the cache exists or the table
// cannot be had.
int32_t AdhInit(int32_t slotCount, AdhAlloc alloc, AdhFree free, AdhFileSize fileSize, AdhFileName fileName,
                AdhLoadFile loadFile);
void AdhShutdown();
int32_t AdhReserve(int32_t count, int32_t size, void** handles, uint32_t flags);
bool AdhLoad(uint32_t base, uint32_t index);
void AdhLock(uint32_t base, uint32_t index);
void AdhUnlock(uint32_t base, uint32_t index);
bool AdhEvictOldest(int32_t keep);
void AdhBuildFileName(uint32_t base, uint32_t index);

// Reserves the icon run and the six terrain runs of the cache (their cells cleared first).
void ReserveShapeCacheRuns();
// The file a run's slot is swapped from: icon sets and each zoom level's terrain sets.
void ShapeCacheFileName(char* out, uint32_t run, uint32_t index);

// The own heap's out-of-memory hook: evicts the least recently used unlocked shape-cache slot; when
// nothing could be evicted it adds 1 to retries. Returns whether a slot was freed.
bool EvictForMemory(int16_t* retries);
