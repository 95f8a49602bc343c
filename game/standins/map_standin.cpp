#include "game/standins/map.h"

