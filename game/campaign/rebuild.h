// The rebuild screen before a campaign battle: the repair points the last battle pays, repairs of
// damaged and destroyed core units one at a time or all together, changing a core unit to another
// type, a look at a unit's data, buying more core units with the points left, the preferences and
// the encyclopaedia; Continue refits the whole core for the battle.
#pragma once

#include <cstdint>

// 1 while the rebuild screen is open: deleting an old core formation then refunds to the points
// allowed.
extern uint8_t gRebuildActive;

// Ids of the screen.
enum : int16_t {
    kRebuildFixAll = 101,
    kRebuildContinue = 102,
    kRebuildFix = 200,
    kRebuildChange = 201,
    kRebuildReview = 202,
    kRebuildEncyclopaedia = 203,
    kRebuildExpandCore = 205,
    kRebuildPreferences = 206,
    kRebuildNextUnits = 300,
    kRebuildFirstUnits = 301,
};
inline constexpr int kRebuildRowsPerPage = 25; // list rows have the ids 1..25

// Runs until Continue, for the side whose core is rebuilt.
void RebuildScreen(int16_t side);
// Repairs one unit when the repair points pay for it.
void FixUnit(int16_t unit);
// FixUnit for every unit in use of the side, in slot order, damaged or not.
void FixAllUnits(int16_t side);

// The repair points the last battle pays for a force of the value and the side's result; adds them
// to gMoney and returns them.
int32_t PayRepairIncome(int32_t forceValue, int16_t result);
// The fix cost a list row shows, and what FixUnit charges (one less for some odd damage values).
int32_t FixCostShown(int16_t unit);
int32_t FixCharge(int16_t unit);
// Expand Core: the purchase screen at the core stage with the repair points as the only points on
// offer and no EXIT; what is not spent stays in gMoney.
void ExpandCore(int16_t side);
