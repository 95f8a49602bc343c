// The map editor's tools: one tool applied to one hex, or to every hex of a disc. A tool hands the
// hex to a terrain setter and adjusts its fields, writes an overlay piece (trees, orchards, a line
// piece), places a building, damages the hex or attaches a text label. The climate of the battle
// (season, month, region, the arid, savannah and jungle switches) picks the kinds of rough, trees
// and crops.
#pragma once

#include <cstdint>

#include "game/map/towns.h"

// The building placer's mode is the editor's building size: 0 random size (the generator's
// placement), 1 single hex, 2 multiple hex (placed unchecked). One variable, so that the editor's
// size buttons and the placer's tests agree.
inline int16_t& gBuildingSizeMode = gBuildingPlacementMode;
// New houses take this type while it is not none (-1, stored as 65535); the placer's last random draw.
inline int16_t& gHouseTypeLock = gLockedBuildingType;
inline int16_t& gLastHouseType = gLastBuildingType;
inline constexpr int16_t kNoHouseType = -1;

extern int16_t gSpecialBuildingKind; // 0 government building, 1 factory, 2 airfield building, 3 misc.

inline constexpr int16_t kFirstEditorTool = 6; // 6 is no tool
inline constexpr int16_t kLastEditorTool = 85;
inline constexpr int kEditorToolNameCount = kLastEditorTool - kFirstEditorTool + 1;

// Names shown for the current tool, indexed by tool - 6.
extern const char* const EditorToolNames[kEditorToolNameCount];
// Indexed by gBuildingSizeMode.
extern const char* const BuildingSizeNames[3];
// The name of a tool, "" for a number outside 6..85.
const char* EditorToolName(int16_t tool);

// Tool numbers with a meaning of their own to the screen.
enum : int16_t {
    kToolNone = 6,
    kToolClear = 7,
    kToolSwamp = 8,
    kToolRough = 11,
    kToolWater = 12,
    kToolTrees = 13,
    kToolRoad = 14,
    kToolPavedRoad = 15,
    kToolStream = 16,
    kToolWoodenHouse = 17,
    kToolStoneBuilding = 18,
    kToolBeach = 21,
    kToolSpecialBuilding = 31,
    kToolOrchard = 48,
    kToolMapText = 54,
    kToolHedgerow = 55,
    kToolTrench = 56,
    kToolRailway = 59,
    kToolTramline = 61,
    kToolThickIce = 74,
};

// The kinds the battle's climate gives the tools, chosen afresh for every hex.
struct ClimateKinds {
    int16_t rough;
    int16_t treeRow;
    int16_t crop;
    int16_t wheat;
};
ClimateKinds ChooseClimateKinds();
int16_t OrchardRow();

// Water-like: below ground, or swamp, stream, ice or water terrain. Off the tables: false.
bool IsWaterLikeHex(int16_t x, int16_t y);
// Buildable for trees and orchards: no road, bridge, building, water or stream flag.
bool IsBuildableHex(int16_t x, int16_t y);

// Applies the tool to the hex; only inner hexes (1..gMaxX - 2, 1..gMaxY - 2) change.
void ApplyEditorTool(int16_t x, int16_t y, int16_t tool);
// Applies the tool to every inner hex closer than radius (compared unsigned: a negative radius
// reaches every inner hex), column by column.
void ApplyEditorToolInRadius(int16_t x, int16_t y, int16_t tool, int16_t radius);
