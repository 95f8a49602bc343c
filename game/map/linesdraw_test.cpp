#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/map/fields.h"
#include "game/map/fixup.h"
#include "game/map/hedges.h"
#include "game/map/lines.h"
#include "game/map/mapfixture.h"
#include "game/map/mapgen.h"
#include "game/map/rivers.h"
#include "game/map/roadbuild.h"
#include "game/map/streams.h"

namespace {

class LineFeaturesDrawn : public maptest::MapScreen {};

// Lines laid by the builders over the drawing test map: a paved road bridging the lake, a road
// crossing the old road and the stream, a railway, a stream and a hedgerow, drawn at two zooms.
TEST_F(LineFeaturesDrawn, BuiltLinesAtTwoZooms) {
    FixUpMapHexes();
    std::memset(gTownBlocks, 1, sizeof gTownBlocks);
    EXPECT_NE(BuildPavedRoad(1, 22, 38, 22, -1), -1);
    EXPECT_NE(BuildRoad(14, 1, 14, 28, -1), -1);
    EXPECT_NE(BuildRailway(1, 5, 38, 8, -1), -1);
    BuildStream(36, 1, 27, 9, -1);
    BuildHedgerow(2, 14, 10, 14, -1);
    FixUpMapHexes();
    MarkBuildingHexes();
    BuildEdgeTiles();
    // The paved road crosses the lake on stone bridges that the fix-up keeps.
    for (int x = 31; x <= 36; ++x)
        EXPECT_EQ(gBlock[HexIndex(x, 22)].flags & (kHexWater | kHexStoneBridge), kHexWater | kHexStoneBridge)
            << x;
    struct View {
        int16_t zoom, x, y;
        const char* name;
    };
    for (const View& v : {View{2, 24, 16, "builtlines_zoom2"}, View{4, 33, 22, "builtlines_zoom4_bridge"},
                          View{4, 8, 9, "builtlines_zoom4_rail"}}) {
        SetMapZoom(v.zoom);
        CentreViewOnHex(v.x, v.y, true, 0);
        RefreshScreenForPane(0);
        ASSERT_FALSE(testkit::SaveLastFrame(v.name).empty());
    }
}

} // namespace
