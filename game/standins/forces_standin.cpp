// Stands in for the force data until it lands.
#include "game/standins/forces.h"

uint8_t gStandinSeason = 1;
uint8_t gStandinRegion = 0;
int16_t ScenarioSeason() {
    return gStandinSeason;
}
int16_t ScenarioRegion() {
    return gStandinRegion;
}
void RecordEvent(int32_t, ...) {}
