// Stands in for the computer player until it lands: what the battle flow calls.
#pragma once

#include <cstdint>

// Free landing craft for the side's units that can neither swim nor fly, boarded formation by
// formation.
void BuyLandingCraft(int16_t side);
