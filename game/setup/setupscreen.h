// The BATTLE SETUP screen, the first screen of a single battle: the two nations by flag, the date,
// the missions, the visibility, who plays, buys and deploys each side, the map type and the water.
// It builds nothing: everything it chooses is left in the shared state for the new-battle flow.
#pragma once

#include <cstdint>

// Returns with gStopFlag 1 after EXIT, unchanged after CONTINUE.
void BattleSetupScreen();
// Set before the screen is opened again for a battle that could not be built: it then opens with
// the nations, date, missions, visibility and switches the player left it with, not the settings'.
// The screen clears it.
extern bool gBattleSetupAsLeft;

// The mission pair of a choice 0..4 of the mission picture, player 1's first.
void MissionsOfChoice(int choice, uint8_t& player1, uint8_t& player2);
