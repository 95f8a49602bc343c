// Stands in for the campaign drivers and the campaign editor until they land: what the screens
// call.
#pragma once

#include <cstdint>

#include "game/campaign/rebuild.h" // gRebuildActive, which the purchase list reads with these
#include "game/campaign/userdriver.h"
#include "game/campaign/usereditor.h"

void RunPbemCampaign();
// The running user campaign keeps a fixed core force.
extern uint8_t gUserCampaignFixedCore;
