// Orders of indirect support missions given on the support planner: bombardment, smoke and cluster
// missions, air strikes, landings and observation flights; their timing, shifts and cancellation.
// Everything is written into the unit records; the end-of-side-turn pass flies and fires them.
#pragma once

#include <cstdint>

#include "game/common/gamestate.h"
#include "game/common/records.h"

inline constexpr uint16_t kOrderMission = 1001;
inline constexpr uint16_t kOrderSmokeMission = 1002;
inline constexpr uint16_t kOrderClusterMission = 1006;

// The air zones of the planner (0 north .. 7 north-west, clockwise), shared by both sides and kept
// while the program runs.
extern int16_t gAirEntryZone;
extern int16_t gAirExitZone;
// The pre-battle turns of the plan: arrival turn of air landings and spotters (1..42) and
// bombardment turn of the rest (0..42).
inline int16_t& gAirArrivalTurn = gSupportPlannerEntry[0];
inline int16_t& gBombardmentTurn = gSupportPlannerEntry[1];

// What the planner keeps for one visit.
struct PlannerVisit {
    int16_t spotter = -1;
    int16_t designatedX = 0, designatedY = 0;
    int16_t shiftUnit = -1;     // -1: shift fire is off
    int16_t lastListUnit = -1;  // the unit of the previous list command
    uint8_t savedX[kUnitSlots]; // each unit's target when the visit began
    uint8_t savedY[kUnitSlots];
    uint8_t cancelled[kUnitSlots];
};

// Starts a visit: saves every unit's target, clears the cancel marks, designates the spotter's target.
void BeginPlannerVisit(PlannerVisit& v, int16_t spotter);
// Gives the unit the mission (kOrderMission, kOrderSmokeMission or kOrderClusterMission) at the
// designated hex when the open page permits it; air zones go with a 1001 mission.
bool GiveSupportMission(PlannerVisit& v, int16_t unit, uint16_t order);
// Ends the unit's mission; a unit that has not fired at its target loses the target too.
void CancelSupportMission(PlannerVisit& v, int16_t unit);
// Extra delay of a shift to (x, y) spotted by the spotter: 1, one more for a spotter that is no
// observer or HQ, two more when it cannot see the hex (1 to 4).
uint8_t ShiftFirePenalty(int16_t spotter, int16_t x, int16_t y);
// Moves the shifted unit's fire to (x, y) when it lies within 2 hexes of its target; ends shift
// fire. False when the hex was too far (shift fire stays on).
bool ShiftSupportMission(PlannerVisit& v, int16_t x, int16_t y);
// Chooses a zone; the other zone moves to the opposite side when it is the same or next to it.
void ChooseAirEntryZone(int16_t k);
void ChooseAirExitZone(int16_t k);
