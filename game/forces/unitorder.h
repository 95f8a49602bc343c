// A side's units in formation order, the units standing on a hex, the formation work table and the
// player's undo record of a move: the small unit helpers that the map screens, movement, fire and
// the computer player share.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Units ordered by formation, then formation slot, ties to the lower index.
// The next steppable unit of the side after the unit (every unit in use of the side with all);
// wraps to the first; the unit itself when no other qualifies; unit -1 gives the first.
int16_t NextUnitInFormationOrder(int16_t unit, int16_t side, bool all);
// The previous steppable unit of the side owning the unit's map object; wraps to the last.
int16_t PreviousUnitInFormationOrder(int16_t unit);
// The lowest-indexed unit on the map of the side's next higher formation; wraps to the lowest.
int16_t NextFormationUnit(int16_t unit);
// Whether stepping through the side's units stops at the unit.
bool IsSteppableUnit(int16_t unit, int16_t side);

// Units in use below the unit count standing on the hex (all of them).
int16_t CountAllUnitsAtHex(int16_t x, int16_t y);

// The side's units grouped by formation (formation index order, then unit index); rows after the
// last hold 65535 in both fields.
struct FormationListRow {
    int16_t formation;
    int16_t unit;
};
inline constexpr int kFormationListRows = 1000;
struct FormationList {
    int16_t count;
    FormationListRow rows[kFormationListRows];
};
extern FormationList gFormationList;
void BuildFormationList(uint16_t side);

// Puts the unit back where the undo record saw it (hex, status, move points, hexes moved, bearings;
// the map facings stay as the move left them) and returns it; -1 when the record is empty or names
// no unit below the unit count. The record stays, so a second undo restores the same state.
int16_t RestoreUndoMove();
