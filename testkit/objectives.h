// The objectives of the battle in memory, each checked to stand clear of the map's two outer rings,
// where the sample builder never puts one; returns how many there are.
#pragma once

#include <gtest/gtest.h>

#include "game/common/mapdata.h"
#include "game/common/scenario.h"

namespace testkit {

inline int ObjectivesClearOfTheEdge() {
    int objectives = 0;
    for (int v = 0; v < kVictoryHexes; ++v) {
        if (gScenario.vhValue[v] == 0) continue;
        ++objectives;
        const int x = gScenario.vhX[v], y = gScenario.vhY[v];
        EXPECT_TRUE(x >= 2 && y >= 2 && x <= gMaxX - 3 && y <= gMaxY - 3)
            << "objective " << v << " at " << x << "," << y;
    }
    return objectives;
}

} // namespace testkit
