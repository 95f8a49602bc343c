// Who sees whom around one unit after it moved, fired or a turn ended: the sighting matrix gLosList
// (observer x seen, 1 = has it in sight), the hidden flags of the unit's map objects, the reaction
// fire of enemies that see it and the word they pass to their friends. UpdateUnitSighting(unit,
// mode, flag) is declared with the upcalls: the force rules call it after unloading.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Modes of UpdateUnitSighting.
enum : int16_t {
    kSightAfterMove = 1, // enemies look at the unit and it looks at them; reactions and the word
    kSightAfterFire = 2, // enemies look at the unit and may react; the view follows a spotted unit
    kSightLookOut = 3,   // the unit only looks at the enemies (end of a turn, the orders screen)
};
// Its flag: 0 leaves out observers that are routed or worse, 1 only abandoned and destroyed ones.
inline constexpr int16_t kSightSkipRouted = 0;
inline constexpr int16_t kSightKeepRouted = 1;

// The map column at and beyond which a map object counts as off the map for the sighting rules.
inline constexpr int16_t kSightingColumns = 160;

// For the end-of-turn refresh of every unit: while one lives, the look-out updates (mode 3) trace a
// sight line between two units once for both directions when the two observers' lines are traced
// alike. The holder guarantees that nothing moves and no terrain or smoke changes between the
// updates it covers, except through the updates themselves (a unit they destroy clears what was
// remembered). Scopes do not nest.
class SightLineMemo {
  public:
    SightLineMemo();
    ~SightLineMemo();
    SightLineMemo(const SightLineMemo&) = delete;
    SightLineMemo& operator=(const SightLineMemo&) = delete;
};

// True (the default): the look-out updates skip the enemies beyond every sight range before any work
// and use the remembered sight lines; false: every pair by the plain rules. The results are the same;
// the tests and the benchmark compare the two.
extern bool gSightingShortcuts;
