// Stands in for the battle map interface until it lands.
#include "game/standins/battleui.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapviewvars.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/common/upcalls.h"
#include "game/common/battlestate.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/standins/notices.h"








// Opens no build menu and returns at once, so no build points are spent here. The call still
// leaves a trace: StandInLog appends the name to gStandInCalls and passes it to gStandInHook when
// one is set.
void BuildMenuScreen() {
    StandInLog("BuildMenuScreen");
}
