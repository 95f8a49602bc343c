// The deployment rows live apart from the deployment itself: the fire planning reads them, and the
// data archive's programs link the fire planning without the battle screens the deployment calls.
#include "game/ai/autodeploy.h"

int16_t gDeployRowTop[2], gDeployRowBottom[2];
