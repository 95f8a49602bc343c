// Towns of the random map generator and the editor's building tools: single-hex and large
// buildings placed with their footprints, small towns round road hexes, and square city sections
// with a grid of paved streets every tenth row and column.
#pragma once

#include <cstdint>

extern int16_t gBuildingPlacementMode; // 0 the generator, 1 the editor, 2 the editor unchecked
extern int16_t gLockedBuildingType;    // -1, or the building index every placement uses
extern int16_t gLastBuildingType;      // the index most recently drawn

inline constexpr int kBuildingTypes = 56;
// The size class 0..6 of a large building index.
int BuildingClass(int index);
// Placement footprint of a large building: cell r * 4 + k covers hex (x + k, y + r).
extern const char* const BuildingPlacementFootprints[kBuildingTypes];

// mode 0..6 a large building of that size class, 7 (and above 9) a single-hex building of the
// generator's mix, 8 single-hex stone, 9 single-hex wooden.
void PlaceBuilding(int16_t x, int16_t y, int16_t mode);
void PaveCityHex(int16_t x, int16_t y);
void BuildTowns(int16_t urbanisation);
void PlaceCityGrids(int16_t urbanisation);
bool IsAreaDry(int16_t x, int16_t y, int16_t r);
void BuildCityGridSection(int16_t x, int16_t y, int16_t r);

// A city section gives up looking for a centre on a paved grid hex after this many tries.
inline constexpr int kCitySectionTries = 400;
