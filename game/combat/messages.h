// Battle messages on the message bar and the pauses that let the player read them, and the sound
// effects of combat, each also recorded for the replay of the turn.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Waits after a battle message: 250 to 1250 ms by the message delay, moved by DelayAdjust, at
// least 20 ms.
void MessagePause();
// The shorter wait after the range line of direct fire: (delay + 1) x 1000 / 6 ms.
void ShortMessagePause();
// Waits up to n x the message delay + 1 ms; a key or a click ends it early.
void WaitMessageDelaySteps(int16_t n);

inline constexpr int kMessageBarPane = 3;
inline constexpr uint8_t kMessageInk = 14;
inline constexpr uint8_t kPlainInk = 10;

// A battle message about a unit at (x, y) of the message bar: bar cleared, transparent text in ink
// 14, pane refreshed, MessagePause, ink back to 10. Nothing happens while the enemy has not spotted
// the unit; unit -1 shows the message whoever it concerns. True when it was shown.
bool ShowBattleMessage(int16_t unit, int16_t x, int16_t y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// True when a message about the unit may be shown: the enemy has spotted it (hidden flag 0).
bool IsUnitSpotted(int16_t unit);

// Plays sound effect n and records it as a sound event for the replay; true when it was played.
bool PlayCombatSound(int16_t n);
