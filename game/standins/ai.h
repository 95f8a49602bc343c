// Stands in for the computer player until it lands: what the battle flow calls.
#pragma once

#include <cstdint>

void ComputerDeploySide(int16_t side);
// Free landing craft for the side's units that can neither swim nor fly, boarded formation by
// formation.
void BuyLandingCraft(int16_t side);
// Per side the first and last row of its deployment band (0 while unset).
extern int16_t gDeployRowFirst[2];
extern int16_t gDeployRowLast[2];

// ---- automatic deployment follow-ups and obstacles (their own issue) ----
void AssignTransportPassengers(int16_t carrier, int16_t side);
// The distance to the nearest obstacle on the unit's way to its objective (999 none).
int16_t NearestObstacleTowardObjective(int16_t unit);
