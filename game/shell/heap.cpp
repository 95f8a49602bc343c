// The own heap: one arena tiled by blocks of {grossSize, next, prev} headers, caller data and a
// guard byte, kept on two newest-first lists. Links are 32-bit arena offsets so that the header
// stays 12 bytes wide on every platform; blocks carry no alignment padding, so every header field
// is read and written through memcpy. The arena is private anonymous memory mapped for it alone:
// it comes zero-filled, and pages given back inside it read back zero when next touched, so large
// ranges are zeroed without writing them.
#include "game/shell/heap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/winsys/files.h"

HeapOutOfMemoryHook gHeapOutOfMemoryHook = nullptr;
const int16_t gHeapOutOfMemoryRetryLimit = 1;

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu; // the null link
constexpr uint32_t kHeader = 12;
constexpr uint32_t kOverhead = 13; // header and guard byte
constexpr uint8_t kInUse = 'w';
constexpr uint8_t kFreed = 'f';

struct HeapState {
    bool present = false;
    uint8_t* arena = nullptr;
    uint32_t arenaSize = 0;
    size_t mappedSize = 0; // the arena's mapping, its S + 4 bytes rounded up to whole pages
    uint32_t freeHead = kNone;
    uint32_t usedHead = kNone;
};
HeapState gHeap;

uint32_t Word(uint32_t block, uint32_t field) {
    uint32_t v;
    std::memcpy(&v, gHeap.arena + block + field * 4, 4);
    return v;
}
void SetWord(uint32_t block, uint32_t field, uint32_t v) {
    std::memcpy(gHeap.arena + block + field * 4, &v, 4);
}

uint32_t Gross(uint32_t b) {
    return Word(b, 0);
}
uint32_t Next(uint32_t b) {
    return Word(b, 1);
}
uint32_t Prev(uint32_t b) {
    return Word(b, 2);
}
void SetGross(uint32_t b, uint32_t v) {
    SetWord(b, 0, v);
}
void SetNext(uint32_t b, uint32_t v) {
    SetWord(b, 1, v);
}
void SetPrev(uint32_t b, uint32_t v) {
    SetWord(b, 2, v);
}
uint8_t& Guard(uint32_t b) {
    return gHeap.arena[b + Gross(b) - 1];
}

// A header that would place the block outside the arena means damage; every walk checks it before
// following a link, so a corrupted heap is reported instead of read past.
bool BlockFits(uint32_t b) {
    if (b == kNone || b > gHeap.arenaSize || gHeap.arenaSize - b < kHeader) return false;
    uint32_t g = Gross(b);
    return g >= kHeader && g <= gHeap.arenaSize - b; // a split remainder may be a bare header
}

void Unlink(uint32_t& head, uint32_t b) {
    uint32_t n = Next(b), p = Prev(b);
    if (p == kNone)
        head = n;
    else
        SetNext(p, n);
    if (n != kNone) SetPrev(n, p);
}

void PushHead(uint32_t& head, uint32_t b) {
    SetPrev(b, kNone);
    SetNext(b, head);
    if (head != kNone) SetPrev(head, b);
    head = b;
}

// Total of a list's gross sizes; -1 when a link or header is damaged, or (with needInUse) a block
// lacks its "w" guard. The step bound stops a walk round a corrupted cycle.
int64_t ListTotal(uint32_t head, bool needInUse) {
    int64_t total = 0;
    uint64_t steps = 0, maxSteps = gHeap.arenaSize / kOverhead + 1;
    for (uint32_t b = head; b != kNone; b = Next(b)) {
        if (!BlockFits(b) || ++steps > maxSteps) return -1;
        if (needInUse && Guard(b) != kInUse) return -1;
        total += Gross(b);
    }
    return total;
}

bool TotalsSound() {
    int64_t used = ListTotal(gHeap.usedHead, true);
    int64_t freeTotal = ListTotal(gHeap.freeHead, false);
    return used >= 0 && freeTotal >= 0 && used + freeTotal == gHeap.arenaSize;
}

// The arena offset of a data pointer's block, or kNone when the pointer cannot be one.
uint32_t BlockOf(const void* p) {
    if (!gHeap.present || p == nullptr) return kNone;
    auto* q = static_cast<const uint8_t*>(p);
    if (q < gHeap.arena + kHeader || q > gHeap.arena + gHeap.arenaSize) return kNone;
    uint32_t b = static_cast<uint32_t>(q - gHeap.arena) - kHeader;
    return BlockFits(b) ? b : kNone;
}

bool OnList(uint32_t head, uint32_t block) {
    uint64_t steps = 0, maxSteps = gHeap.arenaSize / kOverhead + 1;
    for (uint32_t b = head; b != kNone && BlockFits(b) && ++steps <= maxSteps; b = Next(b))
        if (b == block) return true;
    return false;
}

// One best-fit pass: the smallest block that holds need, the first of that size in list order.
uint32_t BestFit(uint32_t need) {
    uint32_t best = kNone;
    int64_t bestSize = int64_t(gHeap.arenaSize) + 1;
    uint64_t steps = 0, maxSteps = gHeap.arenaSize / kOverhead + 1;
    for (uint32_t b = gHeap.freeHead; b != kNone; b = Next(b)) {
        if (!BlockFits(b) || ++steps > maxSteps) return kNone;
        int64_t g = Gross(b);
        if (need <= g && g < bestSize) {
            best = b;
            bestSize = g;
        }
    }
    return best;
}

size_t PageSize() {
    static const size_t page = [] {
        const long n = sysconf(_SC_PAGESIZE);
        return n > 0 ? size_t(n) : size_t(4096);
    }();
    return page;
}

// Below this, one pass of stores is cheaper than handing pages back and taking them again.
constexpr size_t kPageZeroLeast = 64 * 1024;

} // namespace

bool CreateBlockHeap(uint32_t size) {
    if (gHeap.present && gHeap.arena) return true;
    // Links are 32-bit offsets with one value reserved, and sizes are compared signed.
    if (size < kOverhead || size > 0x7FFFFFFFu) return false;
    const size_t page = PageSize();
    const size_t mapped = (size_t(size) + 4 + page - 1) / page * page;
    void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return false;
    auto* arena = static_cast<uint8_t*>(at);
    gHeap.present = true;
    gHeap.arena = arena;
    gHeap.arenaSize = size;
    gHeap.mappedSize = mapped;
    SetGross(0, size);
    SetNext(0, kNone);
    SetPrev(0, kNone);
    gHeap.freeHead = 0;
    gHeap.usedHead = kNone;
    return true;
}

void DestroyBlockHeap() {
    if (!gHeap.present || !gHeap.arena) return;
    munmap(gHeap.arena, gHeap.mappedSize);
    gHeap = HeapState{};
}

void* AllocBlock(uint32_t n) {
    if (!gHeap.present || n == 0 || gHeap.freeHead == kNone) return nullptr;
    // A request larger than the arena can never fit; evicting the cache for it would only waste it.
    if (n > gHeap.arenaSize - kOverhead) return nullptr;
    uint32_t need = n + kOverhead;
    int16_t retryCount = 0;
    uint32_t best;
    for (;;) {
        best = BestFit(need);
        if (best != kNone) break;
        if (!gHeapOutOfMemoryHook || retryCount >= gHeapOutOfMemoryRetryLimit) return nullptr;
        if (!gHeapOutOfMemoryHook(&retryCount)) return nullptr;
        if (!gHeap.present || gHeap.freeHead == kNone) return nullptr;
    }
    uint32_t bestSize = Gross(best);
    if (uint64_t(bestSize) >= uint64_t(need) + 12) {
        uint32_t rest = best + need;
        SetGross(rest, bestSize - need);
        PushHead(gHeap.freeHead, rest);
        SetGross(best, need);
    }
    Guard(best) = kInUse;
    Unlink(gHeap.freeHead, best);
    PushHead(gHeap.usedHead, best);
    if (!TotalsSound()) return nullptr;
    return gHeap.arena + best + kHeader;
}

void* AllocZeroedBlock(int32_t count, int32_t size) {
    // A product that does not fit 32 bits would hand out fewer bytes than the caller will use.
    int64_t n = int64_t(count) * int64_t(size);
    if (n <= 0 || n > 0xFFFFFFFFLL) return nullptr;
    void* p = AllocBlock(uint32_t(n));
    if (p) ZeroBlockBytes(p, size_t(n));
    return p;
}

void ZeroBlockBytes(void* p, size_t n) {
    const uintptr_t from = reinterpret_cast<uintptr_t>(p), arena = reinterpret_cast<uintptr_t>(gHeap.arena);
    if (n >= kPageZeroLeast && gHeap.present && from >= arena && from - arena <= gHeap.mappedSize &&
        n <= gHeap.mappedSize - (from - arena)) {
        // Only the whole pages inside the range are given back, so no byte outside it changes; the
        // partial pages at its ends are written.
        const size_t page = PageSize();
        const uintptr_t to = from + n;
        const uintptr_t first = (from + page - 1) / page * page, last = to / page * page;
        if (last > first && madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
            std::memset(p, 0, first - from);
            std::memset(reinterpret_cast<void*>(last), 0, to - last);
            return;
        }
    }
    if (n) std::memset(p, 0, n);
}

int FreeBlock(void* p) {
    uint32_t freed = BlockOf(p);
    if (freed == kNone || Guard(freed) != kInUse) return 0;
    // Only a block of the used list is taken back: a stray pointer whose computed guard happens
    // to read "w" must not splice foreign bytes into the lists.
    if (!OnList(gHeap.usedHead, freed)) return 0;
    Guard(freed) = kFreed;
    Unlink(gHeap.usedHead, freed);
    PushHead(gHeap.freeHead, freed);
    for (bool merged = true; merged;) {
        merged = false;
        uint64_t steps = 0, maxSteps = gHeap.arenaSize / kOverhead + 1;
        for (uint32_t b = gHeap.freeHead; b != kNone; b = Next(b)) {
            if (!BlockFits(b) || ++steps > maxSteps) return 0;
            if (b == freed) continue;
            if (uint64_t(b) + Gross(b) == freed) {
                Unlink(gHeap.freeHead, freed);
                SetGross(b, Gross(b) + Gross(freed));
                freed = b;
                merged = true;
                break;
            }
            if (uint64_t(freed) + Gross(freed) == b) {
                Unlink(gHeap.freeHead, b);
                SetGross(freed, Gross(freed) + Gross(b));
                merged = true;
                break;
            }
        }
    }
    return 0;
}

uint32_t BlockGrossSize(const void* p) {
    uint32_t b = BlockOf(p);
    return b == kNone ? 0 : Gross(b);
}

bool IsBlockInUse(const void* p) {
    uint32_t b = BlockOf(p);
    return b != kNone && Guard(b) == kInUse;
}

uint32_t BlockDataSize(const void* p) {
    uint32_t b = BlockOf(p);
    return b == kNone || Guard(b) != kInUse ? 0 : Gross(b) - kOverhead;
}

int CheckBlockHeap() {
    if (!gHeap.present) return 1;
    return TotalsSound() ? 1 : 0;
}

int32_t FileSize(const char* path) {
    if (!path) return -1;
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return -1;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fclose(f);
    if (size < 0 || size > 0x7FFFFFFFL) return -1;
    return int32_t(size);
}

void* ReadFileIntoBlock(const char* path, void* buffer, uint32_t capacity, uint32_t* size) {
    int32_t fileSize = FileSize(path);
    if (size) *size = fileSize > 0 ? uint32_t(fileSize) : 0;
    if (fileSize <= 0) return nullptr;
    bool own = buffer == nullptr;
    if (own) {
        buffer = AllocBlock(uint32_t(fileSize));
        if (!buffer) return nullptr;
    } else if (uint32_t(fileSize) > capacity) {
        return nullptr;
    }
    FILE* f = winsys::OpenFile(path, "rb");
    size_t got = 0;
    if (f) {
        got = std::fread(buffer, 1, size_t(fileSize), f);
        std::fclose(f);
    }
    if (got != size_t(fileSize)) {
        if (own) FreeBlock(buffer);
        return nullptr;
    }
    return buffer;
}
