// What a loaded battle needs before it can be drawn and played: the map's derived data, the units'
// armour and icons from their types while the battle has not started, strike aircraft off the map,
// and the marker objects (ID tags, found mines and obstacles) rebuilt.
#pragma once

void RebuildMapObjectsAfterLoad();
