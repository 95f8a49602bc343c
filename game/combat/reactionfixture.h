// Test helpers for reaction fire: the combat test battle with no victory hexes and no op-fire
// filters, displays without waits, and units that may react out to 30 hexes.
#pragma once

#include <cstring>

#include "game/combat/combatfixture.h"
#include "game/files/opfire.h"
#include "game/shell/random.h"

inline void ResetReactionBattle() {
    ResetCombat();
    ClearAllOpFireFilters();
    std::memset(gScenario.vhX, kUnusedEntry, sizeof gScenario.vhX);
    std::memset(gScenario.vhY, kUnusedEntry, sizeof gScenario.vhY);
    std::memset(gLosList, 0, sizeof gLosList);
    gScenario.visibility = 20;
    gDisplayDelays = 0;
}

// A unit ready to react: in use, may fire out to 30 hexes, seen by nobody yet unless told.
inline UnitRecord& PutReactor(int16_t i, int16_t side, uint8_t unitClass, int16_t x, int16_t y, bool hidden = false) {
    UnitRecord& u = PutUnit(i, side, unitClass, x, y);
    u.engageRange = 30;
    u.rateOfFire = 8;
    gLoc[i].hidden = hidden ? 1 : 0;
    return u;
}

// An active filter on the unit with every range and limit 0 and no overwatch circle.
inline OpFireFilterRecord& ActiveFilter(int16_t unit) {
    OpFireFilterRecord& f = *OpFireFilterOf(unit);
    std::memset(&f, 0, sizeof f);
    f.active = 1;
    f.overwatchX = kNoOverwatch;
    f.overwatchY = kNoOverwatch;
    return f;
}
