// Stands in for the computer player until it lands: what the battle flow and the computer's own
// code call of its automatic deployment.
#include "game/standins/ai.h"

#include "game/standins/notices.h"

