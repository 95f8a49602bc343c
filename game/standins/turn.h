// Stands in for turn execution until it lands: what the screens call.
#pragma once

// At the start of a battle, takes every reinforcement off the map.
void WithdrawReinforcements();
