// Stand-ins for the parts of the game that are not built yet. Each block names the work that
// replaces it; that work moves the declarations into its own header and deletes the stand-in file.
#pragma once

#include <cstdint>

