// Stands in for the game modes, screens and file routines that the opening menu and the preferences
// screen call and that are not built yet: the battle, editor and campaign drivers, the encyclopaedia,
// the player-control and security screens, the load lists and slot loaders, and the PBEM security
// store. Each game-mode stand-in shows a one-line notice and returns; each is deleted when its
// owner lands.
#pragma once

#include <cstdint>
#include <string>

// ---- game modes and screens (battle setup, map interface, campaigns, unit displays) ----
void PlayNewBattle();
void ScenarioEditorSetupScreen();
void EncyclopaediaScreen();
void UserCampaignEditorScreen(int16_t slot);
void RunGeneratedCampaign();
void RunPbemCampaign();
void RunLongCampaign();
void RunUserCampaign(int16_t number);
void PlayerControlScreen(int16_t mode);
// Sets the side's password: the stand-in sets an empty-but-entered marker so callers that repeat
// it until a password exists finish.
void SecurityMenuScreen(int16_t side);
void RebuildMapObjectsAfterLoad();
void WithdrawReinforcements();
void ResetUnitFireSettings();

// The short nation names by nation code, until the battle setup lands with its own table.
extern char gNationName[100][16];

// ---- load lists and slot loaders: landed in game/forces/savelists.h ----
#include "game/menus/savelists.h"

// ---- PBEM security store: landed in game/forces/pbem.h ----
#include "game/files/pbem.h"

// ---- for tests of the callers ----
// Every stand-in call appends "Name(args) " here, so a test sees what the menu dispatched.
extern std::string gStandInCalls;
// The notice the game-mode stand-ins show; false keeps them silent (tests of the callers).
extern bool gStandInNotices;
