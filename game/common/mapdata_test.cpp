/*
 * Checks the map tables' sizes and index order, then the hex bounds and label lookups. The tests
 * work on the global map tables and size themselves, so the second one clears them before and
 * after use.
 */
#include "game/common/mapdata.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MapData, StoredSizesAndColumnMajorOrder) {
    // The save blocks carry these tables whole.
    EXPECT_EQ(sizeof gBlock, 480000u);
    // 32000 hexes x 13 packed bytes; padding in the record would change the stored size.
    EXPECT_EQ(sizeof gEdge, 416000u);
    EXPECT_EQ(sizeof gTerrain, 64000u);
    EXPECT_EQ(sizeof gTerId, 64000u);
    EXPECT_EQ(sizeof gMine, 32000u);
    EXPECT_EQ(sizeof gMapText, 6400u);
    // The last record starts at 31999 x 15 = 479985 bytes, which leaves exactly one record before
    // the end of the table.
    EXPECT_EQ(reinterpret_cast<const char*>(&gBlock[HexIndex(159, 199)]) -
                  reinterpret_cast<const char*>(gBlock),
              479985);
    EXPECT_EQ(HexIndex(159, 199), 31999);
    EXPECT_EQ(HexIndex(1, 0), 200);
}

TEST(MapData, BoundsAndLabels) {
    ClearMapData();
    // A map smaller than the tables makes IsOnMap and HexAt disagree: hex (30, 5) is off this map
    // but still has a record.
    gMaxX = 30;
    gMaxY = 20;
    const int hexes[][3] = {{0, 0, 1}, {29, 19, 1}, {30, 5, 0}, {5, 20, 0}, {-1, 5, 0}, {5, -1, 0}};
    for (const auto& h : hexes)
        EXPECT_EQ(IsOnMap(h[0], h[1]), h[2] != 0) << h[0] << "," << h[1];
    EXPECT_NE(HexAt(159, 199), nullptr); // beyond the map in play, still inside the tables
    EXPECT_EQ(HexAt(160, 0), nullptr);
    EXPECT_EQ(HexAt(0, 200), nullptr);
    EXPECT_EQ(HexAt(-1, 0), nullptr);

    gBlock[HexIndex(3, 3)].label = 5; // a label whose entry is empty shows nothing
    EXPECT_EQ(MapLabelText(gBlock[HexIndex(3, 3)].label), nullptr);
    std::strcpy(gMapText[5], "Hill 112");
    EXPECT_STREQ(MapLabelText(5), "Hill 112");
    // All 64 bytes are filled, so MapLabelText has to write a zero into the last one, leaving 63
    // characters.
    std::memset(gMapText[7], 'x', kMapTextLength); // no terminator in the entry
    EXPECT_EQ(std::strlen(MapLabelText(7)), 63u);
    // Entry 0 gets text so that its null result can come only from the range check.
    std::strcpy(gMapText[0], "never a label");
    for (int label : {0, 100, 255, -1})
        EXPECT_EQ(MapLabelText(label), nullptr) << label;
    // Later tests in the same process share these globals, so the full map size is put back too.
    ClearMapData();
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
}

} // namespace
