// Stands in for the campaign drivers, the campaign editor and the rebuild screen until they land:
// what the screens call.
#pragma once

#include <cstdint>

void UserCampaignEditorScreen(int16_t slot);
void RunGeneratedCampaign();
void RunPbemCampaign();
void RunLongCampaign();
void RunUserCampaign(int16_t number);
// The campaign rebuild screen is open (its deletions refund to the points allowed).
extern uint8_t gRebuildActive;
// The running user campaign keeps a fixed core force.
extern uint8_t gUserCampaignFixedCore;
