/*
 * Tests the default names at the edges of their ranges, the length of every name and the battle
 * fields of chosen rows, which ties the name list to the region table kept elsewhere.
 */
#include "game/setup/locationtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(LocationTable, NamesAndRowsOfThePlaces) {
    EXPECT_STREQ(LocationDefaultName(0), "Northern Europe");
    EXPECT_STREQ(LocationDefaultName(148), "Gallabat, East Africa");
    EXPECT_STREQ(LocationDefaultName(250), "Shatt al-Arab");
    EXPECT_STREQ(gRegionNames[196], "Djebel Bou Aoukaz, Tunisia");
    EXPECT_STREQ(LocationDefaultName(251), "None");
    EXPECT_STREQ(LocationDefaultName(349), "None");
    EXPECT_STREQ(LocationDefaultName(350), "");
    EXPECT_STREQ(LocationDefaultName(-1), "");
    // The limit of 30 equals the picker's name length, so a default name would also fit its buffer
    // uncut.
    for (int row = 0; row < kRegionNameCount; ++row)
        EXPECT_LE(std::strlen(gRegionNames[row]), 30u) << row;

    const LocationRowFields falklands = LocationRow(240);
    EXPECT_EQ(falklands.nationA, 45);
    EXPECT_EQ(falklands.nationB, 7);
    EXPECT_EQ(falklands.year, 82);
    // Deserts are desert terrain, jungles summer terrain of region code 3, the north has winters.
    for (int row : {3, 12, 32, 142, 143, 250})
        EXPECT_EQ(LocationRow(row).terrainCode, 0) << row;
    for (int row : {4, 73, 88, 116, 168, 200})
        EXPECT_EQ(LocationRow(row).terrainCode, 1) << row;
    // Codes from 3 up are a winter chance, so these rows need at least 60 percent.
    for (int row : {7, 15, 17, 23, 125, 141})
        EXPECT_GE(LocationRow(row).terrainCode, 60) << row;
    EXPECT_EQ(LocationRow(250).water, 1); // the Shatt al-Arab
    EXPECT_EQ(LocationRow(221).water, 2); // Anzio's beaches
    // Row 300 has no name but lies inside the table; row 400 lies outside and gives the zero
    // defaults.
    EXPECT_EQ(LocationRow(300).terrainCode, 0);
    EXPECT_EQ(LocationRow(400).nationA, 0);
}

} // namespace
