// What the turn rules show while they work: the message bar, the view on the hex acted on, sounds
// recorded for the replay, and the marker objects of damaged and destroyed units.
#pragma once

#include <cstdint>

inline constexpr uint8_t kAnnounceInk = 14;
inline constexpr uint8_t kNormalInk = 10;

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
// True when a message about the unit may be shown: the enemy has spotted it.
bool IsShownUnit(int16_t unit);
// Plays a sound effect and records it for the replay.
void PlayTurnSound(int16_t n);
// Puts the unit's marker object (1000 + unit) with the two shapes on hex (x, y), facing 5, seen by
// both sides.
void PlaceMarkerObject(int16_t unit, uint16_t shape0, uint16_t shape1, int16_t x, int16_t y);
