#include "game/standins/map.h"

// Stands in until the map view lands: the view size stays as it was.
void ComputeViewSizeInHexes(int16_t, int16_t) {}
