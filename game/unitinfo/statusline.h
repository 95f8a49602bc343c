// The bottom bar of the map screens: the map header (turn, visibility, length) and the status line
// of the current unit, and the two status texts of a unit that other displays print.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

inline constexpr int kUnitStatusWords = 10;
// By status 0..6, then 7 "Buttoned", 8 "Immobilised", 9 "Passenger".
extern const char* const gUnitStatusNames[kUnitStatusWords];
// The one buffer both status texts are built in: each call overwrites the last text.
inline constexpr int kUnitStatusTextSize = 125;
extern char gUnitStatusText[kUnitStatusTextSize];

// Turn (or the location in the editor), visibility and length at the bar's right end; the bar is
// not cleared, so it follows DrawUnitStatusLine.
void DrawMapHeader();
// The status word and the short marks of the unit (reinforcement turn when withReinforcement is 1).
const char* UnitConditionText(int16_t unit, int16_t withReinforcement);
