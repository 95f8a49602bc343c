/*
 * Defines the shared battle, fire and purchase state and gives it its start values, most of them
 * zero for off or none. Subsystems communicate by reading and writing these variables directly, so
 * a value stays until something resets it.
 */
#include "game/common/battlestate.h"

// 2 means that the computer plays neither side; 0 would already name a side.
uint16_t gCompSide = 2;
uint8_t gComputerPlayer[2];
uint8_t gCompDeploy[2];
uint8_t gCompBuy[2];
int16_t gCurrentPlayer = 0;
uint8_t gEditorMode = 0;

// Unit 0 is a real unit, so the empty record is marked by 0xFFFF and not by zero.
UndoMoveRecord gUndoMove = {0xFFFF, 0, 0, 0, 0, 0, 0, 0};
int16_t gSelectedFormation = 0;
uint8_t gAirApproachFire = 0;
int16_t gOrdersUnit = 0;
uint8_t gOrdersUnitCanFire = 0;
uint8_t gTargetPointer = 0;
uint8_t gTargetRangeCheck = 0;
uint8_t gFireRangeMode = 0;

uint8_t gShotSound = 0;
uint8_t gShotImpactEffect = 0;
uint8_t gSightingUpdateActive = 0;
uint8_t gDeploymentActive = 0;
uint8_t gRetreatPassActive = 0;
uint8_t gFireRevealOff = 0;
uint8_t gUnitFired = 0;
int16_t gFiringUnit = -1;
uint8_t gAreaFireFlag = 0;
uint8_t gWeaponSlotChoice = 0;
uint8_t gStopFiring = 0;
uint8_t gStandoffAttack = 0;
uint8_t gMissileInFlight = 0;
uint8_t gShotAnnounced = 0;
uint8_t gCombatOccurred = 0;
int16_t gShotRange = 0;
uint8_t gShotAmmoKind = 0;
uint8_t gClusterShot = 0;
uint8_t gBombardmentShot = 0;
uint8_t gEvading = 0;
uint8_t gHitChancePreview = 0;

// Touches only the fire call and the shot being resolved. The sound and impact effect, the guards
// of the running passes and the battle option gFireRevealOff keep their values.
void ResetShotState() {
    gUnitFired = 0;
    // -1, because 0 would name the first unit.
    gFiringUnit = -1;
    gAreaFireFlag = gWeaponSlotChoice = gStopFiring = gStandoffAttack = 0;
    gMissileInFlight = gShotAnnounced = gCombatOccurred = 0;
    gShotRange = 0;
    gShotAmmoKind = gClusterShot = gBombardmentShot = gEvading = gHitChancePreview = 0;
}

uint8_t gMissionRunning = 0;
// One entry per hex of the full 160 x 200 table, so hex (1, 0) is entry 200; ClearMapData zeroes
// it along with the map.
uint8_t gHexOccupancy[32000];
uint8_t gLosList[1000][1000];
uint8_t gAirRunActive = 0;

uint8_t gPickMark = 0;

uint16_t gAllowed = 0;
uint16_t gSpent = 0;
uint8_t gAirControl[2] = {};
int16_t gMineBuy;
int16_t gMineBuy2[2];
uint8_t gPri[2][10][6];
uint8_t gRiverRandom = 0;
uint8_t gNoSortieMode = 0;
uint8_t gSideBroken[2] = {};
uint8_t gSideColour[2] = {};

int16_t gCamp = 0;
uint16_t gSpecialBattle = 0;
int32_t gMoney;
int32_t gMoney2[2];

int16_t gHqMenuPick = -1;
uint8_t gFormationMode = 0;
uint8_t gAreaFirePlanning = 0;
int32_t gTurnEnded = 0;
int16_t gPbemFinishLater = 0;
uint8_t gNoBattleReport = 0;
uint8_t gForcedResult = 0;
uint8_t gGameAbandoned = 0;
uint8_t gTakeOverRequested = 0;
