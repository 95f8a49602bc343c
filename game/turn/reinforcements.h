// Reinforcements: a unit held back starts the battle off the map and enters on a given turn, with a
// given chance per turn, at a given hex, bringing its passengers with it. The deployment screen sets
// the values; the battle start withdraws the units; each side's orders phase rolls their arrival.
#pragma once

#include <cstdint>

// The deployment screen's entry of a unit's reinforcement turn and chance; its hex becomes the
// entry hex.
void SetReinforcementData(int16_t unit);
// The unit and the units it carries wait for the turn (0 releases them).
void SetChainReinforcementTurn(int16_t unit, uint8_t turn);
// Every loaded vehicle of the side on the map sets its passengers down on its hex.
void UnloadAllTransports(int16_t side);
// At the start of the battle every reinforcement, and every off-map unit, leaves the map.
void WithdrawReinforcements();
// At the start of the side's orders phase each due reinforcement of the side may arrive.
void ArriveReinforcements(int16_t side);
// The units an arriving carrier carries join the battle with it.
void BringInPassengers(int16_t carrier);
