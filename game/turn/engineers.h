// Engineers and demolitions: at the end of a side's turn its units work on the mines, dragon's teeth
// and barbed wire in their hex or the hex they face and on enemy demolition charges; during
// movement a unit that enters a hex with an enemy charge may set it off.
#pragma once

#include <cstdint>

// 1 for the engineer classes: Engineer, Mineclear Tank, Engineer Tank, Pioneers, Para, Commando,
// Ski, Guards, Marine and Airmobile Engineers, Engineer Support Squad and Ranger Pioneer.
int16_t IsEngineerUnit(int16_t unit);

void ClearMines(int16_t side);
void ClearDragonsTeeth(int16_t side);
void ClearWire(int16_t side);
void ResolveDemolitions(int16_t side);

// The chance in 100 that the unit, entering the charge's hex, sets it off: more the faster it came,
// half for a charge it can see, and little for an engineer that comes carefully.
int16_t DemolitionTriggerChance(int16_t charge, int16_t unit);
// 1 when an enemy charge on the unit's hex went off under it. The unit stands on the hex already;
// the hex compared is the unit's.
int16_t TriggerDemolition(int16_t x, int16_t y, int16_t unit);
