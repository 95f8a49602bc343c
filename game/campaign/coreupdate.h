// The core force brought up to date after a campaign battle: morale rolled again, the battle's
// experience points spent on experience, every unit priced for its new quality, the leaders'
// ratings grown from their own points, promotion points, and the ranks of the formation
// commanders; with the boxes that tell the player of a unit's new class and a promotion.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h" // ShowLeaderChange

// The whole pass for side 0 with its battle result, counting the result in side 0's tally
// (generated, long and user campaigns).
void UpdateCoreAfterBattle();
// The same pass for one side of a PBEM campaign, on that side's machine; the tallies stay as they
// are.
void UpdatePbemSideAfterBattle(int16_t side);
// The box over the map that says a unit became an average, veteran or elite unit.
void ShowExperienceGain(int16_t unit);

// ShowLeaderChange's kinds, and the unit value that names a formation's commander.
inline constexpr int16_t kLeaderPromoted = 1;
inline constexpr int16_t kLeaderReplaced = 2;
inline constexpr int16_t kFormationCommander = 222;

// A box over the map pane: blanked to colour 0 and outlined in colour 14, both corners included.
void DrawMapPaneBox(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
