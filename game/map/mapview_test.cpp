#include "game/map/mapview.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"

namespace {

// The map pane of the 640 by 480 layout (534 by 420 at y 18) and a 160 x 200 map, no display.
class MapViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(gPaneRects, 0, sizeof gPaneRects);
        SetRect(0, 0, 18, 534, 438);
        SetRect(7, 538, 399, 638, 479);
        gMaxX = 160;
        gMaxY = 200;
        gViewX = gViewY = 0;
        gDisplayDelays = 0; // nothing is drawn: these tests are about the numbers
        gScrollSpeed = 0;
        gScrollSensitivity = 12;
        gScreenWidth = 640;
        gScreenHeight = 480;
        std::memset(gLoc, 0xFF, sizeof gLoc);
        std::memset(gUnit, 0, sizeof gUnit);
        std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
        gUnitCount = 0;
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gLastClickX = gLastClickY = gLastClickPct = -1;
        gLeftButton = gRightButton = 0;
        gArrowUp = gArrowDown = gArrowLeft = gArrowRight = 0;
        SetMapZoom(4);
    }
    static void SetRect(int pane, int x0, int y0, int x1, int y1) {
        gPaneRects[pane][0] = int16_t(x0);
        gPaneRects[pane][1] = int16_t(y0);
        gPaneRects[pane][2] = int16_t(x1);
        gPaneRects[pane][3] = int16_t(y1);
    }
    // A unit in use on a hex, owned by side, hidden or not.
    static void PutUnit(int16_t u, int16_t x, int16_t y, int side, bool hidden = false) {
        gUnit[u].inUse = 1;
        gUnit[u].side = uint8_t(side);
        if (gUnitCount <= u) gUnitCount = int16_t(u + 1);
        gLoc[u].owner = uint16_t(side);
        gLoc[u].hidden = hidden ? 1 : 0;
        PlaceObject(u, x, y);
    }
    // Screen point of the centre of view cell (c, r).
    static void CellCentre(int16_t c, int16_t r, int32_t& sx, int32_t& sy) {
        int16_t px, py;
        HexToPixel(c, r, px, py);
        sx = px + ZoomStepX(gZoom) / 2 + gPaneRects[0][0];
        sy = py + ZoomStepX(gZoom) / 2 + gPaneRects[0][1];
    }
};

TEST_F(MapViewTest, ViewSizeAndGeometryPerZoom) {
    struct Row {
        int16_t zoom, w, v, s, t, m, cols, rows;
    };
    // 534 by 420 pane: cols (534 - M) / W, rows (420 - T) / V.
    const Row rows[] = {
        {0, 11, 7, 6, 3, 5, 48, 59},     {1, 23, 18, 12, 5, 11, 22, 23}, {2, 35, 27, 18, 8, 17, 14, 15},
        {3, 47, 36, 24, 11, 23, 10, 11}, {4, 52, 44, 26, 13, 26, 9, 9},  {5, 78, 66, 39, 20, 39, 6, 6},
    };
    for (const Row& r : rows) {
        SetMapZoom(r.zoom);
        EXPECT_EQ(ZoomStepX(r.zoom), r.w) << r.zoom;
        EXPECT_EQ(ZoomStepY(r.zoom), r.v) << r.zoom;
        EXPECT_EQ(ZoomShift(r.zoom), r.s) << r.zoom;
        EXPECT_EQ(ZoomTop(r.zoom), r.t) << r.zoom;
        EXPECT_EQ(ZoomMargin(r.zoom), r.m) << r.zoom;
        EXPECT_EQ(gViewCols, r.cols) << r.zoom;
        EXPECT_EQ(gViewRows, r.rows) << r.zoom;
    }
    SetMapZoom(7); // out of range: full size
    EXPECT_EQ(gZoom, 4);
    EXPECT_EQ(gViewCols, 9);
}

TEST_F(MapViewTest, HexToPixelShiftsOddMapRows) {
    struct Case {
        int16_t viewY, c, r, px, py;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},    {0, 0, 1, 26, 44}, {0, 2, 2, 104, 88}, // odd map row shifted half a hex
        {1, 0, 0, 26, 0},   {1, 0, 1, 0, 44},                      // the shift moves to even view rows
        {-1, 0, 0, -26, 0},                                        // odd negative row: remainder -1
    };
    for (const Case& k : cases) {
        gViewY = k.viewY;
        int16_t px, py;
        HexToPixel(k.c, k.r, px, py);
        EXPECT_EQ(px, k.px) << k.viewY << " " << k.c << "," << k.r;
        EXPECT_EQ(py, k.py) << k.viewY << " " << k.c << "," << k.r;
    }
    gViewY = 0;
    int16_t px, py;
    HexToPixelCentre(1, 1, px, py);
    EXPECT_EQ(px, 52 + 26 + 26);
    EXPECT_EQ(py, 44 + 26);
}

TEST_F(MapViewTest, PixelToHexFindsEveryCellCentreAtEveryZoom) {
    for (int16_t zoom = 0; zoom < 6; ++zoom) {
        SetMapZoom(zoom);
        for (int16_t viewY : {0, 1}) {
            gViewX = 3;
            gViewY = viewY;
            for (int16_t c = 0; c < gViewCols; ++c)
                for (int16_t r = 0; r < gViewRows; ++r) {
                    int32_t sx, sy;
                    CellCentre(c, r, sx, sy);
                    int16_t x = 0, y = 0, pct = 0;
                    ASSERT_TRUE(PixelToHex(0, sx, sy, x, y, pct)) << zoom << " " << c << "," << r;
                    ASSERT_EQ(x, gViewX + c) << "zoom " << zoom << " cell " << c << "," << r;
                    ASSERT_EQ(y, gViewY + r) << "zoom " << zoom << " cell " << c << "," << r;
                    ASSERT_EQ(pct, (ZoomStepX(zoom) / 2) * 100 / ZoomStepX(zoom));
                }
        }
    }
}

TEST_F(MapViewTest, PixelToHexEdgeCases) {
    int16_t x = 7, y = 8, pct = 9;
    // Outside the pane: false, outputs untouched.
    EXPECT_FALSE(PixelToHex(0, 10, 17, x, y, pct));
    EXPECT_FALSE(PixelToHex(0, 534, 100, x, y, pct));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(pct, 9);
    // Equidistant from cells (0, 0) and (1, 0) (centres 26 and 78 apart on one row): the lower column wins.
    ASSERT_TRUE(PixelToHex(0, 52, 18 + 26, x, y, pct));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The top vertex of a hex gives a small percentage, its bottom point a little above 100.
    ASSERT_TRUE(PixelToHex(0, 26, 18 + 1, x, y, pct));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(pct, 1);
    // A view scrolled wholly beyond the map: no hex, (-1, -1).
    gViewX = 200;
    EXPECT_FALSE(PixelToHex(0, 100, 100, x, y, pct));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(pct, 0);
}

TEST_F(MapViewTest, ClampsOfViewAndHex) {
    gViewX = -5;
    gViewY = 500;
    ClampViewOrigin();
    EXPECT_EQ(gViewX, 0);
    EXPECT_EQ(gViewY, 200 - 9 - 1);
    // A map narrower than the view leaves the origin negative: the map is drawn shifted right.
    gMaxX = 6;
    gViewX = 0;
    ClampViewOrigin();
    EXPECT_EQ(gViewX, 6 - 9 - 1);

    struct Case {
        int16_t x, y, cx, cy;
        bool changed;
    };
    gMaxX = 60;
    gMaxY = 40;
    const Case cases[] = {{5, 5, 5, 5, false},
                          {-1, 5, 0, 5, true},
                          {60, 39, 59, 39, true},
                          {3, 40, 3, 39, true},
                          {-7, -7, 0, 0, true}};
    for (const Case& k : cases) {
        int16_t x = k.x, y = k.y;
        EXPECT_EQ(ClampHexToMap(x, y), k.changed);
        EXPECT_EQ(x, k.cx);
        EXPECT_EQ(y, k.cy);
    }
}

TEST_F(MapViewTest, CentreKeepsOverviewWithView) {
    CentreViewOnHex(159, 199, false, 0);
    EXPECT_EQ(gViewX, 160 - 9 - 1);
    EXPECT_EQ(gViewY, 200 - 9 - 1);
    EXPECT_EQ(gOverviewX, gViewX);
    EXPECT_EQ(gOverviewY, gViewY);
    CentreViewOnHex(20, 30, false, 0);
    EXPECT_EQ(gViewX, 20 - 4);
    EXPECT_EQ(gViewY, 30 - 4);
}

TEST_F(MapViewTest, StackBandsPickUnitsTopToBottom) {
    PutUnit(7, 10, 10, 0);
    PutUnit(2, 10, 10, 0);
    PutUnit(5, 10, 10, 0);
    // Stacked by unit number: 2, 5, 7; bands 0..32, 33..65, 66..99.
    struct Case {
        int16_t pct, unit;
    };
    const Case cases[] = {{-3, -1}, {0, 2},  {32, 2},   {33, 5},  {65, 5},
                          {66, 7},  {99, 7}, {100, -1}, {104, -1}};
    for (const Case& k : cases)
        EXPECT_EQ(UnitInStackAt(10, 10, k.pct, 0), k.unit) << k.pct;
    // A hidden enemy is not seen by side 0 but is by its own side and by a side of -1.
    PutUnit(9, 12, 12, 1, true);
    EXPECT_EQ(UnitInStackAt(12, 12, 50, 0), -1);
    EXPECT_EQ(UnitInStackAt(12, 12, 50, 1), 9);
    EXPECT_EQ(UnitInStackAt(12, 12, 50, -1), 9);
}

TEST_F(MapViewTest, LeftClickPicksTheStackMemberUnderTheMouse) {
    PutUnit(1, 2, 2, 0);
    PutUnit(3, 2, 2, 0);
    PutUnit(4, 2, 2, 0);
    int16_t px, py;
    HexToPixel(2, 2, px, py);
    // 40 % down the hex (W = 52): the second of three.
    gMouseX = px + 26 + gPaneRects[0][0];
    gMouseY = py + 21 + gPaneRects[0][1];
    gLeftButton = 1;
    ASSERT_TRUE(HandleMapLeftClick());
    EXPECT_EQ(gLeftButton, 0);
    EXPECT_EQ(gSelectedUnit, 3);
    EXPECT_EQ(gCursorX, 2);
    EXPECT_EQ(gCursorY, 2);
    // The same spot again keeps the selection, even when the stack has changed since.
    gSelectedUnit = 4;
    gLeftButton = 1;
    ASSERT_TRUE(HandleMapLeftClick());
    EXPECT_EQ(gSelectedUnit, 4);
    // No button, or a click outside the map pane: no map click.
    EXPECT_FALSE(HandleMapLeftClick());
    gMouseX = 600;
    gLeftButton = 1;
    EXPECT_FALSE(HandleMapLeftClick());
    EXPECT_EQ(gLeftButton, 0);
}

TEST_F(MapViewTest, LeftClickFallsBackOnCountedHexAndRightClickBySide) {
    PutUnit(6, 4, 4, 1, true); // hidden enemy
    PutUnit(8, 4, 4, 0);
    int16_t px, py;
    HexToPixel(4, 4, px, py);
    gMouseX = px + 26 + gPaneRects[0][0];
    gMouseY = py + 5 + gPaneRects[0][1]; // top band: the hidden enemy's
    gLeftButton = 1;
    ASSERT_TRUE(HandleMapLeftClick());
    EXPECT_EQ(gSelectedUnit, -1);
    // Counted by the computer's occupancy map: the first unit the side sees on the hex.
    gHexOccupancy[HexIndex(4, 4)] = 2;
    gLastClickX = -1;
    gLeftButton = 1;
    ASSERT_TRUE(HandleMapLeftClick());
    EXPECT_EQ(gSelectedUnit, 8);
    // The right click of side 1 sees its own hidden unit; a negative side sees all.
    gLastClickX = -1;
    gRightButton = 1;
    ASSERT_TRUE(HandleMapRightClick(1));
    EXPECT_EQ(gSelectedUnit, 6);
    gLastClickX = -1;
    gRightButton = 1;
    ASSERT_TRUE(HandleMapRightClick(0));
    EXPECT_EQ(gSelectedUnit, -1);
}

TEST_F(MapViewTest, EdgeAndKeyScrolling) {
    gViewX = 20;
    gViewY = 20;
    gOverviewX = 20;
    gOverviewY = 20;
    // Top-left corner: left first, up only when the view cannot move left.
    gMouseX = 0;
    gMouseY = 0;
    EXPECT_TRUE(ScrollViewByKeysOrEdge());
    EXPECT_EQ(gViewX, 18);
    EXPECT_EQ(gViewY, 20);
    EXPECT_EQ(gOverviewX, 18);
    gViewX = 0;
    EXPECT_TRUE(ScrollViewByKeysOrEdge());
    EXPECT_EQ(gViewX, 0);
    EXPECT_EQ(gViewY, 18);
    // In the overview box nothing scrolls; in the middle nothing either.
    gMouseX = 600;
    gMouseY = 470;
    EXPECT_FALSE(ScrollViewByKeysOrEdge());
    gMouseX = 300;
    gMouseY = 200;
    EXPECT_FALSE(ScrollViewByKeysOrEdge());
    // Arrow keys: one step of the zoom's scroll step, the first pending direction, counters cleared.
    SetMapZoom(0);
    gViewX = 40;
    gViewY = 40;
    gArrowDown = 2;
    gArrowRight = 1;
    EXPECT_TRUE(ScrollViewByKeysOrEdge());
    EXPECT_EQ(gViewY, 56);
    EXPECT_EQ(gViewX, 40);
    EXPECT_EQ(gArrowRight, 0);
}

TEST_F(MapViewTest, CursorKeepsInView) {
    gViewX = 10;
    gViewY = 10;
    gCursorX = 11; // second column: the view moves two columns left
    gCursorY = 14;
    KeepCursorInView();
    EXPECT_EQ(gViewX, 8);
    EXPECT_EQ(gViewY, 10);
    gCursorX = 50; // outside: recentred
    gCursorY = 60;
    KeepCursorInView();
    EXPECT_EQ(gViewX, 46);
    EXPECT_EQ(gViewY, 56);
    // Stepping the cursor off the map keeps it on the edge.
    gCursorX = 1;
    gCursorY = 0;
    MoveCursorInDirection(3, false, false, 4);
    EXPECT_EQ(gCursorX, 0);
    EXPECT_EQ(gCursorY, 0);
}

} // namespace
