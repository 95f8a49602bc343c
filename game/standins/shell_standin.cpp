// Stands in for the opening menu's state until the opening menu lands.
#include "game/standins/shell.h"

uint8_t gNoSortieMode = 0;
