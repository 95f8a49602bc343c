/*
 * Settles hex state from the tile layers in two separate passes that edit gBlock, gTerId and the
 * layers in place. The water pass scans column by column, turns deep or water hexes into open
 * water or ice, and from each of them reshapes the neighbours into shore or river mouth. The
 * building pass first collects all footprints in a scratch grid and only then writes flags, cover
 * and height, because a picture covers hexes on both sides of the scan. Both passes report the
 * rewrite before they touch anything.
 */
#include "game/map/fixup.h"

#include "game/common/scenario.h"
#include "game/common/mapdata.h"
#include "game/map/terrain.h"
#include "game/shell/heap.h"
#include "game/shell/hexgeom.h"

namespace {

// Both are rows of gTerrainDef, used to find a sheet, and also ids written to gTerId for a stream
// mouth.
constexpr int16_t kRiverWater = 56;
constexpr int16_t kRiverIce = 433;

// Jungle comes from the scenario's climate class, which travels with the map.
bool IsJungleMap() {
    return gScenario.region == 3;
}

// December counts here but not in the water pass's freezing test, so in December a stream mouth
// becomes river ice while the water beside it stays open.
bool IsDeepWinter() {
    const uint8_t m = gScenario.month;
    return gScenario.season == kSeasonWinter && !IsJungleMap() && gBeach == 0 && (m == 12 || m < 3);
}

// The first matching case of the chain wins, then the desert list may replace it. A desert map at
// location 84 keeps the 366 of the chain, since the switch does not list 84.
int16_t ShoreTerrainKind() {
    int16_t kind = 466;
    const int loc = gScenario.location;
    if (gScenario.season == kSeasonWinter && !IsJungleMap() && gScenario.month < 3)
        kind = kTerrainThickIce;
    else if (loc == 100 && IsJungleMap())
        kind = 285;
    else if (loc == 84)
        kind = 366;
    if (gScenario.season == kSeasonDesert) {
        switch (loc) {
        case 20:
        case 34:
        case 72:
        case 145:
        case 148:
        case 153:
        case 159:
        case 171:
        case 174:
            kind = 434;
            break;
        case 140:
        case 143:
        case 146:
        case 150:
        case 151:
        case 154:
        case 162:
            kind = 366;
            break;
        case 155:
        case 161:
            kind = 350;
            break;
        default:
            break;
        }
    }
    return kind;
}

// Clamped to the table size, so a larger gMaxX cannot drive the scans past the arrays.
int Columns() {
    return gMaxX < kMapColumns ? int(gMaxX) : kMapColumns;
}
int Rows() {
    return gMaxY < kMapRows ? int(gMaxY) : kMapRows;
}

// A neighbour that the water rules may change: on the map and not on its outer ring.
bool InnerNeighbour(int16_t x, int16_t y, int16_t d, int16_t& nx, int16_t& ny) {
    // Callers may index with nx and ny only after a true result.
    HexStep(d, 1, x, y, nx, ny);
    return IsOnMap(nx, ny) && !IsEdgeHex(nx, ny);
}

// Leaves the flags and overlay layers to the caller: a road hex beside water sinks to -1 and still
// keeps its road.
void MakeShore(int at, int16_t x, int16_t y, int16_t shore) {
    gBlock[at].elevation = -1;
    SetHexBaseTerrain(x, y, shore);
}

// One open water hex at -3 or lower settles the answer, whatever ice was met before it. Water at
// -2 is ignored, and a map without thick ice counts as not frozen.
bool MapWideRiverIsFrozen() {
    bool ice = false;
    for (int x = 0; x < Columns(); ++x) {
        for (int y = 0; y < Rows(); ++y) {
            const int at = HexIndex(x, y);
            if (gTerId[at] == kTerrainWater && gBlock[at].elevation <= -3) return false;
            if (gTerId[at] == kTerrainThickIce) ice = true;
        }
    }
    return ice;
}

} // namespace

int16_t RiverTileToWaterTile(int16_t streamTile) {
    // First tile number of a row's sheet. A stream tile of sheet * 250 + 5 has piece 5 and comes
    // back as the new sheet * 250 + 5.
    auto base = [](int16_t row) { return int16_t(kTilesPerSheet * gTerrainDef[row].sheet); };
    // The piece keeps its index on the new sheet. It is taken from the sheet the tile lies on: in
    // December deep winter begins while streams still lie on the open stream sheet, not the frozen one.
    const int16_t piece = streamTile >= 0 ? int16_t(streamTile % kTilesPerSheet) : streamTile;
    if (IsDeepWinter() && gWideRiver == 0) return int16_t(piece + base(kRiverIce));
    return int16_t(piece + base(kRiverWater));
}

// The ice is read before the pass changes any hex. Without a wide river the scan is skipped, and
// the false passed on has no effect, because the pass looks at riverFrozen only when gWideRiver is
// 1.
void FixUpMapHexes() {
    NoteMapRewritten();
    FixUpMapHexesWithRiver(gWideRiver == 1 && MapWideRiverIsFrozen());
}

// The scan also meets hexes it has just changed. Shores are put at -1, above the limit below which
// land is treated as water, so they do not spawn further shores and a coast stays one hex wide,
// apart from the ring round a river mouth.
void FixUpMapHexesWithRiver(bool riverFrozen) {
    NoteMapRewritten();
    const int16_t shore = ShoreTerrainKind();
    // January and February only, and a wide river vetoes freezing for the whole map unless
    // riverFrozen is set.
    const bool frozen = gScenario.season == kSeasonWinter && !IsJungleMap() && gScenario.month < 3 &&
                        !(gWideRiver == 1 && !riverFrozen);
    const bool deepWinter = IsDeepWinter();
    constexpr uint32_t kRails = kHexRailway | kHexTramline;
    for (int16_t x = 0; x < Columns(); ++x) {
        for (int16_t y = 0; y < Rows(); ++y) {
            const int at = HexIndex(x, y);
            HexRecord& h = gBlock[at];
            // Only a stream bed still at ground level is sunk; a deeper one keeps its height, so a
            // second run changes nothing here.
            if ((h.flags & kHexStream) && h.elevation >= 0) {
                h.elevation = -1;
                h.coverHeight = 0;
            }
            // The height is tested as well as the flags, so land sunk to shore by an earlier
            // column loses its slope in this same run.
            if ((h.flags & (kHexStream | kHexWater)) || gTerId[at] == kTerrainThickIce || h.elevation < 0)
                h.flags &= ~kHexSlope;
            // Wooden wins if both building flags are set. Sight cost is only raised, never
            // lowered, which preserves the 110 given by MarkBuildingHexes.
            if (h.flags & kHexWoodenBuilding) {
                h.coverHeight = 15;
                if (h.sightCost < 100) h.sightCost = 100;
            } else if (h.flags & kHexBuilding) {
                h.coverHeight = 20;
                if (h.sightCost < 100) h.sightCost = 100;
            }
            // Past this point a hex has the water id, whatever its height, or lies at -3 or lower
            // with any id.
            if (gTerId[at] != kTerrainWater && h.elevation >= -2) continue;
            if (gTerId[at] == kTerrainWater && h.elevation < -3) h.elevation = -3;
            h.coverHeight = 0;
            // The bridge kind must be read before the flags are overwritten below. Wooden takes
            // precedence, so a hex never counts as both.
            const bool wooden = (h.flags & kHexWoodBridge) != 0;
            const bool stone = !wooden && (h.flags & kHexStoneBridge);
            // The line over the bridge keeps its own kind: a tramline bridge stays a tramline.
            const uint32_t rails = h.flags & kRails;
            if (frozen) {
                // Water at -3 freezes only on a wide-river map. The frozen hex ends at -2 with the
                // ice id, so the next run passes over it.
                if (h.elevation > -3 || (h.elevation == -3 && gWideRiver == 1)) {
                    SetHexBaseTerrain(x, y, kTerrainThickIce);
                    h.flags &= ~kHexWater;
                    h.elevation = -2;
                }
            } else {
                SetHexBaseTerrain(x, y, kTerrainWater);
                // Plain assignment drops every other flag, road included; only the bridge and rail
                // flags saved above can return.
                h.flags = kHexWater;
            }
            // A bridge comes back only if something still crosses it: a gRoad tile for a wooden
            // one, a gPaved tile for a stone one, or rails for either. A stone tramline bridge
            // with no paved tile therefore keeps both flags.
            if (wooden && gRoad[at] != kNoTile) h.flags |= kHexWoodBridge;
            if (stone && gPaved[at] != kNoTile) h.flags |= kHexStoneBridge;
            if (wooden && rails) h.flags |= kHexWoodBridge | rails;
            if (stone && rails) h.flags |= kHexStoneBridge | rails;
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                if (!InnerNeighbour(x, y, d, nx, ny)) continue;
                const int n = HexIndex(nx, ny);
                // No stream tile means plain land, made shore only from height 0 up; hexes already
                // below zero keep their terrain.
                if (gRiver[n] == kNoTile) {
                    if (gBlock[n].elevation >= 0) MakeShore(n, nx, ny, shore);
                } else {
                    // A stream reaching the water becomes a river mouth. Its piece moves from
                    // gRiver to gTerrain, so it must be converted before the gRiver cell is
                    // cleared.
                    gTerrain[n] = RiverTileToWaterTile(gRiver[n]);
                    gRiver[n] = kNoTile;
                    gTerId[n] = deepWinter ? kRiverIce : kRiverWater;
                    gBlock[n].elevation = -1;
                    for (int16_t e = 0; e < 6; ++e) {
                        int16_t mx, my;
                        if (!InnerNeighbour(nx, ny, e, mx, my)) continue;
                        const int m = HexIndex(mx, my);
                        // Open water and river ice below zero stay as they are; the mouth's other
                        // inner neighbours sink to -1 and become shore.
                        if (gBlock[m].elevation < 0 && (gTerId[m] == kTerrainWater || gTerId[m] == kRiverIce))
                            continue;
                        MakeShore(m, mx, my, shore);
                    }
                }
                // Shores and mouths carry the water flag only while the water is open; under frost
                // they can be told by terrain and height alone.
                if (!frozen) gBlock[n].flags |= kHexWater;
            }
        }
    }
}

// Read afresh for each tile, so it must be set before MarkBuildingHexes runs.
BuildingRules gBuildingRules = BuildingRules::Game;

namespace {

// Cells covered by a building picture, anchored at its hex: this row, the next (one column left on
// even rows) and the one after, columns +0..+3.
constexpr const char* kFootprints[60] = {
    "000001100000", "000001100000", "110001100000", "000001100110", "000001100000", "010001100100",
    "110001110000", "110001100000", "110001000000", "010001100100", "111001100000", "110000000000",
    "000001100000", "010001100100", "000001100000", "010001100100", "110001000000", "000001101110",
    "010001000000", "110011100000", "010011101110", "110001110000", "010011111110", "110011101100",
    "000001100000", "000001101100", "100001100000", "010001100100", "011001110110", "111011111110",
    "010001101110", "111011111110", "111001101110", "111011111110", "100011111111", "110011111000",
    "010001100100", "111111101110", "111011111110", "111011110000", "110001100000", "110001101100",
    "111001101110", "111011111110", "111011111110", "111011101110", "111011111110", "110001100000",
    "111001101110", "000011101100", "110011001100", "111011101110", "110001101100", "011011111110",
    "111011111110", "110011101100", "100000000000", "100000000000", "100000000000", "100000000000",
};

// Footprint row and kind (1 wooden, 2 stone) of a building tile, or false when it is none.
bool BuildingOfTile(int16_t tile, int& row, uint16_t& kind) {
    if (tile < 0) return false;
    const int sheet = tile / kTilesPerSheet, index = tile % kTilesPerSheet;
    if (sheet == gTerrainDef[46].sheet) {
        // This sheet starts at footprint row 9, so piece 51 gives row 60, past the table, and the
        // caller drops it.
        row = index + 9;
        kind = 2;
    } else if (gBuildingRules == BuildingRules::Older && sheet == gTerrainDef[51].sheet) {
        // Row 59 covers only the anchor hex, whatever the piece; the index decides just the kind.
        row = 59;
        kind = index >= 12 ? 2 : 1;
    } else if (gBuildingRules == BuildingRules::Game && (sheet == gTerrainDef[51].sheet || sheet == 25)) {
        row = 59;
        kind = index < 30 ? 2 : 1;
    } else if (sheet == gTerrainDef[45].sheet) {
        row = index;
        kind = 1;
    } else {
        return false;
    }
    return true;
}

} // namespace

void MarkBuildingHexes() {
    NoteMapRewritten();
    // The own heap gives byte-aligned blocks: one spare cell lets the grid start on an even address.
    auto* raw = static_cast<uint8_t*>(AllocZeroedBlock(kHexCount + 1, sizeof(uint16_t)));
    if (!raw) return;
    auto* grid = reinterpret_cast<uint16_t*>(raw + (reinterpret_cast<uintptr_t>(raw) & 1));
    auto cell = [&](int x, int y) -> uint16_t& { return grid[y * kMapColumns + x]; };
    for (int16_t x = 0; x < Columns(); ++x) {
        for (int16_t y = 0; y < Rows(); ++y) {
            int row;
            uint16_t kind;
            // The row must be checked before kFootprints is indexed, because a sheet holds more
            // pieces than the table has rows.
            if (!BuildingOfTile(gPaved[HexIndex(x, y)], row, kind) || row >= 60) continue;
            for (int k = 0; k < 12; ++k) {
                if (kFootprints[row][k] == '0') continue;
                // Characters 4 to 7 are the middle row. For row 0 anchored at (10, 10), k = 5 and
                // 6 land on (10, 11) and (11, 11) after the shift.
                const int dx = (k >= 4 && k <= 7 && y % 2 == 0) ? -1 : 0;
                const int tx = x + k % 4 + dx, ty = y + k / 4;
                if (!IsOnMap(tx, ty) || IsEdgeHex(int16_t(tx), int16_t(ty))) continue;
                // The first building to claim a hex keeps it, so the column-then-row order decides
                // overlaps.
                if (cell(tx, ty) == 0) cell(tx, ty) = kind;
            }
        }
    }
    for (int16_t x = 0; x < Columns(); ++x) {
        for (int16_t y = 0; y < Rows(); ++y) {
            HexRecord& h = gBlock[HexIndex(x, y)];
            const uint16_t kind = cell(x, y);
            bool changed = false;
            constexpr uint32_t kBuildings = kHexBuilding | kHexWoodenBuilding;
            // A building flag with no footprint under it, or on rough ground, is removed together
            // with its cover.
            if (kind == 0 || (h.flags & kHexRough)) {
                if (h.flags & kBuildings) {
                    h.flags &= ~kBuildings;
                    h.coverHeight = 0;
                    changed = true;
                }
            } else {
                // A hex already marked keeps its kind, cover and sight cost, but is still levelled
                // below.
                if (!(h.flags & kBuildings)) {
                    h.flags |= kind == 1 ? kHexWoodenBuilding : kHexBuilding;
                    h.coverHeight = kind == 1 ? 15 : 20;
                    h.sightCost = 110;
                }
                changed = true;
            }
            if (changed) {
                // The new height is the truncated mean of inner neighbours that no footprint
                // covers: heights 12, 0, 0, 0, 0 give 12 / 5 = 2. With no such neighbour it is 0.
                int32_t sum = 0, count = 0;
                for (int16_t d = 0; d < 6; ++d) {
                    int16_t nx, ny;
                    if (!InnerNeighbour(x, y, d, nx, ny) || cell(nx, ny) != 0) continue;
                    sum += gBlock[HexIndex(nx, ny)].elevation;
                    ++count;
                }
                h.elevation = int16_t(count ? sum / count : 0);
                // Clearing the cell makes this hex count as free for the next ones, which then
                // average in its new height.
                cell(x, y) = 0;
            }
            // Here stone wins when both flags are set.
            if ((h.flags & kBuildings) == kBuildings) h.flags &= ~kHexWoodenBuilding;
        }
    }
    // The raw pointer must be freed, not grid, which may start one byte later.
    FreeBlock(raw);
}
