// The opening menu: the game's home screen and the root of every game mode. A load list (saved
// games, scenarios, user campaigns, PBEM games, tournament scenarios) on the left, the selected
// scenario's or campaign's description on the right, two button sets below, and the closing quote
// on the way out.
#pragma once

#include <cstdint>

// Button ids of the menu.
inline constexpr int16_t kMenuBattle = 4;
inline constexpr int16_t kMenuEditor = 6;
inline constexpr int16_t kMenuPbemGames = 8;
inline constexpr int16_t kMenuTournaments = 9;
inline constexpr int16_t kMenuPreferences = 100;
inline constexpr int16_t kMenuStart = 101;
inline constexpr int16_t kMenuSavedGames = 200;
inline constexpr int16_t kMenuScenarios = 201;
inline constexpr int16_t kMenuCampaigns = 202;
inline constexpr int16_t kMenuEditCampaign = 203;
inline constexpr int16_t kMenuEncyclopaedia = 204;
inline constexpr int16_t kMenuCancelCampaigns = 205;
inline constexpr int16_t kMenuFirstRow = 500;
inline constexpr int16_t kMenuPreviousPage = 600;
inline constexpr int16_t kMenuNextPage = 601;
inline constexpr int16_t kMenuTextBeginning = 700;
inline constexpr int16_t kMenuTextMore = 701;
inline constexpr int16_t kMenuGenerateCampaign = 801;
inline constexpr int16_t kMenuPbemCampaign = 802;
inline constexpr int16_t kMenuHelp = 998;
inline constexpr int16_t kMenuExit = 999;

// The slot loaders and the PBEM turn check the menu starts a slot with: the save lists' loaders and
// the security store's check, unless a test puts its own here.
extern bool (*gMenuLoadSavedGame)(int16_t slot, bool pbem);
extern bool (*gMenuLoadScenario)(int16_t slot);
extern bool (*gMenuLoadTournament)(int16_t slot);
extern int16_t (*gMenuTurnSecurityCheck)(int32_t slot);
// The single-battle driver the BATTLE button and the loaders start (PlayNewBattle).
extern void (*gMenuPlayNewBattle)();
// The player-control and security screens the loaders go through.
extern void (*gMenuPlayerControl)(int16_t mode);
extern void (*gMenuSecurityMenu)(int16_t side);
// The user campaign editor EDIT CAMPAIGN opens (UserCampaignEditorScreen).
extern void (*gMenuUserCampaignEditor)(int16_t slot);

// Runs until EXIT, after the closing quote.
void OpeningMenu();
// A quote picked at random, shown five times with a growing row of dots, then a pause.
void ShowClosingSequence();
// "game data/text/endquote<quote>.txt" with the caption "Closing Down " and dots full stops.
void ShowClosingQuote(int16_t quote, int16_t dots);
// The security message of a PBEM turn check code, or null for the codes that pass silently.
const char* PbemSecurityMessage(int16_t code, bool pbemCampaign);
