// Stands in for the map view's coordinate code until it lands.
#pragma once

#include <cstdint>

// Stands in until the map view lands: the view size of a pane in hex columns and rows (left unchanged).
void ComputeViewSizeInHexes(int16_t width, int16_t height);
