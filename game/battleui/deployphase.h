// The deploy phase menu: shown to a human side before it deploys. The caller reads the turn counter
// afterwards: above 98 the battle was ended.
#pragma once

#include <cstdint>

void DeployPhaseMenu(int16_t side);
