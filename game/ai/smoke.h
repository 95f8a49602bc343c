// Smoke and quick fire of the computer without spotters: mortar smoke in the early odd turns, fire
// on an enemy that reached a key objective, and idle batteries answering an event on a hex; and the
// smoke missions its spotters call to screen an attack.
#pragma once

#include <cstdint>

// AssignComputerFireOnHex is declared with the calls of the earlier rules.
#include "game/common/upcalls.h"

void PlanMortarSmokeScreen(int16_t side);
// True when some mortar or gun received a bombard mission on the enemy.
bool FireOnEnemyNearObjective(int16_t side);
// A visible unit of the other side within radius of its nearest victory hex of value 50 or more.
bool IsEnemyNearKeyObjective(int16_t side, int16_t unit, int16_t radius);
bool IsMortarUnit(int16_t unit);
bool IsFieldArtilleryUnit(int16_t unit);
bool IsOffMapArtilleryUnit(int16_t unit);

void PlanAttackSupportFire(int16_t spotter);
void SmokeTowardMainThreat(int16_t spotter);
// Stores the hex as the spotter's target and gives one smoke-capable unit of the side a smoke
// mission on it.
void AssignSmokeMission(int16_t spotter, int16_t x, int16_t y);
