#include "game/turn/costplanes.h"

#include <climits>
#include <cstdlib>
#include <cstring>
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
    for (Plane& p : gPlanes)
        p.used = false;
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
        p.entry[i] = PlannedCosts::kUnknown;
        if (k >= 0) p.slopes[size_t(k)] = kUnknownPair;
    }
}

constexpr int kBlock = 64;

// Compares hexes [0, n) of a table with its copy a block at a time; hex(i) is called for each hex
// of a block that differs, and the copy takes the table's values.
template <class T, class Hex> void CompareTable(T* copy, const T* table, int n, Hex&& hex) {
    for (int b = 0; b < n; b += kBlock) {
        const int e = b + kBlock < n ? b + kBlock : n;
        if (std::memcmp(copy + b, table + b, size_t(e - b) * sizeof(T)) == 0) continue;
        for (int i = b; i < e; ++i)
            hex(i);
        std::memcpy(copy + b, table + b, size_t(e - b) * sizeof(T));
    }
}

// Brings the copy of the map up to date and forgets the kept costs of every hex that changed.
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
        return;
    }
    const int n = (gMaxX < 0 ? 0 : gMaxX > kMapColumns ? kMapColumns : gMaxX) * kMapRows;
    gChanges = 0;
    CompareTable(gMap.block, gBlock, n, [](int i) {
        if (gMap.block[i].elevation != gBlock[i].elevation || FlagsOf(gMap.block[i]) != FlagsOf(gBlock[i])) {
            Forget(i);
            gSlopesFresh = false; // a slope or its height may have changed
        }
    });
    CompareTable(gMap.terrain, gTerrain, n, [](int i) {
        if (gMap.terrain[i] != gTerrain[i]) Forget(i);
    });
    CompareTable(gMap.terId, gTerId, n, [](int i) {
        if (gMap.terId[i] != gTerId[i]) Forget(i);
    });
    CompareTable(gMap.dragon, gDragon, n, [](int i) {
        if (gMap.dragon[i] != gDragon[i]) Forget(i);
    });
    CompareTable(gMap.wire, gWire, n, [](int i) {
        if (gMap.wire[i] != gWire[i]) Forget(i);
    });
    CompareTable(gMap.mine, gMine, n, [](int i) {
        if (gMap.mine[i] != gMine[i]) Forget(i);
    });
    CompareTable(gMap.detect, gMineDetect, n, [](int i) {
        if (gMap.detect[i] != gMineDetect[i]) Forget(i);
    });
}

// Lists the slope hexes of the map afresh; every kept plane forgets what it held for the old and
// the new ones.
void ListSlopes() {
    for (Plane& p : gPlanes)
        if (p.used)
            for (const int32_t i : gSlopeHex)
                p.entry[i] = PlannedCosts::kUnknown;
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
        for (const int32_t i : gSlopeHex)
            p.entry[i] = PlannedCosts::kUnknown;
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

void PlannedCosts::Check(int idx, int16_t cost) const {
    if (MoveCostFor(mover_, int16_t(idx / kMapRows), int16_t(idx % kMapRows), 0) != cost) std::abort();
}

void ForgetPlannedCosts() {
    DropPlanes();
    gMap.valid = false;
    gSlopesFresh = false;
}
