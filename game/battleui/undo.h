// The undo of the last move on the map screens, and the panel that picks the one weapon to fire.
#pragma once

#include <cstdint>

// Puts the recorded unit back, moves the cursor to its hex, marks its movement radius again and
// centres the view there; nothing when the record is empty.
void UndoLastMove();
// Draws and presents the single-weapon panel of the unit; the caller waits for the key.
void ShowSingleWeaponPanel(int16_t unit);
// Puts the cursor on the unit's hex and centres the view on it (its first passenger's hex for a
// carrier off the map); nothing outside columns and rows 1 to the map size - 1.
void CentreViewOnUnit(int16_t unit);
