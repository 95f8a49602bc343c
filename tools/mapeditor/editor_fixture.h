// The editor's map tables on the screen kit's small test screen: a blank summer map of the size
// asked, every map object off the map, no timed pauses, and every text printed recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/map/terrain.h"
#include "game/shell/random.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/text.h"

namespace editortest {

inline std::vector<std::string> gPrinted;

inline void RecordPrinted(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gPrinted.push_back(text ? text : "");
}

inline bool Printed(const std::string& text) {
    for (const std::string& t : gPrinted)
        if (t == text) return true;
    return false;
}

// Every map object off the map, with the start-up stacks.
inline void AllObjectsOffTheMap() {
    for (MapObjectRecord& o : gLoc) {
        o = MapObjectRecord{};
        o.x = o.y = -1;
        o.shape0 = o.shape1 = kNoShape;
        o.stackCount = 1;
    }
}

class MapTablesTest : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        winsys::scripted::KeepFrames(1);
        gDisplayDelays = 0;
        SeedRandom(3);
        ClearMapData();
        AllObjectsOffTheMap();
        UseMap(40, 30);
        gPrinted.clear();
        gTextDrawHook = RecordPrinted;
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        ScreenFixture::TearDown();
    }
    // A blank summer map of the size: base tiles and their terrain id, no overlays.
    static void UseMap(int columns, int rows) {
        gMaxX = columns;
        gMaxY = rows;
        gBaseTerrainKind = kTerrainSummerClear;
        for (int i = 0; i < kHexCount; ++i) {
            gTerrain[i] = RandomBaseTile(kTerrainSummerClear);
            gTerId[i] = kTerrainSummerClear;
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
        }
    }
};

} // namespace editortest
