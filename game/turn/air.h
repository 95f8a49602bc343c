// Air operations: the state of aircraft at battle start, entry and exit edges, the launch of air
// transports, and the air runs (attack dives, strafing orbits, bomb runs, spotting circuits, glider
// landings, parachute drops) that each own the screen until the aircraft leaves or goes down.
#pragma once

#include <cstdint>

// Heading 0..5 by a human side's planner zone 0..7.
extern const int16_t AirZoneDirection[8];

void ResetSightingAndAirUnits();
void MarkPassengersOffMap(int16_t carrier);
// Entry and exit directions of an aircraft of the computer's side (air move class only).
void ChooseAirEntryExit(int16_t unit);
// The side's due gliders and transports fly (nothing flies on turn 0).
void LaunchAirTransportRuns(int16_t side);

void DiveAttackRun(int16_t aircraft);
void ChooseAirAttackTarget(int16_t aircraft);
bool FireStandoffMunitions(int16_t aircraft, int16_t& armFired, int16_t& pgmFired);
bool FireGuidedAirMunition(int16_t aircraft, int16_t arm);
bool HasGuidedAirMunition(int16_t unit);
void AircraftForwardSighting(int16_t aircraft);

void StrafingRun(int16_t aircraft);

void FlyBombRun(int16_t bomber);
int16_t DropBombs(int16_t bomber, int16_t x, int16_t y);

void FlySpottingRuns(int16_t side);
void FlySpottingRun(int16_t aircraft);

void FlyToLandingZone(int16_t glider);
// The landing hazard of a glider on hex (x, y), before the experience roll.
int32_t GliderHazard(int16_t glider, int16_t x, int16_t y);
// The hazard with the crew's experience roll (a quarter off when it succeeds).
int32_t GliderLandingHazard(int16_t glider, int16_t x, int16_t y);

void FlyParaDrop(int16_t transport);
int16_t DropParatroopStick(int16_t transport);
void LandParatroops(int16_t side);
// The landing hazard H of a parachuted unit on its hex with its draws (the roll of jump training),
// and whether it is the immune ammunition carrier.
int32_t ParaLandingHazard(int16_t unit, bool& immune);
// 40 + 15 per tooth on the hex's dragon's-teeth marker, 0 without teeth.
int32_t DragonsTeethHazard(int16_t x, int16_t y);
