// The unit data screen: one unit of the battle on the whole screen, with renaming of the unit and
// its leader, weapon and smoke-discharger switches, the armour views, a helicopter's climb and
// descent and the unit's data sheet; its twin for the campaign rebuild screen; and the summary panel
// of an armed fixed-wing aircraft. Every change is written straight into gUnit and gLeader.
#pragma once

#include <cstdint>

// By move class 0..7; move class 8 has no name and prints "?".
inline constexpr int kMoveClassNameCount = 8;
extern const char* const gMoveClassNames[kMoveClassNameCount];
// The name of a move class, "?" outside the table.
const char* MoveClassName(int moveClass);

// Runs until Continue or Escape; 1 when an altitude button changed the unit, so the map must be
// redrawn and the unit's sighting recomputed.
uint8_t UnitDataScreen(int16_t unit);
// The rebuild screen's form: every unit in full, no electronic-warfare row, steel armour only, no
// data sheet, and a climb in battle ends the last move's undo. Armed fixed-wing aircraft get the
// summary panel instead, and 0.
uint8_t CoreUnitDataScreen(int16_t unit);
// Draws the summary in the map view pane and waits for a key or a click.
void ShowUnitSummaryPanel(int16_t unit);
