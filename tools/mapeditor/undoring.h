// The editor's whole-map copies: a ring of the last twelve states of the map, stored before every
// command that changes it, that Undo and Redo step through, and the one snapshot the user takes and
// restores. A copy holds the tile planes, the edge and hex records, the map objects and the map
// size; smoke, mines, obstacles, map texts, the scenario and the preferences are not part of it.
#pragma once

#include <cstdint>

#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"

namespace mapeditor {

struct MapImage {
    HexTileLayer terrain;
    HexTileLayer river;
    HexTileLayer road;
    HexTileLayer paved;
    HexTileLayer field;
    EdgeRecord edge[kHexCount];
    HexTileLayer terId;
    HexRecord block[kHexCount];
    MapObjectRecord loc[kMapObjectCount];
    uint16_t width;  // low 16 bits of gMaxX
    uint16_t height; // low 16 bits of gMaxY
};
static_assert(sizeof(MapImage) == 1'888'000 + 4);

inline constexpr int kUndoSlots = 12;

struct MapUndoRing {
    MapImage slot[kUndoSlots];
    uint8_t used[kUndoSlots];
    int16_t writePos; // the slot the next push writes
    int16_t cursor;   // the slot the last push, undo or redo step left the user at
    // The map as it stood when the first Undo after a change was taken: the newest state, which no
    // push has stored, so that Redo can come back to it. atNewest: the map shown is newer than every
    // slot (after a push, and before any Undo).
    MapImage newest;
    uint8_t newestKept;
    uint8_t atNewest;
};

struct UserSnapshot {
    MapImage image;
    uint8_t taken;
};

extern MapUndoRing gUndoRing;
extern UserSnapshot gUserSnapshot;

// The map tables into a copy and back; a copy of another size sets gMaxX and gMaxY from it and
// rebuilds the border.
void StoreMapImage(MapImage& image);
void RestoreMapImage(const MapImage& image);

// No slot in use and no snapshot; the write position and the cursor stay where they are.
void ClearUndoState();
void PushUndo();
void UndoStep();
void RedoStep();
void TakeUserSnapshot();
void RestoreUserSnapshot();

} // namespace mapeditor
