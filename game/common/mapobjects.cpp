/*
 * Defines the object table; its zeroed slots read as hex (0, 0), not as off the map.
 */
#include "game/common/mapobjects.h"

MapObjectRecord gLoc[kMapObjectCount];
