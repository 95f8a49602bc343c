// Special battles: the "SPECIAL BATTLE" screen with its text (also the loss of the force commander)
// and the roll after a generated campaign's battle for a special battle that follows at once.
#pragma once

#include <cstdint>

inline constexpr int16_t kSpecialDelay = 1;  // side 0 delays against an advance
inline constexpr int16_t kSpecialAttack = 2; // side 0 may attack at once without refit
inline constexpr int16_t kCommanderLostText = 99;

// Shows screen 1..9 or 99 with "scenarios\spec%.2d.txt" and returns the button: 1 "Attack" or
// "Continue", 2 "Don't attack", 9999 Escape (taken as 1 by every caller). Another number shows
// nothing, ends any special battle and returns 1.
int16_t SpecialBattleScreen(int16_t number);
// The screen the roll shows; tests put their own here.
extern int16_t (*gSpecialBattleScreenCall)(int16_t number);
// After a battle: true when a special battle follows at once (its missions are set). Never after a
// special battle, never on "Normal" or easier.
bool RollSpecialBattle();
// The chance in per cent of a special battle after a battle at the difficulty.
int16_t SpecialBattleChance(int difficulty);
