// Field works of a side (gCurrentPlayer): barbed wire, mine belts, mines on bridges, roads and
// objectives, a meandering mine line, and dragon's teeth; they spend the side's build points
// (gMineBuy2), which may end below zero. The build menu lays the same objects.
#pragma once

#include <cstdint>

// Obstacle objects: minefields and wire share one range, dragon's teeth have their own.
inline constexpr int16_t kObjFieldWorkFirst = 5221, kObjFieldWorkLast = 6220;
inline constexpr int16_t kObjTeethFirst = 2021, kObjTeethLast = 2220;
inline constexpr uint16_t kShapeMinefield = 1426, kShapeWire = 1491, kShapeTeeth = 1421;

bool CanBuildAtHex(int16_t x, int16_t y);
bool PlaceWireObstacle(int16_t x, int16_t y);
bool TryPlaceWire(int16_t x, int16_t y);
void LayWireLines(int16_t side, int16_t count, int16_t mapSide);
void LayDefensiveMinefields();
// The distance to the nearest field work lying between the unit and its objective; 999 none.
int16_t NearestObstacleTowardObjective(int16_t unit);
// Ten more mines on the hex for gCurrentPlayer (a computer minefield holds at most 40); false when
// the hex holds wire or no object is free. Costs nothing: the callers keep the budget.
bool AddMineToHex(int16_t x, int16_t y, int16_t side);
// One more layer of dragon's teeth on the hex; false when no object is free.
bool AddDragonsTeethToHex(int16_t x, int16_t y, int16_t side);
// The object of the range standing on the hex, or -1; the last free one of the range, or -1.
int16_t ObjectOfRangeAt(int16_t first, int16_t last, int16_t x, int16_t y);
int16_t LastFreeObject(int16_t first, int16_t last);
