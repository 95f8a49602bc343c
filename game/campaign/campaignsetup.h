// The campaign set-up screens: the nations that take part, the battle location kind, the start and
// end months, the number of battles and the difficulty of a new generated or PBEM campaign.
#pragma once

#include <cstdint>

// "CAMPAIGN SET UP" of a generated campaign (player 1 and three opponent nations). True when the
// player pressed CONTINUE, which writes the choices into the campaign fields of the scenario.
bool CampaignSetupScreen();
// "PBEM CAMPAIGN SET UP" of a campaign between two players.
bool PbemCampaignSetupScreen();

// The label of a difficulty -3..3, a format text ("Normal" for a value outside).
const char* DifficultyLabel(int difficulty);
// Hundredths of a month the date advances per ordinary battle: 0 when the end is not after the start.
int16_t CampaignDateStep(int16_t startMonth, int16_t startYear, int16_t endMonth, int16_t endYear,
                         int16_t battles);
// Whether the grid shows the nation's flag for the campaign's date range.
bool CampaignFlagShown(int16_t nation, int16_t startMonth, int16_t startYear, int16_t endMonth,
                       int16_t endYear);
// The help text of a flag of the set-up grid.
const char* CampaignFlagName(int16_t nation);
