/*
 * Holds the scenario record and its reset, which sets the location after the zeroing because 0 is
 * a real location.
 */
#include "game/common/scenario.h"

#include <cstring>

ScenarioRecord gScenario;

void ClearScenario() {
    std::memset(&gScenario, 0, sizeof gScenario);
    gScenario.location = kNoLocation;
}
