// Stands in for fire and combat resolution until it lands: the calls the force rules make into it.
#pragma once

#include <cstdint>

// Destroys the unit (status 5), kills its passengers and renumbers its formation; cause 1 is
// surrender, dispersal or a loss on a map-edge hex.
void DestroyUnit(int16_t unit, int16_t cause, int16_t byUnit);
// Hex distance between two units at their outermost carriers' hexes; 100 when both are off the map.
int16_t UnitDistance(int16_t a, int16_t b);
// 1 for the vehicle classes or a hex target (above 1000), else 0.
int16_t IsVehicleUnit(int16_t unit);
void UpdateUnitIcon(int16_t unit);
void SpreadLossShock(int16_t unit);
void ResolveSoftTargetHit(int16_t target, int16_t hits, int16_t strength, int16_t factor, int16_t firer);
void UpdateUnitSighting(int16_t unit, int16_t mode, int16_t flag);
void RecordShotsFired(int16_t unit, int16_t slot, int16_t shots, int16_t reveal);
void MessagePause();

// Sound the fire code chose for the next explosion, 0 none.
extern uint8_t gShotSound;
