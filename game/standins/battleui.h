// Stands in for the screens of the battle map interface still to come: the player-control and
// security screens, deployment, the review map and the sub-screens the orders map opens.
#pragma once

#include <cstdint>

void PlayerControlScreen(int16_t mode);
// Sets the side's password: the stand-in sets an empty-but-entered marker so callers that repeat
// it until a password exists finish.
void SecurityMenuScreen(int16_t side);
// Set: the password the stand-in gives the side instead ("" none).
extern const char* gStandInPassword[2];
// Mode 0: the organiser sets player 2's initial tournament password; true when one was entered.
// Mode 1: player 2 proves it. Stands in by answering true without a screen.
bool SetPlayer2PasswordScreen(int16_t mode);

// ---- the phase menus, deployment and the after-battle screens ----
// Writes the PBEM file of the current slot when forced or player 2 has a password.
void SavePbemTurn(int16_t side, int16_t forced);
void ReviewMapScreen();

// ---- sub-screens of the battle map that later work brings ----
// The HQ menu: returns the formation in hand; may set gHqMenuPick.
int16_t HqMenu(int16_t formation);
// The rally point screen; it may change the current unit.
void RallyPointScreen(int16_t& unit);
void OpFireFilterScreen(int16_t unit);
// Marks every hex the unit sees, in all directions.
void MarkUnitSightHexes(int16_t unit);
// The support planner; mode 0 is the hex picker of the fire orders: it stores the picked hex as the
// unit's target hex and returns its distance from the unit, 2000 when the player left without one.
int16_t SupportPlannerScreen(int16_t unit, int16_t mode);
void ShowPbemSecurityReport(int16_t waitForKey);
// The side's password prompt; true when the typed password matches. The stand-in answers
// gStandInPasswordAnswer.
bool AskPlayerPassword(int16_t side);
extern bool gStandInPasswordAnswer;

// ---- the editing pages and the build menu of the deployment screen ----
void ObjectiveEditorScreen();
void UnitDataEditor(int16_t unit);
// Minefields, trenches, barbed wire and dragon's teeth paid from the side's build points.
void BuildMenuScreen();
