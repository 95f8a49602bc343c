/*
 * Answers the frozen-river query from gFrozenRiver, where any nonzero value means frozen.
 */
#include "game/standins/map.h"

bool IsRiverFrozen() {
    return gFrozenRiver != 0;
}
