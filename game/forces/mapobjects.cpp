#include "game/forces/mapobjects.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"

namespace {
constexpr int32_t kMapObjectEvent = 4;

// ---- the units by hex ----
// Each hex's units in a chain by rising slot; gUnitHex is the hex each slot is chained under (-1
// none: off the tables). Between scopes every chain is empty.
int gScopeDepth = 0;
struct FirstOnHex {
    int16_t unit[kHexCount];
    FirstOnHex() {
        for (int16_t& u : unit)
            u = -1;
    }
} gFirst;
int16_t (&gFirstOnHex)[kHexCount] = gFirst.unit;
int16_t gNextOnHex[kObjUnitCount];
int32_t gUnitHex[kObjUnitCount];

// The same units by block and by the side they had when chained, in no order: a doubly linked list
// per block and side, so that a unit leaves its block without a walk.
struct FirstInBlock {
    int16_t unit[kUnitSideBuckets][kUnitBlocks];
    FirstInBlock() {
        for (auto& side : unit)
            for (int16_t& u : side)
                u = -1;
    }
} gBlockFirst;
int16_t gNextInBlock[kObjUnitCount], gPrevInBlock[kObjUnitCount];
uint8_t gUnitBucket[kObjUnitCount];
// The units in each block and side, and a bit for each block that holds any.
constexpr int kBlockWords = (kUnitBlocks + 63) / 64;
int16_t gBlockUnits[kUnitSideBuckets][kUnitBlocks];
uint64_t gBlockBits[kUnitSideBuckets][kBlockWords];

void CountInBlock(int side, int b, int change) {
    gBlockUnits[side][b] = int16_t(gBlockUnits[side][b] + change);
    const uint64_t bit = uint64_t(1) << (b % 64);
    if (gBlockUnits[side][b] > 0)
        gBlockBits[side][b / 64] |= bit;
    else
        gBlockBits[side][b / 64] &= ~bit;
}
// Units whose map object stands at non-negative coordinates outside the tables: no block holds them.
int gOutsideTables = 0;
bool gOutside[kObjUnitCount];

int SideBucket(int16_t unit) {
    const uint8_t side = gUnit[unit].side;
    return side < 2 ? side : 2;
}

int BlockOfHex(int32_t h) {
    return (h / kMapRows / kUnitBlockSize) * kUnitBlockRows + (h % kMapRows) / kUnitBlockSize;
}

void LinkInBlock(int16_t unit, int32_t h) {
    const int b = BlockOfHex(h), side = SideBucket(unit);
    gUnitBucket[unit] = uint8_t(side);
    int16_t& first = gBlockFirst.unit[side][b];
    gPrevInBlock[unit] = -1;
    gNextInBlock[unit] = first;
    if (first >= 0) gPrevInBlock[first] = unit;
    first = unit;
    CountInBlock(side, b, 1);
}

void UnlinkFromBlock(int16_t unit, int32_t h) {
    const int16_t prev = gPrevInBlock[unit], next = gNextInBlock[unit];
    if (prev >= 0)
        gNextInBlock[prev] = next;
    else
        gBlockFirst.unit[gUnitBucket[unit]][BlockOfHex(h)] = next;
    if (next >= 0) gPrevInBlock[next] = prev;
    CountInBlock(gUnitBucket[unit], BlockOfHex(h), -1);
}

void NoteOutside(int16_t unit, bool outside) {
    if (gOutside[unit] == outside) return;
    gOutside[unit] = outside;
    gOutsideTables += outside ? 1 : -1;
}

int32_t TableHexOf(int16_t x, int16_t y) {
    return x >= 0 && y >= 0 && IsInHexTables(x, y) ? HexIndex(x, y) : -1;
}

void Unchain(int16_t unit) {
    NoteOutside(unit, false);
    const int32_t h = gUnitHex[unit];
    if (h < 0) return;
    int16_t* link = &gFirstOnHex[h];
    while (*link != unit)
        link = &gNextOnHex[*link];
    *link = gNextOnHex[unit];
    UnlinkFromBlock(unit, h);
    gUnitHex[unit] = -1;
}

void Chain(int16_t unit, int32_t h) {
    gUnitHex[unit] = h;
    if (h < 0) return;
    int16_t* link = &gFirstOnHex[h];
    while (*link >= 0 && *link < unit)
        link = &gNextOnHex[*link];
    gNextOnHex[unit] = *link;
    *link = unit;
    LinkInBlock(unit, h);
}

// Hexes that the table cannot answer for: outside it, an object may stand there all the same.
bool TableCovers(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    return x0 >= 0 && y0 >= 0 && IsInHexTables(x1, y1);
}

#ifndef NDEBUG
// What the table answers must be what a look at every slot finds. A table out of step stays out of
// step, so a look every 64th lookup finds it without making each lookup scan every slot.
void CheckTable() {
    static uint32_t calls = 0;
    if (calls++ % 64 != 0) return;
    for (int16_t u = 0; u < kObjUnitCount; ++u)
        if (gUnitHex[u] != TableHexOf(gLoc[u].x, gLoc[u].y)) std::abort();
}
#else
void CheckTable() {}
#endif

int16_t UnitsToScan() {
    if (gUnitCount < 0) return 0;
    return gUnitCount > kObjUnitCount ? int16_t(kObjUnitCount) : gUnitCount;
}
} // namespace

void ClearMapObjectPositions() {
    for (MapObjectRecord& o : gLoc)
        o.x = -1;
}

int16_t RestackHex(int16_t x, int16_t y) {
    if (IsEdgeHex(x, y)) return 0;
    const int16_t units = UnitsToScan();
    if (gScopeDepth > 0 && TableCovers(x, y, x, y)) {
        // The hex's chain holds its units in rising order, as the look at every slot meets them.
        CheckTable();
        const int32_t h = HexIndex(x, y);
        int16_t count = 0;
        for (int16_t n = gFirstOnHex[h]; n >= 0 && n < units; n = gNextOnHex[n])
            if (IsUnitInUse(n)) ++count;
        uint8_t index = 0;
        for (int16_t n = gFirstOnHex[h]; n >= 0 && n < units; n = gNextOnHex[n]) {
            if (!IsUnitInUse(n)) continue;
            gLoc[n].stackIndex = index++;
            gLoc[n].stackCount = uint8_t(count);
        }
        return count;
    }
    int16_t count = 0;
    for (int16_t n = 0; n < units; ++n)
        if (gLoc[n].x == x && gLoc[n].y == y && IsUnitInUse(n)) ++count;
    uint8_t index = 0;
    for (int16_t n = 0; n < units; ++n) {
        if (gLoc[n].x != x || gLoc[n].y != y || !IsUnitInUse(n)) continue;
        gLoc[n].stackIndex = index++;
        gLoc[n].stackCount = uint8_t(count);
    }
    return count;
}

void PlaceObject(int16_t object, int16_t x, int16_t y) {
    if (object < 0 || object >= kMapObjectCount) return;
    MapObjectRecord& o = gLoc[object];
    const int16_t oldX = o.x, oldY = o.y;
    o.x = x;
    o.y = y;
    if (gScopeDepth > 0 && object < kObjUnitCount) {
        Unchain(object);
        Chain(object, TableHexOf(x, y));
        NoteOutside(object, gUnitHex[object] < 0 && x >= 0 && y >= 0);
    }
    RestackHex(x, y);
    RestackHex(oldX, oldY);
    RecordEvent(kMapObjectEvent, int32_t(object));
    if (object >= kObjUnitCount || gUnit[object].status >= kStatusAbandoned) return;
    // The ID tag follows a live unit.
    const int16_t tag = int16_t(kObjIdTagFirst + object);
    MapObjectRecord& t = gLoc[tag];
    t.x = o.x;
    t.y = o.y;
    t.hidden = o.hidden;
    t.owner = o.owner;
    // A helicopter placed at altitude 0 pops up; whoever sets one down sets its altitude afterwards.
    UpdateHelicopterAltitude(object, true);
    RecordEvent(kMapObjectEvent, int32_t(tag));
}

void RemoveObject(int16_t object) {
    PlaceObject(object, -1, -1);
}

UnitsByHexScope::UnitsByHexScope() {
    if (gScopeDepth++ > 0) return;
    // Chained from the highest slot down, each lands in front.
    gOutsideTables = 0;
    for (int16_t u = kObjUnitCount - 1; u >= 0; --u) {
        const int32_t h = TableHexOf(gLoc[u].x, gLoc[u].y);
        gUnitHex[u] = h;
        gOutside[u] = h < 0 && gLoc[u].x >= 0 && gLoc[u].y >= 0;
        gOutsideTables += gOutside[u];
        if (h < 0) continue;
        gNextOnHex[u] = gFirstOnHex[h];
        gFirstOnHex[h] = u;
        LinkInBlock(u, h);
    }
}

UnitsByHexScope::~UnitsByHexScope() {
    if (--gScopeDepth > 0) return;
    for (int16_t u = 0; u < kObjUnitCount; ++u)
        if (gUnitHex[u] >= 0) {
            gFirstOnHex[gUnitHex[u]] = -1;
            gBlockFirst.unit[gUnitBucket[u]][BlockOfHex(gUnitHex[u])] = -1;
            gBlockUnits[gUnitBucket[u]][BlockOfHex(gUnitHex[u])] = 0;
        }
    std::memset(gBlockBits, 0, sizeof gBlockBits);
}

void ForgetUnitHex(int16_t unit) {
    if (gScopeDepth > 0 && unit >= 0 && unit < kObjUnitCount) Unchain(unit);
}

bool UnitsByBlockKept() {
    return gScopeDepth > 0 && gOutsideTables == 0;
}

int16_t FirstUnitInBlock(int side, int bx, int by) {
    return gBlockFirst.unit[side][bx * kUnitBlockRows + by];
}

int16_t NextUnitInBlock(int16_t unit) {
    return gNextInBlock[unit];
}

const uint64_t* UnitBlockBits(int side) {
    return gBlockBits[side];
}

int UnitBlocksHeld(int side, int16_t* blocks) {
    int n = 0;
    for (int w = 0; w < kBlockWords; ++w)
        for (uint64_t bits = gBlockBits[side][w]; bits != 0; bits &= bits - 1)
            blocks[n++] = int16_t(w * 64 + std::countr_zero(bits));
    return n;
}

int16_t NextUnitOnHex(int16_t x, int16_t y, int16_t after) {
    if (gScopeDepth == 0 || !TableCovers(x, y, x, y)) {
        for (int16_t u = int16_t(after + 1); u < kObjUnitCount; ++u)
            if (gLoc[u].x == x && gLoc[u].y == y) return u;
        return -1;
    }
    CheckTable();
    int16_t u = gFirstOnHex[HexIndex(x, y)];
    while (u >= 0 && u <= after)
        u = gNextOnHex[u];
    return u;
}

int16_t NextUnitNear(int16_t x, int16_t y, int16_t r, int16_t after) {
    if (r < 0) return -1;
    if (gScopeDepth == 0 || !TableCovers(int16_t(x - r), int16_t(y - r), int16_t(x + r), int16_t(y + r))) {
        for (int16_t u = int16_t(after + 1); u < kObjUnitCount; ++u)
            if (gLoc[u].x >= 0 && gLoc[u].y >= 0 && HexDistance(x, y, gLoc[u].x, gLoc[u].y) <= r) return u;
        return -1;
    }
    CheckTable();
    int16_t best = -1;
    for (int16_t hx = int16_t(x - r); hx <= x + r; ++hx)
        for (int16_t hy = int16_t(y - r); hy <= y + r; ++hy) {
            int16_t u = gFirstOnHex[HexIndex(hx, hy)];
            while (u >= 0 && u <= after)
                u = gNextOnHex[u];
            if (u >= 0 && (best < 0 || u < best) && HexDistance(x, y, hx, hy) <= r) best = u;
        }
    return best;
}
