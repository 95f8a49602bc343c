// Includes every air run file needs.
#pragma once

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/combat/fireorder.h"
#include "game/combat/messages.h"
#include "game/combat/unitstate.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/shots.h"
#include "game/map/viewstate.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/air.h"
#include "game/turn/airflight.h"
#include "game/turn/offmap.h"
#include "game/turn/turnmessages.h"
