// The deploy phase menu: shown to a human side before it deploys. The caller reads the turn counter
// afterwards: above 98 the battle was ended.
#pragma once

#include <cstdint>

void DeployPhaseMenu(int16_t side);
// 1 when the last deploy phase menu ended at the side's password prompt (three wrong answers):
// nothing was deployed, and a PBEM caller leaves its game file as it was. Cleared at every entry.
extern uint8_t gDeployRefused;
