// Stands in for the computer player until it lands.
#include "game/standins/ai.h"

uint8_t gPickMark = 0;
