// Terrain definitions: the table of terrain rows by terrain id, tile numbering (sheet x 250 + index),
// the base tile rule, the edge pieces cast by higher-weighted neighbour terrain, and the encoders that
// turn line-feature piece codes into tile numbers.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TerrainDefinition {
    int16_t edgePriority;   // higher draws its edge over lower; -1 neither casts nor receives edges
    int16_t unusedA;        // read by nothing
    int16_t unusedB;        // read by nothing
    int16_t tileCount;      // base-tile variants on the sheet (0 for overlay-only rows)
    int16_t edgeSubstitute; // row whose sheet gives the edge pieces at the same level; -1 the row itself
    int16_t level;          // elevation level 0..15 the row stands for
    int16_t sheet;          // tile sheet
};
#pragma pack(pop)
static_assert(sizeof(TerrainDefinition) == 14);
static_assert(offsetof(TerrainDefinition, edgePriority) == 0);
static_assert(offsetof(TerrainDefinition, tileCount) == 6);
static_assert(offsetof(TerrainDefinition, edgeSubstitute) == 8);
static_assert(offsetof(TerrainDefinition, level) == 10);
static_assert(offsetof(TerrainDefinition, sheet) == 12);

inline constexpr int kTerrainDefCount = 700; // ids 0..549 defined, the rest all zero
inline constexpr int kDefinedTerrainIds = 550;
inline constexpr int kTilesPerSheet = 250;
inline constexpr int kEdgePieceCount = 31; // indices 0..30 of a ground sheet; base tiles from 31
inline constexpr int kFirstBaseTile = 31;

extern const std::array<TerrainDefinition, kTerrainDefCount> gTerrainDef;
// Neighbour masks of the 31 edge pieces: bit d = the hex side in direction d.
extern const uint8_t gEdgePattern[kEdgePieceCount];

// Terrain kinds by the id of their level-0 row.
inline constexpr int16_t kTerrainNone = 0;
inline constexpr int16_t kTerrainSummerClear = 1;
inline constexpr int16_t kTerrainRough = 5;
inline constexpr int16_t kTerrainGreenCrop = 9;
inline constexpr int16_t kTerrainSwamp = 10;
inline constexpr int16_t kTerrainStreamPieces = 11;
inline constexpr int16_t kTerrainTallGrass = 12;
inline constexpr int16_t kTerrainLinePieces = 16;
inline constexpr int16_t kTerrainTreesInLeaf = 17;
inline constexpr int16_t kTerrainWinterClear = 18;
inline constexpr int16_t kTerrainWinterRough = 22;
inline constexpr int16_t kTerrainSoftSand = 26;
inline constexpr int16_t kTerrainWinterSwamp = 30;
inline constexpr int16_t kTerrainLightSnowField = 31;
inline constexpr int16_t kTerrainDesertRough = 32;
inline constexpr int16_t kTerrainDesertClear = 36;
inline constexpr int16_t kTerrainWater = 40;
inline constexpr int16_t kTerrainBuildingPieces = 44;
inline constexpr int16_t kTerrainMapBorder = 47;
inline constexpr int16_t kTerrainSmoke = 54;
inline constexpr int16_t kTerrainWheat = 55;
inline constexpr int16_t kTerrainWinterGrass = 153;
inline constexpr int16_t kTerrainSnowdrifts = 214;
inline constexpr int16_t kTerrainPaddy = 230;
inline constexpr int16_t kTerrainMud = 246;
inline constexpr int16_t kTerrainImpassable = 264;
inline constexpr int16_t kTerrainHedgerowSummer = 280;
inline constexpr int16_t kTerrainHedgerowWinter = 281;
inline constexpr int16_t kTerrainTrenchSummer = 282;
inline constexpr int16_t kTerrainTrenchDesert = 283;
inline constexpr int16_t kTerrainTrenchWinter = 284;
inline constexpr int16_t kTerrainThickIce = 431;
inline constexpr int16_t kTerrainFrozenStream = 432;

// The row of a terrain kind for an elevation level (0..15, clamped); kinds of four levels give their
// level-3 row above level 3, and a single row gives itself.
int16_t TerrainKindRow(int16_t kind, int16_t level);
// The base tile rule: RandomBelow(tileCount) + 250 x sheet + 31 (a row of tile count 0 gives index 31).
int16_t RandomBaseTile(int16_t row);
// Gives hex (x, y) a random base tile of the row and records the row in gTerId; ignored off the tables
// or for an id outside the table.
void SetHexBaseTerrain(int16_t x, int16_t y, int16_t row);

// Rebuilds gEdge for every hex of the map; hexes below higher neighbour levels become slopes.
void BuildEdgeTiles();

int16_t LineTileNumber(int16_t code);
int16_t StreamTileNumber(int16_t code);
int16_t HedgerowTileNumber(int16_t code);
int16_t TrenchTileNumber(int16_t code);
// The piece index 0..22 (codes 133..146 and 160..168) of a tile on the season's stream, hedgerow or
// trench sheet, the numbering its encoder writes; -1 for any other tile.
int16_t StreamPieceIndex(int16_t tile);
int16_t HedgerowPieceIndex(int16_t tile);
int16_t TrenchPieceIndex(int16_t tile);
// 1 for building pieces 0..29 of sheet 25 in gPaved (tiles 6250..6279), 2 for tiles 6280..6499, else 0.
int16_t BuildingKindAtHex(int16_t x, int16_t y);
bool IsRoughGround(int16_t x, int16_t y);
bool IsPaddyMudOrImpassable(int16_t x, int16_t y);
