// The computer's choice of a direct-fire target: every enemy unit the firer sees is scored by the
// firer's hit chance and by what kind of firer meets what kind of target; early order passes leave
// soft, empty or harmless targets for later ones.
#pragma once

#include <cstdint>

// Scores the enemies the firer sees and puts the best into its fire order (65535 when none);
// returns the best score, -1 when none. Ties go to the lowest unit index.
int16_t ChooseDirectFireTarget(int16_t firer, int16_t pass);
// A slot holds an anti-tank guided missile (weapon classes 13, 20 and 21).
bool HasAtgmWeapon(int16_t unit);
