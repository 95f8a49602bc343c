// Stands in for the arrival of reinforcements until it lands.
#include "game/standins/turn.h"

#include "game/standins/notices.h"

void ArriveReinforcements(int16_t side) {
    StandInLog("ArriveReinforcements", side);
}
