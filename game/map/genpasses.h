// Map-wide passes of the random map generator: river valleys shaped round every stream and water
// hex with cliff lines carved after them, the terrain modifier variants (roadside ground, field
// margins, road embankments, hedgerows, war damage), the drying of waterways and the removal of
// bridges that stand in water.
#pragma once

#include <cstdint>

void GeneratorMainPass();
void CliffPass();
void TerrainModifierPass();
void DryUpWaterways();
void RemoveBridgesOnWater();

// Terraces the hex to level 0..3 of the base kind, every overlay and flag cleared.
void TerraceHex(int16_t x, int16_t y, int16_t level);
void SetRiverMarshHex(int16_t x, int16_t y);
void PlantRiverTrees(int16_t x, int16_t y);
void RoadsidePass();
void FieldMarginPass(int16_t variant);
void RaiseRoadEmbankments(int16_t pavedOnly);
void ApplyWarDamage(int16_t passes, int16_t fromColumn, int16_t toColumn);
void HedgerowsAlongRoads(bool alongPaved, bool alongRoads);
void HedgerowsAroundFields();
void ThinHedgerowMarks();
void RefitHedgerowHexes();
void SetHedgerowHex(int16_t x, int16_t y);
