// The only routines that move map objects between hexes, keeping unit stacks and ID tags.
#pragma once

#include <cstdint>

#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"

// Moves object (0..31999, others ignored) to hex (x, y); (-1, -1) takes it off the map. Keeps unit
// stacking in both hexes, follows a unit with its ID tag and records the move for the replay.
void PlaceObject(int16_t object, int16_t x, int16_t y);
void RemoveObject(int16_t object);
// Renumbers the units standing in hex (x, y); returns their count. 0 and no change for a hex of the
// outer ring (and so for off-map positions).
int16_t RestackHex(int16_t x, int16_t y);
// Every object off the map: x = -1 in all records (the start-up state).
void ClearMapObjectPositions();

// While one lives, the hexes of the units (map objects 0..999) are kept in a table by hex, so that
// the units on or near a hex are found without a look at every slot. Nothing but PlaceObject,
// RemoveObject and RemoveUnit may move a unit while one lives. Scopes nest; the outermost builds
// the table.
class UnitsByHexScope {
  public:
    UnitsByHexScope();
    ~UnitsByHexScope();
    UnitsByHexScope(const UnitsByHexScope&) = delete;
    UnitsByHexScope& operator=(const UnitsByHexScope&) = delete;
};
// The lowest unit slot above `after` whose map object stands on (x, y), -1 when none: walking
// slots from -1 with it meets the same units in the same order as testing every slot, also when
// the walk's own steps move units on or off the hex.
int16_t NextUnitOnHex(int16_t x, int16_t y, int16_t after);
// The same for map objects within hex distance r of (x, y) (an object at a negative coordinate
// never counts).
int16_t NextUnitNear(int16_t x, int16_t y, int16_t r, int16_t after);
// RemoveUnit takes a unit off the map without PlaceObject: the table follows.
void ForgetUnitHex(int16_t unit);

// While a scope lives, the units standing in the tables are also kept by blocks of 8 x 8 hexes
// (block column x / 8, block row y / 8) and by side (0, 1, any other: the side a unit had when it
// was placed). True while a scope lives and no unit stands at non-negative coordinates outside the
// tables, so that the blocks hold every unit on the map.
inline constexpr int kUnitBlockSize = 8;
inline constexpr int kUnitBlockColumns = kMapColumns / kUnitBlockSize;
inline constexpr int kUnitBlockRows = kMapRows / kUnitBlockSize;
inline constexpr int kUnitSideBuckets = 3;
bool UnitsByBlockKept();
// The units of a block and side, in no order: the first, then the one after each; -1 ends.
int16_t FirstUnitInBlock(int side, int bx, int by);
int16_t NextUnitInBlock(int16_t unit);
inline constexpr int kUnitBlocks = kUnitBlockColumns * kUnitBlockRows;
// The blocks (block column x kUnitBlockRows + block row) that hold a unit of the side, in rising
// order, into blocks (room for kUnitBlocks); their count.
int UnitBlocksHeld(int side, int16_t* blocks);
// The same as bits: block b is held when bit b % 64 of word b / 64 is set.
const uint64_t* UnitBlockBits(int side);
