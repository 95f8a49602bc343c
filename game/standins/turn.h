// Stands in for turn execution until it lands: what the screens call.
#pragma once

#include <cstdint>

// At the start of a battle, takes every reinforcement off the map.
void WithdrawReinforcements();
// The side's reinforcements whose turn has come arrive by their chance.
void ArriveReinforcements(int16_t side);
