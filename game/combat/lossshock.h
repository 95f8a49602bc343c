// Small services of the combat rules: the shock a lost unit gives its friends nearby, the direction
// a unit pushed back by fire or panic steps away in (99 when it cannot get away), the enemy counts
// of a hex, and a vehicle's smoke dischargers.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

inline constexpr int16_t kNoRetreat = 99;

// SpreadLossShock(unit) is declared with the upcalls (the force rules' surrender check calls it).
int16_t ChooseRetreatDirection(int16_t unit);
// 0 or more, or -2 for a bad direction.
int16_t ScoreRetreatDirection(int16_t unit, int16_t direction);
// Units on the hex in use, in good order (status below 2) and not of the side.
int16_t CountEnemiesInGoodOrder(int16_t x, int16_t y, int16_t side);
// Units on the hex in use, spotted (hidden flag 0) and not of the side, whatever their status.
int16_t CountEnemiesInHex(int16_t x, int16_t y, int16_t side);
// One load of smoke on the hex ahead (turret facing, else hull facing) and the two beside it.
void FireSmokeDischargers(int16_t unit);
// The direction 3 (west) or 0 (east) toward the unit's home edge along its row.
int16_t HomeDirection(int16_t unit);
