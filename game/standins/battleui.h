// Stands in for the battle map interface until it lands: the player-control and security screens.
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
// The orders-phase menu and map of the side; false after three wrong passwords. The stand-in gives
// gStandInOrdersAnswer and ends the turn (gTurnEnded 1).
bool OrdersPhaseMenu(int16_t side);
extern bool gStandInOrdersAnswer;
void DeployPhaseMenu(int16_t side);
// At turn 0, the side's eligible units dig in when its mission is Assault or Defend.
void EntrenchSide(int16_t side);
// Lines the undeployed units of the side (-1 both) up along their start edges.
void PlaceAllUnitsAtStartEdges(int16_t side);
// Writes the PBEM file of the current slot when forced or player 2 has a password.
void SavePbemTurn(int16_t side, int16_t forced);
void UnitRosterScreen(int16_t side, int16_t flag);
void ReviewMapScreen();
// Forwards to the choice of map sides by the nations.
void ChooseStartingMapSides();
