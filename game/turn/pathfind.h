// The path search: the route along which a unit reaches a goal hex with the most movement points
// left, and the per-hex unit counts that make crowded hexes dearer.
#pragma once

#include <cstdint>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"

struct PathHex {
    int16_t x;
    int16_t y;
};

inline constexpr int kPathStepCount = 260;
// Budget every caller passes: the cheapest route, not one within the unit's allowance.
inline constexpr int16_t kPathSearchPoints = 32000;
// Nodes a search may take from its open list before it gives up.
inline constexpr int32_t kPathSearchMaxTaken = 32000;

// The most points with which the last search reached each hex (x * 200 + y), -1 not reached. A
// search that knows its kind's route bound reaches only the hexes of the best routes to the goal
// (with the same points and steps); nothing but the route's own hexes is read after a search.
extern int16_t gPathPoints[kHexCount];
// The direction 0..5 of the step by which the best route entered each hex reached.
extern uint8_t gPathDirection[kHexCount];
// The route: entry 0 is the goal, entry n - 1 the first hex to enter; callers walk it from the end.
extern PathHex gPathSteps[kPathStepCount];
extern PathHex gPathStart, gPathGoal;

// Counts the units on every hex of the inner map into gHexOccupancy; a side the computer plays
// counts its own abandoned and destroyed vehicles twice.
void BuildOccupancyMap(int16_t side);

// The number of route entries written to gPathSteps (at most 260, the hexes nearest the goal), 0
// when the start is the goal, -1 when there is no route: an end on the map's outer ring, an
// impassable neighbour goal, a goal out of reach of the points, 32000 nodes taken, or a trace that
// meets the outer ring. The search never routes through a hex the unit cannot enter. Among routes
// with equal points left the one whose last step entered the open list first wins.
int16_t FindPath(int16_t unit, int16_t points, int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// Forgets the searches each unit keeps to answer the same search made again: the next search of
// every unit is worked out. The benchmarks use it to time searches, not their answers kept.
void ForgetKeptSearches();
