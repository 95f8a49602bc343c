// What the help line needs of subsystems not built yet: the fire code's range and chance queries,
// the unit displays' texts and the battle screens' pointer flags. Each stands in until its
// subsystem lands.
#pragma once

#include <cstdint>

// Fire code: 999 when unseen.
int16_t SightRange(int16_t observer, int16_t target, int16_t y);
int16_t MaxFireRangeToward(int16_t unit, int16_t target, int16_t y);
int16_t BestHitChance(int16_t unit, int16_t target);

// Unit displays.
void DrawHexTerrainInfo(int16_t x, int16_t y);
const char* UnitStatusDetailText(int16_t unit, int16_t withSpeed);
void DrawUnitTypePanel(int16_t entry, int16_t side, int16_t brief);

// Battle screens and turn execution.
extern uint8_t gAirApproachFire;
extern int16_t gOrdersUnit;
extern uint8_t gOrdersUnitCanFire;
extern uint8_t gTargetPointer;
extern uint8_t gTargetRangeCheck;
extern uint8_t gFireRangeMode;
extern int16_t gCurrentPlayer; // the side whose phase runs (defined with the battle screen stand-ins)
extern uint8_t gEditorMode;    // 1 while the scenario editor runs
