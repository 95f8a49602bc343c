// The PBEM turn files and security store have landed; this name stays for the files that include it.
#pragma once

#include "game/forces/pbem.h"
