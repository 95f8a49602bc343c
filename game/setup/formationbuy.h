// The formation purchase screen: the plan of one OOB formation with its cost, modifiers, picture and
// type panel, the alternative unit types per class, and BUY, which buys the plan again and again.
#pragma once

#include <cstdint>

void FormationPurchaseScreen(int16_t side, int16_t oobFormation);

// The two-line box shown when nothing of a formation can be bought at the battle date.
void ShowNoUnitsAvailable();
