/*
 * Picks a landing hex for one side and keeps it in gLandingZoneX and gLandingZoneY.
 * ChooseLandingZone first settles an aim, either an unheld victory hex or a point toward one end
 * of the map, then scans the 12 by 12 hexes round it. A candidate's total is its own
 * LandingHexScore plus those of its six neighbours, less a penalty for enemies nearby.
 */
#include "game/ai/landingzone.h"

#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

int16_t gLandingZoneX[2] = {-1, -1};
int16_t gLandingZoneY[2] = {-1, -1};

namespace {

inline constexpr ClassSet kAirDefence{8, 16, 22, 29, 30, 128, 181};

// A 0 in either coordinate marks a slot that is not in play, so it can never become an objective.
bool Unheld(int k, int16_t side) {
    return gScenario.vhOwner[k] != side && gScenario.vhX[k] != 0 && gScenario.vhY[k] != 0;
}

} // namespace

int16_t LandingHexScore(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return 0;
    const uint32_t f = gBlock[HexIndex(x, y)].flags;
    int16_t s = 0;
    if (f & kHexTrees) s -= 100;
    if (f & kHexBuilding) s -= 10;
    if (f & kHexWoodenBuilding) s -= 10;
    if (f & kHexRoad) s += 100;
    if (f & kHexPavedRoad) s += 100;
    if (f & kHexWoodBridge) s -= 100;
    if (f & kHexStoneBridge) s -= 100;
    if (f & kHexRough) s -= 50;
    if (f & kHexField) s += 50;
    if (f & kHexStream) s -= 50;
    if (f & kHexSwamp) s -= 50;
    // This is an equality, not a mask: the 200 come off only when water is the sole flag, so water
    // with a stream loses just the stream's 50.
    if (f == kHexWater) s -= 200;
    return s;
}

void ChooseLandingZone(int16_t side) {
    if (side < 0 || side > 1) return;
    bool objective = false;
    for (int k = 0; k < kVictoryHexes; ++k)
        objective = objective || Unheld(k, side);
    // With even draws the objective survives 2 times in 3, or 2/3 x 2/3 = 4 in 9 in a meeting
    // engagement.
    if (objective && IsMeetingEngagement() && RandomOneTo(3) == 1) objective = false;
    if (objective && RandomOneTo(3) == 1) objective = false;
    int32_t aimX = 0, aimY = 0;
    if (objective) {
        for (int draws = 1;; ++draws) {
            const int16_t k = RandomBelow(kVictoryHexes);
            // The 120th draw ends the search without being looked at, and the aim falls back to
            // the map's end below.
            if (draws >= 120) {
                objective = false;
                break;
            }
            if (Unheld(k, side)) {
                aimX = gScenario.vhX[k];
                aimY = gScenario.vhY[k];
                break;
            }
        }
    }
    if (!objective) {
        aimX = MulFactor(gMaxX, gScenario.mapSide[side] == 0 ? 0.85 : 0.15);
        if (gBeach == 1 && gScenario.mission[side] != kMissionAssault) {
            for (int k = 0; k < kVictoryHexes; ++k)
                if (gScenario.vhX[k] != 0 && gScenario.vhY[k] != 0) {
                    aimX = gScenario.vhX[k];
                    break;
                }
        }
        const int16_t up = RandomBelow(8);
        const int16_t down = RandomBelow(8);
        aimY = gMaxY / 2 + up - down;
    }
    // The lower bound comes last and so wins on a narrow map: with gMaxX 12 an aim of 10 becomes
    // 5, then 7.
    if (aimX > gMaxX - 7) aimX = gMaxX - 7;
    if (aimX < 7) aimX = 7;
    if (aimY > gMaxY - 7) aimY = gMaxY - 7;
    if (aimY < 7) aimY = 7;

    int16_t bestX = int16_t(gMaxX / 2), bestY = int16_t(gMaxY / 2);
    int32_t best = -29999;
    for (int32_t x = aimX - 6; x <= aimX + 5; ++x) {
        for (int32_t y = aimY - 6; y <= aimY + 5; ++y) {
            if (x < 4 || x > gMaxX - 4 || y < 4 || y > gMaxY - 4) continue;
            int32_t s = LandingHexScore(int16_t(x), int16_t(y));
            // The hex itself must score at least 50, whatever surrounds it; if none does, the
            // middle of the map stands.
            if (s <= 49) continue;
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx = 0, ny = 0;
                HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
                s += LandingHexScore(nx, ny);
            }
            for (int16_t e = 0; e < gUnitCount && e < kUnitSlots; ++e) {
                const UnitRecord& r = gUnit[e];
                if (r.inUse != 1 || r.side == side || r.finished != 0 || gLoc[e].x < 0 || gLoc[e].y < 0)
                    continue;
                const int16_t dist = HexDistance(int16_t(x), int16_t(y), gLoc[e].x, gLoc[e].y);
                if (dist >= 20) continue;
                // An enemy of cost 50 at 5 hexes takes off 20 - 5 + 50 = 65, or 165 if it is air
                // defence.
                s += dist - 20 - r.cost;
                if (kAirDefence.Has(r.unitClass)) s -= 100;
            }
            if (s > best) {
                best = s;
                bestX = int16_t(x);
                bestY = int16_t(y);
            }
        }
    }
    gLandingZoneX[side] = bestX;
    gLandingZoneY[side] = bestY;
}
