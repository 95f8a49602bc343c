// Bombard targeting of the computer's spotters: the target each spotter chooses for the side's
// artillery, the batteries (with their formation mates) that take it, and the end-of-orders review
// that shifts running bombardments onto better concentrations or calls them off near own troops.
#pragma once

#include <cstdint>

// ThreatScore is declared with the calls of the earlier rules.
#include "game/common/upcalls.h"

void ChooseSpotterTarget(int16_t spotter);
void AssignBombardMission(int16_t spotter, int16_t x, int16_t y);
void SpreadMissionToFormation(int16_t unit);
void ReviewBombardMissions(int16_t side);
