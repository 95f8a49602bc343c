// Stands in for the computer player until it lands: what the battle flow calls.
#pragma once

#include <cstdint>

void ComputerDeploySide(int16_t side);
// Orders for every formation under computer control; clears gTakeOverRequested first.
void ComputerTurn(int16_t side);
void PlanComputerBombardment(int16_t side);
void BuyForceFromPickLists(int16_t side, int16_t nation);
