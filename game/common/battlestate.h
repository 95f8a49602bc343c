// Battle and screen state that several subsystems read and write, each with its one definition.
#pragma once

#include <cstdint>

// ---- who plays and who moves ----
extern uint16_t gCompSide; // side the computer plays: 0, 1, 2 none, 3 both
// The side giving orders and whose phase runs: one variable for every module (the help line, the
// map view, movement, loading and the trench rules all read it).
extern int16_t gCurrentPlayer;
extern uint8_t gEditorMode; // 1 while the scenario editor runs

// ---- the battle map screens ----
extern int16_t gSelectedFormation; // the formation the map screen has selected
extern uint8_t gAirApproachFire;
extern int16_t gOrdersUnit;
extern uint8_t gOrdersUnitCanFire;
extern uint8_t gTargetPointer;
extern uint8_t gTargetRangeCheck;
extern uint8_t gFireRangeMode;

// ---- fire and combat ----
extern uint8_t gShotSound;        // sound the fire code chose for the next explosion, 0 none
extern uint8_t gShotImpactEffect; // the impact effect code of the shot being animated

// ---- turn execution ----
extern uint8_t gMissionRunning; // 1 while end-of-turn air and off-map missions are resolved
// The per-hex unit count of the computer's movement (x * 200 + y).
extern uint8_t gHexOccupancy[32000];
extern uint8_t gAirRunActive; // 1 while an air run is flown

// ---- the computer player ----
extern uint8_t gPickMark; // group mark of the computer's pick-list purchase; new units copy it

// ---- battle setup and purchase ----
extern int16_t gAllowed;       // purchase points allowed
extern int16_t gSpent;         // purchase points spent
extern uint8_t gAirControl[2]; // air sorties left per side
extern uint8_t gRiverRandom;   // 1: the wide river enters from the side edges (a stream network)
extern uint8_t gNoSortieMode;  // set by the opening menu around one call: purchases use no air sortie
// The short nation names by nation code (defined by the nation table's owner).
extern char gNationName[100][16];

// ---- campaigns ----
extern int16_t gCamp;           // campaign mode of the running game; 1 in a campaign
extern uint16_t gSpecialBattle; // campaign special-battle state, 0 none
