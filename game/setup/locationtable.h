// The location table's default names and the fields of its rows that the battle set-up reads. The
// rows themselves (with the map generator's settings) are the map's region tables.
#pragma once

#include <cstdint>

// Names by map region code 0..250; codes 251..349 have none.
inline constexpr int kRegionNameCount = 251;
inline constexpr int kLocationRowCount = 350;
extern const char* gRegionNames[kRegionNameCount];

// The default name of a row: "None" for 251..349, "" outside the table.
const char* LocationDefaultName(int row);

struct LocationRowFields {
    int nationA = 0, nationB = 0; // 99 = any pairing
    int month = 0;                // 0 = any
    int year = 0;                 // counted from 1900, 0 = any
    int water = 0;                // 0 none, 1 wide river, 2 beach
    int terrainCode = 0;          // 0 desert, 1 jungle summer, 2 summer, 3+ winter chance in percent
    int extraTurns = 0;
};
// The fields of a row, all 0 outside 0..349.
LocationRowFields LocationRow(int row);
