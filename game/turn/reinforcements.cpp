/*
 * Holds units back from a battle and brings them in later. A nonzero reinforceTurn marks a unit as
 * waiting; it is set from typed input, read when the battle starts to take the unit off the map,
 * and cleared once an arrival roll succeeds. The rolls belong to the carrier: its turn is copied
 * down the firstPassenger chain, and its passengers are released when it arrives rather than by
 * rolls of their own. Unit records, locations and formation reaction turns are the shared state,
 * so withdrawal has to come before the arrival calls.
 */
#include "game/turn/reinforcements.h"

#include <algorithm>

#include "game/combat/messages.h"
#include "game/common/battlestate.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/transport.h"
#include "game/map/mapview.h"
#include "game/shell/datapaths.h"
#include "game/shell/inputline.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/endpass.h"

using namespace endpass;

namespace {

constexpr uint8_t kMaxReinforcementTurn = 50;
// A draw below 100 is under this value each time, so the default makes arrival certain once the
// turn comes.
constexpr uint8_t kDefaultChance = 100;

// Calls fn for each unit of the carrier's carried chain, first passenger first, at most
// kChainLimit units.
template <class Fn> void ForEachPassenger(int16_t carrier, Fn fn) {
    if (!IsUnitSlot(carrier)) return;
    int16_t p = gUnit[carrier].firstPassenger;
    // The count ends the walk even when the links form a ring, and the slot test ends it at the -1
    // of the last passenger. In a passenger's record firstPassenger is the link to the next one.
    for (int n = 0; n < kChainLimit && IsUnitSlot(p); ++n) {
        fn(p, n);
        p = gUnit[p].firstPassenger;
    }
}

void ReleaseFormation(const UnitRecord& u) {
    if (FormationRecord* f = FormationOf(u)) f->reactionTurn = 0;
}

// The entry hex held to the inner map (a file may hold any byte there).
void EntryHex(const UnitRecord& u, int16_t& x, int16_t& y) {
    // On a map 40 wide the range is 1 to 38, so 200 becomes 38 and 0 becomes 1. The inner max
    // keeps the upper bound at 1 or more, because std::clamp needs bounds that are in order.
    x = int16_t(std::clamp<int>(u.entryX, 1, std::max<int>(gMaxX - 2, 1)));
    y = int16_t(std::clamp<int>(u.entryY, 1, std::max<int>(gMaxY - 2, 1)));
}

void AnnounceArrival(int16_t unit, int16_t x, int16_t y) {
    const UnitRecord& u = gUnit[unit];
    CentreViewOnHex(x, y, true, u.side);
    ClearMessageBar();
    SetTextInk(kMessageInk);
    const char* designator = FormationDesignator(int16_t(u.formation));
    if (u.offMap)
        PrintAt(3, 3, "OFF MAP Reinforcement unit %s%d> %.15s arrives", designator, int(u.formationSlot),
                u.name);
    else
        PrintAt(3, 3, "Reinforcement unit %s%d> %.15s arrives at %d,%d", designator, int(u.formationSlot),
                u.name, int(x), int(y));
    RefreshScreen();
    Delay(1000);
    SetTextInk(kPlainInk);
}

} // namespace

void SetReinforcementData(int16_t unit) {
    if (!IsUnitSlot(unit)) return;
    UnitRecord& u = gUnit[unit];
    u.entryX = uint8_t(gLoc[unit].x);
    u.entryY = uint8_t(gLoc[unit].y);
    u.reinforceChance = kDefaultChance;
    const int16_t n = InputNumber(kMessageBarPane, "Reinforcement turn (Max 50, 0 clears) : ");
    // Escape at the prompt ends up here too, so backing out clears an earlier entry along with the
    // hex and chance stored just above.
    if (n < 1) {
        u.reinforceTurn = 0;
        u.reinforceChance = 0;
        u.entryX = 0;
        u.entryY = 0;
        SetChainReinforcementTurn(unit, 0);
        return;
    }
    // The cap is applied before the narrowing: 75 becomes 50, while 300 cast first would wrap to
    // 44.
    u.reinforceTurn = uint8_t(std::min<int16_t>(n, kMaxReinforcementTurn));
    const int16_t m = InputNumber(kMessageBarPane, "Chance of arrival (10..100) : ");
    // An answer outside the range, or Escape, leaves the default of 100 in place.
    if (m >= 10 && m <= 100) u.reinforceChance = uint8_t(m);
    SetChainReinforcementTurn(unit, u.reinforceTurn);
}

void SetChainReinforcementTurn(int16_t unit, uint8_t turn) {
    if (!IsUnitSlot(unit)) return;
    gUnit[unit].reinforceTurn = turn;
    // Just the turn goes down the chain. Chance and entry hex stay with the carrier, whose roll
    // decides for them all.
    ForEachPassenger(unit, [turn](int16_t p, int) { gUnit[p].reinforceTurn = turn; });
}

void UnloadAllTransports(int16_t side) {
    for (int16_t u = 0; u < ScanCount(); ++u) {
        const UnitRecord& r = gUnit[u];
        const int16_t x = gLoc[u].x, y = gLoc[u].y;
        // A carrier that is itself waiting keeps its load, so that the passengers can still arrive
        // with it.
        if (r.side != side || r.inUse != 1 || IsCarried(r) || !r.vehicle || r.status >= kStatusAbandoned ||
            IsOffMap(r) || x < 0 || y < 0 || x >= gMaxX || y >= gMaxY || r.firstPassenger < 0 ||
            r.reinforceTurn != 0 || r.auxStatus == 2)
            continue;
        UnloadCarrier(u, false, 0, 0, 0);
    }
}

void WithdrawReinforcements() {
    for (int16_t u = 0; u < ScanCount(); ++u) {
        UnitRecord& r = gUnit[u];
        // This catches off-map units without a reinforcement turn as well; they leave the map but
        // keep their other fields, since the next line skips them.
        if (IsOffMap(r) || r.offMap) RemoveObject(u);
        if (r.reinforceTurn == 0) continue;
        RemoveObject(u);
        r.finished = 1;
        r.dugIn = 0;
        gLoc[u].hidden = 1;
        // Writing the turn again covers passengers whose own turn differs from the carrier's, such
        // as 0.
        SetChainReinforcementTurn(u, r.reinforceTurn);
    }
}

void ArriveReinforcements(int16_t side) {
    if (gEditorMode) return;
    for (int16_t u = 0; u < ScanCount(); ++u) {
        UnitRecord& r = gUnit[u];
        // A unit lost while it waited off the map does not come in as a wreck.
        if (r.reinforceTurn == 0 || r.side != side || IsCarried(r) || r.inUse != 1 ||
            r.reinforceTurn > gScenario.turn || r.status >= kStatusDestroyed)
            continue;
        // With a chance of 60 the draws 0 to 59 let the unit in. A failed roll leaves
        // reinforceTurn set, so the unit is still due at the next call.
        if (RandomBelow(100) >= r.reinforceChance) continue;
        r.reinforceTurn = 0;
        int16_t x, y;
        EntryHex(r, x, y);
        // Off-map support counts as arrived without being placed; the entry hex then serves to
        // centre the view.
        if (r.offMap) {
            RemoveObject(u);
        } else {
            PlaceObject(u, x, y);
            r.finished = 0;
            r.dugIn = 0;
            gLoc[u].hidden = 1;
            if (gScenario.keepCore == 0) ReleaseFormation(r);
            BringInPassengers(u);
        }
        if (gCompSide != uint16_t(side)) AnnounceArrival(u, x, y);
    }
    PlaceUnitIdTags();
}

void BringInPassengers(int16_t carrier) {
    ForEachPassenger(carrier, [](int16_t p, int n) {
        UnitRecord& r = gUnit[p];
        r.reinforceTurn = 0;
        r.finished = 0;
        // The first passenger is hidden and its formation left alone; those further down the chain
        // release their formations instead.
        if (n == 0)
            gLoc[p].hidden = 1;
        else
            ReleaseFormation(r);
    });
}
