#include "game/map/mapdraw.h"

#include <functional>
#include <string>

#include "game/common/battlestate.h"
#include "game/common/upcalls.h"
#include "game/map/edittools.h"
#include "game/map/mapfixture.h"
#include "game/map/shots.h"
#include "platform/winsys/scripted.h"

namespace {

using maptest::MapScreen;

class MapDrawTest : public MapScreen {};

// Every zoom level of the fixed test map, with the overview box; the frames go to the frames folder
// to be looked at. At each zoom the picture uses the map's many colours, the ground is painted, and
// the road along row 12 and the stream along row 16 are drawn on their own hexes: the same view
// without those two layers differs at every one of their hexes in view (but those under a unit or a
// wreck), and nowhere on the rows away from them.
TEST_F(MapDrawTest, FramesAtEveryZoomLookLikeTheMap) {
    gPref.PREF_HEX_SIDE = 1;
    for (int16_t zoom = 0; zoom < 6; ++zoom) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        SetMapZoom(zoom);
        CentreViewOnHex(16, 14, true, 0);
        RefreshScreenForPane(0);
        ASSERT_FALSE(testkit::SaveLastFrame("mapview_zoom" + std::to_string(zoom)).empty());
        const std::vector<uint8_t> full = MapPixels();
        EXPECT_GE(DistinctColours(full), 16);
        // The ground is painted under the middle of the view.
        int16_t px, py;
        HexToPixelCentre(int16_t(16 - gViewX), int16_t(14 - gViewY), px, py);
        EXPECT_NE(MapPixel(px, py), 0);

        std::vector<int16_t> road(gRoad, gRoad + kHexCount), river(gRiver, gRiver + kHexCount);
        for (int x = 0; x < 40; ++x) {
            gRoad[HexIndex(x, 12)] = kNoTile;
            gRiver[HexIndex(x, 16)] = kNoTile;
        }
        DrawMapView(false, 0);
        const std::vector<uint8_t> bare = MapPixels();
        std::copy(road.begin(), road.end(), gRoad);
        std::copy(river.begin(), river.end(), gRiver);
        // A unit or a wreck over a hex hides the middle of its piece.
        auto holdsObject = [](int x, int y) {
            for (int o = 0; o < kMapObjectCount; ++o)
                if (gLoc[o].x == x && gLoc[o].y == y) return true;
            return false;
        };
        int shown = 0, inView = 0;
        for (int x = 0; x < 40; ++x)
            for (int y : {12, 16}) {
                if ((y == 16 && x >= 29) || holdsObject(x, y)) continue;
                int area = 0;
                const int changed = ChangedAtHex(full, bare, x, y, &area);
                if (area == 0) continue;
                ++inView;
                shown += changed > 0;
            }
        EXPECT_GT(inView, 0);
        EXPECT_EQ(shown, inView);
        for (int x = 0; x < 40; ++x)
            for (int y : {2, 5, 8, 20, 24, 27})
                EXPECT_EQ(ChangedAtHex(full, bare, x, y), 0) << x << "," << y;
    }
}

// The objects, grid and labels over empty ground at two zoom levels, kept as golden pictures: they
// draw only this module's placing, turning and scaling of the icon shapes, not the terrain art.
TEST_F(MapDrawTest, ObjectsGridAndLabelsMatchTheGoldenPictures) {
    for (int i = 0; i < kHexCount; ++i)
        gTerrain[i] = gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
    std::memset(gEdge, 0, sizeof gEdge);
    gPref.PREF_HEX_SIDE = 1;
    gCursorHidden = 1;
    for (int16_t zoom : {3, 5}) {
        SetMapZoom(zoom);
        CentreViewOnHex(14, 12, true, 0);
        testkit::SaveLastFrame("mapview_objects_zoom" + std::to_string(zoom));
        ExpectGolden("mapview_objects_zoom" + std::to_string(zoom), MapPixels());
    }
}

TEST_F(MapDrawTest, NothingIsDrawnWhileDisplayDelaysAreOff) {
    gfx::FillPane(gPanes[0], 7);
    const size_t frames = winsys::scripted::Frames().size();
    gDisplayDelays = 0;
    DrawMapView(true, 0);
    EXPECT_EQ(winsys::scripted::Frames().size(), frames);
    EXPECT_EQ(MapPixel(100, 100), 7);
}

TEST_F(MapDrawTest, MarkedHexIsDrawnThroughTheHighlightTable) {
    gShowLabels = 0;
    gCursorHidden = 1;
    gViewX = gViewY = 0;
    DrawMapView(false, 0);
    const std::vector<uint8_t> plain = MapPixels();
    gBlock[HexIndex(3, 4)].displayMark = 1;
    DrawMapView(false, 0);
    const std::vector<uint8_t> marked = MapPixels();
    int16_t px, py;
    HexToPixelCentre(3, 4, px, py);
    const int w = gfx::PaneWidth(gPanes[0]);
    const size_t at = size_t(py) * size_t(w) + size_t(px);
    ASSERT_GE(plain[at], 16);
    ASSERT_LE(plain[at], 127);
    EXPECT_EQ(marked[at], plain[at] + 112);
    // A hex two away is untouched.
    HexToPixelCentre(6, 4, px, py);
    EXPECT_EQ(marked[size_t(py) * size_t(w) + size_t(px)], plain[size_t(py) * size_t(w) + size_t(px)]);
}

TEST_F(MapDrawTest, StackPlacesSpreadTopToBottom) {
    struct Case {
        int16_t zoom, k, n, dx, dy;
    };
    // (W + 1) / 2 across; (W + 1) x (k + 1) / (n + 1) down.
    const Case cases[] = {{4, 0, 1, 26, 26}, {4, 0, 3, 26, 13}, {4, 1, 3, 26, 26}, {4, 2, 3, 26, 39},
                          {0, 0, 2, 6, 4},   {5, 3, 4, 39, 63}, {4, -1, 0, 26, 26}};
    for (const Case& c : cases) {
        SetMapZoom(c.zoom);
        int16_t dx, dy;
        StackPlaceOffset(c.k, c.n, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.zoom << " " << c.k << "/" << c.n;
        EXPECT_EQ(dy, c.dy) << c.zoom << " " << c.k << "/" << c.n;
    }
}

TEST_F(MapDrawTest, FacingsMirrorAndTurnUnitShapes) {
    gViewX = gViewY = 0;
    auto draw = [](int16_t facing) {
        gfx::FillPane(gPanes[0], 0);
        DrawUnitShape(2, 2, gIconShapes[13][0], facing, 0, 1);
        return MapPixels();
    };
    const int w = gfx::PaneWidth(gPanes[0]);
    int16_t px, py;
    HexToPixel(2, 2, px, py);
    const int cx = px + 26, cy = py + 26;
    const std::vector<uint8_t> east = draw(0), west = draw(180), south = draw(90);
    // Facing 180 is the east picture mirrored left to right about the draw point, not turned upside down.
    int same = 0, total = 0;
    for (int y = cy - 20; y <= cy + 20; ++y)
        for (int x = cx - 20; x <= cx + 20; ++x) {
            // The mirror axis falls between pixels for an even width: one column of slack.
            const uint8_t a = east[size_t(y * w + x)];
            const int mx = 2 * cx - x;
            const uint8_t b0 = west[size_t(y * w + mx - 1)], b = west[size_t(y * w + mx)],
                          b1 = west[size_t(y * w + mx + 1)];
            if (a == 0 && b == 0) continue;
            ++total;
            same += a == b || a == b0 || a == b1;
        }
    ASSERT_GT(total, 100);
    EXPECT_GT(same * 10, total * 9);
    // Facing 90 turns it: the long axis of the hull now runs north to south.
    auto extent = [&](const std::vector<uint8_t>& p, bool horizontal) {
        int lo = 1000, hi = -1;
        for (int y = cy - 30; y <= cy + 30; ++y)
            for (int x = cx - 30; x <= cx + 30; ++x)
                if (p[size_t(y * w + x)] != 0) {
                    const int v = horizontal ? x : y;
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
        return hi - lo;
    };
    EXPECT_GT(extent(east, true), extent(east, false));
    EXPECT_GT(extent(south, false), extent(south, true));
}

TEST_F(MapDrawTest, HiddenObjectsShowOnlyToTheirOwner) {
    gShowLabels = 0;
    gCursorHidden = 1;
    CentreViewOnHex(22, 13, false, 1);
    const std::vector<uint8_t> owner = MapPixels();
    DrawMapView(false, 2);
    const std::vector<uint8_t> editor = MapPixels();
    DrawMapView(false, 0);
    const std::vector<uint8_t> enemy = MapPixels();
    RemoveObject(6);
    DrawMapView(false, 1);
    EXPECT_NE(owner, MapPixels()); // side 1 sees its hidden gun
    DrawMapView(false, 2);
    EXPECT_EQ(editor, MapPixels()); // the editors' side 2 owns nothing
    DrawMapView(false, 0);
    EXPECT_EQ(enemy, MapPixels()); // nor does side 0 see it
}

TEST_F(MapDrawTest, WreckSitsAtItsUnitsStackPlace) {
    gShowLabels = 0;
    gCursorHidden = 1;
    gViewX = gViewY = 0;
    // Unit 7 is second of two in its hex; its wreck stands elsewhere at that same place.
    maptest::PutUnit(8, 8, 13, 0, 43, 0);
    maptest::PutUnit(7, 8, 13, 0, 43, 0);
    ASSERT_EQ(gLoc[7].stackIndex, 0);
    RemoveObject(7);
    maptest::PutUnit(9, 3, 9, 0, 43, 0);
    PlaceObject(7, 3, 9); // 7 then 9: index 0 of 2
    PlaceObject(9, -1, -1);
    PlaceObject(9, 3, 9); // still 7, 9 by number
    ASSERT_EQ(gLoc[7].stackIndex, 0);
    ASSERT_EQ(gLoc[7].stackCount, 2);
    RemoveObject(int16_t(kObjWreckFirst + 7));
    DrawMapView(false, 0);
    const std::vector<uint8_t> before = MapPixels();
    PlaceObject(int16_t(kObjWreckFirst + 7), 10, 6);
    DrawMapView(false, 0);
    const std::vector<uint8_t> after = MapPixels();
    const int w = gfx::PaneWidth(gPanes[0]);
    long sumY = 0, count = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            sumY += long(i / size_t(w));
            ++count;
        }
    ASSERT_GT(count, 20);
    int16_t px, py;
    HexToPixel(10, 6, px, py);
    // Index 0 of 2 at full size: 53 / 3 = 17 below the cell top.
    EXPECT_NEAR(double(sumY) / count, py + 17, 4.0);
}

TEST_F(MapDrawTest, TargetPointsOfTheViewingSideShow) {
    gShowLabels = 0;
    gCursorHidden = 1;
    gViewX = gViewY = 0;
    DrawMapView(false, 0);
    const std::vector<uint8_t> before = MapPixels();
    uint8_t* t = gPri[0][3];
    t[0] = 1;
    t[1] = 1;
    t[2] = 4;
    t[3] = 0;
    t[4] = 5;
    t[5] = 0;
    DrawMapView(false, 1);
    EXPECT_EQ(MapPixels(), before); // side 1 does not see side 0's points
    DrawMapView(false, 0);
    EXPECT_NE(MapPixels(), before);
    std::memset(gPri, 0, sizeof gPri);
}

TEST_F(MapDrawTest, LabelsAndUnitIdsArePrintedOnTheMap) {
    gCursorHidden = 1;
    CentreViewOnHex(28, 9, false, 0);
    const std::vector<uint8_t> with = MapPixels();
    gShowLabels = 0;
    DrawMapView(false, 0);
    EXPECT_NE(MapPixels(), with);
    // An out-of-range label byte and an empty text show nothing.
    gShowLabels = 1;
    gBlock[HexIndex(28, 9)].label = 100;
    DrawMapView(false, 0);
    const std::vector<uint8_t> none = MapPixels();
    gBlock[HexIndex(28, 9)].label = 5;
    DrawMapView(false, 0);
    EXPECT_EQ(MapPixels(), none);
}

} // namespace

namespace {

int CountPixels(const std::vector<uint8_t>& p, int colour) {
    int n = 0;
    for (uint8_t c : p)
        n += c == colour;
    return n;
}

TEST_F(MapDrawTest, IdLabelsOfTheSelectedFormationInTheirColours) {
    gCursorHidden = 1;
    gShowLabels = 0;
    // Units 0..2 (the stack of tanks) form platoon 3, whose HQ is unit 0; unit 3 is in company 4.
    std::memset(gForm, 0, sizeof gForm);
    gForm[3].inUse = 1;
    gForm[3].hqLevel = 0;
    gForm[3].hqUnit = 0;
    gForm[3].parentHq = 3;
    gForm[4].inUse = 1;
    gForm[4].hqLevel = 1;
    gForm[4].hqUnit = 3;
    gForm[4].parentHq = 65535;
    for (int16_t u = 0; u < 3; ++u) {
        gUnit[u].formation = 3;
        gUnit[u].formationSlot = uint8_t(u);
    }
    gUnit[3].formation = 4;
    gSelectedFormation = 3;
    CentreViewOnHex(13, 12, false, 0);
    const std::vector<uint8_t> off = MapPixels();
    gShowUnitIds = 1;
    DrawMapView(false, 0);
    const std::vector<uint8_t> on = MapPixels();
    EXPECT_GT(CountPixels(on, 240), CountPixels(off, 240)); // the formation's HQ
    EXPECT_GT(CountPixels(on, 14), CountPixels(off, 14));   // its other units
    EXPECT_GT(CountPixels(on, 10), CountPixels(off, 10));   // the company of its parent HQ unit
    // Another side's view labels none of them.
    DrawMapView(false, 1);
    const std::vector<uint8_t> other = MapPixels();
    gShowUnitIds = 0;
    DrawMapView(false, 1);
    EXPECT_EQ(other, MapPixels());
}

TEST_F(MapDrawTest, AircraftThrowShadowsOnlyAboveTheGround) {
    gCursorHidden = 1;
    gShowLabels = 0;
    for (int16_t u = 0; u < 8; ++u)
        RemoveObject(u);
    maptest::PutUnit(0, 15, 15, 0, 44, 0);
    gUnit[0].unitClass = 44; // an aircraft class
    gLoc[0].height = 0;
    CentreViewOnHex(15, 15, false, 0);
    const int shadowAtZero = CountPixels(MapPixels(), 83);
    gLoc[0].height = 40;
    DrawMapView(false, 0);
    EXPECT_GT(CountPixels(MapPixels(), 83), shadowAtZero + 20);
}

} // namespace

namespace {

// Every sample icon drawn once on a sheet of cells: each shows the shapes the icon table names,
// which the sample folder holds, those of one shape (4, 10, 23) and their own sets (7) among them.
TEST_F(MapDrawTest, SampleIconsAllDrawSomething) {
    SetMapZoom(2);
    gViewX = gViewY = 0;
    gfx::FillPane(gPanes[0], 0);
    for (int icon = 0; icon < 80; ++icon) {
        const int16_t c = int16_t(icon % 10), r = int16_t(icon / 10 * 2); // even rows, so none overlap
        const int before = CountPixels(MapPixels(), 0);
        DrawUnitShape(c, r, gIconShapes[icon][0], 0, 0, 1);
        DrawUnitShape(c, r, gIconShapes[icon][1], 30, 0, 1);
        EXPECT_LT(CountPixels(MapPixels(), 0), before - 20) << "icon " << icon;
    }
    RefreshScreenForPane(0);
    testkit::SaveLastFrame("sample_icons");
}

} // namespace

namespace {

// Field works stand on the map as marker objects: at any zoom each shows on its hex to the side
// that owns it; a hidden one (a minefield) not to the other side, one in the open (wire) to both.
TEST_F(MapDrawTest, FieldWorksShowOnTheirHexes) {
    gCursorHidden = 1;
    gShowLabels = 0;
    struct Work {
        int object;
        int16_t x, y;
        uint16_t shape;
        int16_t direction1;
        uint8_t hidden;
    };
    const Work works[] = {
        {5221 + 3, 12, 10, 1491, 1004, 0}, // wire
        {5221 + 4, 16, 10, 1426, 10, 1},   // a minefield
        {2021 + 1, 12, 14, 1421, 10, 0},   // dragon's teeth
        {2221 + 6, 16, 14, 1430, -1, 1},   // a vehicle's trench
    };
    // The smallest zooms, where a marker is a few pixels, and the largest.
    for (int16_t zoom : {0, 1, 5})
        for (const Work& w : works) {
            SetMapZoom(zoom);
            CentreViewOnHex(14, 12, false, 0);
            RemoveObject(int16_t(w.object));
            DrawMapView(false, 1);
            const std::vector<uint8_t> bareOther = MapPixels();
            DrawMapView(false, 0);
            const std::vector<uint8_t> bare = MapPixels();
            MapObjectRecord& m = gLoc[w.object];
            m.shape0 = w.shape;
            m.direction0 = 5;
            m.shape1 = kNoShape;
            m.direction1 = w.direction1;
            m.owner = 0;
            m.hidden = w.hidden;
            PlaceObject(int16_t(w.object), w.x, w.y);
            DrawMapView(false, 0);
            EXPECT_GT(ChangedAtHex(MapPixels(), bare, w.x, w.y), 0) << w.object << " at zoom " << zoom;
            DrawMapView(false, 1);
            EXPECT_EQ(ChangedAtHex(MapPixels(), bareOther, w.x, w.y) > 0, w.hidden == 0)
                << w.object << " seen by the other side at zoom " << zoom;
            RemoveObject(int16_t(w.object));
        }
}

} // namespace

namespace {

// Trees and orchards as the editor's tools plant them, and smoke as a burst lays it, take tile
// indices from 0 of their sheets (not from the 31 of ground tiles): on the sample terrain each shows
// on its hex at every zoom.
TEST_F(MapDrawTest, ToolTreesOrchardsAndSmokeShowAtEveryZoom) {
    gCursorHidden = 1;
    gShowLabels = 0;
    const int16_t y = 9;
    struct Case {
        const char* what;
        int16_t x;
        std::function<void(int16_t)> lay;
    } cases[] = {
        {"trees", 4, [](int16_t x) { ApplyEditorTool(x, y, 13); }},
        {"orchard", 8, [](int16_t x) { ApplyEditorTool(x, y, 48); }},
        {"smoke", 12,
         [](int16_t x) {
             gSmoke[HexIndex(x, y)] = int16_t(gTerrainDef[kTerrainSmoke].sheet * kTilesPerSheet + 3);
         }},
    };
    for (const Case& c : cases)
        for (int16_t zoom = 0; zoom < kZoomLevels; ++zoom) {
            const int i = HexIndex(c.x, y);
            gField[i] = gSmoke[i] = kNoTile;
            gBlock[i].flags &= ~kHexTrees;
            SetMapZoom(zoom);
            CentreViewOnHex(c.x, y, false, 0);
            DrawMapView(false, 0);
            const std::vector<uint8_t> bare = MapPixels();
            c.lay(c.x);
            DrawMapView(false, 0);
            int area = 0;
            EXPECT_GT(ChangedAtHex(MapPixels(), bare, c.x, y, &area), area / 20)
                << c.what << " at zoom " << zoom;
            EXPECT_GT(area, 0);
            if (zoom == 2) {
                RefreshScreenForPane(0);
                testkit::SaveLastFrame(std::string("sample_tool_") + c.what + "_zoom2");
            }
        }
}

} // namespace
