// Global tables that travel in save files and wait for their owners; they start zeroed.
#include "game/common/saveglobals.h"

int16_t gMineBuy2[2];
uint8_t gLosList[1000][1000];
int16_t gMineBuy;
uint8_t gCampNum;
int16_t gMech;
uint8_t gLeadExp[4000];
uint8_t gUnitExp[1000];
int32_t gMoney;
char gMapName[100];
char gScenName[100];
int16_t gScenNotes;
EmailRecord gEmail;
uint8_t gHQ[780];
uint8_t gPri[2][10][6];
uint8_t gCompDeploy[2];
uint8_t gCompBuy[2];
int16_t gUsrCampNum;
PbemBlock gPbemBlock;
int32_t gPBEMMode;
int32_t gMoney2[2];
uint8_t gComputerPlayer[2];
int32_t gPbemSlot;

bool AnyPbemPassword() {
    return gEmail.password[0][0] != 0 || gEmail.password[1][0] != 0;
}
