// The unit roster: a side's units one line each, paged 25 lines at a time, with a jump to a unit.
#pragma once

#include <cstdint>

inline constexpr int16_t kRosterLines = 25;
// Unit lines take ids from here (unit index + this), apart from the page buttons.
inline constexpr int16_t kRosterUnitIdBase = 5000;
inline constexpr int16_t kRosterFirstId = 1000;
inline constexpr int16_t kRosterNextId = 1001;

// One page's lines from list row first: the rows of the lines shown, and whether more units follow.
struct RosterPage {
    int16_t rows[kRosterLines];
    int16_t shown;
    int16_t met;     // the side's units met from the page start
    int16_t lastRow; // list row of the last line shown, -1 none
};
// Lays out the page of the side's formation list (BuildFormationList) from row first.
RosterPage LayOutRosterPage(uint16_t side, int16_t first);
// The page start after NEXT: the last line's row, but never later than 25 rows before the end.
int16_t NextRosterPageStart(const RosterPage& page);

// With allowGoto a click on a unit line whose status is below 4 returns that unit; 65535 otherwise,
// and for a unit off the map or not below the unit count.
uint16_t UnitRosterScreen(uint16_t side, bool allowGoto);
