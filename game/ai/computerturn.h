// The computer's orders phase for one side in one turn: activation and release of formations,
// opening fire, transports, up to 50 action cycles of fire, assault, loading and movement, rally,
// closing fire, support-fire planning and way-point upkeep. It acts only on formations under
// computer control (every formation of a side the computer plays).
#pragma once

#include <cstdint>

#include "game/common/records.h"

void ComputerTurn(int16_t side);
// The computer player's run-time state set afresh for a new battle: no landing zones, no barge
// choices, no transport pairs (a fresh unit record holds 0 there, which is unit 0, not "none").
void ResetComputerPlayerForBattle();

// Rules of the turn, each on its own for the tests:
// The chance of releasing a waiting formation this turn, from the side's share of the victory-hex
// values not yet held and the turn (draws as the turn does).
int16_t TurnActivationChance(int16_t side);
// On turn 1: the side's active formations wait (Defend), or mostly wait (Delay) for a late turn.
void ActivateFormationsOnTurnOne(int16_t side);
// Whether the unit's class stands and fights: order = it has a fire order, near = the nearest enemy.
bool EngagementHolds(int16_t unit, bool order, int16_t near, int16_t targetDistance, int16_t seen);
// What the unit has done in its side's computer turn so far: each movement call of the action
// cycles and each shot counts one. Only the turn's own rules read it; the fire signature that
// sighting and the shots read is apart from it.
int32_t ActionsThisTurn(int16_t unit);
// The class table of the movement gate: whether the unit may move in this cycle.
bool MovementGateAllows(int16_t unit, int16_t near, int16_t cycle);

// What the action cycles of the last computer turn did, for tests and the benchmark.
struct ComputerTurnTally {
    int cycles = 0;
    int shots = 0;
    int moves = 0;
    // The cycle at whose end each unit first stood on another hex than when the cycles began; -1
    // when it did not move in them.
    int8_t firstMovedCycle[kUnitSlots];
};
extern ComputerTurnTally gComputerTurnTally;
// Calls of ComputerTurn since the program started.
extern int32_t gComputerTurnCalls;
