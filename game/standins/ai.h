// Stands in for the computer player until it lands.
#pragma once

#include <cstdint>

extern uint8_t gPickMark; // group mark of the computer's pick-list purchase; new units copy it
