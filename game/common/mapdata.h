// The map as data: the hex records, the tile, id, edge and byte layers, the labels and the map size.
// Every per-hex table is laid out for the full 160 x 200 map, column-major (hex (x, y) is entry
// x * 200 + y), whatever the size of the map in play; the layouts are also the stored forms.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

inline constexpr int kMapColumns = 160;
inline constexpr int kMapRows = 200;
inline constexpr int kHexCount = kMapColumns * kMapRows; // 32000 entries in every per-hex table

// Entry of hex (x, y) in every per-hex table; the caller has checked the hex.
inline constexpr int HexIndex(int x, int y) {
    return x * kMapRows + y;
}
// True when (x, y) lies inside the 160 x 200 tables (not necessarily on the map in play).
inline constexpr bool IsInHexTables(int x, int y) {
    return x >= 0 && x < kMapColumns && y >= 0 && y < kMapRows;
}

#pragma pack(push, 1)
struct HexRecord {
    int16_t elevation;   // ground height; level = elevation / 10; -1 shallow water or ford, -2 and below deep
    int16_t coverHeight; // height of the cover above the ground (2 tall grass, 15/20 buildings, -1 swamp)
    int16_t sightCost;   // charged to a sight line passing below the top of the cover
    uint8_t displayMark; // non-zero: drawn highlighted
    uint32_t flags;      // feature flags (kHex...)
    uint8_t unused[2];   // kept as loaded and saved
    uint8_t smoke;       // 0..100 density, 101 burning hex, 102 smoke of a wreck
    uint8_t label;       // 0 none, 1..99 entry of gMapText
};
#pragma pack(pop)
static_assert(sizeof(HexRecord) == 15);
static_assert(offsetof(HexRecord, elevation) == 0);
static_assert(offsetof(HexRecord, coverHeight) == 2);
static_assert(offsetof(HexRecord, sightCost) == 4);
static_assert(offsetof(HexRecord, displayMark) == 6);
static_assert(offsetof(HexRecord, flags) == 7);
static_assert(offsetof(HexRecord, unused) == 11);
static_assert(offsetof(HexRecord, smoke) == 13);
static_assert(offsetof(HexRecord, label) == 14);

// Feature flags of HexRecord::flags.
inline constexpr uint32_t kHexField = 0x00000001;
inline constexpr uint32_t kHexSlope = 0x00000002;
inline constexpr uint32_t kHexTrees = 0x00000004;
inline constexpr uint32_t kHexStream = 0x00000008;
inline constexpr uint32_t kHexBuilding = 0x00000010;
inline constexpr uint32_t kHexWoodenBuilding = 0x00000020;
inline constexpr uint32_t kHexRoad = 0x00000040;
inline constexpr uint32_t kHexPavedRoad = 0x00000080;
inline constexpr uint32_t kHexWoodBridge = 0x00000100;
inline constexpr uint32_t kHexStoneBridge = 0x00000200;
inline constexpr uint32_t kHexSwamp = 0x00000400;
inline constexpr uint32_t kHexWater = 0x00000800;
inline constexpr uint32_t kHexRough = 0x00001000;
inline constexpr uint32_t kHexHole = 0x00002000;
inline constexpr uint32_t kHexDugIn = 0x00004000;       // dug in at the start of the battle, no trench
inline constexpr uint32_t kHexDugInTrench = 0x00008000; // dug in at the start of the battle, trench hex
inline constexpr uint32_t kHexMud = 0x00010000;
inline constexpr uint32_t kHexHedgerow = 0x00020000;
inline constexpr uint32_t kHexSnowdrifts = 0x00040000;
inline constexpr uint32_t kHexSoftSand = 0x00080000;
inline constexpr uint32_t kHexTrench = 0x00100000;
inline constexpr uint32_t kHexVolcanicSand = 0x00200000;
inline constexpr uint32_t kHexWinterGrass = 0x00400000;
inline constexpr uint32_t kHexTallGrass = 0x00800000;
inline constexpr uint32_t kHexPavedGround = 0x01000000;
inline constexpr uint32_t kHexUnsetMark = 0x02000000; // tested by the overview and the computer; never set
inline constexpr uint32_t kHexGrass = 0x04000000;
inline constexpr uint32_t kHexRailway = 0x08000000;
inline constexpr uint32_t kHexTramline = 0x10000000;
inline constexpr uint32_t kHexImpassable = 0x40000000;

// Smoke byte values with a meaning of their own.
inline constexpr uint8_t kSmokeMax = 100;
inline constexpr uint8_t kSmokeBurning = 101;
inline constexpr uint8_t kSmokeWreck = 102;

// One tile number per hex: sheet x 250 + index; -1 (65535 as stored) = no tile.
using HexTileLayer = int16_t[kHexCount];
// One byte per hex.
using HexByteLayer = uint8_t[kHexCount];

inline constexpr int16_t kNoTile = -1;

#pragma pack(push, 1)
// The edge pieces drawn over a hex where higher-weighted neighbour terrain overlaps it.
struct EdgeRecord {
    uint8_t count;     // 0..6 valid entries of tiles
    uint16_t tiles[6]; // tile numbers, drawn in stored order
};
#pragma pack(pop)
static_assert(sizeof(EdgeRecord) == 13);
static_assert(offsetof(EdgeRecord, count) == 0);
static_assert(offsetof(EdgeRecord, tiles) == 1);

inline constexpr int kMapTextCount = 100;
inline constexpr int kMapTextLength = 64;

extern int32_t gMaxX;      // map width in hexes, 20..160
extern int32_t gMaxY;      // map height in hexes, 20..200
extern uint8_t gBeach;     // 1: a beach-landing battle
extern uint8_t gWideRiver; // 1: the map has a wide river

extern HexRecord gBlock[kHexCount];
extern HexTileLayer gTerrain; // base terrain tile
extern HexTileLayer gRiver;   // river and stream overlay
extern HexTileLayer gRoad;    // secondary road, railway and tramline overlay
extern HexTileLayer gPaved;   // paved road and building overlay
extern HexTileLayer gField;   // field overlay
extern HexTileLayer gSmoke;   // smoke overlay
extern HexTileLayer gTerId;   // terrain id: the gTerrainDef row the base tile came from
extern EdgeRecord gEdge[kHexCount];
extern HexByteLayer gMine;                           // mines laid (0 none)
extern HexByteLayer gMineDetect;                     // 1: the mines are known to the players
extern HexByteLayer gDragon;                         // 1: dragon's teeth
extern HexByteLayer gWire;                           // 1: barbed wire
extern char gMapText[kMapTextCount][kMapTextLength]; // label k's text, zero-terminated; entry 0 unused

inline constexpr int16_t kThickIceTerrainId = 431;

// The tables the movement rules read of a hex: the records' elevation and feature flags, gTerrain,
// gTerId, gMine, gMineDetect, gDragon and gWire. What is worked out of them is kept until they
// change, so every writer goes through the setters below, or notes the hexes it changed itself:
// a write that is not noted leaves a kept cost stale (the debug build compares the whole tables
// at every path search and stops at such a write).
inline constexpr int kRuleChangeList = 1024;
struct MapRuleChanges {
    uint32_t count = 0;      // grows at every change
    bool everything = false; // more hexes than the list holds changed, or the whole map
    int32_t listed = 0;      // entries of hex in use; a hex may be listed more than once
    int32_t hex[kRuleChangeList];
};
extern MapRuleChanges gMapRuleChanges;

// Hex idx (any index into the tables) changed in the rules' tables.
inline void NoteHexRuleChange(int idx) {
    MapRuleChanges& c = gMapRuleChanges;
    ++c.count;
    if (c.everything) return;
    if (c.listed < kRuleChangeList)
        c.hex[c.listed++] = idx;
    else
        c.everything = true;
}
// Any part of the rules' tables changed: loads, map building, editing, a test's own map.
inline void NoteMapRewritten() {
    ++gMapRuleChanges.count;
    gMapRuleChanges.everything = true;
}
// The list of changes is read and emptied by the one reader that keeps costs.
inline void ClearRuleChangeList() {
    gMapRuleChanges.everything = false;
    gMapRuleChanges.listed = 0;
}

inline void SetHexFlags(int idx, uint32_t flags) {
    gBlock[idx].flags = flags;
    NoteHexRuleChange(idx);
}
inline void SetHexElevation(int idx, int16_t elevation) {
    gBlock[idx].elevation = elevation;
    NoteHexRuleChange(idx);
}
inline void AddHexFlags(int idx, uint32_t flags) {
    SetHexFlags(idx, gBlock[idx].flags | flags);
}
inline void ClearHexFlags(int idx, uint32_t flags) {
    SetHexFlags(idx, gBlock[idx].flags & ~flags);
}
inline void SetTerrainTile(int idx, int16_t tile) {
    gTerrain[idx] = tile;
    NoteHexRuleChange(idx);
}
inline void SetTerrainId(int idx, int16_t id) {
    gTerId[idx] = id;
    NoteHexRuleChange(idx);
}
inline void SetHexMine(int idx, uint8_t mine) {
    gMine[idx] = mine;
    NoteHexRuleChange(idx);
}
inline void SetHexMineDetect(int idx, uint8_t known) {
    gMineDetect[idx] = known;
    NoteHexRuleChange(idx);
}
inline void SetHexDragon(int idx, uint8_t teeth) {
    gDragon[idx] = teeth;
    NoteHexRuleChange(idx);
}
inline void SetHexWire(int idx, uint8_t wire) {
    gWire[idx] = wire;
    NoteHexRuleChange(idx);
}

// True when (x, y) is a hex of the map in play (0..gMaxX-1, 0..gMaxY-1, and inside the tables).
inline bool IsOnMap(int x, int y) {
    return IsInHexTables(x, y) && x < gMaxX && y < gMaxY;
}
// The record of a hex inside the tables, or null outside them.
HexRecord* HexAt(int x, int y);
// The text of label k (1..99) when it is a label in use (non-empty entry), else null; an entry that
// lacks its terminator is cut to 63 characters.
const char* MapLabelText(int label);
// Every table back to its state at process start (all bytes zero); the map size is left alone.
void ClearMapData();

// Every display mark of the map cleared.
void ClearHexMarks();
// The first free label 1..99 of gMapText, -1 when all are in use.
int16_t FindFreeMapLabel();
