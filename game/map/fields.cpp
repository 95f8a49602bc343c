/*
 * Spreads crops, meadows, woods, orchards and lines of trees over the map. The block builders draw
 * a size and a centre, then walk the square around it and test each hex before writing to it;
 * month, season, region and terrain switches choose the kinds. What is already on the map steers
 * later calls: overlay tiles and flags left by one builder make others skip those hexes, so the
 * order of the calls shapes the result. All choices come from one random sequence, so an added,
 * dropped or moved draw changes everything after it.
 */
#include "game/map/fields.h"

#include <algorithm>

#include "game/common/scenario.h"
#include "game/common/mapdata.h"
#include "game/map/mapgen.h"
#include "game/map/setters.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

bool InInner(int x, int y) {
    return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2;
}

int Month() {
    return gScenario.month;
}

bool Winter() {
    return gScenario.season == kSeasonWinter;
}
bool Summer() {
    return gScenario.season == kSeasonSummer;
}

// The seasonal part of both tree choices; 0 when it falls through to the last lines.
int16_t SeasonalTreeKind() {
    const int m = Month();
    if (gSavannahTerrain || gAridTerrain) return 17;
    if (Winter()) return (m >= 3 && m <= 11) ? 382 : 52;
    if (Summer() && !gJungle) {
        if (m >= 1 && m <= 3) return 382;
        if (m == 10) return 516;
        if (m == 11 || m == 12) return 382;
    }
    return 0;
}

// The sight cost is 30 for one hex in chanceOfThin and 40 for the rest. Flags are added to, so
// anything that resets the flags has to run before this.
void GiveTrees(HexRecord& h, int i, int16_t kind, int chanceOfThin) {
    gField[i] = TreeTile(kind);
    h.coverHeight = 8;
    h.sightCost = RandomOneTo(int16_t(chanceOfThin)) == 1 ? 30 : 40;
    h.flags |= kHexTrees;
}

// Smoke does not count. Trees do, since GiveTrees writes a field tile, so a planted hex is not
// planted twice.
bool HasOverlay(int i) {
    return gField[i] != kNoTile || gRiver[i] != kNoTile || gRoad[i] != kNoTile || gPaved[i] != kNoTile;
}

constexpr uint32_t kNoCropFlags = kHexStream | kHexWater | kHexImpassable | kHexRough | kHexSwamp |
                                  kHexBuilding | kHexWoodenBuilding | kHexRoad | kHexPavedRoad |
                                  kHexWoodBridge | kHexStoneBridge;

int16_t OrchardKind() {
    const int m = Month();
    if (gSavannahTerrain || gAridTerrain) return 262;
    if (Winter()) return 263;
    if (Summer() && !gJungle) {
        if ((m >= 1 && m <= 3) || m >= 11) return 263;
        if (m == 10) return 517;
    }
    return 262;
}

// A centre whose surroundings are free for a block; gives up counting a block every 100 tries.
void FindFreeCentre(int& b, int n, int16_t s, int16_t& x, int16_t& y) {
    for (int tries = 1;; ++tries) {
        x = RandomBelow(int16_t(gMaxX));
        y = RandomBelow(int16_t(gMaxY));
        if (IsAreaFreeForFields(x, y, s)) return;
        if (tries % 100 == 0) ++b;
        if (b >= n) return;
    }
}

} // namespace

// Region 3 counts here as well as the desert, while LineTreeKind looks at the jungle switch
// instead.
int16_t WoodTreeKind() {
    if (int16_t k = SeasonalTreeKind()) return k;
    if (gScenario.season == kSeasonDesert || gScenario.region == 3) return 53;
    return 17;
}

int16_t LineTreeKind() {
    if (int16_t k = SeasonalTreeKind()) return k;
    if (gJungle == 1) return 53;
    return 17;
}

int16_t TreeTile(int16_t kind) {
    const TerrainDefinition& def = gTerrainDef[kind];
    // The lower bound of 1 lets a row without tiles yield the first tile of its sheet. The row
    // itself is not checked, so kind must be a valid index.
    return int16_t(RandomBelow(std::max<int16_t>(def.tileCount, 1)) + kTilesPerSheet * def.sheet);
}

// Looks one hex beyond the block on each side, so r = 3 tests a square of 9 by 9 and keeps a gap
// between blocks. Positions off the map are skipped and count as free.
bool IsAreaFreeForFields(int16_t x, int16_t y, int16_t r) {
    for (int i = x - (r + 1); i <= x + r + 1; ++i)
        for (int j = y - (r + 1); j <= y + r + 1; ++j) {
            if (i < 1 || i > gMaxX - 1 || j < 1 || j > gMaxY - 1) continue;
            const int k = HexIndex(i, j);
            if (gBlock[k].elevation < 0 || gCityBlockLayer[k] == 1 || gField[k] != kNoTile) return false;
        }
    return true;
}

// The percentage g decides for each block whether it is meadow or crop. The kinds are chosen in
// steps where a later line overrides an earlier one: in month 10 without jungle a crop of 55
// becomes 301 again, and region 3 or winter can replace that in turn.
void BuildFieldBlocks(int16_t g) {
    if (gScenario.location == 240 || gScenario.season == kSeasonDesert) return;
    const int m = Month();
    const bool climate3 = gScenario.region == 3;
    int16_t crop = 9, meadow = 12;
    if (m >= 8 && m <= 10 && RandomBelow(99) < 67) crop = 55;
    if (!gJungle && ((m >= 1 && m <= 4) || (m >= 10 && m <= 12))) crop = 301;
    if (Summer() && !gJungle && ((m >= 1 && m <= 3) || m >= 11)) meadow = 399;
    if (climate3) crop = gAltFieldsA == 1 ? 9 : 230;

    const int f = gFieldLevel;
    // RandomOneTo(f / 2) as written: level 1 draws nothing (RandomOneTo(0) is 0) and gives 2 blocks.
    int n = f == 0 ? RandomOneTo(12) + 8 : RandomOneTo(int16_t(f / 2)) + f / 2 + 2;
    if (Winter()) {
        if (m >= 3 && m <= 11) {
            if (RandomBelow(99) < 40) {
                meadow = 153;
                crop = 31;
            } else {
                meadow = 399;
                crop = 415;
            }
        } else {
            meadow = 153;
            crop = 317;
        }
        // Halving comes before the doubling below, so an odd number loses one: 9 blocks in a
        // winter month 5 become 4, then 8.
        n /= 2;
    }
    if (m >= 4 && m <= 12) n *= 2;
    if (gAltFieldsB == 1) crop = meadow = Winter() ? 153 : 12;

    bool rotated = false;
    for (int b = 0; b < n;) {
        int16_t s = int16_t(RandomOneTo(2) + 2);
        int16_t x, y;
        FindFreeCentre(b, n, s, x, y);
        const bool isMeadow = RandomBelow(100) < g;
        if (!isMeadow) {
            // Crops rotate from block to block.
            if (rotated) {
                if (m >= 7 && m <= 10 && RandomOneTo(4) == 2)
                    crop = 55;
                else if (m == 3)
                    crop = 301;
                else if (m >= 4 && m <= 6 && RandomOneTo(8) == 2)
                    crop = 301;
                else if (m >= 8 && m <= 10 && RandomOneTo(8) == 2) {
                    crop = climate3 ? (gAltFieldsA == 1 ? 9 : 230) : 301;
                    rotated = false;
                }
            }
            if ((crop == 55 && m >= 7 && m <= 10 && RandomOneTo(4) == 2) ||
                (crop == 301 && m >= 4 && m <= 6 && RandomOneTo(8) == 2) ||
                (crop == 301 && m >= 8 && m <= 10 && RandomOneTo(8) == 2) ||
                (crop == 230 && RandomOneTo(3) == 1)) {
                crop = 9;
                rotated = true;
            }
        }
        // Meadows grow after the centre was tested with the smaller size: 3 becomes 3 to 6, and 4
        // becomes 4 to 8. They can therefore reach ground that was not checked, which the tests in
        // the loop deal with.
        if (isMeadow) s = int16_t(s + RandomBelow(int16_t(s + 1)));
        // The lines come before the crops, and the fill below tests neither the tree flag nor the
        // field layer, so crops are also laid on line trees standing inside the block.
        if (!isMeadow && gTreeLevel > 0) PlantTreeLinesRoundBlock(x, y, s);
        for (int i = x - s; i <= x + s; ++i)
            for (int j = y - s; j <= y + s; ++j) {
                if (!InInner(i, j)) continue;
                const int k = HexIndex(i, j);
                HexRecord& h = gBlock[k];
                if (h.elevation < 0) continue;
                // A hex at distance s stays in only when the draw is 0, which frays the rim. Crop
                // blocks skip this test and fill the whole square.
                if (isMeadow && HexDistance(x, y, int16_t(i), int16_t(j)) + RandomBelow(2) > s) continue;
                if ((h.flags & kNoCropFlags) || gTerId[k] == kThickIceTerrainId || gRoad[k] != kNoTile ||
                    gPaved[k] != kNoTile)
                    continue;
                if (isMeadow) {
                    SetTallGrassHex(int16_t(i), int16_t(j));
                    SetGrasslandHex(int16_t(i), int16_t(j));
                } else {
                    SetFieldHex(crop, int16_t(i), int16_t(j));
                    // With meadow kind 153 the flags are left as they are after SetFieldHex;
                    // otherwise kHexField replaces them all.
                    if (meadow != 153) h.flags = kHexField;
                }
            }
        ++b;
    }
}

// Each attempt starts at a corner or the middle of a side, s hexes from the centre. Level 2 gives
// T2 = 4, so 4 in 10 for the first six and 4 in 8 for the last two; from level 5 on all eight
// succeed.
void PlantTreeLinesRoundBlock(int16_t x, int16_t y, int16_t s) {
    const int T2 = 2 * gTreeLevel;
    struct Attempt {
        int dx, dy, dir, range;
    };
    static constexpr Attempt kAttempts[8] = {{-1, -1, 4, 10}, {1, -1, 5, 10}, {-1, 0, 3, 10}, {1, 0, 0, 10},
                                             {1, 1, 1, 10},   {-1, 1, 2, 10}, {-1, -1, 0, 8}, {-1, 1, 0, 8}};
    for (const Attempt& a : kAttempts)
        if (RandomBelow(int16_t(a.range)) < T2)
            PlantTreeLine(int16_t(x + a.dx * s), int16_t(y + a.dy * s), int16_t(a.dir));
}

// Steps before it plants, so the starting hex itself gets no tree. The line ends at the map's
// border, at ground below 0 or at the first overlay.
void PlantTreeLine(int16_t x, int16_t y, int16_t d) {
    const int16_t kind = LineTreeKind();
    for (int count = 0;;) {
        int16_t nx, ny;
        HexStep(d, 1, x, y, nx, ny);
        x = nx;
        y = ny;
        if (!InInner(x, y)) return;
        const int k = HexIndex(x, y);
        HexRecord& h = gBlock[k];
        if (h.elevation < 0 || HasOverlay(k)) return;
        ++count;
        // About a quarter of the hexes stay bare but still count towards the turn, which comes
        // after every tenth hex and goes one direction left or right.
        if (RandomBelow(99) < 75) GiveTrees(h, k, kind, 3);
        if (count % 10 == 0) d = WrapDirection(int16_t(RandomBelow(99) < 50 ? d + 1 : d - 1));
    }
}

void BuildWoods(int16_t t) {
    const int first = RandomOneTo(3);
    const int second = RandomOneTo(3);
    // The two draws add up to 2 to 6, so t = 3 gives 24 to 72 woods without towns and half as many
    // with them. A desert gets just t.
    int w = (first + second) * t * (gTownLevel == 0 ? 4 : 2);
    if (gScenario.season == kSeasonDesert) w = t;
    const int16_t kind = WoodTreeKind();
    for (int k = 0; k < w; ++k) {
        int16_t x = 0, y = 0;
        for (int tries = 0; tries < 1001; ++tries) {
            // Snaps the centre to the middle of a cell of ten: 37 becomes 35. After 1001 tries the
            // last centre is used even if it has trees.
            x = int16_t((RandomBelow(int16_t(gMaxX)) / 10) * 10 + 5);
            y = int16_t((RandomBelow(int16_t(gMaxY)) / 10) * 10 + 5);
            if (!IsInHexTables(x, y) || !(gBlock[HexIndex(x, y)].flags & kHexTrees)) break;
        }
        const int r = RandomOneTo(4) + 4;
        for (int i = x - r; i <= x + r; ++i)
            for (int j = y - r; j <= y + r; ++j) {
                if (!InInner(i, j)) continue;
                if (HexDistance(x, y, int16_t(i), int16_t(j)) + RandomBelow(3) > r) continue;
                const int q = HexIndex(i, j);
                HexRecord& h = gBlock[q];
                if (HasOverlay(q) || (h.flags & (kHexWater | kHexStream | kHexSwamp | kHexField)) ||
                    gTerId[q] == kThickIceTerrainId)
                    continue;
                // Larger woods are denser: radius 5 plants 3 of 6 hexes, radius 8 plants 6 of 9.
                if (RandomBelow(int16_t(r + 1)) > 2) {
                    // Must come before GiveTrees, because it sets the flags to 0 and would wipe
                    // out kHexTrees.
                    ForestFloorHex(int16_t(i), int16_t(j));
                    GiveTrees(h, q, kind, 2);
                }
            }
    }
}

// The new row is the first row of its group plus the level: elevation 23 is level 2, so row 520 or
// 536, and the elevation becomes 21. Where no row fits, such as arid ground or months 1 and 2 of
// winter, the hex keeps its ground and flags.
void ForestFloorHex(int16_t x, int16_t y) {
    const int i = HexIndex(x, y);
    HexRecord& h = gBlock[i];
    if (h.elevation < 0 || gRiver[i] != kNoTile || (h.flags & (kHexRoad | kHexPavedRoad))) return;
    const int level = std::clamp(h.elevation / 10, 0, 15);
    const int m = Month();
    int16_t row = 0;
    if (!gAridTerrain && gScenario.region < 3 && ((Winter() && m >= 3 && m <= 12) || Summer()))
        row = int16_t(518 + level);
    else if (!gAridTerrain && Summer() && gScenario.region == 3)
        row = int16_t(534 + level);
    if (!row) return;
    SetHexBaseTerrain(x, y, row);
    h.flags = 0;
    h.elevation = int16_t(10 * level + 1);
}

void BuildOrchards(int16_t o) {
    if (o <= 0) return;
    const int k = RandomOneTo(o) + 2;
    const int16_t kind = OrchardKind();
    // One tile, the first of the sheet, serves all orchards, so no tile is drawn per hex.
    const int16_t tile = int16_t(kTilesPerSheet * gTerrainDef[kind].sheet);
    for (int b = 0; b < k;) {
        int16_t s = int16_t(RandomOneTo(2) + 2);
        int16_t x, y;
        FindFreeCentre(b, k, s, x, y);
        s = int16_t(s + RandomBelow(int16_t(s + 1)));
        for (int i = x - s; i <= x + s; ++i)
            for (int j = y - s; j <= y + s; ++j) {
                if (!InInner(i, j)) continue;
                const int q = HexIndex(i, j);
                HexRecord& h = gBlock[q];
                if (h.elevation < 0 || HexDistance(x, y, int16_t(i), int16_t(j)) + RandomBelow(2) > s)
                    continue;
                // Trees and fields are refused here, so an orchard that has grown past its tested
                // area leaves woods and crops standing.
                if ((h.flags &
                     (kHexStream | kHexWater | kHexSwamp | kHexTrees | kHexBuilding | kHexWoodenBuilding |
                      kHexRoad | kHexPavedRoad | kHexWoodBridge | kHexStoneBridge | kHexField)) ||
                    gTerId[q] == kThickIceTerrainId || gRoad[q] != kNoTile || gPaved[q] != kNoTile)
                    continue;
                gField[q] = tile;
                h.coverHeight = 4;
                h.sightCost = 30;
                h.flags |= kHexTrees;
            }
        ++b;
    }
}

void PlantRoadsideTrees(int16_t x, int16_t y) {
    const int16_t kind = LineTreeKind();
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        HexStep(d, 1, x, y, nx, ny);
        if (!InInner(nx, ny)) continue;
        // Each neighbour has a chance of gTreeLevel in 11, so level 0 plants nothing.
        if (RandomBelow(11) >= gTreeLevel) continue;
        const int k = HexIndex(nx, ny);
        HexRecord& h = gBlock[k];
        // The overlay test keeps trees off the road's own next hexes, which carry a road tile.
        if (h.elevation < 0 || HasOverlay(k)) continue;
        GiveTrees(h, k, kind, 3);
    }
}
