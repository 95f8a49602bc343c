// The two small screens between the players of a PBEM campaign (what to do with the game file, and
// the password gate before a player's step), player 2's purchase before a battle and the tally of
// both players' results.
#pragma once

#include <cstdint>

inline constexpr int16_t kPbemMessageSaved = 1;      // "SAVED IN SLOT %d >> now SEND TO OPPONENT!"
inline constexpr int16_t kPbemMessageChooseSlot = 2; // "CHOOSE A PBEM SAVE SLOT FOR THIS GAME"

// Shows the message until CONTINUE or Escape; any other number shows the title alone.
void PbemCampaignMessageScreen(int16_t message);
// True when the side's player typed his password (letter case ignored).
bool PbemHandOverScreen(int16_t side);

// Player 2's points before a battle from both forces and the missions: the purchase screen's budget.
// Worked in 32 bits and held to the purchase screen's limit.
uint16_t PbemPlayer2Points(int32_t force0, int32_t force1);
// Player 2's purchase before a battle; false when he cancelled it.
bool PbemPlayer2Purchase();
// Adds the battle just scored (side 0's last result) to both sides' tallies.
void TallyPbemResult();

// The screens the purchase opens; tests put their own here.
extern bool (*gPbemPurchaseScreen)(int16_t side);
extern int16_t (*gPbemUnitList)(uint8_t drawBackground, int16_t firstUnit, uint8_t selectable, uint8_t paging,
                                int16_t selectedUnit);
