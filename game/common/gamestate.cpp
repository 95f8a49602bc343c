/*
 * Defines the state shared by the start-up code, the map generator, the turn code and the screens.
 * Entries without an initialiser start at zero, as all static storage does; the others need a
 * start value that zero cannot express.
 */
#include "game/common/gamestate.h"

uint8_t gExtraBlock[kExtraBlockSize];
uint8_t gUserCampaignImage[kUserCampaignSize];
uint16_t gUserCampaignWord = 0;
int16_t gOverviewOriginX = 0, gOverviewOriginY = 0;

int16_t gBaseTerrainKind = 1;
uint8_t gAridTerrain = 0, gSavannahTerrain = 0;
uint8_t gGeneratorSwitches[10];
int16_t gGeneratorValues[2];
// 65535 is the largest 16-bit value and has the same bits as -1.
uint16_t gLocationPickerValues[2] = {65535, 65535};
int16_t gLocationPickerWork[3];
int16_t gGeneratorRegion[2];
uint16_t gLockedHouseTypes[2] = {65535, 65535};

// Both words start at none, since 0 is a valid map coordinate.
uint16_t gBombardTarget[2] = {65535, 65535};
uint8_t gTurnSwitches[2];
uint8_t gFireResolutionSwitch = 0;
uint8_t gFireAirSwitches[5];
uint16_t gComputerTurnValues[4] = {65535, 65535, 65535, 65535};
uint8_t gSmoothMove = 1;
int16_t gMoveStepValue = 60;

uint8_t gOpeningMenuSwitch = 0;
uint8_t gUserCampaignSwitch = 0;
int16_t gSupportPlannerEntry[2] = {1, 0};
uint8_t gCampaignSwitches[4];
uint8_t gUnitCreationSwitch = 0;
uint8_t gDisplaySwitches[4];
uint8_t gEncyclopaediaSwitches[3];
uint8_t gPickListPurchase = 0;
uint8_t gBattleSetupSwitches[2];
uint8_t gBattleSetupLevel = 5;
int16_t gBattleSetupChoice = -1;
