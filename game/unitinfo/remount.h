// Crew remount in deployment: the crews of a side go back into their vehicles at once.
#pragma once

#include <cstdint>

// Every crew of the unit's side that is linked both ways to a crewed vehicle re-mans it; every crew
// treated is made Ready, remounted or not.
void RemountCrews(int16_t unit);
