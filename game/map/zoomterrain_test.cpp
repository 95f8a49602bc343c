// The sample folder's prebuilt zoomed terrain sets are the sets the game builds from the full-size
// ones, so a game on the sample folder loads them instead of building them on the map.
#include "game/map/zoomterrain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/common/resources.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/random.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "sampledata/generator.h"
#include "testkit/testkit.h"

namespace {

TEST(SampleZoomedTerrain, EachPrebuiltSetIsTheOneTheGameBuilds) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(sample::RunStep(folder.Path(), "terrain"));
    ASSERT_TRUE(sample::RunStep(folder.Path(), "zoomterrain"));
    testkit::UseScriptedBackend();
    ASSERT_TRUE(CreateBlockHeap(8'000'000));
    ASSERT_GT(AdhInit(kShapeCacheSlots, AllocBlock, FreeBlock, GetDataFileSize, ShapeCacheFileName, LoadWholeFile),
              0);
    ReserveShapeCacheRuns();
    gDisplayDelays = 0;
    gCurrentFont = nullptr;
    // A ground sheet (edge pieces and base tiles) and the road sheet (pieces with transparency).
    for (int set : {0, 24}) {
        for (int16_t zoom : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(std::to_string(set) + " at zoom " + std::to_string(zoom));
            char name[64];
            std::snprintf(name, sizeof name, "game data/graphics/ter%2.2dz%d.shp", set, zoom);
            const std::string prebuilt = folder.Read(name);
            ASSERT_FALSE(prebuilt.empty());
            std::remove((folder.Path() + "/" + name).c_str());
            SetMapZoom(zoom);
            ASSERT_EQ(BuildZoomTerrainShapes(int16_t(set)), 1);
            std::snprintf(name, sizeof name, "game data/graphics/TER%2.2dz%d.shp", set, zoom);
            EXPECT_TRUE(folder.Read(name) == prebuilt);
        }
    }
    AdhShutdown();
    DestroyBlockHeap();
    SetMapZoom(4);
}

} // namespace
