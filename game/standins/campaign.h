// Stands in for campaigns and game modes until they land: what the screens call.
#pragma once

#include <cstdint>

void UserCampaignEditorScreen(int16_t slot);
void RunGeneratedCampaign();
void RunPbemCampaign();
void RunLongCampaign();
void RunUserCampaign(int16_t number);
