// Stands in for the map modules not built yet.
#pragma once

#include <cstdint>

