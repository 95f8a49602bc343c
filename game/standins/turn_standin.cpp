// Stands in for the turn execution still to come: what the screens call, and the bombardment and
// the pre-registered target points the fire rules ask for.
#include "game/standins/turn.h"

#include "game/common/saveglobals.h"
#include "game/common/upcalls.h"
#include "game/standins/notices.h"

void BombardHex(int16_t, int16_t, int16_t, int16_t) {}

// The rule itself: a point in use (first byte) holding the column and row (two words after the mark).
bool IsPreRegisteredTarget(int16_t side, int16_t x, int16_t y) {
    if (side < 0 || side > 1) return false;
    for (const uint8_t* p : gPri[side]) {
        const int16_t px = int16_t(p[2] | p[3] << 8), py = int16_t(p[4] | p[5] << 8);
        if (p[0] != 0 && px == x && py == y) return true;
    }
    return false;
}

void WithdrawReinforcements() {
    StandInLog("WithdrawReinforcements");
}

void EndSideTurn(int16_t side) {
    StandInLog("EndSideTurn", side);
}
void ResetSightingAndAirUnits() {
    StandInLog("ResetSightingAndAirUnits");
}
void FlySpottingRuns(int16_t side) {
    StandInLog("FlySpottingRuns", side);
}
