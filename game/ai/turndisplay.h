// What the player sees and may do while the computer gives its orders: the mission panel kept
// fresh between units, and the keys that change display and sound settings, open the preferences or
// ask for the between-turn menu without stopping the computer.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// The screens two keys open (p: the preferences, o: the victory-hex flags), installed by the battle
// screens; a key whose screen is not installed does nothing.
extern void (*gComputerTurnPreferencesScreen)();
extern void (*gComputerTurnObjectiveFlags)();

// On every tenth unit index: the mission panel redrawn and the frame presented.
void ShowComputerTurnProgress(int16_t unit, int16_t side, int16_t mission);
// When the computer plays both sides: the map centred on the unit and the text in the message bar
// at (16, 12), shown for one message pause.
void AnnounceComputerMove(int16_t unit, const char* text);
