/*
 * Defines the game mode variables; starting at zero, they mean a single battle outside any PBEM
 * campaign.
 */
#include "game/common/gamemodes.h"

uint8_t gCampNum;
int16_t gUsrCampNum;
int32_t gPBEMMode;
