// A sample game folder (orders of battle and pick lists) and a clean battle state for the computer
// player's tests.
#pragma once

#include <cstring>
#include <string>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/emptybattle_fixture.h"
#include "game/forces/formations.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/map/mapgen.h"
#include "game/shell/heap.h"
#include "game/shell/random.h"
#include "sampledata/generator.h"
#include "testkit/testkit.h"

namespace aitest {

class SampleFolder {
  public:
    SampleFolder() {
        sample::RunStep(folder_.Path(), "oobs");
        sample::RunStep(folder_.Path(), "picklists");
        ForgetOobCache();
        CreateBlockHeap(8'000'000);
    }
    ~SampleFolder() {
        DestroyBlockHeap();
        ForgetOobCache();
    }
    const testkit::TempGameFolder& Folder() const { return folder_; }

  private:
    testkit::TempGameFolder folder_;
};

// Empty tables, both sides computer-played, a 100 by 80 summer map of June 1985, 12 against 11.
inline void ResetBattleState() {
    ResetEmptyBattle();
    gScenario.year = 85;
    gScenario.visibility = 30;
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 11;
    gCompSide = 3;
    gCurrentPlayer = 0;
    gCamp = 0;
    gBeach = gWideRiver = gLargeTowns = gFrozenRiver = 0;
    gPickMark = 0;
    gSpent = 0;
    gMaxX = 100;
    gMaxY = 80;
}

} // namespace aitest
