// Clicks on the orders map: selection, move orders along a path, formation moves into the pattern,
// the turn of a unit toward a right-clicked hex, and fire by clicking an enemy.
#pragma once

#include <cstdint>

// The goal of a formation member of the place (50 and above count less 50) around (x, y) for the
// map side; places of 10 or more take place modulo 10.
void FormationPatternGoal(int16_t place, int16_t mapSide, int16_t x, int16_t y, int16_t& gx, int16_t& gy);
// Moves every able unit of the formation toward its place in the pattern around the hex.
void FormationMove(int16_t formation, int16_t x, int16_t y);
// The current unit's move to the cursor hex, step by step until it arrives or something stops it.
void MoveOrder();
// Makes the unit current: remembered for undo, its formation, its movement radius.
void SelectOrdersUnit(int16_t unit);
// The right click of a pass; true when it acted (the left click then waits for the next pass).
bool HandleOrdersRightClick();
// The left click of a pass (overview first); true when it acted.
bool HandleOrdersLeftClick();
