// The end of a battle: the test that ends it, the scores and loss tables of both sides, the victory
// levels and the BATTLE REPORT screen with the outcome text.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// 1 while the battle goes on; leaves each side's broken state in gSideBroken and may lengthen a
// generated battle by one turn.
int16_t BattleContinues();
// Scores both sides and shows the battle report; nothing for an abandoned game.
void ScoreBattle();
// The victory levels (-2 .. 2) of side 0 and side 1 for the two scores.
void VictoryLevels(uint32_t score0, uint32_t score1, int16_t& level0, int16_t& level1);
// The loss category 0..9 of a unit class.
int16_t LossCategory(uint8_t unitClass);
void BattleReportScreen();
// The review map its View Map opens (ReviewMapScreen), unless a test puts its own here.
extern void (*gReportReviewMap)();
// Every unit's fire range back to its first weapon's, every formation's rally point cleared, and
// every op-fire filter cleared.
void ResetUnitFireSettings();

// The forced results of the debug buttons: whether they may be used in the game in play (never
// while a password is set or in a tournament), and the scores of each code 1..5.
bool ForcedResultsAllowed();
