// What the save and load list screens need of the battle map interface until it lands.
#pragma once

#include <cstdint>

// Mode 0: the organiser sets player 2's initial tournament password; true when one was entered.
// Mode 1: player 2 proves it. Stands in by answering true without a screen.
bool SetPlayer2PasswordScreen(int16_t mode);
