// The purchase screen: a human side spends its points on the formations of its nation (or of an
// allied or captured one), with the mines, repair points and Max Points offers of the battle kind.
#pragma once

#include <cstdint>
#include <vector>

#include "game/setup/setupstate.h" // gCorePurchase

extern uint8_t gExpandCore;     // 1 during the rebuild screen's Expand Core purchase
extern uint8_t gPurchaseNoExit; // 1: the purchase screen offers no EXIT

// True after DONE, false after EXIT or Escape (gCamp is then 0).
bool PurchaseScreen(int16_t side);

// The national morale table's value for the side's nation and the battle year.
int16_t NationalMorale(int16_t side);

// The OOB formations of the loaded image the side may buy on the class page (1 ARMOUR,
// 2 ARTILLERY, 3 INFANTRY, 4 MISC), in list order, from the nation bought from.
std::vector<int16_t> PurchasableFormations(int16_t side, int16_t classPage, int16_t nation);

// The unit entry of a formation's member slot, 1..999; 0 for an empty, sub-formation or bad slot.
int16_t FormationMemberUnit(const uint8_t* image, int16_t formation, int slot);
