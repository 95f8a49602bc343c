/*
 * Moves vehicles towards barges and transport helicopters to their landing hexes. A vehicle either
 * boards a free barge beside it or gets back the index of the barge to head for. That choice is
 * kept in gChosenBarge between calls, while bargePlan on the barge counts the vehicles that picked
 * it and makes it less attractive to others. Helicopters fly and unload within a single call.
 */
#include "game/ai/barges.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "game/ai/aiqueries.h"
#include "game/ai/landingzone.h"
#include "game/combat/directfire.h"
#include "game/combat/messages.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/movestep.h"

int16_t gChosenBarge[1000];

namespace {
// No vehicle has chosen a barge when the program starts.
const bool gChosenBargeCleared = [] {
    // Static storage starts at zero, and 0 is a valid unit index, so "none" has to be written
    // explicitly.
    std::fill(std::begin(gChosenBarge), std::end(gChosenBarge), int16_t(-1));
    return true;
}();
} // namespace

namespace {

// A carrier counts only while carriesBoat is 1; the value 2 marks a vehicle that has boarded a
// barge.
bool IsBarge(const UnitRecord& r) {
    return r.unitClass == kClassLandingBarge || (r.unitClass == kClassBargeCarrier && r.carriesBoat == 1);
}

// Read the choice from gChosenBarge, not the byte: barge 300 is stored there as 44, and "none"
// looks like barge 0.
void Choose(int16_t unit, int16_t barge) {
    gChosenBarge[unit] = barge;
    gUnit[unit].bargePlan = barge < 0 ? 0 : uint8_t(barge & 0xFF);
}

} // namespace

int16_t BoardOrChooseBarge(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return -1;
    UnitRecord& r = gUnit[unit];
    int16_t chosen = gChosenBarge[unit];
    if (chosen >= 0 && chosen < kUnitSlots) {
        const UnitRecord& b = gUnit[chosen];
        if (b.unitClass != kClassLandingBarge || b.status > kStatusPinned || (b.speed == 0 && b.swimSpeed == 0) ||
            b.firstPassenger >= 0) {
            chosen = -1;
            Choose(unit, -1);
        }
    } else {
        chosen = -1;
    }
    int16_t best = chosen;
    int32_t bestScore = 999;
    const int16_t count = gUnitCount < kUnitSlots ? gUnitCount : int16_t(kUnitSlots);
    for (int16_t b = 0; b < count; ++b) {
        const UnitRecord& g = gUnit[b];
        if (b == unit || !IsBarge(g) || g.inUse != 1 || g.side != r.side || g.status >= kStatusRouted) continue;
        int32_t d = UnitDistance(unit, b);
        // Favours the earlier choice: at distance 12 with a count of 3 it scores 5, so a rival
        // needs 4 or less. Capping at 2, not lower, keeps a distant barge from passing the
        // boarding test.
        if (b == chosen) d = std::min<int32_t>(d, 2);
        // The 25 also keeps a carrier from ever passing the boarding test below.
        if (g.unitClass == kClassBargeCarrier) d += 25;
        if (g.firstPassenger < 0 && d < 2) {
            // Only a boarding that took place marks the vehicle as on a barge.
            if (LoadUnit(b, unit) >= 0) r.carriesBoat = 2;
            if (gCompSide == 3) {
                ClearMessageBar();
                PrintAt(8, 8, "%.15s loads onto BARGE !!!", r.name);
                RefreshScreen();
                MessagePause();
            }
            return -1;
        }
        if (d + g.bargePlan < bestScore) {
            bestScore = d + g.bargePlan;
            best = b;
        }
    }
    if (best >= 0 && best != chosen) {
        // Counted only when the choice changes, so repeated calls do not inflate it. The stop at
        // 255 prevents a wrap to 0, which would make the busiest barge look unclaimed.
        if (gUnit[best].bargePlan < 255) ++gUnit[best].bargePlan;
        Choose(unit, best);
    }
    return best;
}

void LandTransportHelicopter(int16_t h) {
    if (h < 0 || h >= kUnitSlots) return;
    UnitRecord& r = gUnit[h];
    const int16_t side = OwnerSide(h);
    if (!ComputerPlaysSide(side)) return;
    if (gLandingZoneX[side] < 1 || gLandingZoneY[side] < 1) ChooseLandingZone(side);
    int16_t lx = 0, ly = 0;
    if (r.firstPassenger < 0) {
        lx = gScenario.mapSide[side] == 0 ? 5 : int16_t(gMaxX - 5);
        ly = int16_t(5 + RandomBelow(int16_t(gMaxY - 10)));
    } else {
        for (int k = 0; k < 50; ++k) {
            // Separate statements fix the order of the draws, which C++ leaves open within one
            // expression. The difference of two equal draws centres on the landing zone.
            const int16_t a = RandomBelow(6);
            const int16_t b = RandomBelow(6);
            // The inner max keeps the upper bound from falling below 5 on a tiny map, where
            // std::clamp would be undefined.
            lx = int16_t(std::clamp<int32_t>(gLandingZoneX[side] + a - b, 5, std::max(5, gMaxX - 5)));
            const int16_t c = RandomBelow(6);
            const int16_t d = RandomBelow(6);
            ly = int16_t(std::clamp<int32_t>(gLandingZoneY[side] + c - d, 5, std::max(5, gMaxY - 5)));
            const HexRecord* hex = HexAt(lx, ly);
            const uint32_t bad = kHexTrees | kHexStream | kHexBuilding | kHexWoodenBuilding | kHexWater;
            // If all 50 tries fail, the last hex drawn is used.
            if (hex && (hex->flags & bad) == 0) break;
        }
    }
    // The flight ends when a step is refused; the bound only guards against a step that never is.
    for (int guard = 0; guard < 1000 && MoveUnitOneHex(lx, ly, h, 1, 1, 1, 0) != 0; ++guard) {
    }
    // Checked again after the flight, which may have ended early or far from the target.
    if (r.firstPassenger >= 0 && gLoc[h].x >= 0 && HexDistance(gLoc[h].x, gLoc[h].y, lx, ly) < 3) {
        const int16_t result = UnloadCarrier(h, true, 0, 0, 0);
        if (result != kUnloadHelicopterCannotLand && r.firstPassenger < 0) {
            if (r.damage == 0 && !HelicopterIsArmed(h)) r.damage = 1;
            TakeEvasiveAction(h);
        }
    }
}
