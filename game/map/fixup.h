// Whole-map passes that derive a hex's state from its tiles and layers after every load and build:
// water, shores, river mouths, frozen water, bridges over water, stream beds and building cover; and
// the building marks worked out from the building tiles' footprints.
#pragma once

#include <cstdint>

// Settles the whole map. Whether a wide river is frozen is read from the map itself (thick ice and no
// open deep water), so a loaded map settles the same whatever was generated before it.
void FixUpMapHexes();
// The same pass for a map being built, with the frozen-river option of the build.
void FixUpMapHexesWithRiver(bool riverFrozen);
// The stream tile moved onto the river-water sheet (river ice in deep winter), same piece index.
int16_t RiverTileToWaterTile(int16_t streamTile);
// Building flags, cover and sight cost from the footprints of the building tiles in gPaved; levels the
// hexes it changes. Changes nothing when its scratch grid cannot be had.
void MarkBuildingHexes();
// The building tiles MarkBuildingHexes knows: the game's, or the older set the scenario utility keeps
// (sheet 25 holds none, and on the large-building sheet 29 pieces 12 and up are stone, 0..11 wooden).
enum class BuildingRules : uint8_t { Game, Older };
extern BuildingRules gBuildingRules;
