// Battle and screen state that several subsystems read and write, each with its one definition.
#pragma once

#include <cstdint>

// ---- who plays and who moves ----
extern uint16_t gCompSide; // side the computer plays: 0, 1, 2 none, 3 both
extern uint8_t gComputerPlayer[2]; // 1 when player 1 / player 2 is played by the computer
extern uint8_t gCompDeploy[2];     // per side: the computer deploys
extern uint8_t gCompBuy[2];        // per side: the computer buys
// The side giving orders and whose phase runs: one variable for every module (the help line, the
// map view, movement, loading and the trench rules all read it).
extern int16_t gCurrentPlayer;
extern uint8_t gEditorMode; // 1 while the scenario editor runs

// ---- the battle map screens ----
// The orders screen's undo record of the last move: the unit (65535 = nothing to undo) and its hex
// and movement state before the move. Anything that cannot be taken back empties it.
struct UndoMoveRecord {
    uint16_t unit;
    uint16_t x, y;
    uint16_t movesUsed;
    uint16_t status;
    uint16_t hexesMoved;
    uint16_t hullBearing;
    uint16_t turretBearing;
};
extern UndoMoveRecord gUndoMove;
inline void ClearUndoMove() {
    gUndoMove.unit = 0xFFFF;
}
extern int16_t gSelectedFormation; // the formation the map screen has selected
extern uint8_t gAirApproachFire;
extern int16_t gOrdersUnit;
extern uint8_t gOrdersUnitCanFire;
extern uint8_t gTargetPointer;
extern uint8_t gTargetRangeCheck;
extern uint8_t gFireRangeMode;

// The orders map's state and what it leaves for the battle drivers.
extern int16_t gHqMenuPick;       // the unit a sub-screen asks the map screen to select, -1 none
extern uint8_t gFormationMode;    // 1: moves and fire ranges apply to the current formation
extern uint8_t gAreaFirePlanning; // 1 while the hex picker runs for an area fire
extern int32_t gTurnEnded;        // 1 when the orders ended with the end-turn command
extern int16_t gPbemFinishLater;  // 1 when an e-mail turn was put aside to finish later
extern uint8_t gNoBattleReport;   // 1 when the player ended a game that is not an e-mail game
extern uint8_t gForcedResult;     // 1..5: a result forced by the debug keys
extern uint8_t gGameAbandoned;    // 1 when the player ended the battle from the phase menu

// ---- fire and combat ----
extern uint8_t gShotSound;        // sound the fire code chose for the next explosion, 0 none
extern uint8_t gShotImpactEffect; // the impact effect code of the shot being animated
// Sighting and the passes around it.
extern uint8_t gSightingUpdateActive; // 1 while a sighting update runs: its re-entry guard
extern uint8_t gDeploymentActive;     // 1 while the deployment map screen runs
extern uint8_t gRetreatPassActive;    // 1 while the end-of-turn retreats run
// Battle option of the set-up screens, reset for each battle: while 1 a shot spends no ammunition
// and a reaction firer is not revealed.
extern uint8_t gFireRevealOff;
// The fire call in progress.
extern uint8_t gUnitFired;        // 1 once a slot of the current fire call has fired
extern int16_t gFiringUnit;       // the unit whose fire call runs, -1 none
extern uint8_t gAreaFireFlag;     // 1: demolition charges do not go off
extern uint8_t gWeaponSlotChoice; // 0 every slot, 1..4 only that slot
extern uint8_t gStopFiring;       // 1: the remaining slots of the call do not fire
extern uint8_t gStandoffAttack;   // 1 during a stand-off attack by missiles or guided bombs
extern uint8_t gMissileInFlight;  // 1 while a missile flies: its firer shows its full signature
extern uint8_t gShotAnnounced;    // 1 once the current shot has spent its round
extern uint8_t gCombatOccurred;   // 1 once any fire or assault happened in the pass
// The shot being resolved.
extern int16_t gShotRange;       // its range in hexes
extern uint8_t gShotAmmoKind;    // 0 HE, 1 AP, 2 sabot, 3 HEAT
extern uint8_t gClusterShot;     // 1 for a bomblet or minelet shot
extern uint8_t gBombardmentShot; // 1 while a hex bombardment runs
extern uint8_t gEvading;         // 1 while a unit takes evasive action
// 1 around a hit chance that is only shown to the player: the chance skips its random factors.
extern uint8_t gHitChancePreview;
// Puts the fire call and shot values above back to their start values, so that a battle begun or
// loaded reads nothing left over from the game played before it.
void ResetShotState();

// ---- sighting ----
extern uint8_t gLosList[1000][1000]; // sighting matrix, observer x target

// ---- turn execution ----
extern uint8_t gMissionRunning; // 1 while end-of-turn air and off-map missions are resolved
// The per-hex unit count of the computer's movement (x * 200 + y).
extern uint8_t gHexOccupancy[32000];
extern uint8_t gAirRunActive; // 1 while an air run is flown

// ---- the computer player ----
// 1 once a key that is not one of the computer turn's own keys was pressed: the player takes over.
extern uint8_t gTakeOverRequested;
extern uint8_t gPickMark; // group mark of the computer's pick-list purchase; new units copy it

// ---- battle setup and purchase ----
extern uint16_t gAllowed;      // purchase points allowed (up to 65000)
extern uint16_t gSpent;        // purchase points spent
extern uint8_t gAirControl[2]; // air sorties left per side
extern int16_t gMineBuy;       // mines bought in the purchase under way
extern int16_t gMineBuy2[2];   // mines bought per side, the build points of its deployment
extern uint8_t gPri[2][10][6]; // pre-registered artillery target points per side
extern uint8_t gRiverRandom;   // 1: the wide river enters from the side edges (a stream network)
extern uint8_t gNoSortieMode;  // set by the opening menu around one call: purchases use no air sortie
// Per side: 1 once the end-of-battle test finds it broken (the battle setup clears both).
extern uint8_t gSideBroken[2];
// The colour scheme 0..4 of each side's foot-unit and gun icons (set from the nations by the setup).
extern uint8_t gSideColour[2];

// ---- campaigns ----
extern int16_t gCamp;           // purchase stage: 0 none, 1 campaign core, 2 campaign support
extern uint16_t gSpecialBattle; // campaign special-battle state, 0 none
extern int32_t gMoney;          // campaign points balance
extern int32_t gMoney2[2];      // second campaign points pair
