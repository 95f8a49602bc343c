// Stands in for the turn execution still to come: what the screens call.
#include "game/standins/turn.h"

#include "game/standins/notices.h"

void WithdrawReinforcements() {
    StandInLog("WithdrawReinforcements");
}

void EndSideTurn(int16_t side) {
    StandInLog("EndSideTurn", side);
}
