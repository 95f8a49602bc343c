// What the turn rules show while they work: the message bar, the view on the hex acted on, and
// the marker objects of damaged and destroyed units. Whether a unit is spotted and the recorded
// combat sounds are the fire kernel's (game/combat/messages.h).
#pragma once

#include <cstdint>

#include "game/combat/messages.h"

inline constexpr uint8_t kAnnounceInk = kMessageInk;
inline constexpr uint8_t kNormalInk = kPlainInk;

// Clears the message bar (pane 3, transparent text) and sets the ink.
void OpenMessageBar(uint8_t ink);
// Presents the message bar.
void ShowMessageBar();
// The ink back to the plain one.
void CloseMessageBar();
// Makes the hex the cursor hex and centres the view on it, for both sides while the computer's side
// moves, else for the viewing side.
void CentreTurnView(int16_t x, int16_t y);
// Whether the side giving orders is played by the computer.
bool ComputerIsMoving();
// Puts the unit's marker object (1000 + unit) with the two shapes on hex (x, y), facing 5, seen by
// both sides.
void PlaceMarkerObject(int16_t unit, uint16_t shape0, uint16_t shape1, int16_t x, int16_t y);
