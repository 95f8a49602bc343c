// The marker objects of obstacles: minefields and barbed wire share objects 5221..6220 (a count of
// mines, or 1000 + the strands of wire, in the turret-facing field, read as unsigned), dragon's teeth
// use 2021..2220.
#pragma once

#include <cstdint>

inline constexpr uint16_t kWireMarkerBase = 1000; // a marker value above it is wire: 1000 + strands
inline constexpr uint16_t kMineShapeFirst = 1426; // + density band 0..3
inline constexpr uint16_t kDragonShapeFew = 1421; // + 0..1 while fewer than ten teeth stand
inline constexpr uint16_t kDragonShapeMany = 1423;

// The first object of the mine and wire range on the hex, -1 none.
int16_t FirstMineOrWireMarkerAt(int16_t x, int16_t y);
// The first wire marker (value above 1000) on the hex, -1 none.
int16_t FirstWireMarkerAt(int16_t x, int16_t y);
// The first mine marker (value below 1001) on the hex, -1 none.
int16_t FirstMineMarkerAt(int16_t x, int16_t y);
// The first dragon's teeth marker on the hex, -1 none.
int16_t FirstDragonMarkerAt(int16_t x, int16_t y);
