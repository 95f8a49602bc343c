// The fire commands of the orders map: FIRE at the set target, fire by clicking an enemy, one weapon
// only, area fire and direct smoke on a picked hex, and the smoke dischargers.
#pragma once

#include <cstdint>

// gOrdersUnitCanFire for the unit: status below 2, a weapon with shots, and no planned mission.
void UpdateUnitCanFire(int16_t unit);
void FireAtTarget(int16_t unit);
void FireByClick(int16_t unit, int16_t enemy);
void FireOneWeapon(int16_t unit);
void AreaFire(int16_t unit);
void DirectSmoke(int16_t unit);
void UseSmokeDischargers(int16_t unit);
