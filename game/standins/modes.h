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

// ---- load lists and slot loaders (save and load list screens) ----
// One page of the opening menu's load list: rows 500 + r for slots first + r, PREVIOUS (600) and
// NEXT (601), as the list screens will draw it.
void DrawLoadListPage(int16_t list, int16_t first);
bool LoadSavedGameSlot(int16_t slot, bool pbem);
bool LoadScenarioSlot(int16_t slot);
bool LoadTournamentSlot(int16_t slot);
// list: 0 saved games, 1 PBEM games.
void SaveGameListScreen(int16_t list);

// ---- PBEM security store ----
int16_t CheckPbemTurnSecurity(int32_t slot);
void UpdatePbemSecurityState(int32_t slot, int16_t side, int16_t loads, int16_t quits, int16_t mark);
void StampSecurityStoreTime();

// ---- for tests of the callers ----
// Every stand-in call appends "Name(args) " here, so a test sees what the menu dispatched.
extern std::string gStandInCalls;
// What the stand-in slot loaders answer, and the code the stand-in security check reports.
extern bool gStandInLoadResult;
extern int16_t gStandInSecurityCode;
// Called after a stand-in load that succeeds, so a test can put the loaded game's state in place.
extern void (*gStandInAfterLoad)();
// The notice the game-mode stand-ins show; false keeps them silent (tests of the callers).
extern bool gStandInNotices;
