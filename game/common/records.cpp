// The force tables. They live for the process and start zeroed; the loaders and the game-data
// initialisation clear them again.
#include "game/common/records.h"

UnitRecord gUnit[kUnitSlots];
int16_t gUnitCount;
FormationRecord gForm[kFormationSlots];
LeaderRecord gLeader[kLeaderSlots];
WayPoint gWay[kFormationSlots][kWayPointsPerFormation];
uint8_t gFormCon[kFormationSlots];
