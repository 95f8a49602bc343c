// The battle location picker: from the two nations and the battle date it chooses a row of the
// location table and leaves pending options (a place name, town density, season, terrain flags,
// building style, railway chance, roadside pass, field variants) for the battle location set-up
// and the next generated map. The options other than the name are the map generator's own
// globals (game/map/mapgen.h); the arid and savannah flags are gAridTerrain and gSavannahTerrain.
#pragma once

#include <cstdint>

#include "game/common/gamestate.h"
#include "game/common/upcalls.h"

// The picked place name: 30 characters and a terminator of our own, so a cut name stays a string.
// Empty keeps the row's default name. Print it with "%.30s".
inline constexpr int kPickedNameLength = 30;
extern char gPickedLocationName[kPickedNameLength + 1];
// The arid and savannah options by the names the set-up uses: the generator's own flags.
inline uint8_t& gAridFlag = gAridTerrain;
inline uint8_t& gSavannahFlag = gSavannahTerrain;

// Stores the name cut to its first 30 characters; changes no other option.
void StorePickedLocationName(const char* name);
// All bytes of the picked name to 0.
void ClearPickedLocationName();
bool HasPickedLocationName();

// Railway chance, town density, season code, freeze, arid and savannah 0, no name, roadside
// default; returns -1 (no choice). Building style and field variants stay.
int16_t ResetLocationOptions();
// Building style 0; April to August arid and not savannah, other months savannah and not arid;
// season code 96 (summer terrain).
void SetAridOrSavannahByMonth();
// Building style 0; May to August savannah and not arid; other months no change.
void SetSavannahInSummer();

// The regional pickers: each returns a location row and sets the pending options. The month
// arguments are unused (the months come from the scenario date).
int16_t PickMiddleEastDesertRow(int keepNonArid);
int16_t PickNorthGermanyLocation(int year, int month, int nationA, int nationB);
int16_t PickSouthGermanyLocation(int year, int month, int nationA, int nationB);
int16_t PickGermanyLocation(int year, int month, int nationA, int nationB);
int16_t PickFranceLocation(int year, int month, int nationA, int nationB);
int16_t PickRussiaLocation(int year, int month, int nationA, int nationB);
int16_t PickBalkansLocation();
// 0 outside September 1980 to July 1988.
int16_t PickIranIraqWarLocation();
int16_t PickUgandaTanzaniaLocation();

// The blocks of the cascade, in the order they are tried.
enum class BlockEntry : uint8_t {
    First,  // runs only while nothing is chosen
    Always, // runs whatever was chosen before
    Final,  // as Always, and the picker returns once it has run
};
inline constexpr int kLocationBlockCount = 59;
struct LocationBlockInfo {
    int number;            // 1..59
    const int8_t* nations; // 0-terminated
    BlockEntry entry;
};
LocationBlockInfo LocationBlock(int index); // index 0..58
