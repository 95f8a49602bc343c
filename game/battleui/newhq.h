// The GET NEW HQ page: a unit joins another formation of its side by a click on one of its units.
#pragma once

#include <cstdint>

// The caller renumbers the formation members afterwards.
void AssignUnitToNewHq(int16_t unit);
