// The computer's orders phase for one side in one turn: activation and release of formations,
// opening fire, transports, up to 50 action cycles of fire, assault, loading and movement, rally,
// closing fire, support-fire planning and way-point upkeep. It acts only on formations under
// computer control (every formation of a side the computer plays).
#pragma once

#include <cstdint>

void ComputerTurn(int16_t side);
// The computer player's run-time state set afresh for a new battle: no landing zones, no barge
// choices, no transport pairs (a fresh unit record holds 0 there, which is unit 0, not "none").
void ResetComputerPlayerForBattle();

// What the action cycles of the last computer turn did, for tests and the benchmark.
struct ComputerTurnTally {
    int cycles = 0;
    int shots = 0;
    int moves = 0;
};
extern ComputerTurnTally gComputerTurnTally;
