#include <cstring>
#include <iterator>
#include <string>
#include <vector>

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
#include "game/shell/hexgeom.h"

namespace {

class LineFeaturesDrawn : public maptest::MapScreen {
  protected:
    // What the drawing of a hex depends on.
    struct HexState {
        int16_t terrain, id, road, paved, river, field, elevation;
        uint32_t flags;
        EdgeRecord edge;
        bool operator==(const HexState& o) const {
            return terrain == o.terrain && id == o.id && road == o.road && paved == o.paved &&
                   river == o.river && field == o.field && elevation == o.elevation && flags == o.flags &&
                   std::memcmp(&edge, &o.edge, sizeof edge) == 0;
        }
    };
    static std::vector<HexState> MapState() {
        std::vector<HexState> s;
        for (int i = 0; i < kHexCount; ++i)
            s.push_back({gTerrain[i], gTerId[i], gRoad[i], gPaved[i], gRiver[i], gField[i],
                         gBlock[i].elevation, gBlock[i].flags, gEdge[i]});
        return s;
    }
    static bool HoldsObject(int x, int y) {
        for (int o = 0; o < kMapObjectCount; ++o)
            if (gLoc[o].x == x && gLoc[o].y == y) return true;
        return false;
    }
};

// Lines laid by the builders over the drawing test map: a paved road bridging the lake, a road
// crossing the old road and the stream, a railway, a stream and a hedgerow, drawn at two zooms. In
// each view every hex that took a line piece looks different from the same view before the lines
// (but those under a unit), and a hex whose state and neighbours did not change looks the same.
TEST_F(LineFeaturesDrawn, BuiltLinesAtTwoZooms) {
    FixUpMapHexes();
    MarkBuildingHexes();
    BuildEdgeTiles();
    struct View {
        int16_t zoom, x, y;
        const char* name;
    };
    const View views[] = {{2, 24, 16, "builtlines_zoom2"},
                          {4, 33, 22, "builtlines_zoom4_bridge"},
                          {4, 8, 9, "builtlines_zoom4_rail"}};
    std::vector<std::vector<uint8_t>> before;
    for (const View& v : views) {
        SetMapZoom(v.zoom);
        CentreViewOnHex(v.x, v.y, false, 0);
        before.push_back(MapPixels());
    }
    const std::vector<HexState> old = MapState();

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
    const std::vector<HexState> now = MapState();
    auto pieceLaid = [&](int x, int y) {
        const int i = HexIndex(x, y);
        return old[i].road != now[i].road || old[i].paved != now[i].paved || old[i].river != now[i].river;
    };
    auto settled = [&](int x, int y) {
        for (int16_t d = -1; d < 6; ++d) {
            int16_t nx = int16_t(x), ny = int16_t(y);
            if (d >= 0) HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
            if (!IsOnMap(nx, ny)) continue;
            if (!(old[HexIndex(nx, ny)] == now[HexIndex(nx, ny)])) return false;
        }
        return true;
    };
    for (size_t k = 0; k < std::size(views); ++k) {
        const View& v = views[k];
        SCOPED_TRACE(v.name);
        SetMapZoom(v.zoom);
        CentreViewOnHex(v.x, v.y, true, 0);
        RefreshScreenForPane(0);
        ASSERT_FALSE(testkit::SaveLastFrame(v.name).empty());
        const std::vector<uint8_t> after = MapPixels();
        int pieces = 0, same = 0;
        for (int x = 0; x < gMaxX; ++x)
            for (int y = 0; y < gMaxY; ++y) {
                int area = 0;
                const int changed = ChangedAtHex(before[k], after, x, y, &area);
                if (area == 0 || HoldsObject(x, y)) continue;
                if (pieceLaid(x, y)) {
                    ++pieces;
                    EXPECT_GT(changed, 0) << "the piece at " << x << "," << y << " is not drawn";
                } else if (settled(x, y)) {
                    ++same;
                    EXPECT_EQ(changed, 0) << x << "," << y << " changed without a cause";
                }
            }
        EXPECT_GT(pieces, 5);
        EXPECT_GT(same, 5);
    }
}

} // namespace
