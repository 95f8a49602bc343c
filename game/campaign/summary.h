// The campaign summaries after each campaign battle and at the campaign's end: the result tallies,
// the battles fought, the score and the last result, with the verdict of a user campaign or of a
// PBEM campaign; and the picture table the campaign screens draw their columns from.
#pragma once

#include <cstdint>

inline constexpr int kCampaignPictureRows = 93;
// Three picture numbers a row.
extern const uint16_t CampaignPictureTable[kCampaignPictureRows][3];

// 3 x decisive victories + 2 x marginal victories + draws of side 0 (16-bit); in a user campaign
// with a divisor, plus the repair points over the divisor (limited to 9999, written back).
int16_t CampaignScore();
// Per player 5, 4, 3, 2, 1 points for each decisive victory .. decisive defeat of his side.
uint16_t PbemCampaignScore(int side);
// The user campaign's verdict of a score against its four levels; a score equal to a level takes
// the better category, and a negative score is below every level.
const char* UserCampaignVerdict(int32_t score);
const char* PbemCampaignVerdict(uint16_t player1, uint16_t player2);
// The word of a battle result -2..2; empty for any other value.
const char* CampaignResultWord(int result);

void CampaignSummaryScreen(bool finished);
void PbemCampaignSummaryScreen(bool finished);
