// The driver of a single battle outside the campaigns: a phase machine resumed at the phase byte of
// the scenario record, so that every hand-over between two humans is a save file and a return to
// the opening menu.
#pragma once

#include <cstdint>

#include "game/battleui/security.h"

#include "game/files/pbem.h"

// Choices the battle setup screen leaves for the flow.
extern uint8_t gStopFlag;     // 1: the setup screen was left with EXIT
extern uint8_t gCustomMap;    // 0 a generated map, 1 a map from the map list
extern uint8_t gPurchaseMode; // 1 each side as gCompBuy says, 2 the humans buy both sides
extern uint8_t gLight;        // time of day; 5 = NOON

// The new-battle flow; returns when the battle is over, a hand-over file is written, or on any exit.
void PlayNewBattle();
// The computer buys the side's force from its nation's pick lists.
void AutoPurchaseForce(int16_t side);
// The side's force headquarters: formation slot 1 of the side's nation.
void BuyForceHeadquarters(int16_t side);
// True when the side holds a unit. A side without one cannot fight, so the player is told in plain
// words (a notice that waits for a key or a click), ending with whether the set-up screen comes back
// (setUpAgain) or the battle is not fought.
bool SideHasForces(int16_t side, bool setUpAgain);

// A tournament scenario is in play (the PBEM block's turn state, set by the opening menu when it
// loads one): its forces come bought and deployed.
inline bool IsTournamentGame() {
    return gPbemBlock.turnState == 1;
}
// Player 1 or player 2 has a PBEM password.
inline bool PlayerHasPassword(int player) {
    return gEmail.password[player][0] != 0;
}
// The turn file of the current slot: the game with its recorder channels and PBEM state, after the
// side's security counters took quits more quits.
bool WritePbemTurnFile(int16_t side, int16_t quits);

// The phase screens the battle loop calls: the orders phase menu, the line-up at the start edges,
// the deploy phase menu and the digging in after deployment. The loop's tests put doubles here, so
// they run without the screens.
extern bool (*gOrdersPhaseMenuCall)(int16_t side);
// The security menu and the PBEM turn save, for the same reason.
extern void (*gSecurityMenuCall)(int16_t side);
extern PbemSaveResult (*gSavePbemTurnCall)(int16_t side, int16_t force);
// The human purchase screen; the flow's tests put a double here.
extern bool (*gPurchaseScreenCall)(int16_t side);
// The unit list shown after a computer purchase; the flow's tests put a double here.
extern int16_t (*gPrintUnitListCall)(uint8_t drawBackground, int16_t firstUnit, uint8_t selectable,
                                     uint8_t paging, int16_t selectedUnit);
extern void (*gEntrenchSideCall)(int16_t side);
// The setup screen and the location steps before the map: the flow's tests stand them in.
extern void (*gBattleSetupScreenCall)();
extern void (*gSetUpBattleLocationCall)();
extern int16_t (*gComputeExtraTurnsCall)(int16_t location);
// The computer's orders for a side (ComputerTurn); tests put a double in its place.
extern void (*gComputerTurnCall)(int16_t side);
extern void (*gDeployPhaseMenuCall)(int16_t side);
extern void (*gPlaceAllUnitsAtStartEdgesCall)(int16_t side);
extern void (*gComputerDeploySideCall)(int16_t side);
