// Hex terrain setters: each gives one hex one kind of ground. It picks the level row of the kind from
// the hex's elevation, writes a random base tile of it, and sets the hex's elevation, cover, sight
// cost, flags and smoke byte, usually clearing the overlay layers. The editor's terrain tools and the
// generator's passes and builders call them.
#pragma once

#include <cstdint>

extern int16_t gStreetKind; // terrain row the city builders give street hexes: 47, 482 or 483

// The common shape: plain ground of one kind, overlays cleared (water and fords are left alone).
void SetBareEarthHex(int16_t x, int16_t y);
void SetRedEarthHex(int16_t x, int16_t y);
void SetBeachSandHex(int16_t x, int16_t y);
void SetRedSandHex(int16_t x, int16_t y);
void SetGreySandHex(int16_t x, int16_t y);
void SetShortGrassHex(int16_t x, int16_t y);
void SetShortGrassAltHex(int16_t x, int16_t y);
void SetForestFloorHex(int16_t x, int16_t y);
void SetVolcanicSandHex(int16_t x, int16_t y);
void SetImpassableHex(int16_t x, int16_t y);
void SetPlainMudHex(int16_t x, int16_t y);

// Street paving at level 0; flags and sight cost stay; gStreetKind takes the paving row.
void SetBrickPavingHex(int16_t x, int16_t y);
void SetStonePavingHex(int16_t x, int16_t y);

// Adds rough to the hex whatever its elevation; roughKind 5, 22, 32, 366 or 434 also sets the tile.
void SetRoughHex(int16_t x, int16_t y, int16_t roughKind);
// The editor's high hill tools: base ground at level 4..15; only the tile and id change.
void SetHighLevelGround(int16_t x, int16_t y, int16_t level);
void SetTallGrassHex(int16_t x, int16_t y);
void SetGrasslandHex(int16_t x, int16_t y);
void SetContourClearHex(int16_t x, int16_t y);
// Open water or, in deep winter, thick ice; then the whole-map fix-up and building marks run.
void SetWaterHex(int16_t x, int16_t y);
void SetSwampHex(int16_t x, int16_t y);
// kind 153 winter grass, any other value snowdrifts.
void SetWinterGroundHex(int16_t x, int16_t y, int16_t kind);
void SetMudHex(int16_t x, int16_t y);
void SetGroundPatchHex(int16_t x, int16_t y);
void SetFieldHex(int16_t kind, int16_t x, int16_t y);
// One hex of a hill: levelIndex = hill level - 1 (0..14); the hill builder sets the elevation.
void SetHillHex(int16_t levelIndex, int16_t x, int16_t y, int16_t hillCount);
// True when the hex may centre a hill of the level: elevation 0..level - 10 (5 when that is below 1).
bool IsHillFootHex(int16_t x, int16_t y, int16_t level);
