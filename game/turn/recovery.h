// Morale at the end of a side's turn: every unit of the side sheds suppression by its cover, its
// leader, its command link, the friends round it and the state of its side, and its status follows;
// crews re-man abandoned vehicles and leave immobile or broken ones. Routed units next to an enemy
// in good order may surrender to it.
#pragma once

#include <cstdint>

void RecoverSuppression(int16_t side);
void CheckSurrenders(int16_t side);
// 1 when the unit surrendered to the captor (and was destroyed), else 0.
int16_t TrySurrender(int16_t unit, int16_t captor, int16_t chance);
