// Stands in for campaigns and game modes until they land: what the screens call.
#pragma once

#include <cstdint>

void UserCampaignEditorScreen(int16_t slot);
void RunGeneratedCampaign();
void RunPbemCampaign();
void RunLongCampaign();
void RunUserCampaign(int16_t number);
// One of the auxiliary refusals in the message bar for one second.
void ShowAuxiliaryMessage(int16_t code);
// Clears the dug-in flag of every hex where no entrenchment marker stands.
void ClearOrphanTrenchFlags();
// Cycles a user-campaign unit's auxiliary status 0, 1 (auxiliary), 2 (fixed, its hex kept) and back.
void CycleAuxiliaryStatus(int16_t unit);
// The campaign rebuild screen is open (its deletions refund to the points allowed).
extern uint8_t gRebuildActive;
// The running user campaign keeps a fixed core force.
extern uint8_t gUserCampaignFixedCore;
