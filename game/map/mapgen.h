// The random map generator: the region tables that give each battle location its generator
// settings, the settings themselves, the options the battle location picker leaves for one
// generation, and the driver that clears the map and runs the terrain passes in their fixed order.
#pragma once

#include <array>
#include <cstdint>

#include "game/common/gamestate.h"
#include "game/common/mapdata.h"

inline constexpr int kRegionCount = 350;      // map region codes 0..349
inline constexpr int kNamedRegionCount = 251; // codes 0..250 carry settings; the rest are all zero
inline constexpr int kRegionTerrainBytes = 18;
inline constexpr int kRegionLevelValues = 11;

// Byte indexes of a gRegionTerrainTable row.
enum : int {
    kRegionNationA = 0,
    kRegionNationB,
    kRegionMonth,      // 0 any
    kRegionYear,       // 0 any
    kRegionWater,      // 1 wide river, 2 beach
    kRegionClimate,    // 0 desert, 1 jungle summer, 2 temperate summer only, 3+ winter chance in percent
    kRegionRoadCode,   // -> gRoadCode
    kRegionTerrainMod, // -> gTerrainModCode 0..7
    kRegionExtraTurns,
    kRegionRiverTrees,
    kRegionRiverMarsh,
    kRegionRiverMud,
    kRegionRiverRough,
    kRegionMud,
    kRegionOrchards,
    kRegionUnread,
    kRegionLakes,
    kRegionMarsh,
};
// Value indexes of a gRegionLevelTable row.
enum : int {
    kLevelUrbanisation = 0,
    kLevelHills,
    kLevelTrees,
    kLevelStreams,
    kLevelMaxHillHeight,
    kLevelHillBase,
    kLevelGrass,
    kLevelRough,
    kLevelFields,
};

using RegionTerrainRow = std::array<uint8_t, kRegionTerrainBytes>;
using RegionLevelRow = std::array<int16_t, kRegionLevelValues>;
extern const std::array<RegionTerrainRow, kRegionCount> gRegionTerrainTable;
extern const std::array<RegionLevelRow, kRegionCount> gRegionLevelTable;

// Generator settings, read by the passes.
extern int16_t gTownLevel, gTreeLevel, gStreamLevel, gHillCount, gRoughLevel, gFieldLevel;
extern int16_t gOrchardLevel, gMudLevel, gLakeLevel, gMarshLevel;
extern int16_t gRiverTreeLevel, gRiverMarshLevel, gRiverMudLevel, gRiverRoughLevel;
extern int16_t gRoadCode, gTerrainModCode;
extern uint8_t gLargeTowns;     // 1: the town level is 5 or more
extern int16_t gCityGridTowns;  // 1: the town level is above 7; used up by the first city section
extern uint8_t gJungle;         // 1: the climate byte of the battle is 3
extern uint8_t gFrozenRiver;    // frozen-river option of the last generation
extern int16_t gRailwayChance;  // percent chance of a railway
extern int16_t gLastWidthTyped; // the width character typed at the river question, 0 none

// Options the battle location picker leaves for the next generation, each used once.
extern int16_t gTownDensity;        // town level to use, 0 none
extern int16_t gTownDensityRequest; // fixed town level outside campaigns, -1 none
extern int16_t gSeasonCode;         // climate code 1..3, 96..99; 0 none
extern int16_t gRiverRequested;     // 1: lay a wide river
extern uint8_t gLandingRequested;   // 1: a beach landing
extern uint8_t gFreezeRivers;       // 1: the wide river freezes
extern int16_t gPresetRiverWidth;   // width chosen on the deployment screen, -1 none
extern uint8_t gAltFieldsA;         // 1: plain crops instead of paddies on jungle maps
extern uint8_t gAltFieldsB;         // 1: crop blocks become grass
extern int16_t gRoadsideMode;       // -1 default, 255 no roadside pass
extern uint8_t gAltBuildings;       // 1: single-hex buildings from the second sheet

// The options of the last generation, kept for the screens that generate again.
extern uint8_t gLastGenArid, gLastGenSavannah;
extern int16_t gLastGenSeasonCode, gLastGenTownDensity, gLastGenRoadsideMode;
extern uint8_t gLastGenAltFieldsA, gLastGenAltFieldsB;
extern char gLastGenLocationName[30];

// Block plans: one byte per 10 x 10-hex block, index (x / 10) * 8 + y / 10, columns 0..99 and rows
// 0..79; blocks beyond go unrecorded.
inline constexpr int kBlockGridCells = 80;
extern uint8_t gBlockPlan[kBlockGridCells];  // the battle area, read by the stream network
extern uint8_t gTownBlocks[kBlockGridCells]; // line ends and middles counted, 3 = a town stands there
extern HexByteLayer gCityBlockLayer;         // 1: a hex of a city section or claimed by a line
extern HexByteLayer gHedgeMark;              // scratch marks of the hedgerow passes

// The block cell of a hex, -1 outside the 10 x 8 grid (columns 0..99, rows 0..79).
int BlockCell(int x, int y);
// The cell of block column cx (0..9) and block row cy (0..7), -1 for any other: a block below row 7
// is not the next column's first block.
int BlockGridCell(int cx, int cy);

// The generator's road, terrain-mod, river, mud, orchard, lake and marsh levels from a region's row.
void SetRegionTerrainLevels(const RegionTerrainRow& t);
// Settings of the battle's location code from the region tables, then the map; a code outside
// 0..349 generates with all-zero settings.
void GenerateMapForRegion(bool recentre);
void GenerateMap(int16_t streams, int16_t hills, int16_t urbanisation, int16_t trees, int16_t maxHillHeight,
                 int16_t hillBaseSize, int16_t grass, int16_t rough);
void ClearMap();
void ResetMapBorder();
void AdjustDesertBaseTerrain();
void AdjustSummerBaseTerrain();
void PlanBattleBlocks();
void BuildTownCluster();
// A small town of single-hex buildings over the square of the size round the hex; true when any
// building went up.
bool BuildTownBlock(int16_t x, int16_t y, int16_t size);
// The row of the region tables for a location code, or -1 outside them.
int RegionRow(int code);
// True for the location codes whose deserts are red sand.
bool IsRedDesertRegion(int code);
