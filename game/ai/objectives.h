// Decisions of the computer about single units: which objective a unit heads for (and the expiry of
// its standing goal), taking an empty transport back toward its own edge, and driving empty
// transports to infantry to load it while the enemy is far.
#pragma once

#include <cstdint>

// Answers of ChooseObjectiveHex besides a victory hex index 0..20.
inline constexpr int16_t kNoObjective = 222; // keep advancing toward the enemy's edge
inline constexpr int16_t kGoalHex = 223;     // the unit's own standing goal hex

// The fixed columns of the computer's rules (the far edges, the boats' waiting and landing columns)
// are given for a map 100 columns wide: every one scales with the width of the map in play, so goals
// neither lie beyond a narrow map nor stop short on a wide one.
int16_t ScaledEdgeColumn(int16_t column);

int16_t ChooseObjectiveHex(int16_t unit);
// afterUnloading: the transport has just set its passengers down (it then withdraws even when armed,
// at most 6 hexes, or backs away from a close enemy).
void WithdrawTransport(int16_t unit, bool afterUnloading);
// The nearest infantry of the carrier's side (of the formation first) that the carrier can take and
// that is far from the enemy; -1 when none.
int16_t FindPassengerFor(int16_t carrier, int16_t formation);
void LoadInfantryOntoTransports(int16_t side, int16_t mission);
// Does nothing: the hook the computer turn and the pre-battle plan call at their start.
void ComputerSideHook(int16_t side);
