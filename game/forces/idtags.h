// Each unit's ID-tag flag: on the unit's hex while the unit stands on the map in play, off the map
// when it is carried, gone or off the map.
#pragma once

#include "game/common/upcalls.h"
