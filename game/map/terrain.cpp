/*
 * Builds the terrain definition table at compile time and turns terrain ids into tile numbers.
 * BuildTable expands the compact kind and single rows into gTerrainDef, which the encoders and the
 * edge pass read for sheets, priorities and levels. SetHexBaseTerrain stores a hex's id and base
 * tile together; BuildEdgeTiles later derives the edge pieces from the ids alone, so it has to run
 * after the terrain is laid. The river-layer encoders choose their sheet from the current
 * scenario, and the piece-index functions undo them under the same scenario settings.
 */
#include "game/map/terrain.h"

#include "game/common/scenario.h"
#include "game/common/mapdata.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/text.h"

namespace {

// Compact form of one kind, expanded to a row per level. Kind 1 keeps levels 0 to 3 in rows 1 to 4
// and levels 4 to 15 in rows 57 to 68; kind 9 has only level 0 in row 9 and the rest in 169 to
// 183.
struct KindRows {
    int16_t kind;      // id of the level-0 row
    int16_t highBlock; // first row of the upper levels (-1: the rows follow the kind)
    int16_t highFrom;  // first level that lives in the upper block (4 or 1)
    int16_t levels;    // number of levels (16, or 4 for water and the map border)
    int16_t priority;
    int16_t tiles;     // base tiles of every level row
    int16_t sheetLow;  // sheet of level 0
    int16_t sheetHigh; // sheet of levels 1..15
};

// Terrain kinds with a row per elevation level.
constexpr KindRows kKinds[] = {
    {1, 57, 4, 16, 22, 35, 0, 1},     {5, 69, 4, 16, 62, 15, 2, 3},     {12, 81, 4, 16, 44, 20, 7, 8},
    {18, 93, 4, 16, 53, 20, 10, 11},  {22, 105, 4, 16, 70, 15, 12, 13}, {26, 117, 4, 16, 46, 15, 14, 15},
    {32, 141, 4, 16, 65, 15, 18, 19}, {36, 129, 4, 16, 17, 35, 20, 21}, {9, 169, 1, 16, 95, 5, 4, 39},
    {31, 199, 1, 16, 85, 5, 17, 41},  {55, 184, 1, 16, 98, 5, 33, 40},  {40, -1, 0, 4, 120, 5, 22, 22},
    {47, -1, 0, 4, 50, 5, 28, 28},    {153, -1, 0, 16, 56, 15, 35, 36}, {214, -1, 0, 16, 55, 15, 37, 38},
    {230, -1, 0, 16, 88, 5, 42, 43},  {246, -1, 0, 16, 26, 15, 44, 45}, {264, -1, 0, 16, 82, 5, 48, 49},
    {285, -1, 0, 16, 18, 5, 55, 56},  {301, -1, 0, 16, 92, 5, 58, 59},  {317, -1, 0, 16, 101, 5, 60, 61},
    {334, -1, 0, 16, 12, 35, 63, 64}, {350, -1, 0, 16, 14, 35, 65, 66}, {366, -1, 0, 16, 67, 25, 67, 68},
    {383, -1, 0, 16, 20, 35, 70, 71}, {399, -1, 0, 16, 59, 20, 72, 73}, {415, -1, 0, 16, 103, 30, 74, 75},
    {434, -1, 0, 16, 64, 25, 79, 80}, {450, -1, 0, 16, 11, 35, 81, 82}, {466, -1, 0, 16, 13, 15, 83, 84},
    {484, -1, 0, 16, 23, 35, 87, 88}, {500, -1, 0, 16, 24, 35, 89, 90}, {518, -1, 0, 16, 30, 15, 93, 94},
    {534, -1, 0, 16, 10, 35, 95, 96},
};

// A negative priority keeps the row out of the edge contest altogether; a negative edgeSubstitute
// means it draws edges from its own sheet.
struct SingleRow {
    int16_t id, priority, tiles, sheet, edgeSubstitute, level;
};

// Rows that stand alone: overlays, pieces, buildings and ground of one level.
constexpr SingleRow kSingles[] = {
    {0, 0, 0, 23, -1, 0},     {10, 79, 5, 5, -1, 0},     {11, -1, 0, 6, -1, 0},    {16, -1, 0, 24, -1, 0},
    {17, -1, 18, 9, -1, 0},   {30, 73, 5, 16, -1, 0},    {44, 0, 0, 25, -1, 0},    {45, -1, 9, 26, -1, 45},
    {46, -1, 23, 27, -1, 46}, {51, -1, 100, 29, -1, 0},  {52, -1, 18, 30, -1, 0},  {53, -1, 18, 31, -1, 0},
    {382, -1, 18, 69, -1, 0}, {516, -1, 36, 91, -1, 0},  {54, -1, 30, 32, -1, 0},  {56, 110, 5, 34, 26, 0},
    {262, -1, 18, 46, -1, 0}, {263, -1, 18, 47, -1, 0},  {517, -1, 18, 92, -1, 0}, {280, -1, 0, 50, -1, 0},
    {281, -1, 0, 51, -1, 0},  {282, -1, 0, 52, -1, 0},   {283, -1, 0, 54, -1, 0},  {284, -1, 0, 53, -1, 0},
    {333, 76, 5, 62, -1, 0},  {431, 119, 10, 76, -1, 0}, {432, -1, 0, 77, -1, 0},  {433, 109, 5, 78, 431, 0},
    {482, 48, 5, 85, -1, 0},  {483, 49, 5, 86, -1, 0},
};

// Levels past the kind's last are cut to it: kind 40 at level 9 gives row 43. For a split kind,
// level 6 of kind 1 gives 57 + (6 - 4) = 59.
constexpr int16_t KindRowOf(const KindRows& k, int level) {
    if (level >= k.levels) level = k.levels - 1;
    if (k.highBlock >= 0 && level >= k.highFrom) return int16_t(k.highBlock + (level - k.highFrom));
    return int16_t(k.kind + level);
}

// The assigned counts exist for the compile-time check: an id written twice would otherwise
// silently keep the later definition.
struct BuiltTable {
    std::array<TerrainDefinition, kTerrainDefCount> rows{};
    int assigned[kTerrainDefCount]{};
};

constexpr BuiltTable BuildTable() {
    BuiltTable t;
    for (const KindRows& k : kKinds) {
        for (int level = 0; level < k.levels; ++level) {
            const int16_t r = KindRowOf(k, level);
            TerrainDefinition& d = t.rows[r];
            d.edgePriority = k.priority;
            d.tileCount = k.tiles;
            // Upper levels name their level-0 row as substitute, so two hexes on the same high
            // level meet with the ground-level edge pieces.
            d.edgeSubstitute = k.kind;
            d.level = int16_t(level);
            d.sheet = level == 0 ? k.sheetLow : k.sheetHigh;
            ++t.assigned[r];
        }
    }
    // Must follow the kind loop, which has just written 30 here; the upper levels keep 30. The
    // assigned count is left alone because the row is already counted.
    t.rows[415].tileCount = 40; // crop stubble has more variants at ground level
    for (const SingleRow& s : kSingles) {
        TerrainDefinition& d = t.rows[s.id];
        d.edgePriority = s.priority;
        d.tileCount = s.tiles;
        d.edgeSubstitute = s.edgeSubstitute;
        d.level = s.level;
        d.sheet = s.sheet;
        ++t.assigned[s.id];
    }
    return t;
}

constexpr BuiltTable kBuilt = BuildTable();

// Ids from kDefinedTerrainIds up to the table's end must stay unassigned, so a stray row there
// stops the build just as a gap or a duplicate does.
constexpr bool EveryDefinedIdOnce() {
    for (int i = 0; i < kTerrainDefCount; ++i)
        if (kBuilt.assigned[i] != (i < kDefinedTerrainIds ? 1 : 0)) return false;
    return true;
}
static_assert(EveryDefinedIdOnce(), "every terrain id 0..549 is defined exactly once");

// Matches level-0 ids only: 57, an upper level of kind 1, gives nullptr.
const KindRows* FindKind(int16_t kind) {
    for (const KindRows& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

inline bool IsTerrainId(int16_t id) {
    return id >= 0 && id < kTerrainDefCount;
}

// Weight of a row in the edge contest: priority, and above all its level.
inline int32_t EdgeWeight(const TerrainDefinition& d) {
    // Priorities stay at 120 or below, so one level outweighs any of them: priority 12 on level 1
    // weighs 1012, priority 120 on level 0 only 120.
    return d.edgePriority + 1000 * int32_t(d.level);
}

// Indexes the table unchecked, so the row must already be a valid terrain id.
inline int16_t SheetBase(int16_t row) {
    return int16_t(kTilesPerSheet * gTerrainDef[row].sheet);
}

// Piece index of the seasonal encoders: codes 133..146 give 0..13, codes 147..159 give 1..13.
int16_t SeasonalPieceIndex(int16_t code) {
    // Codes above 159 run on through the same subtraction: 161 gives 28, then 15, and 168 gives
    // 22, the last index PieceIndexOn accepts.
    int16_t index = int16_t(code - 133);
    if (index > 13) index = int16_t(index - 13);
    return index;
}

} // namespace

// Copied from a compile-time constant, so it is filled before any run-time initialiser can read
// it.
const std::array<TerrainDefinition, kTerrainDefCount> gTerrainDef = kBuilt.rows;

// Bit d stands for direction d, and the index is the piece's place on the sheet. The order from
// few sides to many matters: BuildEdgeTiles searches from the end to find the largest piece that
// fits.
const uint8_t gEdgePattern[kEdgePieceCount] = {
    0x04, 0x08, 0x10, 0x20, 0x01, 0x02, // 0..5: one side (2, 3, 4, 5, 0, 1)
    0x06, 0x0C, 0x18, 0x30, 0x21, 0x03, // 6..11: two sides
    0x0E, 0x1C, 0x38, 0x31, 0x23, 0x07, // 12..17: three sides
    0x1E, 0x3C, 0x39, 0x33, 0x27, 0x0F, // 18..23: four sides
    0x1F, 0x3E, 0x3D, 0x3B, 0x37, 0x2F, // 24..29: five sides
    0x3F,                               // 30: all six
};

// An id that is no level-0 kind comes back unchanged whatever the level. Kind 5 at level 6 gives
// 69 + 2 = 71.
int16_t TerrainKindRow(int16_t kind, int16_t level) {
    if (level < 0) level = 0;
    if (level > 15) level = 15;
    const KindRows* k = FindKind(kind);
    return k ? KindRowOf(*k, level) : kind;
}

int16_t RandomBaseTile(int16_t row) {
    if (!IsTerrainId(row)) row = 0;
    const TerrainDefinition& d = gTerrainDef[row];
    // Rows without base tiles take no random draw, so changing a tile count between zero and
    // non-zero shifts the random sequence for all that follows.
    const int16_t pick = d.tileCount > 0 ? RandomBelow(d.tileCount) : 0;
    return int16_t(pick + SheetBase(row) + kFirstBaseTile);
}

void SetHexBaseTerrain(int16_t x, int16_t y, int16_t row) {
    if (!IsInHexTables(x, y) || !IsTerrainId(row)) return;
    gTerrain[HexIndex(x, y)] = RandomBaseTile(row);
    gTerId[HexIndex(x, y)] = row;
    NoteHexRuleChange(HexIndex(x, y));
}

// Works from gTerId and rebuilds each edge list from empty, so hex order does not matter. Slope
// flags are only added, never cleared, so a second run after lowering terrain leaves the old ones.
void BuildEdgeTiles() {
    NoteMapRewritten();
    const int columns = gMaxX < kMapColumns ? int(gMaxX) : kMapColumns;
    const int rows = gMaxY < kMapRows ? int(gMaxY) : kMapRows;
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            const int at = HexIndex(x, y);
            EdgeRecord& edge = gEdge[at];
            // Cleared before the skips below, so a hex that takes no edges does not keep a stale
            // list.
            edge.count = 0;
            const int16_t t = gTerId[at];
            // An id from a damaged file outside the table keeps no edges.
            if (!IsTerrainId(t) || gTerrainDef[t].edgePriority < 0) continue;
            const int32_t own = EdgeWeight(gTerrainDef[t]);

            int16_t slot[6];
            int filled = 0;
            for (int16_t d = 0; d < 6; ++d) {
                slot[d] = -1;
                int16_t nx, ny;
                HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                if (IsEdgeHex(nx, ny) || !IsInHexTables(nx, ny)) continue;
                const int16_t n = gTerId[HexIndex(nx, ny)];
                if (!IsTerrainId(n) || gTerrainDef[n].edgePriority < 0) continue;
                // Only the lighter hex of a pair carries the edge; equal weights, as between hexes
                // of the same id, give none.
                if (EdgeWeight(gTerrainDef[n]) <= own) continue;
                slot[d] = n;
                ++filled;
            }

            uint8_t count = 0;
            // Takes the neighbouring ids from lightest to heaviest, so the heaviest one's pieces
            // end the list and the highest level sets the final elevation.
            while (filled > 0) {
                int16_t n = -1;
                for (int d = 0; d < 6; ++d)
                    if (slot[d] >= 0 &&
                        (n < 0 || EdgeWeight(gTerrainDef[slot[d]]) < EdgeWeight(gTerrainDef[n])))
                        n = slot[d];
                const int16_t substitute = gTerrainDef[n].edgeSubstitute;
                const bool sameLevel = gTerrainDef[t].level == gTerrainDef[n].level;
                // On the same level id 56 borrows the pieces of row 26. Across levels the
                // neighbour's own row is used, so kind 9 on level 3 draws from row 171 and its
                // upper sheet.
                const int16_t row = sameLevel ? (substitute >= 0 ? substitute : n) : n;
                uint8_t mask = 0;
                for (int d = 0; d < 6; ++d)
                    if (slot[d] == n) mask = uint8_t(mask | (1u << d));
                // Covers the sides greedily, largest piece first. Mask 0x1B (sides 0, 1, 3 and 4)
                // takes piece 11 for 0x03, then piece 8 for 0x18.
                for (int k = kEdgePieceCount - 1; k >= 0 && mask; --k) {
                    if ((gEdgePattern[k] & mask) != gEdgePattern[k]) continue;
                    mask = uint8_t(mask & ~gEdgePattern[k]);
                    if (!sameLevel) {
                        HexRecord& hex = gBlock[at];
                        hex.flags |= kHexSlope;
                        // A differing neighbour that won the contest is always higher, so the
                        // slope lies half a level below it: level 3 gives 25. Hexes already below
                        // zero keep their depth.
                        if (hex.elevation >= 0) hex.elevation = int16_t(gTerrainDef[n].level * 10 - 5);
                    }
                    // Each side is used up once, so six sides can give at most six pieces.
                    if (count < 6) edge.tiles[count++] = uint16_t(SheetBase(row) + k);
                }
                for (int d = 0; d < 6; ++d) {
                    if (slot[d] == n) {
                        slot[d] = -1;
                        --filled;
                    }
                }
            }
            edge.count = count;
        }
    }
}

// Code 936 is the first tile of the sheet; the code is not range-checked.
int16_t LineTileNumber(int16_t code) {
    return int16_t(code - 936 + SheetBase(kTerrainLinePieces));
}

namespace {

// The sheets of the river-layer encoders by the season of the battle.
int16_t StreamRow() {
    // December stays unfrozen even in winter, as do region 3, beach maps and wide-river maps.
    const uint8_t month = gScenario.month;
    const bool frozen = gScenario.season == kSeasonWinter && gScenario.region != 3 && gBeach == 0 &&
                        gWideRiver == 0 && (month == 1 || month == 2);
    return frozen ? kTerrainFrozenStream : kTerrainStreamPieces;
}
int16_t HedgerowRow() {
    return gScenario.season == kSeasonWinter ? kTerrainHedgerowWinter : kTerrainHedgerowSummer;
}
int16_t TrenchRow() {
    const uint8_t season = gScenario.season;
    return season == 0 ? kTerrainTrenchDesert : season == 2 ? kTerrainTrenchWinter : kTerrainTrenchSummer;
}

constexpr int16_t kRiverLayerPieces = 23;

// Returns -1 for a tile of another sheet or past the 23 pieces, which lets callers test what kind
// of line a tile belongs to.
int16_t PieceIndexOn(int16_t tile, int16_t row) {
    const int index = tile - SheetBase(row);
    return index >= 0 && index < kRiverLayerPieces ? int16_t(index) : int16_t(-1);
}

} // namespace

int16_t StreamTileNumber(int16_t code) {
    return int16_t(SeasonalPieceIndex(code) + SheetBase(StreamRow()));
}

int16_t HedgerowTileNumber(int16_t code) {
    return int16_t(SeasonalPieceIndex(code) + SheetBase(HedgerowRow()));
}

int16_t TrenchTileNumber(int16_t code) {
    // Trench lines are labelled in a colour that shows on the season's ground.
    gTextColourMaps[0][9] = gScenario.season == 2 ? 14 : 10;
    return int16_t(SeasonalPieceIndex(code) + SheetBase(TrenchRow()));
}

// Recognises only the sheet in use now: a stream tile numbered while unfrozen gives -1 once the
// scenario counts as frozen.
int16_t StreamPieceIndex(int16_t tile) {
    return PieceIndexOn(tile, StreamRow());
}
int16_t HedgerowPieceIndex(int16_t tile) {
    return PieceIndexOn(tile, HedgerowRow());
}
int16_t TrenchPieceIndex(int16_t tile) {
    return PieceIndexOn(tile, TrenchRow());
}

// Judges by the tile number in gPaved, not by hex flags; both ranges include their ends.
int16_t BuildingKindAtHex(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return 0;
    const int16_t tile = gPaved[HexIndex(x, y)];
    if (tile >= 6250 && tile <= 6279) return 1;
    if (tile >= 6280 && tile <= 6499) return 2;
    return 0;
}

// The ranges cover all levels of five kinds: 5 to 8 with 69 to 80 is kind 5, split as in kKinds.
// Moving rows in that table means changing these numbers too.
bool IsRoughGround(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return false;
    const int16_t id = gTerId[HexIndex(x, y)];
    static constexpr int16_t kRanges[][2] = {{5, 8},     {22, 25},   {32, 35},   {69, 80},
                                             {105, 116}, {141, 152}, {366, 381}, {434, 449}};
    for (const auto& r : kRanges)
        if (id >= r[0] && id <= r[1]) return true;
    return false;
}

bool IsPaddyMudOrImpassable(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return false;
    const int16_t id = gTerId[HexIndex(x, y)];
    // Covers kinds 230, 246 and 264 on all 16 levels; the single rows 262 and 263 between them are
    // left out on purpose of the two ranges.
    return (id >= 230 && id <= 261) || (id >= 264 && id <= 279);
}
