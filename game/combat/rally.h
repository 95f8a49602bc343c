// Rallying a suppressed unit: the formation's commander, then the higher headquarters' leader, then
// the unit's own leader try in turn; each success halves the suppression and costs the leader rally
// points, a failure uses up what he has left this turn.
#pragma once

#include <cstdint>

// 1 when a success was announced ("reduces suppression"); 0 otherwise, silent successes included.
// announce 1 from the orders screen, 0 from the computer player.
uint8_t RallyUnit(int16_t unit, int16_t announce);
