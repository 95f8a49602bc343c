// The missions of both sides of a generated campaign battle, from a roll shifted by the nations,
// the date and the strength of side 0; with them a special battle or a wide river may be started.
#pragma once

#include <cstdint>

extern uint8_t gSpecialBattlePending; // 1: the special battle 1 just chosen still has its briefing to show
extern int16_t gMissionModifier;      // the shift of the last mission roll by nations and date

// The shift of the mission roll for side 0's nation a against side 1's nation b at the scenario's
// date; may draw one number (in 1991 against Iraq).
int16_t MissionModifier(int16_t a, int16_t b);
void ChooseGeneratedMissions();
