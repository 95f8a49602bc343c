// The editor's selection of a block of hexes, its map-sized paste buffer with copy, cut and paste,
// and the clearing of terrain and damage from a hex, the selection or the whole map. A block is a
// range of columns and rows of the offset-row grid: odd rows lie half a hex to the right, so a block
// keeps its shape only when pasted on a row of the same parity as the one it was copied from.
#pragma once

#include <cstdint>

#include "game/common/mapdata.h"
#include "game/forces/mapobjects.h"

namespace mapeditor {

struct MapSelection {
    int16_t anchorX, anchorY; // the first hex marked; -1 when none
    int16_t cornerX, cornerY; // the opposite corner; -1 when none
    uint8_t selecting;        // the edit screen is in selection mode
    uint8_t zoneSet;          // anchor and corner differ and the block between them is marked
};

struct MapPasteBuffer {
    HexTileLayer terrain, river, road, paved, field, terId, smoke;
    HexRecord block[kHexCount];
    EdgeRecord edge[kHexCount];
    int16_t width, height; // columns and rows copied; -1 when empty
    uint8_t topRowOdd;
    uint8_t valid;
};

extern MapSelection gMapSelection;
extern MapPasteBuffer gMapPasteBuffer;

// Map objects from this number on are damage, markers, flags and mines: they belong to the hexes
// they stand on and go with them. Units and their wrecks and markers (0..1200) stay.
inline constexpr int kFirstHexObject = 1201;

void CancelSelection();
void SetSelectionAnchor();
void SetSelectionCorner();
void SelectWholeMap();

void ClearPasteBuffer();
// False when no zone is set.
bool CopySelection(bool cut);
// False when the buffer is empty.
bool PasteAt(int16_t x, int16_t y);

// While one lives, the hexes of the map objects from kFirstHexObject on (and of the units) are
// kept by hex, so that ClearHexDamage over many hexes does not look at every object for each.
// Nothing may move an object onto a hex while one lives; the clearing routines only take them off.
class HexObjectsScope {
  public:
    HexObjectsScope();
    ~HexObjectsScope();
    HexObjectsScope(const HexObjectsScope&) = delete;
    HexObjectsScope& operator=(const HexObjectsScope&) = delete;

  private:
    UnitsByHexScope units_; // for the unit stacks of the hexes the objects leave
};

// True when at least one map object left the hex.
bool ClearHexDamage(int16_t x, int16_t y);
void ClearRoughFlagForObject(int16_t x, int16_t y, int16_t object);
void ClearHexTerrain(int16_t x, int16_t y);
void ClearSelectionDamage();
void ClearSelectionTerrain();
void RemoveAllDamage();

} // namespace mapeditor
