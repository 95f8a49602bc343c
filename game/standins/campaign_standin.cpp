// The running user campaign keeps a fixed core force.
#include "game/standins/campaign.h"

uint8_t gUserCampaignFixedCore = 0;
