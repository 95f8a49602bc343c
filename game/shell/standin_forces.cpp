// Stand-in until the force data lands: the scenario date comes from the settings.
#include "game/shell/random.h"
#include "game/shell/settings.h"
#include "game/shell/standins.h"

int16_t ScenarioMonth() {
    return gSettingsMonth;
}
int16_t ScenarioYear() {
    return gSettingsYear;
}
