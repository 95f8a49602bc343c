// The computer's fire and air plan before the first turn: bombardment and smoke missions of its
// off-map artillery, rockets and selected aircraft on hexes around the enemy force, air missions
// with arrival delays, and standing goal hexes on the far part of the map; with the helpers the
// per-turn planning shares (road search, minelet and anti-radiation tests, objective proximity and
// the aircraft's best approach).
#pragma once

#include <cstdint>

// HasAntiRadiationMissile and BestApproachDirection are declared with the calls of the earlier rules.
#include "game/common/upcalls.h"

void PlanComputerBombardment(int16_t side);
void AssignBombardNearEnemyCentre(int16_t side);
void AiPlanAirMissions(int16_t side);
void SetAdvanceGoals(int16_t side);
// Some victory hex not held by the side (empty slots at 0,0 included) lies below 6 hexes away.
bool IsNearUnheldObjective(int16_t x, int16_t y, int16_t side);
bool HasMineletWeapon(int16_t unit);
// A road or bridge row of the column, later rows favoured; -1 when the column has none.
int16_t FindRoadHexInColumn(int16_t x);
// HE rounds for ground attack: twice for bomblets and minelets, once for weapons of range below 2.
int16_t GroundAttackLoad(int16_t unit);

// The spotter search of the plans: the HQ of the next formation of the side on the map, from the
// formation after `from` (399 wraps to 0), at most 1000 steps; -1 when none. formation is set.
int16_t NextSpotter(int16_t side, int16_t& formation);
// The computer plays the side.
bool ComputerPlays(int16_t side);
