// Unit creation: taking a unit slot, filling it from an OOB unit entry, re-initialising a unit from
// its type, the availability table and the formation purchase plan, and buying formations.
#pragma once

#include <cstdint>

inline constexpr int kPurchasePlanRows = 60;

struct PurchasePlanRow {
    int16_t unitEntry; // OOB unit entry, 0 = row unused
    int16_t group;     // rows of one group go into one formation
    int16_t formEntry; // OOB formation entry whose name the group's formation takes
};

extern PurchasePlanRow gPurchasePlan[kPurchasePlanRows];
extern uint16_t gBestOfClass[256];   // per class the best available OOB unit entry
extern uint8_t gAvailableUnit[1000]; // 1 = the OOB unit entry is available
extern int8_t gBuyExperienceMod;     // modifiers of the formation being bought
extern int8_t gBuyMoraleMod;
extern uint8_t gAllyBuy;       // 1 while buying from the allied nation
extern uint8_t gAllyNation[2]; // per side the allied nation

// The side's nation in the scenario record (side 0 or 1; anything else reads as side 0).
int16_t SideNation(int16_t side);
// Nation whose tables, leaders and names new units of the side take: the ally while buying from it.
int16_t TableNationOfSide(int16_t side);
// Smoke bonus of the battle's missions: 6 when a side defends, else 3 when a side delays, else 0.
int16_t MissionBonus();

// Lowest free unit slot zeroed with its links at none and its side set, or -1 (500 units of the
// side or no free slot). The slot stays out of use until it is filled.
int16_t NewUnitSlot(int16_t side);
// The rules by which InitUnitFromType refreshes a unit: the game's, or the older set the scenario
// utility keeps (a first weapon of class 13, 20 or 21 leaves the smoke rounds alone, class 19 may
// carry smoke like the armoured classes, class 57 is always a transport and class 59 never).
enum class UnitTypeRules : uint8_t { Game, Older };
extern UnitTypeRules gUnitTypeRules;

void CreateUnitFromOob(int16_t unit, int16_t entry, int16_t side, bool withLeader);
void InitUnitFromType(int16_t unit, bool rearm, bool fullInit);
void SetUnitArmourFromType(int16_t unit);

void BuildAvailableUnitTable(int16_t side);
// gBestOfClass entry for the class of the formation's first member (one sub-formation level deep).
uint16_t AvailableUnitForFormation(int16_t formation);
// Plans the purchase of an OOB formation for the side into gPurchasePlan; returns its cost.
int32_t PlanFormationPurchase(int16_t formation, int16_t side);
// Buys what the last plan holds, within the points left and the unit caps.
void BuyFormation(int16_t side, int16_t formation);

int32_t ForceValueOfSide(int16_t side);
void RemoveAllUnitsOfSide(int16_t side);
void RemoveAllFormationsOfSide(int16_t side);
int16_t PickLocationForBattle(int16_t a, int16_t b, int16_t c, int16_t d);
