// The game's settings file, read key by key with built-in defaults.
#pragma once

#include <cstdint>

// graphics
extern uint16_t gUnitMoveDelay;
extern int32_t gGraphDelay;
extern int16_t gShellExpDelayMulti;
extern int16_t gDefaultSpeed;
extern int16_t gDefaultShotDelay;
extern int16_t gMissilesSpeed;
extern int16_t gMgSpeed;
extern int16_t gMgShotDelay;
extern int32_t gBattleSoundsLevel;
extern uint8_t gUseWindowsCrossHairIcon;
// screen
extern int32_t gScreenWidthSetting;
extern int16_t gDesktopMode; // 0 normally, 2 when the width setting is above 9000
extern uint8_t gUseDXInWindows;
extern uint8_t gLaunchInFullScreen;
extern uint8_t gShowIntro;
// debug
extern uint8_t gBuildAllTerrain;
extern uint8_t gDebugFileOn;
extern uint8_t FLAGCheatOn;
// game
extern uint16_t gAIAdjustPercent;
extern uint8_t gShowBlastCircles;
extern int32_t gScrollSensitivity;
extern int32_t gScrollSpeed;
extern int16_t gShotgunPercent;
extern int16_t gShowIdNumbers;
extern int16_t gInterfaceClick;
extern int32_t gDelayAdjust;
extern int16_t gRangeCode;
extern uint8_t gSettingsPlayer0;
extern uint8_t gSettingsPlayer1;
extern uint8_t gSettingsMonth;
extern uint8_t gSettingsYear;

// gGameFolder + "\game data\VASKGAME.INI"
const char* GameSettingsIni();
// Reads [graphics], [screen] and [debug], then the program's [game] section through the reader below.
void ReadDisplaySettings();
void ReadGameSettings();
// The [game] reader that ReadDisplaySettings ends with: the game's own unless another program that
// runs on the game's code puts its own here.
extern void (*gGameSectionReader)();
