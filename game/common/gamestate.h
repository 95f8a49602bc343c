// Start-up and screen state shared across the game: the tables and switches game-data
// initialisation sets before the opening menu and the later screens read.
#pragma once

#include <cstdint>

inline constexpr uint32_t kExtraBlockSize = 986'002;
inline constexpr uint32_t kUserCampaignSize = 140'905;
inline constexpr int16_t kStartNation0 = 12;
inline constexpr int16_t kStartNation1 = 44;

// A saved block whose op-fire filter records the op-fire code reads; its first word is 1 at start.
extern uint8_t gExtraBlock[kExtraBlockSize];
// The image of one user campaign file and its 16-bit companion word.
extern uint8_t gUserCampaignImage[kUserCampaignSize];
extern uint16_t gUserCampaignWord;
extern int16_t gOverviewOriginX, gOverviewOriginY;

// Map display and generator state.
extern int16_t gBaseTerrainKind; // the generator's plain-ground kind
extern uint8_t gAridTerrain, gSavannahTerrain;
extern uint8_t gGeneratorSwitches[10]; // the generator's and location picker's further byte switches
extern int16_t gGeneratorValues[2];
extern uint16_t gLocationPickerValues[2]; // 65535 at start
extern int16_t gLocationPickerWork[3];
extern int16_t gGeneratorRegion[2];
extern uint16_t gLockedHouseTypes[2]; // the map editor's locked house types, 65535 none

// Battle state read by the turn, fire and computer code.
extern uint16_t gBombardTarget[2]; // the hex bombardment's two target words, 65535 none
extern uint8_t gTurnSwitches[2];
extern uint8_t gFireResolutionSwitch;
extern uint8_t gFireAirSwitches[5];
extern uint16_t gComputerTurnValues[4];
extern uint8_t gSmoothMove; // 1: the computer's moves are shown step by step ("m" toggles it)
extern int16_t gMoveStepValue;

// Screen and set-up switches.
extern uint8_t gOpeningMenuSwitch;
extern uint8_t gUserCampaignSwitch;
extern int16_t gSupportPlannerEntry[2]; // 1 and 0 at start
extern uint8_t gCampaignSwitches[4];
extern uint8_t gUnitCreationSwitch;
extern uint8_t gDisplaySwitches[4];
extern uint8_t gEncyclopaediaSwitches[3];
extern uint8_t gPickListPurchase;
extern uint8_t gBattleSetupSwitches[2];
extern uint8_t gBattleSetupLevel; // 0..5, rolled by the generated campaigns
extern int16_t gBattleSetupChoice;
