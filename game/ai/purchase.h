// The computer's force purchase: the side's headquarters, then up to 600 passes of table-driven
// steps steered by the nation's pick list, the mission, the map and random rolls. It also sets how
// many mines the side may lay and marks the units the computer keeps out of its transport pairings.
#pragma once

#include <cstdint>

#include "game/ai/picklist.h"

// Buys the side's whole force (side 0 or 1, its own nation); gAllowed set and gMineBuy cleared by
// the caller. Leaves gSpent without the headquarters' cost and gPickMark at 0.
void BuyForceFromPickLists(int16_t side, int16_t nation);
// The list the purchase of the side works from: the nation's list for the enemy and the date, with
// the built-in list or changes of nation 40 in their dates; builtIn tells the whole built-in list.
PickList EffectivePickList(int16_t side, int16_t nation, bool& builtIn);
// Whether the OOB formation's availability window holds the battle date (false outside 0..999);
// the side plays no part.
bool IsFormationAvailable(int16_t formation, int16_t side);
