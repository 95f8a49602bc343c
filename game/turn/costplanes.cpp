#include "game/turn/costplanes.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/unitclass.h"

namespace {

// Everything of a unit that the rule book reads for a hex other than a slope, besides the map and
// the crowding and charge terms: units alike in all of it pay alike.
struct MoverKey {
    bool valid, hover, flying, vehicle, aircraft, computer, defending, exempt, swimmerOnly, winter;
    uint8_t moveClass, unitClass, side;
    int16_t clear, field, trees, road;
    uint8_t loadWeight, swimSpeed, carriesBoat, speed;
    bool swimPointsLeft; // points used below the swim speed
    bool operator==(const MoverKey&) const = default;
};

MoverKey KeyOf(const MoveCostUnit& m) {
    static const UnitRecord kNone{};
    const UnitRecord& u = m.unit >= 0 && m.unit < kUnitSlots ? gUnit[m.unit] : kNone;
    return {m.valid,
            m.hover,
            m.flying,
            m.vehicle,
            m.aircraft,
            m.computer,
            m.defending,
            m.exempt,
            m.swimmerOnly,
            m.winter,
            m.moveClass,
            m.unitClass,
            m.side,
            m.clear,
            m.field,
            m.trees,
            m.road,
            u.loadWeight,
            u.swimSpeed,
            u.carriesBoat,
            uint8_t(u.speed == 0 ? 0 : 1),
            u.movesUsed < u.swimSpeed};
}

// Room for the kinds of both sides' units; the one used longest ago makes way.
constexpr int kPlanes = 48;
constexpr uint32_t kUnknownPair = 0xFFFFFFFFu;
constexpr int32_t kNotPatched = INT32_MIN;
struct Plane {
    bool used = false;
    MoverKey key{};
    uint32_t lastUse = 0;
    uint16_t entry[kHexCount];
    // The entries of the slope hexes (the map's list below), for a unit whose own hex lies lower than
    // the slope hex (low 16 bits) and for one whose hex does not (high 16 bits).
    std::vector<uint32_t> slopes;
    int32_t patchedElevation = kNotPatched; // own hex elevation the slope entries are set for
    int32_t ownHex = -1;                    // the unit's own slope hex, asked of the rules
    // The kind's route bound, when boundValid; the hexes whose entries were forgotten since it was
    // worked out, to be looked at before it is used again.
    std::unique_ptr<RouteBound> bound;
    bool boundValid = false;
    std::vector<int32_t> suspects;
};
Plane gPlanes[kPlanes];
uint32_t gUseClock = 0;

// Every slope hex of the map, with its elevation, and each hex's place in that list (-1 none).
std::vector<int32_t> gSlopeHex;
std::vector<int16_t> gSlopeElevation;
int32_t gSlopeAt[kHexCount];
bool gSlopesFresh = false;

uint16_t SlopeEntry(uint32_t pair, bool ownHexLower) {
    if (pair == kUnknownPair) return PlannedCosts::kUnknown;
    return uint16_t(ownHexLower ? pair & 0xFFFF : pair >> 16);
}

// The map the kept costs were worked out on: raw copies of the tables the rule book reads of a hex,
// compared a block at a time (the hex records also hold smoke and display marks, which change
// often and cost nothing: a block that differs is looked at hex by hex).
struct MapCopy {
    bool valid = false;
    int32_t maxX = 0, maxY = 0;
    uint8_t season = 0, region = 0, month = 0;
    HexRecord block[kHexCount];
    int16_t terrain[kHexCount];
    int16_t terId[kHexCount];
    uint8_t dragon[kHexCount], wire[kHexCount], mine[kHexCount], detect[kHexCount];
};
MapCopy gMap;

uint32_t FlagsOf(const HexRecord& h) {
    uint32_t f;
    std::memcpy(&f, reinterpret_cast<const uint8_t*>(&h) + offsetof(HexRecord, flags), sizeof f);
    return f;
}

void DropPlanes() {
    for (Plane& p : gPlanes) {
        p.used = false;
        p.boundValid = false;
        p.suspects.clear();
    }
}

// Beyond this many forgotten hexes a route bound is worked out afresh rather than checked.
constexpr size_t kManySuspects = 4096;

void Suspect(Plane& p, int32_t i) {
    if (!p.boundValid) return;
    if (p.suspects.size() >= kManySuspects) {
        p.boundValid = false;
        p.suspects.clear();
        return;
    }
    p.suspects.push_back(i);
}

// Beyond this many changed hexes every kept cost goes: cheaper than forgetting them one by one.
constexpr int kManyChanges = 2000;
int gChanges = 0;

void Forget(int i) {
    if (++gChanges > kManyChanges) {
        DropPlanes();
        return;
    }
    const int32_t k = gSlopeAt[i];
    for (Plane& p : gPlanes) {
        if (!p.used) continue;
        Suspect(p, i);
        p.entry[i] = PlannedCosts::kUnknown;
        if (k >= 0) p.slopes[size_t(k)] = kUnknownPair;
    }
}

constexpr int kBlock = 64;
constexpr int kRun = 64 * kBlock; // most runs of blocks are alike: one comparison for all of them

// Compares hexes [0, n) of a table with its copy a block at a time; hex(i) is called for each hex
// of a block that differs, and the copy takes the table's values.
template <class T, class Hex> void CompareTable(T* copy, const T* table, int n, Hex&& hex) {
    for (int r = 0; r < n; r += kRun) {
        const int end = r + kRun < n ? r + kRun : n;
        if (std::memcmp(copy + r, table + r, size_t(end - r) * sizeof(T)) == 0) continue;
        for (int b = r; b < end; b += kBlock) {
            const int e = b + kBlock < end ? b + kBlock : end;
            if (std::memcmp(copy + b, table + b, size_t(e - b) * sizeof(T)) == 0) continue;
            for (int i = b; i < e; ++i)
                hex(i);
            std::memcpy(copy + b, table + b, size_t(e - b) * sizeof(T));
        }
    }
}

// What the rules read of hex i in each table differs from the copy: the hex is forgotten. A
// change of the records may also change the list of slopes.
void ForgetBlockChange(int i) {
    const int16_t was = gMap.block[i].elevation, now = gBlock[i].elevation;
    const uint32_t wasFlags = FlagsOf(gMap.block[i]), nowFlags = FlagsOf(gBlock[i]);
    if (was == now && wasFlags == nowFlags) return;
    Forget(i);
    // The list of slopes holds each slope hex and its height: it changes only when a hex becomes
    // or stops being a slope, or a slope's height changes. Forget drops the hex's own kept entries.
    if (((wasFlags ^ nowFlags) & kHexSlope) || ((nowFlags & kHexSlope) && was != now)) gSlopesFresh = false;
}
void ForgetTerrainChange(int i) {
    if (gMap.terrain[i] != gTerrain[i]) Forget(i);
}
void ForgetTerIdChange(int i) {
    if (gMap.terId[i] != gTerId[i]) Forget(i);
}
void ForgetDragonChange(int i) {
    if (gMap.dragon[i] != gDragon[i]) Forget(i);
}
void ForgetWireChange(int i) {
    if (gMap.wire[i] != gWire[i]) Forget(i);
}
void ForgetMineChange(int i) {
    if (gMap.mine[i] != gMine[i]) Forget(i);
}
void ForgetDetectChange(int i) {
    if (gMap.detect[i] != gMineDetect[i]) Forget(i);
}

// The whole tables [0, n) against the copy, a block at a time.
void CompareWholeMap(int n) {
    CompareTable(gMap.block, gBlock, n, ForgetBlockChange);
    CompareTable(gMap.terrain, gTerrain, n, ForgetTerrainChange);
    CompareTable(gMap.terId, gTerId, n, ForgetTerIdChange);
    CompareTable(gMap.dragon, gDragon, n, ForgetDragonChange);
    CompareTable(gMap.wire, gWire, n, ForgetWireChange);
    CompareTable(gMap.mine, gMine, n, ForgetMineChange);
    CompareTable(gMap.detect, gMineDetect, n, ForgetDetectChange);
}

// Only the hexes the writers listed, each once, table by table in the order of the whole compare:
// the same hexes are forgotten as if the whole tables had been compared.
void CompareListedHexes(int n) {
    static int32_t listed[kRuleChangeList];
    int count = 0;
    for (int k = 0; k < gMapRuleChanges.listed; ++k)
        if (gMapRuleChanges.hex[k] >= 0 && gMapRuleChanges.hex[k] < n)
            listed[count++] = gMapRuleChanges.hex[k];
    std::sort(listed, listed + count);
    count = int(std::unique(listed, listed + count) - listed);
    for (void (*forget)(int) : {ForgetBlockChange, ForgetTerrainChange, ForgetTerIdChange, ForgetDragonChange,
                                ForgetWireChange, ForgetMineChange, ForgetDetectChange})
        for (int k = 0; k < count; ++k)
            forget(listed[k]);
    for (int k = 0; k < count; ++k) {
        const int i = listed[k];
        gMap.block[i] = gBlock[i];
        gMap.terrain[i] = gTerrain[i];
        gMap.terId[i] = gTerId[i];
        gMap.dragon[i] = gDragon[i];
        gMap.wire[i] = gWire[i];
        gMap.mine[i] = gMine[i];
        gMap.detect[i] = gMineDetect[i];
    }
}

#ifndef NDEBUG
[[noreturn]] void UnnotedChange(const char* table, int i) {
    std::fprintf(stderr, "hex %d (%d, %d): %s changed with no note of the change\n", i, i / kMapRows,
                 i % kMapRows, table);
    std::abort();
}

// Every hex the rules read against the copy: a writer that did not note its change stops here.
void CheckNoUnnotedChange(int n) {
    CompareTable(gMap.block, gBlock, n, [](int i) {
        if (gMap.block[i].elevation != gBlock[i].elevation || FlagsOf(gMap.block[i]) != FlagsOf(gBlock[i]))
            UnnotedChange("the hex record", i);
    });
    CompareTable(gMap.terrain, gTerrain, n, [](int i) {
        if (gMap.terrain[i] != gTerrain[i]) UnnotedChange("gTerrain", i);
    });
    CompareTable(gMap.terId, gTerId, n, [](int i) {
        if (gMap.terId[i] != gTerId[i]) UnnotedChange("gTerId", i);
    });
    CompareTable(gMap.dragon, gDragon, n, [](int i) {
        if (gMap.dragon[i] != gDragon[i]) UnnotedChange("gDragon", i);
    });
    CompareTable(gMap.wire, gWire, n, [](int i) {
        if (gMap.wire[i] != gWire[i]) UnnotedChange("gWire", i);
    });
    CompareTable(gMap.mine, gMine, n, [](int i) {
        if (gMap.mine[i] != gMine[i]) UnnotedChange("gMine", i);
    });
    CompareTable(gMap.detect, gMineDetect, n, [](int i) {
        if (gMap.detect[i] != gMineDetect[i]) UnnotedChange("gMineDetect", i);
    });
}
#endif

// Brings the copy of the map up to date and forgets the kept costs of every hex that changed: the
// hexes the writers noted, or the whole map when they noted more than a list holds.
void CompareMap() {
    const bool sameBattle = gMap.valid && gMap.maxX == gMaxX && gMap.maxY == gMaxY &&
                            gMap.season == gScenario.season && gMap.region == gScenario.region &&
                            gMap.month == gScenario.month;
    if (!sameBattle) {
        DropPlanes();
        gSlopesFresh = false;
        std::memcpy(gMap.block, gBlock, sizeof gBlock);
        std::memcpy(gMap.terrain, gTerrain, sizeof gTerrain);
        std::memcpy(gMap.terId, gTerId, sizeof gTerId);
        std::memcpy(gMap.dragon, gDragon, sizeof gDragon);
        std::memcpy(gMap.wire, gWire, sizeof gWire);
        std::memcpy(gMap.mine, gMine, sizeof gMine);
        std::memcpy(gMap.detect, gMineDetect, sizeof gMineDetect);
        gMap.valid = true;
        gMap.maxX = gMaxX;
        gMap.maxY = gMaxY;
        gMap.season = gScenario.season;
        gMap.region = gScenario.region;
        gMap.month = gScenario.month;
        ClearRuleChangeList();
        return;
    }
    const int n = (gMaxX < 0 ? 0 : gMaxX > kMapColumns ? kMapColumns : gMaxX) * kMapRows;
    gChanges = 0;
    if (gMapRuleChanges.everything)
        CompareWholeMap(n);
    else if (gMapRuleChanges.listed > 0)
        CompareListedHexes(n);
    ClearRuleChangeList();
#ifndef NDEBUG
    CheckNoUnnotedChange(n);
#endif
}

// Lists the slope hexes of the map afresh; every kept plane forgets what it held for the old and
// the new ones.
void ListSlopes() {
    for (Plane& p : gPlanes)
        if (p.used)
            for (const int32_t i : gSlopeHex) {
                p.entry[i] = PlannedCosts::kUnknown;
                Suspect(p, i);
            }
    gSlopeHex.clear();
    gSlopeElevation.clear();
    const int n = (gMaxX < 0 ? 0 : gMaxX > kMapColumns ? kMapColumns : gMaxX) * kMapRows;
    for (int i = 0; i < kHexCount; ++i) {
        gSlopeAt[i] = -1;
        if (i >= n || !(FlagsOf(gBlock[i]) & kHexSlope)) continue;
        gSlopeAt[i] = int32_t(gSlopeHex.size());
        gSlopeHex.push_back(i);
        const int16_t elevation = gBlock[i].elevation; // packed: no reference into the record
        gSlopeElevation.push_back(elevation);
    }
    for (Plane& p : gPlanes) {
        if (!p.used) continue;
        for (const int32_t i : gSlopeHex) {
            p.entry[i] = PlannedCosts::kUnknown;
            Suspect(p, i);
        }
        p.slopes.assign(gSlopeHex.size(), kUnknownPair);
        p.patchedElevation = kNotPatched;
        p.ownHex = -1;
    }
    gSlopesFresh = true;
}

Plane& PlaneFor(const MoverKey& key) {
    ++gUseClock;
    Plane* slot = nullptr;
    for (Plane& p : gPlanes)
        if (p.used && p.key == key) {
            p.lastUse = gUseClock;
            return p;
        }
    for (Plane& p : gPlanes)
        if (!p.used) {
            slot = &p;
            break;
        }
    if (!slot) {
        slot = &gPlanes[0];
        for (Plane& p : gPlanes)
            if (p.lastUse < slot->lastUse) slot = &p;
    }
    Plane& p = *slot;
    p.used = true;
    p.key = key;
    p.lastUse = gUseClock;
    std::memset(p.entry, 0xFF, sizeof p.entry);
    p.slopes.assign(gSlopeHex.size(), kUnknownPair);
    p.patchedElevation = kNotPatched;
    p.ownHex = -1;
    p.boundValid = false;
    p.suspects.clear();
    return p;
}

// Every entry asked of the rules: the plane of a search while the radius flood's from-hex holds.
uint16_t gAskEverything[kHexCount];
struct AskEverythingFill {
    AskEverythingFill() {
        for (uint16_t& e : gAskEverything)
            e = PlannedCosts::kAskRules;
    }
} gAskEverythingFill;

// Costs asked of the rules within one search, by hex: valid where the stamp is the search's.
uint32_t gAskedStamp[kHexCount];
int16_t gAskedCost[kHexCount];
uint32_t gStamp = 0;

// The hexes whose entries a search set aside (charges), with the entries to put back.
struct SetAside {
    int32_t idx;
    uint16_t entry;
};
SetAside gSetAside[kUnitSlots];
int gSetAsideCount = 0;

// The search's unit, its own hex (-1 off the tables) and that hex's elevation.
int32_t gOwnHex = -1;
int32_t gOwnElevation = 0;

int16_t AskRules(const MoveCostUnit& m, int idx) {
    if (gAskedStamp[idx] == gStamp) return gAskedCost[idx];
    const int16_t cost = MoveCostFor(m, int16_t(idx / kMapRows), int16_t(idx % kMapRows), 0);
    gAskedStamp[idx] = gStamp;
    gAskedCost[idx] = cost;
    return cost;
}

// The entry of a hex from the rules without the crowding and charge terms: asked with no unit and
// with five units on the hex. A cost that stays the same is fixed, one that grows by the crowding
// term is kept as its base, anything else is asked at every search.
uint16_t WorkOut(const MoveCostUnit& mover, int idx) {
    MoveCostUnit m = mover;
    m.watchCharges = false;
    const int16_t x = int16_t(idx / kMapRows), y = int16_t(idx % kMapRows);
    uint8_t& occ = gHexOccupancy[idx];
    const uint8_t kept = occ;
    occ = 0;
    const int16_t none = MoveCostFor(m, x, y, 0);
    occ = 5;
    const int16_t five = MoveCostFor(m, x, y, 0);
    occ = kept;
    if (none == five) return uint16_t(none);
    const int32_t crowded = none + (m.computer ? 4 * 5 + 6 : 5);
    if (none < kImpassable && five == (crowded >= kImpassable ? kImpassable : crowded))
        return uint16_t(PlannedCosts::kCrowded + none);
    return PlannedCosts::kAskRules;
}

// Both entries of a slope hex other than the unit's own: worked out with the unit's hex made the
// lowest and the highest of the map, the one thing of it that a slope's cost reads.
uint32_t WorkOutSlope(const MoveCostUnit& mover, int idx) {
    if (gOwnHex < 0) {
        const uint32_t e = WorkOut(mover, idx);
        return e | e << 16;
    }
    HexRecord& own = gBlock[gOwnHex];
    const int16_t kept = own.elevation;
    own.elevation = INT16_MIN;
    const uint32_t lower = WorkOut(mover, idx);
    own.elevation = INT16_MAX;
    const uint32_t notLower = WorkOut(mover, idx);
    own.elevation = kept;
    return lower | notLower << 16;
}

// ---- the route bound ----

// The least an entry's hex can cost a search: a kept cost without its crowding term, 0 where the
// rules are asked, kNone where it cannot be paid.
uint16_t LeastOf(uint16_t e) {
    if (e >= PlannedCosts::kAskRules) return 0;
    const uint16_t base = e & PlannedCosts::kCrowded ? uint16_t(e & ~PlannedCosts::kCrowded) : e;
    return base >= kImpassable ? RouteBound::kNone : base;
}

// The least hex idx can cost any search of the plane's kind, whatever the unit's own hex, the unit
// counts and the charges: a slope hex takes the cheaper of its two entries. Works out what is not
// known yet.
uint16_t LeastCost(Plane& p, const MoveCostUnit& mover, int idx) {
    const int32_t k = gSlopeAt[idx];
    if (k >= 0) {
        uint32_t& pair = p.slopes[size_t(k)];
        if (pair == kUnknownPair) {
            if (idx == gOwnHex) return 0; // cannot be worked out for this unit
            pair = WorkOutSlope(mover, idx);
        }
        const uint16_t a = LeastOf(SlopeEntry(pair, true)), b = LeastOf(SlopeEntry(pair, false));
        return a < b ? a : b;
    }
    uint16_t& e = p.entry[idx];
    if (e == PlannedCosts::kUnknown) e = WorkOut(mover, idx);
    return LeastOf(e);
}

// The hexes a route may enter: those of the inner map.
uint8_t gInner[kHexCount];

// A bucket queue of hexes by cost, for the bound's floods; a hex may be in it more than once.
struct FloodQueue {
    struct Entry {
        int32_t idx, next;
    };
    static constexpr int kMaxCost = 65535;
    int32_t head[kMaxCost + 1];
    int32_t tail[kMaxCost + 1];
    Entry pool[6 * kHexCount + 1];
    FloodQueue() {
        for (int32_t& h : head)
            h = -1;
    }
};
FloodQueue gFlood;

constexpr int kNeighbour[2][6] = {
    {kMapRows, 1, 1 - kMapRows, -kMapRows, -1 - kMapRows, -1},
    {kMapRows, kMapRows + 1, 1, -kMapRows, -1, kMapRows - 1},
};

// The cheapest cost from the mark to every hex (toMark false) or from every hex to the mark, the
// mark entered free (toMark true), over the least entry costs. False when a cost does not fit.
bool Flood(uint16_t* cost, int mark, bool toMark, const uint16_t* least) {
    std::memset(cost, 0xFF, sizeof(uint16_t) * kHexCount);
    FloodQueue& q = gFlood;
    int32_t used = 0, count = 0, top = 0;
    bool fits = true;
    auto push = [&](int idx, int32_t c) {
        q.pool[used] = {idx, -1};
        if (q.head[c] < 0)
            q.head[c] = used;
        else
            q.pool[q.tail[c]].next = used;
        q.tail[c] = used;
        ++used;
        ++count;
        if (c > top) top = c;
    };
    cost[mark] = 0;
    push(mark, 0);
    for (int32_t c = 0; count > 0 && fits; ++c) {
        while (q.head[c] >= 0) {
            const int32_t n = q.head[c];
            q.head[c] = q.pool[n].next;
            --count;
            const int idx = q.pool[n].idx;
            if (cost[idx] != c) continue; // reached more cheaply since
            // Towards the mark a step into idx costs its entry; nothing steps through a hex that
            // cannot be entered.
            const int32_t into = idx == mark ? 0 : least[idx];
            if (toMark && into == RouteBound::kNone) continue;
            const int* step = kNeighbour[(idx % kMapRows) & 1];
            for (int d = 0; d < 6; ++d) {
                const int m = idx + step[d];
                if (!gInner[m]) continue;
                const int32_t stepCost = toMark ? into : least[m];
                if (stepCost == RouteBound::kNone) continue;
                const int32_t next = c + stepCost;
                if (next >= cost[m]) continue;
                if (next >= RouteBound::kNone || used >= int32_t(std::size(q.pool))) {
                    fits = false;
                    break;
                }
                cost[m] = uint16_t(next);
                push(m, next);
            }
            if (!fits) break;
        }
    }
    for (int32_t c = 0; c <= top; ++c)
        q.head[c] = -1;
    return fits;
}

uint16_t gFloodCost[kHexCount];

// Room for the bounds of this many kinds; the one used longest ago makes way.
constexpr int kBounds = 48;

bool BuildBound(Plane& p, const MoveCostUnit& mover) {
    int held = 0;
    Plane* oldest = nullptr;
    for (Plane& o : gPlanes)
        if (o.bound && &o != &p) {
            ++held;
            if (!oldest || o.lastUse < oldest->lastUse) oldest = &o;
        }
    if (!p.bound) {
        if (held >= kBounds) {
            p.bound = std::move(oldest->bound);
            oldest->boundValid = false;
            oldest->suspects.clear();
        } else {
            p.bound = std::make_unique<RouteBound>();
        }
    }
    RouteBound& b = *p.bound;
    p.boundValid = false;
    static uint32_t serials = 0;
    b.serial = ++serials; // the tables change from here on
    const int width = gMaxX, height = gMaxY;
    std::memset(gInner, 0, sizeof gInner);
    for (int i = 0; i < kHexCount; ++i)
        b.lower[i] = RouteBound::kNone;
    for (int x = 1; x < width - 1; ++x)
        for (int y = 1; y < height - 1; ++y) {
            const int i = HexIndex(x, y);
            gInner[i] = 1;
            b.lower[i] = LeastCost(p, mover, i);
        }
    // The marks: the map's corners, or the first hex inward from one that can be entered.
    const int corner[RouteBound::kMarks][2] = {
        {1, 1}, {1, height - 2}, {width - 2, 1}, {width - 2, height - 2}};
    for (int k = 0; k < RouteBound::kMarks; ++k) {
        int x = corner[k][0], y = corner[k][1];
        const int dx = x == 1 ? 1 : -1, dy = y == 1 ? 1 : -1;
        for (int s = 0; s < 16 && b.lower[HexIndex(x, y)] == RouteBound::kNone; ++s) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 1 || nx >= width - 1 || ny < 1 || ny >= height - 1) break;
            x = nx;
            y = ny;
        }
        const int mark = HexIndex(x, y);
        if (!Flood(gFloodCost, mark, false, b.lower)) return false;
        for (int i = 0; i < kHexCount; ++i)
            b.cell[i].from[k] = gFloodCost[i];
        if (!Flood(gFloodCost, mark, true, b.lower)) return false;
        for (int i = 0; i < kHexCount; ++i)
            b.cell[i].to[k] = gFloodCost[i];
    }
    p.boundValid = true;
    p.suspects.clear();
    return true;
}

} // namespace

PlannedCosts::PlannedCosts(const MoveCostUnit& mover) : mover_(mover), computer_(mover.computer) {
    CompareMap();
    if (!gSlopesFresh) ListSlopes();
    if (++gStamp == 0) {
        std::memset(gAskedStamp, 0, sizeof gAskedStamp);
        gStamp = 1;
    }
    gSetAsideCount = 0;
    const bool placed =
        mover.unit >= 0 && mover.unit < kUnitSlots && IsInHexTables(gLoc[mover.unit].x, gLoc[mover.unit].y);
    gOwnHex = placed ? HexIndex(gLoc[mover.unit].x, gLoc[mover.unit].y) : -1;
    // A unit off the tables pays no slope: as if its hex were the highest.
    gOwnElevation = placed ? gBlock[gOwnHex].elevation : INT32_MAX;
    // The radius flood's from-hex changes the slopes of roads: nothing is kept while it holds.
    if (gCostFromHex.active) {
        plane_ = gAskEverything;
        return;
    }
    Plane& p = PlaneFor(KeyOf(mover));
    planeIndex_ = int(&p - gPlanes);
    plane_ = p.entry;
    slopes_ = &p.slopes;
    if (p.patchedElevation != gOwnElevation) {
        for (size_t k = 0; k < gSlopeHex.size(); ++k)
            plane_[gSlopeHex[k]] = SlopeEntry(p.slopes[k], gOwnElevation < gSlopeElevation[k]);
        p.patchedElevation = gOwnElevation;
        p.ownHex = -1;
    }
    // The unit's own slope hex cannot be worked out for it: asked.
    if (p.ownHex != gOwnHex) {
        if (p.ownHex >= 0) {
            const int32_t k = gSlopeAt[p.ownHex];
            plane_[p.ownHex] = SlopeEntry(p.slopes[size_t(k)], gOwnElevation < gSlopeElevation[size_t(k)]);
        }
        p.ownHex = gOwnHex >= 0 && gSlopeAt[gOwnHex] >= 0 ? gOwnHex : -1;
        if (p.ownHex >= 0) plane_[p.ownHex] = kAskRules;
    }
    // Every hex with a charge on it, known to the unit's side or not, is asked of the rules.
    if (!mover.watchCharges) return;
    for (int16_t c = 0; c < gUnitCount && c < kUnitSlots; ++c) {
        if (gUnit[c].unitClass != kClassDemolition || !IsInHexTables(gLoc[c].x, gLoc[c].y)) continue;
        const int idx = HexIndex(gLoc[c].x, gLoc[c].y);
        gSetAside[gSetAsideCount++] = {idx, plane_[idx]};
        plane_[idx] = kAskRules;
    }
}

PlannedCosts::~PlannedCosts() {
    while (gSetAsideCount > 0) {
        const SetAside& s = gSetAside[--gSetAsideCount];
        plane_[s.idx] = s.entry;
    }
}

int16_t PlannedCosts::Slow(int idx, uint16_t e) {
    if (e == kUnknown) {
        const int32_t k = gSlopeAt[idx];
        if (k < 0) {
            e = plane_[idx] = WorkOut(mover_, idx);
        } else {
            if (idx == gOwnHex) return AskRules(mover_, idx);
            uint32_t& pair = (*slopes_)[size_t(k)];
            if (pair == kUnknownPair) pair = WorkOutSlope(mover_, idx);
            e = plane_[idx] = SlopeEntry(pair, gOwnElevation < gSlopeElevation[size_t(k)]);
        }
        if (e != kAskRules) return At(idx);
    }
    return AskRules(mover_, idx);
}

const RouteBound* PlannedCosts::Bound(bool build) {
    if (planeIndex_ < 0) return nullptr;
    Plane& p = gPlanes[planeIndex_];
    // The charge hexes' own entries, while their costs are looked at.
    for (int s = 0; s < gSetAsideCount; ++s)
        std::swap(plane_[gSetAside[s].idx], gSetAside[s].entry);
    // A forgotten hex that may now cost less than the bound was worked out with voids it.
    if (p.boundValid)
        for (const int32_t i : p.suspects)
            if (gInner[i] && LeastCost(p, mover_, i) < p.bound->lower[i]) {
                p.boundValid = false;
                break;
            }
    p.suspects.clear();
    if (!p.boundValid && build) BuildBound(p, mover_);
    for (int s = gSetAsideCount - 1; s >= 0; --s) // backwards: a hex may hold two charges
        std::swap(plane_[gSetAside[s].idx], gSetAside[s].entry);
    if (!p.boundValid) return nullptr;
    // The unit's own hex is asked of the rules when it is a slope, and a search may start elsewhere
    // and enter it.
    if (gOwnHex >= 0 && gInner[gOwnHex] && AskRules(mover_, gOwnHex) < p.bound->lower[gOwnHex])
        return nullptr;
    // A charge may make its hex cheaper than its entry for this search.
    for (int s = 0; s < gSetAsideCount; ++s) {
        const int idx = gSetAside[s].idx;
        if (gInner[idx] && AskRules(mover_, idx) < p.bound->lower[idx]) return nullptr;
    }
    return p.bound.get();
}

void PlannedCosts::Check(int idx, int16_t cost) const {
    if (MoveCostFor(mover_, int16_t(idx / kMapRows), int16_t(idx % kMapRows), 0) != cost) std::abort();
}

void ForgetPlannedCosts() {
    DropPlanes();
    gMap.valid = false;
    gSlopesFresh = false;
}
