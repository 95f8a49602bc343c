// Stands in for the parts of the force data the map objects call before they land.
#pragma once

#include <cstdint>

// ---- battle event recorder ----
// Stands in until the recorder lands: records nothing.
void RecordEvent(int32_t kind, ...);
