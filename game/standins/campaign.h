// Stands in for the campaign drivers and the campaign editor until they land: what the screens
// call.
#pragma once

#include <cstdint>

#include "game/campaign/rebuild.h" // gRebuildActive, which the purchase list reads with these

void UserCampaignEditorScreen(int16_t slot);
void RunPbemCampaign();
void RunUserCampaign(int16_t number);
// The running user campaign keeps a fixed core force.
extern uint8_t gUserCampaignFixedCore;
