/*
 * Moves the computer side's infantry and carriers as pairs. PairInfantryWithTransports links units
 * two ways through SetPairedUnit; ManagePairedTransport then takes one unit of a pair and picks a
 * single action for it: unload, drive at the objective, board, wait or close up.
 * AdvanceTowardsTarget moves a ready unit that nothing has handled yet. The aiHandled flag joins
 * the last two: once ManagePairedTransport sets it on a unit or its partner, AdvanceTowardsTarget
 * leaves that unit where it is.
 */
#include "game/ai/pairing.h"

#include <cstdio>

#include "game/ai/aiqueries.h"
#include "game/ai/objectives.h"
#include "game/ai/turndisplay.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/ai/obstacles.h"
#include "game/turn/movestep.h"

namespace {

// Read only at the boarding step, where the carrier's class must be in this set. Pairing itself
// goes by category, so a carrier outside the set can have a partner and still not load it.
inline constexpr ClassSet kCarrierClasses{23,  24,  25,  26,  27,  28,  32,  33,  34,  41,  42,  47,  53,
                                          60,  61,  120, 121, 122, 123, 124, 125, 126, 127, 136, 138, 167,
                                          183, 204, 205, 217, 219, 220, 237, 238, 239, 245, 251};
// Bars a class from boarding but not from being paired; kNeverPaired below shuts a class out of
// pairing altogether.
inline constexpr ClassSet kNeverBoard{3, 45, 49, 63, 143, 147, 150, 164, 187, 188, 229, 235, 242, 243, 249};
inline constexpr ClassSet kNeverPaired{21, 22, 38, 49, 128, 130, 133, 137, 181, 187, 188, 245};

// Caps the unit count at kUnitSlots, so loops that run to it stay inside gUnit.
int16_t Limit() {
    return gUnitCount < kUnitSlots ? gUnitCount : int16_t(kUnitSlots);
}

// The category the pairing counts: none (0) for a carrier that cannot cross the wide river and for
// anything that flies.
uint8_t PairingCategory(const UnitRecord& r) {
    const uint8_t c = classCategory[r.unitClass];
    if (gWideRiver != 0 && c == kCategoryCarrier && r.carriesBoat == 0) return 0;
    if (classMoveClass[r.unitClass] == kMoveAir) return 0;
    return c;
}

// A unit without a target gets 999, which passes the "more than 8 hexes away" tests before
// boarding just as a distant target would.
int16_t TargetDistance(int16_t u) {
    const uint16_t t = gUnit[u].fireOrder;
    return t < kUnitSlots ? UnitDistance(u, int16_t(t)) : int16_t(999);
}

bool OnTheMap(int16_t u) {
    return gLoc[u].x > 0 && gLoc[u].y > 0;
}

// Steps toward the hex while each step succeeds.
void StepWhileMoving(int16_t x, int16_t y, int16_t u) {
    // The guard ends the walk after 400 steps even if the moves keep succeeding.
    for (int guard = 0; guard < 400 && MoveUnitOneHex(x, y, u, 1, 1, 0, 0) != 0; ++guard) {
    }
}

} // namespace

// Gives each eligible unit of the side the nearest free partner of the opposite kind, foot to
// carrier and the rest to infantry. Links from an earlier call are kept while the partner is still
// usable. It does nothing for a side that is not attacking or not played by the computer.
void PairInfantryWithTransports(int16_t side) {
    if (side < 0 || side > 1 || gScenario.mission[side] > kMissionAdvance || !ComputerPlaysSide(side)) return;
    for (int16_t u = 0; u < Limit(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side) continue;
        const uint8_t c = PairingCategory(r);
        const bool foot = classMoveClass[r.unitClass] == kMoveFoot;
        const uint8_t wanted = foot ? kCategoryCarrier : kCategoryInfantry;
        // Foot units must be below pinned and the others below retreating. partnerLimit applies
        // the same rule from the other end, so both members of a pair meet the limit for their
        // kind.
        const uint8_t ownLimit = foot ? kStatusPinned : kStatusRetreating;
        const uint8_t partnerLimit = wanted == kCategoryCarrier ? kStatusRetreating : kStatusPinned;
        // A unit that fails here loses its link, including a carrier that already has a passenger.
        if ((c != kCategoryCarrier && c != kCategoryInfantry) || kNeverPaired.Has(r.unitClass) ||
            r.status >= ownLimit || r.firstPassenger >= 0) {
            SetPairedUnit(u, kUnpaired);
            continue;
        }
        const uint16_t old = PairedUnit(u);
        // An existing partner is kept only while it is in use, below its status limit and able to
        // move; otherwise the search below starts afresh.
        if (old < kUnitSlots && gUnit[old].inUse == 1 && gUnit[old].status < partnerLimit && gUnit[old].speed > 0)
            continue;
        SetPairedUnit(u, kUnpaired);
        int16_t best = -1, bestDistance = 32767;
        for (int16_t v = 0; v < Limit(); ++v) {
            const UnitRecord& w = gUnit[v];
            if (v == u || w.inUse != 1 || w.side != side || PairingCategory(w) != wanted ||
                w.status >= partnerLimit || HasPartner(v) || kNeverPaired.Has(w.unitClass))
                continue;
            const int16_t d = UnitDistance(u, v);
            // The strict comparison leaves a tie with the lower unit number: with units 4 and 9
            // both 3 hexes away, 4 is chosen.
            if (d < bestDistance) {
                bestDistance = d;
                best = v;
            }
        }
        if (best >= 0) {
            // Both directions are written together. When the loop later reaches the partner, it
            // finds u as a valid link and keeps it, and HasPartner hides both from other searches.
            SetPairedUnit(u, uint16_t(best));
            SetPairedUnit(best, uint16_t(u));
        }
    }
}

// Tries the actions in a fixed order and returns after the first that applies, so danger nearby
// comes before driving, and driving before boarding or closing up.
void ManagePairedTransport(int16_t u) {
    if (u < 0 || u >= kUnitSlots || NearestObstacleTowardObjective(u) <= 5) return;
    UnitRecord& r = gUnit[u];
    if (gCompSide == 3) gViewSide = uint8_t(r.side);
    if (!HasPartner(u)) return;
    const int16_t p = int16_t(PairedUnit(u));
    UnitRecord& q = gUnit[p];
    const uint8_t cat = classCategory[r.unitClass];
    if (q.inUse != 1 || classMoveClass[r.unitClass] == kMoveAir || classMoveClass[q.unitClass] == kMoveAir ||
        (gWideRiver != 0 && cat == kCategoryCarrier) || !OnTheMap(u) || !OnTheMap(p) || r.speed == 0 ||
        q.speed == 0 || r.suppression >= 6 || q.suppression >= 6 || r.status >= kStatusRetreating ||
        q.status >= kStatusRetreating)
        return;
    const int16_t near = NearestEnemyDistance(u);
    const int16_t d = UnitDistance(p, u);
    const int16_t seen = CountSeenEnemies(u);
    const int16_t du0 = TargetDistance(u), dp0 = TargetDistance(p);
    char text[80];
    // The unloading distance is drawn anew on every call. A draw of 5 gives a reach of 9, so an
    // enemy 8 hexes away makes a loaded unit unload, while one 9 hexes away does not.
    const int16_t reach = int16_t(RandomBelow(9) + 4);
    if (near < reach && r.firstPassenger >= 0) {
        // Noted before the unload, so that the message can still name the passenger.
        const int16_t first = r.firstPassenger;
        UnloadCarrier(u, false, 0, 0, 0);
        std::snprintf(text, sizeof text, "%.15s unloads %.15s", r.name, gUnit[first].name);
        AnnounceComputerMove(u, text);
        if (cat == kCategoryCarrier || cat == kCategorySoft) WithdrawTransport(u, true);
        if (r.movesUsed < 255) ++r.movesUsed;
        ClearUndoMove();
        return;
    }
    const uint8_t c = r.unitClass;
    if ((cat == kCategoryCarrier && r.firstPassenger >= 0 && near > 12 && gScenario.turn > 2) || c == 11 ||
        c == 12 || c == 32 || (c == 108 && seen == 0)) {
        const int16_t o = ChooseObjectiveHex(u);
        int16_t gx = 0, gy = gLoc[u].y;
        // A result of 99 or more means no objective. The unit then keeps its row and heads for the
        // column near one edge, chosen by its map side.
        if (o < 99) {
            gx = gScenario.vhX[o];
            gy = gScenario.vhY[o];
        } else {
            gx = ScaledEdgeColumn(gScenario.mapSide[r.side & 1] == 1 ? 3 : 97);
        }
        StepWhileMoving(gx, gy, u);
        r.aiHandled = 1;
        return;
    }
    CountSeenEnemies(p);
    const uint8_t pcat = classCategory[q.unitClass];
    // Boarding needs both units in one hex, neither having moved, and enemies and targets well
    // away. The return comes even when the classes forbid loading, so the pair stays together this
    // time.
    if (d == 0 && near > 15 && du0 > 8 && dp0 > 8 && r.movesUsed == 0 && q.movesUsed == 0) {
        if (pcat == kCategoryInfantry && !kNeverBoard.Has(q.unitClass) && q.pickMark == 0 &&
            kCarrierClasses.Has(r.unitClass)) {
            LoadUnit(u, p);
            std::snprintf(text, sizeof text, "%.15s loads onto %.15s", q.name, r.name);
            AnnounceComputerMove(u, text);
        }
        return;
    }
    // When the partner is infantry its objective serves for both, so the two distances compared
    // below are to the same hex.
    const int16_t o = ChooseObjectiveHex(pcat == kCategoryInfantry ? p : u);
    if (o >= 99) return;
    const int16_t ox = gScenario.vhX[o], oy = gScenario.vhY[o];
    const int16_t dp = HexDistance(gLoc[p].x, gLoc[p].y, ox, oy);
    const int16_t du = HexDistance(gLoc[u].x, gLoc[u].y, ox, oy);
    const int16_t length = gScenario.length == 0 ? 30 : gScenario.length;
    // A carrier level with its partner or ahead of it waits during the first half of the battle. A
    // length of 0 counts as 30, making that turns 1 to 14.
    if (cat <= kCategoryCarrier && du <= dp && gScenario.turn < length / 2 && c != 60) {
        // Foot units more than one hex behind walk to the partner, which is marked handled so that
        // it waits: at distances 9 and 7, 7 + 1 < 9 holds, while 8 and 7 would not do.
        r.aiHandled = 1;
    } else if ((cat == kCategoryInfantry && dp + 1 < du && r.hexesMoved == 0) || c == 60) {
        q.aiHandled = 1;
        std::snprintf(text, sizeof text, "%.15s moving towards %.15s", r.name, q.name);
        AnnounceComputerMove(u, text);
        StepWhileMoving(gLoc[p].x, gLoc[p].y, u);
    }
}

void AdvanceTowardsTarget(int16_t u) {
    if (u < 0 || u >= kUnitSlots) return;
    UnitRecord& r = gUnit[u];
    if (r.status != kStatusReady || r.aiHandled != 0) return;
    int16_t gx = 0, gy = 0;
    const uint16_t t = r.fireOrder;
    // A fire order pointing at a unit of the same side is not a target; the unit then goes for an
    // objective instead.
    const bool atEnemy = t < kUnitSlots && gUnit[t].side != r.side;
    if (atEnemy) {
        gx = gLoc[t].x;
        gy = gLoc[t].y;
        char text[64];
        std::snprintf(text, sizeof text, "%.15s moving towards TARGET", r.name);
        AnnounceComputerMove(u, text);
    } else {
        const int16_t o = ChooseObjectiveHex(u);
        if (o >= 99) return;
        gx = gScenario.vhX[o];
        gy = gScenario.vhY[o];
    }
    // Takes up to three steps and stops at the first one refused.
    for (int k = 0; k < 3; ++k)
        if (MoveUnitOneHex(gx, gy, u, 1, 1, 1, 0) == 0) break;
    r.aiHandled = 1;
}
