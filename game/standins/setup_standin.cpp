// Stands in for battle setup and force purchase until it lands.
#include "game/standins/setup.h"
