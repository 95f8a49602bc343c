// The slot lists of the save-block files: the save lists of saved games, PBEM games, maps,
// scenarios and tournament scenarios, the map load list, the scenario list with its briefing, the
// opening menu's load-list page, the slot loaders with their failure box, the 200-byte comment files
// beside the slots, the battle outcome and campaign battle text screens and the auto-save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/menus/comments.h"

inline constexpr int kAutoSaveCommentSize = 120;
inline constexpr int kDecorationCount = 93;
inline constexpr char kGeneratedCommentMark = 1; // ends a comment DefaultSaveComment made

// Three picture numbers per row, drawn down the left of the save lists.
extern const int32_t kDecorationPictures[kDecorationCount][3];

// The save lists; each returns when a save succeeded or EXIT was chosen (true after a save).
bool SaveGameListScreen(bool pbem);
bool SaveMapListScreen();
bool SaveScenarioListScreen();
bool SaveTournamentListScreen();
// True when a map was loaded; exited (when given) tells whether the player left by Exit.
bool LoadMapListScreen(bool* exited = nullptr);
// True when a scenario was loaded; slot receives it (-1 when nothing was loaded).
bool ScenarioListScreen(int16_t& slot);
// One page of the opening menu's load list: 0 saved games, 1 scenarios, 2 user campaigns, 3 PBEM
// games, 4 tournament scenarios; rows 500 + r for slots first + r, PREVIOUS 600, NEXT 601.
void DrawLoadListPage(int16_t list, int16_t first);

// Slot loaders: on failure they show the failure box.
bool LoadSavedGameSlot(int16_t slot, bool pbem);
bool LoadScenarioSlot(int16_t slot);
bool LoadTournamentSlot(int16_t slot);
// "Save game failed to load !!!", or the text given, in a small framed box for up to a second.
void ShowLoadFailureBox(const char* text = "Save game failed to load !!!\n");

// n 1001..1005 (decisive defeat .. decisive victory); true when Go On was chosen.
bool ShowScenarioText(int16_t n);
// part 0..3: introduction, loss, minor and decisive victory; true when the go button was chosen.
bool ShowCampaignBattleText(int16_t campaign, int16_t battle, int16_t part, const char* goLabel,
                            bool allowExit);
int16_t PickNationMediaNumber(int16_t kind);

// Saves the game to slot 0. A failed save is told in a box the first time in a battle; after that
// the result is the line to put on the message bar (empty when nothing is to be told there).
std::string AutoSaveGame();
// A battle begins or is loaded: its first failed auto-save is told in the box again. (A lower turn
// counter than the last told failure's tells a later battle too.)
void ForgetToldAutoSaveFailure();
// "T<turn><suffix>, <nat> vs <nat>, <month>/<year>" and the generated mark.
void DefaultSaveComment(char* buffer, size_t size, const char* suffix);
