// The terrain text of a hex for the help line over the map: cover and buildings, one ground word,
// obstacles and features, and the hex's victory value.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// DrawHexTerrainInfo (x, y) appends the text at the text cursor of the current pane.
