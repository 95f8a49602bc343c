// The end-of-turn retreats: what a unit's morale means for the coming turn. Crews of guns and
// weapon teams that break may leave their weapons, units on the map's outermost hexes leave the
// battle, and every retreating or routed unit either pulls itself together or retreats toward its
// formation's rally point or its home edge, infantry in good order laying smoke first.
#pragma once

#include <cstdint>

inline constexpr uint8_t kRetreatToEdgeMark = 223;

// The side's units; unit -1 (what the end of a turn passes) means all of them, a unit index only
// that unit.
void ResolveEndOfTurnRetreats(int16_t side, int16_t unit);
