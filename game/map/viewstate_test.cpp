/*
 * Checks the zoom fallback, the view reset and the choice of unit icons against literal values.
 * The tests work on the game's global arrays, so they first fill them with values that differ from
 * the expected result, then call the function and compare. The icon test clears the unit table
 * before and after itself, since later tests in the same process share it.
 */
#include "game/map/viewstate.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"

namespace {

TEST(SetMapZoom, TableAndFallback) {
    struct Case {
        int16_t level, zoom;
        int32_t scale;
        int16_t step;
    };
    // Levels 7 and -1 lie on either side of the table and must both end as zoom 4 with its scale
    // 65536 and step 2.
    const Case cases[] = {{0, 0, 15000, 16}, {1, 1, 30000, 8}, {2, 2, 45000, 4}, {3, 3, 60000, 2},
                          {4, 4, 65536, 2},  {5, 5, 98304, 2}, {7, 4, 65536, 2}, {-1, 4, 65536, 2}};
    for (const Case& c : cases) {
        SetMapZoom(c.level);
        EXPECT_EQ(gZoom, c.zoom) << c.level;
        EXPECT_EQ(gZoomScale, c.scale) << c.level;
        EXPECT_EQ(gScrollStep, c.step) << c.level;
    }
}

TEST(ResetMapViewState, StartState) {
    // Start from values that differ from the reset state, so that a variable the reset forgot
    // would show.
    gViewX = 30;
    gViewY = 40;
    gCursorX = 0;
    gCursorY = 0;
    gCursorHidden = 1;
    SetMapZoom(1);
    gLoc[123].x = 5;
    gLoc[123].shape0 = 7;
    ResetMapViewState();
    EXPECT_EQ(gViewX, 0);
    EXPECT_EQ(gViewY, 0);
    EXPECT_EQ(gZoom, 4);
    EXPECT_EQ(gZoomScale, 65536);
    EXPECT_EQ(gMapPane, 0);
    EXPECT_EQ(gGridLayout, 1);
    EXPECT_EQ(gCursorX, 1);
    EXPECT_EQ(gCursorY, 1);
    EXPECT_EQ(gCursorHidden, 0);
    EXPECT_EQ(gCursorTile, 23 * 250 + 1);
    EXPECT_EQ(int(gLoc[123].x), -1);
    EXPECT_EQ(int(gLoc[123].y), -1);
    EXPECT_EQ(int(gLoc[123].shape0), kNoShape);
    EXPECT_EQ(int(gLoc[31999].shape1), kNoShape);
}

TEST(SetUnitIconShapes, IconBySeasonAndRegion) {
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 3;
    struct Case {
        uint8_t season, region;
        uint16_t winterIcon, desertIcon, expected;
    };
    // Summer icon 4, winter icon 10, desert icon 0 (icon 0's shapes are 0 and 1).
    const Case cases[] = {
        {2, 0, 10, 0, 10}, {2, 0, 0, 0, 4},    {2, 3, 10, 0, 4},  {2, 3, 10, 12, 4}, {0, 3, 10, 12, 12},
        {0, 0, 10, 0, 4},  {1, 0, 10, 12, 12}, {1, 1, 10, 12, 4}, {1, 3, 10, 12, 4},
    };
    // Season 2 is winter here: region 0 takes icon 10, but region 3 stays at 4 although a winter
    // icon is set. Season 0 is desert and takes icon 12 in region 3, while season 1 takes it in
    // region 0 alone.
    for (const Case& c : cases) {
        gScenario.season = c.season;
        gScenario.region = c.region;
        gUnit[2].icon = 4;
        gUnit[2].winterIcon = c.winterIcon;
        gUnit[2].desertIcon = c.desertIcon;
        // An owner that no case expects, so the check below proves the call wrote it.
        gLoc[2].owner = 9;
        SetUnitIconShapes(1, 2);
        EXPECT_EQ(int(gLoc[2].owner), 1);
        EXPECT_EQ(int(gLoc[2].shape0), gIconShapes[c.expected][0]) << int(c.season) << " " << int(c.region);
        EXPECT_EQ(int(gLoc[2].shape1), gIconShapes[c.expected][1]) << int(c.season) << " " << int(c.region);
    }
    EXPECT_EQ(gIconShapes[0][0], 0);
    EXPECT_EQ(gIconShapes[0][1], 1);
    EXPECT_EQ(gIconShapes[4][1], 6976);
    EXPECT_EQ(gIconShapes[10][0], 19);
    EXPECT_EQ(gIconShapes[10][1], kNoShape);

    // The three calls that follow must return before writing, which leaves these marker values in
    // place.
    gLoc[2].owner = 9;
    gLoc[2].shape0 = 77;
    SetUnitIconShapes(2, 2); // no such side
    SetUnitIconShapes(0, 3); // at gUnitCount
    SetUnitIconShapes(0, -1);
    EXPECT_EQ(int(gLoc[2].owner), 9);
    EXPECT_EQ(int(gLoc[2].shape0), 77);

    gUnit[1].icon = 9000; // past the icon table
    SetUnitIconShapes(0, 1);
    EXPECT_EQ(int(gLoc[1].shape0), kNoShape);
    EXPECT_EQ(int(gLoc[1].shape1), kNoShape);
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
}

} // namespace
