// The force tables. They live for the process and start zeroed; the loaders and the game-data
// initialisation clear them again.
#include "game/common/records.h"

#include <cstring>

UnitRecord gUnit[kUnitSlots];
int16_t gUnitCount;
FormationRecord gForm[kFormationSlots];
LeaderRecord gLeader[kLeaderSlots];
WayPoint gWay[kFormationSlots][kWayPointsPerFormation];
uint8_t gFormCon[kFormationSlots];
uint16_t gLeadExp[kExperienceSlots][4];
uint16_t gUnitExp[kExperienceSlots];
ExperienceUpperSlots gExpUpper;

void StageUpperExperience() {
    std::memcpy(gExpUpper.unit, gUnitExp + kExperienceSlotsPerBlock, sizeof gExpUpper.unit);
    std::memcpy(gExpUpper.leader, gLeadExp + kExperienceSlotsPerBlock, sizeof gExpUpper.leader);
}

void PlaceUpperExperience() {
    std::memcpy(gUnitExp + kExperienceSlotsPerBlock, gExpUpper.unit, sizeof gExpUpper.unit);
    std::memcpy(gLeadExp + kExperienceSlotsPerBlock, gExpUpper.leader, sizeof gExpUpper.leader);
}

void ClearUpperExperience() {
    std::memset(&gExpUpper, 0, sizeof gExpUpper);
    PlaceUpperExperience();
}
