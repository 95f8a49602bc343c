// Experience points earned in battle: a little for every shot, more for every hit, most for every
// kill, for the unit and for its leaders. The points collect in gUnitExp and gLeadExp, which a
// campaign carries from battle to battle.
#pragma once

#include <cstdint>

void AwardShotExperience(int16_t unit);
void AwardHitExperience(int16_t unit);
void AwardKillExperience(int16_t firer, int16_t victim);
// The leader's share of an award earned by unit: rally points, and the points of the unit's arm in
// full and of the other two arms at half.
void AwardLeaderExperience(int16_t leader, uint8_t amount, int16_t unit);
