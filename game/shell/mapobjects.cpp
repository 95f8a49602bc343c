/*
 * Holds the map objects and resets each one's x to -1.
 */
#include "game/shell/mapobjects.h"

MapObjectRecord gLoc[kMapObjectCount];

void ClearMapObjectPositions() {
    for (MapObjectRecord& o : gLoc)
        o.x = -1;
}
