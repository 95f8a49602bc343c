// Stands in for the computer player until it lands: what the battle flow calls.
#pragma once

#include <cstdint>

void ComputerDeploySide(int16_t side);
// Free landing craft for the side's units that can neither swim nor fly, boarded formation by
// formation.
void BuyLandingCraft(int16_t side);
void PlanComputerBombardment(int16_t side);
void BuyForceFromPickLists(int16_t side, int16_t nation);

// ---- the computer's fire planning (its own issue) ----
// Scores the enemies the firer sees, writes the best into its fire order (65535 none) and returns
// its score (-1 none).
int16_t ChooseDirectFireTarget(int16_t firer, int16_t pass);
void PlanMortarSmokeScreen(int16_t side);
void PlanAttackSupportFire(int16_t spotter);
void SmokeTowardMainThreat(int16_t spotter);
void ChooseSpotterTarget(int16_t spotter);
void ReviewBombardMissions(int16_t side);
void AssignSmokeMission(int16_t spotter, int16_t x, int16_t y);

// ---- automatic deployment follow-ups and obstacles (their own issue) ----
void AssignTransportPassengers(int16_t carrier, int16_t side);
// The distance to the nearest obstacle on the unit's way to its objective (999 none).
int16_t NearestObstacleTowardObjective(int16_t unit);
