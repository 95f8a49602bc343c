// Stands in for turn execution until it lands.
#include "game/standins/turn.h"

#include <algorithm>

#include "game/common/mapdata.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/shell/hexgeom.h"
#include "game/standins/notices.h"

void EnterMinefield(int16_t, int16_t, int16_t) {}
// The unit stays where it is.
int16_t MoveUnitOneHex(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    return 0;
}
// Every hex of the map costs one point; nothing off the map can be entered.
int16_t MoveCost(int16_t x, int16_t y, int16_t, int16_t) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY ? 1 : 19999;
}
void PanicRetreat(int16_t, int16_t, int16_t) {}
void BombardHex(int16_t, int16_t, int16_t, int16_t) {}
void CaptureVictoryHex(int16_t) {}

// The rule itself: a point in use (first byte) holding the column and row (two words after the mark).
bool IsPreRegisteredTarget(int16_t side, int16_t x, int16_t y) {
    if (side < 0 || side > 1) return false;
    for (const uint8_t* p : gPri[side]) {
        const int16_t px = int16_t(p[2] | p[3] << 8), py = int16_t(p[4] | p[5] << 8);
        if (p[0] != 0 && px == x && py == y) return true;
    }
    return false;
}

// The objectives in use are only kept on the inner map and moved off water.
namespace {

bool IsDryInner(int x, int y) {
    if (x < 1 || y < 1 || x > gMaxX - 2 || y > gMaxY - 2) return false;
    const HexRecord& h = gBlock[HexIndex(x, y)];
    return h.elevation >= 0 && !(h.flags & kHexWater);
}

} // namespace

void PlaceVictoryHexes() {
    for (int k = 0; k < kVictoryHexes; ++k) {
        if (gScenario.vhX[k] == 222) continue;
        const int16_t x = int16_t(std::clamp<int>(gScenario.vhX[k], 1, gMaxX - 2));
        const int16_t y = int16_t(std::clamp<int>(gScenario.vhY[k], 1, gMaxY - 2));
        int16_t bx = x, by = y;
        // The nearest dry hex, ring by ring.
        for (int r = 1; r < 200 && !IsDryInner(bx, by); ++r)
            for (int a = x - r; a <= x + r && !IsDryInner(bx, by); ++a)
                for (int b = y - r; b <= y + r; ++b)
                    if (IsDryInner(a, b) && HexDistance(x, y, int16_t(a), int16_t(b)) <= r) {
                        bx = int16_t(a);
                        by = int16_t(b);
                        break;
                    }
        gScenario.vhX[k] = uint8_t(bx);
        gScenario.vhY[k] = uint8_t(by);
    }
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
