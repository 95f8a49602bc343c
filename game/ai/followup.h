// The passes that follow the formation placement of an automatic deployment: transports paired and
// loaded, boats on water, a defender's forward outpost, helicopters and armour held back as
// reinforcements, mined hexes and map edges left, the force HQ at the rear and the hold line.
#pragma once

#include <cstdint>

// The whole sequence, ending with the demolition charges.
void RunDeploymentFollowUp(int16_t side);
void SetReinforcementArrival(int16_t unit, int16_t x, int16_t y, int16_t turn);
void AssignTransportPassengers(int16_t carrier, int16_t side);
void PlaceBoatOnWater(int16_t unit);
// Works on the side in gCurrentPlayer, a defender.
void PlaceForwardOutpost();
void HoldBackArmouredPlatoons(int16_t side);
int16_t CountArmouredPlatoons(int16_t side);
bool IsArmouredPlatoon(int16_t formation, int16_t side);
bool HoldPlatoonAsReinforcement(int16_t formation, int16_t x, int16_t y, int16_t turn, int16_t side);
bool IsArmouredVehicleClass(int16_t unitClass);
void PullUnitAwayFromMapEdge(int16_t unit, int16_t dir);
bool CanDeployUnitAt(int16_t x, int16_t y, int16_t unit);
void PlaceForceHqAndHoldLine(int16_t side, int16_t dir);
// The side's hold line: no unit stands on the enemy's side of it after the deployment.
int16_t HoldLineColumn(int16_t side);
