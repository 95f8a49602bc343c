// Stands in for the computer player until it lands: what the battle flow and the computer's own
// code call of its automatic deployment.
#include "game/standins/ai.h"

#include "game/standins/notices.h"

int16_t gDeployRowFirst[2] = {0, 0};
int16_t gDeployRowLast[2] = {0, 0};

void BuyLandingCraft(int16_t side) {
    StandInLog("BuyLandingCraft", side);
}
void ComputerDeploySide(int16_t side) {
    StandInLog("ComputerDeploySide", side);
}
void AssignTransportPassengers(int16_t, int16_t) {}
int16_t NearestObstacleTowardObjective(int16_t) {
    return 999;
}
