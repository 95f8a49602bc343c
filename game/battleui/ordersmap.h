// The orders map screen: a human side's orders of one turn. It leaves its outcome for the battle
// drivers in gTurnEnded, gPbemFinishLater, gNoBattleReport, gForcedResult, the turn counter and, in
// e-mail games, the phase.
#pragma once

#include <cstdint>

void OrdersMapScreen(int16_t side);
// Whether the debug commands may be added: the settings flag, and no password or tournament game.
bool DebugCommandsAllowed();
