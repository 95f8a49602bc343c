// Stands in for the battle map interface until it lands: the player-control and security screens.
#pragma once

#include <cstdint>

void PlayerControlScreen(int16_t mode);
// Sets the side's password: the stand-in sets an empty-but-entered marker so callers that repeat
// it until a password exists finish.
void SecurityMenuScreen(int16_t side);
// Mode 0: the organiser sets player 2's initial tournament password; true when one was entered.
// Mode 1: player 2 proves it. Stands in by answering true without a screen.
bool SetPlayer2PasswordScreen(int16_t mode);
