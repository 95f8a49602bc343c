// Stands in for the computer player until it lands: the calls the fire and turn rules make into it.
// The queries do what their callers rely on; the computer's own choices do nothing.
#include "game/standins/ai.h"

#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/saveglobals.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/unitclass.h"
#include "game/shell/hexgeom.h"
#include "game/shell/screenloop.h"
#include "game/standins/notices.h"
#include "platform/winsys/winsys.h"

void AssignComputerFireOnHex(int16_t, int16_t, int16_t, int16_t) {}
int16_t BestApproachDirection(int16_t) {
    return -1;
}

bool HasAntiRadiationMissile(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return false;
    const UnitRecord& u = gUnit[unit];
    for (int s = 0; s < 4; ++s) {
        const int16_t w = u.weapon[s];
        if (w >= 0 && w < kWeaponSlots && gWeaponTable[w].weaponClass == 16 && u.ammo[s][0] > 0) return true;
    }
    return false;
}

namespace {
bool OnMap(int16_t u) {
    return gLoc[u].x >= 0 && gLoc[u].y >= 0;
}
int16_t Distance(int16_t a, int16_t b) {
    return HexDistance(gLoc[a].x, gLoc[a].y, gLoc[b].x, gLoc[b].y);
}
} // namespace

int16_t ThreatScore(int16_t reference, int16_t unit, int16_t friendly) {
    if (reference < 0 || reference >= kUnitSlots || unit < 0 || unit >= kUnitSlots || !OnMap(unit)) return 0;
    const uint8_t side = gUnit[reference].side;
    int16_t score = 0;
    for (int16_t o = 0; o < gUnitCount && o < kUnitSlots; ++o) {
        const UnitRecord& r = gUnit[o];
        if (r.inUse != 1 || !OnMap(o) || classCategory[r.unitClass] <= kCategoryCarrier) continue;
        const bool counts = friendly == 1 ? r.side == side && r.status < kStatusAbandoned
                                          : r.side != side && r.status < kStatusRetreating;
        if (!counts) continue;
        const int16_t d = Distance(unit, o);
        score = int16_t(score + (d <= 1 ? 3 : d <= 3 ? 2 : d <= 6 ? 1 : 0));
    }
    return score;
}

void BuyLandingCraft(int16_t side) {
    StandInLog("BuyLandingCraft", side);
}
void ComputerDeploySide(int16_t side) {
    StandInLog("ComputerDeploySide", side);
}
void PlanComputerBombardment(int16_t side) {
    StandInLog("PlanComputerBombardment", side);
}
void BuyForceFromPickLists(int16_t side, int16_t nation) {
    StandInLog("BuyForceFromPickLists", side);
}

// The best hit chance over the enemies the firer sees stands in for the full target score.
int16_t ChooseDirectFireTarget(int16_t firer, int16_t) {
    if (firer < 0 || firer >= kUnitSlots) return -1;
    UnitRecord& f = gUnit[firer];
    int16_t best = -1, bestScore = -1;
    for (int16_t e = 0; e < gUnitCount && e < kUnitSlots; ++e) {
        const UnitRecord& r = gUnit[e];
        if (gLosList[firer][e] != 1 || r.inUse != 1 || r.side == f.side || r.men == 0 || r.status >= kStatusAbandoned)
            continue;
        const int16_t score = BestHitChance(firer, e);
        if (score > bestScore) {
            bestScore = score;
            best = e;
        }
    }
    f.fireOrder = best < 0 ? kNoFireOrder : uint16_t(best);
    return best < 0 ? int16_t(-1) : bestScore;
}
void PlanMortarSmokeScreen(int16_t) {}
void PlanAttackSupportFire(int16_t) {}
void SmokeTowardMainThreat(int16_t) {}
void ChooseSpotterTarget(int16_t) {}
void ReviewBombardMissions(int16_t) {}
void AssignSmokeMission(int16_t, int16_t, int16_t) {}
void AssignTransportPassengers(int16_t, int16_t) {}
int16_t NearestObstacleTowardObjective(int16_t) {
    return 999;
}
