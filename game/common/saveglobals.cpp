// Global tables that travel in save files and wait for their owners; they start zeroed.
#include "game/common/saveglobals.h"

#include <cstring>

int16_t gMineBuy2[2];
uint8_t gLosList[1000][1000];
int16_t gMineBuy;
uint16_t gLeadExp[kExperienceSlots][4];
uint16_t gUnitExp[kExperienceSlots];
ExperienceUpperSlots gExpUpper;
int32_t gMoney;
uint8_t gPri[2][10][6];
uint8_t gCompDeploy[2];
uint8_t gCompBuy[2];
int32_t gMoney2[2];
uint8_t gComputerPlayer[2];

// The byte counts come from the staging struct, 500 x 2 = 1000 for units and 500 x 4 x 2 = 4000
// for leaders; the pointer offset counts whole slots, so copying starts at slot 500.
void StageUpperExperience() {
    std::memcpy(gExpUpper.unit, gUnitExp + kExperienceSlotsPerBlock, sizeof gExpUpper.unit);
    std::memcpy(gExpUpper.leader, gLeadExp + kExperienceSlotsPerBlock, sizeof gExpUpper.leader);
}

void PlaceUpperExperience() {
    std::memcpy(gUnitExp + kExperienceSlotsPerBlock, gExpUpper.unit, sizeof gExpUpper.unit);
    std::memcpy(gLeadExp + kExperienceSlotsPerBlock, gExpUpper.leader, sizeof gExpUpper.leader);
}

// Zeroing the staging block first lets the ordinary placing step clear slots 500..999, while slots
// 0..499 keep their points.
void ClearUpperExperience() {
    std::memset(&gExpUpper, 0, sizeof gExpUpper);
    PlaceUpperExperience();
}
