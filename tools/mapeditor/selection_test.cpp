/*
 * Checks zone selection, copy, cut, paste and the clearing of damage and terrain by running them
 * on the map tables and reading the results back. Before each test the fixture stamps the hexes
 * with their own column and row, so the stamp found on a pasted hex names its source. Tests move
 * the cursor globals to mark a zone, call a routine, then compare stamps, tiles, flags, object
 * locations and the captured printed lines. The selection, the paste buffer and the unit count are
 * globals, so they are reset between tests. The map is 40 x 30 unless a test calls UseMap.
 */
#include "tools/mapeditor/selection.h"

#include "tools/mapeditor/editor_fixture.h"

#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/forces/mapobjects.h"
#include "game/map/terrain.h"
#include "platform/winsys/scripted.h"

namespace {

using namespace mapeditor;
using editortest::Printed;

// Each hex carries its own column and row in its second terrain word, so a pasted hex tells where
// it came from; the border passes after a paste leave that word alone.
int16_t Origin(int x, int y) {
    // The cast wraps above 32767: column 39, row 29 gives 39029, held as -26507. Comparisons still
    // work because both sides go through the same cast, and no two hexes of a 40 x 30 map share a
    // stamp.
    return int16_t(x * 1000 + y);
}
int16_t OriginAt(int x, int y) {
    return gBlock[HexIndex(x, y)].sightCost;
}

void LabelEveryHex() {
    // The loops cover the full tables and not just the current map, so a write past the map's edge
    // also changes a stamp.
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            HexRecord& h = gBlock[HexIndex(x, y)];
            h.sightCost = Origin(x, y);
            h.coverHeight = 2;
            // Runs from 1 to 90 and is never 0, so a label cleared to 0 can be told from one left
            // alone.
            h.label = uint8_t(1 + (x + y) % 90);
        }
}

// Base ground may use any tile of its kind's run, so the terrain tile is tested against a range
// and not one number. A kind with no tile count is taken to have one tile. The other layers must
// hold kNoTile.
bool IsBlankGround(int x, int y) {
    const int i = HexIndex(x, y);
    const TerrainDefinition& d = gTerrainDef[size_t(gBaseTerrainKind)];
    const int first = kTilesPerSheet * d.sheet + kFirstBaseTile;
    const int count = d.tileCount > 0 ? d.tileCount : 1;
    return gTerId[i] == gBaseTerrainKind && gTerrain[i] >= first && gTerrain[i] < first + count &&
           gRiver[i] == kNoTile && gRoad[i] == kNoTile && gPaved[i] == kNoTile && gField[i] == kNoTile &&
           gSmoke[i] == kNoTile;
}

// Both coordinates must be -1; an object with only one of them cleared does not pass.
bool OffMap(int object) {
    return gLoc[object].x == -1 && gLoc[object].y == -1;
}

// Marks the unit in use and raises gUnitCount past its number before placing it: unit 7 on an
// empty list makes the count 8, and a later unit 4 leaves it at 8.
void PutUnit(int16_t unit, int16_t x, int16_t y) {
    gUnit[unit].inUse = 1;
    if (gUnitCount <= unit) gUnitCount = int16_t(unit + 1);
    PlaceObject(unit, x, y);
}

// Gives each test stamped hexes, no counted units, an empty buffer and no selection. Select works
// through the cursor as the editor does, and MarkedHexes counts over the whole table, so marks
// outside the zone or off the map are counted too.
class SelectionTest : public editortest::MapTablesTest {
  protected:
    void SetUp() override {
        MapTablesTest::SetUp();
        LabelEveryHex();
        gUnitCount = 0;
        ClearPasteBuffer();
        CancelSelection();
    }
    void TearDown() override {
        // PutUnit sets inUse and SetUp here resets only the count, so the flags are cleared before
        // the next test.
        for (UnitRecord& u : gUnit)
            u.inUse = 0;
        gUnitCount = 0;
        MapTablesTest::TearDown();
    }
    // The two corners may come in any order; the first becomes the anchor and the second the
    // corner.
    static void Select(int x0, int y0, int x1, int y1) {
        gCursorX = int16_t(x0);
        gCursorY = int16_t(y0);
        SetSelectionAnchor();
        gCursorX = int16_t(x1);
        gCursorY = int16_t(y1);
        SetSelectionCorner();
    }
    static int MarkedHexes() {
        int n = 0;
        for (const HexRecord& h : gBlock)
            n += h.displayMark != 0;
        return n;
    }
};

TEST_F(SelectionTest, ASingleHexIsNoZoneAndAZoneDrawnBackwardsIsNormalisedByTheCopy) {
    Select(12, 9, 12, 9);
    EXPECT_EQ(gMapSelection.zoneSet, 0) << "Set on the anchor hex itself";
    EXPECT_EQ(gMapSelection.selecting, 1);
    EXPECT_EQ(MarkedHexes(), 1);
    EXPECT_FALSE(CopySelection(false)) << "COPY needs a zone";

    // Columns 10 to 14 and rows 8 to 12 make 5 x 5 = 25 marked hexes. Hex 9,8 lies just left of
    // them and must stay unmarked.
    Select(14, 12, 10, 8); // from bottom right to top left
    EXPECT_EQ(gMapSelection.zoneSet, 1);
    EXPECT_EQ(MarkedHexes(), 25);
    EXPECT_EQ(+gBlock[HexIndex(9, 8)].displayMark, 0);
    ASSERT_TRUE(CopySelection(false));
    // The anchor was set at 14,12; after the copy it holds the smallest column and row and the
    // corner the largest.
    EXPECT_EQ(gMapSelection.anchorX, 10);
    EXPECT_EQ(gMapSelection.anchorY, 8);
    EXPECT_EQ(gMapSelection.cornerX, 14);
    EXPECT_EQ(gMapSelection.cornerY, 12);
    EXPECT_EQ(gMapPasteBuffer.width, 5);
    EXPECT_EQ(gMapPasteBuffer.height, 5);
    // The buffer is indexed with HexIndex from 0,0, wherever the zone lay on the map: 4,4 in the
    // buffer is 14,12 on the map.
    EXPECT_EQ(+gMapPasteBuffer.block[HexIndex(0, 0)].sightCost, Origin(10, 8)) << "the copy starts top left";
    EXPECT_EQ(+gMapPasteBuffer.block[HexIndex(4, 4)].sightCost, Origin(14, 12));
    EXPECT_TRUE(Printed("Y hex was EVEN - can only paste to an EVEN Y hex\n"));

    CancelSelection();
    EXPECT_EQ(MarkedHexes(), 0);
    EXPECT_EQ(gMapSelection.anchorX, -1);
    EXPECT_EQ(gMapSelection.selecting, 0);
}

TEST_F(SelectionTest, APasteKeepsTheRowParityOfTheCopy) {
    struct Case {
        int zoneTop, pasteRow, pastedRow;
        bool shifted;
    } cases[] = {
        {9, 14, 15, true},  // odd top pasted on an even row: one row lower
        {9, 15, 15, false}, // odd on odd: where asked
        {8, 15, 16, true},  // even top pasted on an odd row
        {8, 14, 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneTop * 100 + c.pasteRow);
        // The paste of the case before overwrote stamps around column 20, so they are written
        // afresh.
        LabelEveryHex();
        Select(2, c.zoneTop, 4, c.zoneTop + 2);
        ASSERT_TRUE(CopySelection(false));
        EXPECT_TRUE(Printed(c.zoneTop % 2 ? "Y hex was ODD - can only paste to an ODD Y hex\n"
                                          : "Y hex was EVEN - can only paste to an EVEN Y hex\n"));
        // Drops the lines of the copy and of earlier cases, so the out of synch line can only come
        // from this paste.
        editortest::gPrinted.clear();
        ASSERT_TRUE(PasteAt(20, int16_t(c.pasteRow)));
        EXPECT_EQ(Printed("Y hex was out of synch - Target Y incremented\n"), c.shifted);
        // In the first case the zone starts at 2,9 and the paste is asked for at 20,14: hex 20,15
        // must hold the stamp of 2,9 and hex 22,17 that of 4,11.
        EXPECT_EQ(OriginAt(20, c.pastedRow), Origin(2, c.zoneTop));
        EXPECT_EQ(OriginAt(22, c.pastedRow + 2), Origin(4, c.zoneTop + 2));
        // When the block moves down a row, the row asked for is not written and keeps its own
        // stamp.
        if (c.shifted) {
            EXPECT_EQ(OriginAt(20, c.pasteRow), Origin(20, c.pasteRow));
        }
    }
}

TEST_F(SelectionTest, APasteWritesItsBlockOnlyWhereItLiesOnTheMap) {
    // A 5 x 5 block with an even top row onto the bottom right corner of the 40 x 30 map.
    Select(4, 4, 8, 8);
    ASSERT_TRUE(CopySelection(false));
    // Without clipping, this hex would take the stamp of 7,5, since the paste at 37,26 puts 4,4 on
    // its first hex.
    const int16_t beyond = gBlock[HexIndex(40, 27)].sightCost; // in the tables, off the map
    ASSERT_TRUE(PasteAt(37, 26));
    int written = 0;
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y)
            written += OriginAt(x, y) != Origin(x, y);
    EXPECT_EQ(written, 3 * 4) << "columns 37 to 39 and rows 26 to 29";
    EXPECT_EQ(OriginAt(39, 29), Origin(6, 7));
    EXPECT_EQ(+gBlock[HexIndex(40, 27)].sightCost, beyond);

    // An odd top row pasted on the even row 26 moves to 27: only three of its rows fall on the map.
    LabelEveryHex();
    Select(10, 5, 12, 9);
    ASSERT_TRUE(CopySelection(false));
    ASSERT_TRUE(PasteAt(20, 26));
    written = 0;
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y)
            written += OriginAt(x, y) != Origin(x, y);
    // Rows 27 to 29 take source rows 5 to 7 in three columns, which makes 9 hexes; source rows 8
    // and 9 fall below the map.
    EXPECT_EQ(written, 3 * 3);
    EXPECT_EQ(OriginAt(20, 27), Origin(10, 5));
    EXPECT_EQ(OriginAt(22, 29), Origin(12, 7));
}

TEST_F(SelectionTest, APasteTakesNoObjectsAndClearsTheDamageOfTheHexesItCovers) {
    Select(2, 2, 4, 4);
    PutUnit(7, 3, 3); // objects of the source zone stay behind
    PlaceObject(2005, 3, 3);
    // This flag is in the zone before the copy, so the paste also has to keep it off hex 21,11,
    // where 3,3 lands.
    gBlock[HexIndex(3, 3)].flags |= kHexHole;
    ASSERT_TRUE(CopySelection(false));
    PutUnit(8, 21, 11);
    PlaceObject(1100, 21, 11); // a unit's wreck
    PlaceObject(1201, 21, 11); // the first of the hexes' own objects
    PlaceObject(2000, 22, 12); // an objective flag
    PlaceObject(6500, 20, 10); // damage
    PlaceObject(6501, 26, 10); // beside the block
    gBlock[HexIndex(20, 10)].flags |= kHexHole;
    ASSERT_TRUE(PasteAt(20, 10));
    EXPECT_EQ(+gLoc[8].x, 21) << "units stay";
    EXPECT_EQ(+gLoc[1100].x, 21) << "objects below 1201 stay";
    EXPECT_TRUE(OffMap(1201));
    EXPECT_TRUE(OffMap(2000));
    EXPECT_TRUE(OffMap(6500));
    EXPECT_EQ(+gLoc[6501].x, 26);
    EXPECT_EQ(+gLoc[7].x, 3);
    EXPECT_EQ(+gLoc[2005].x, 3);
    // Hex 20,10 had a hole of its own and 21,11 would receive the copied one; neither may remain.
    for (int x = 20; x <= 22; ++x)
        for (int y = 10; y <= 12; ++y)
            EXPECT_EQ(+gBlock[HexIndex(x, y)].flags & kHexHole, 0u) << x << "," << y;
    EXPECT_TRUE(PasteAt(30, 10)) << "the buffer stays valid";
    ClearPasteBuffer();
    EXPECT_FALSE(PasteAt(30, 10));
    EXPECT_EQ(gMapPasteBuffer.width, -1);
}

TEST_F(SelectionTest, CutLeavesBlankGroundAndTakesTheHexesObjectsWholeOffTheMap) {
    PutUnit(3, 6, 6);
    PlaceObject(6400, 6, 7);
    gRoad[HexIndex(6, 7)] = 1200;
    Select(5, 5, 8, 8);
    ASSERT_TRUE(CopySelection(true));
    for (int x = 5; x <= 8; ++x)
        for (int y = 5; y <= 8; ++y) {
            EXPECT_TRUE(IsBlankGround(x, y)) << x << "," << y;
            const HexRecord& h = gBlock[HexIndex(x, y)];
            // Cut also zeroes the second terrain word and the label, which ClearSelectionTerrain
            // keeps.
            EXPECT_EQ(+h.sightCost, 0);
            EXPECT_EQ(+h.label, 0);
            EXPECT_EQ(+h.flags, 0u);
        }
    EXPECT_TRUE(OffMap(6400));
    EXPECT_EQ(+gLoc[3].x, 6);
    // The zone's top left hex 5,5 is 0,0 in the buffer, so the road at 6,7 is found at 1,2. The
    // copy must be taken before the ground is blanked.
    EXPECT_EQ(gMapPasteBuffer.road[HexIndex(1, 2)], 1200) << "the buffer holds what was cut";
}

TEST_F(SelectionTest, ZapKeepsTheSecondTerrainWordMarkAndLabelAndTakesObjectsWholeOffTheMap) {
    PlaceObject(7000, 11, 11);
    gRoad[HexIndex(13, 11)] = 1200;
    gBlock[HexIndex(11, 11)].flags = kHexTrees | kHexHole;
    gBlock[HexIndex(11, 11)].elevation = 20;
    Select(10, 10, 12, 12);
    ClearSelectionTerrain();
    const HexRecord& h = gBlock[HexIndex(11, 11)];
    EXPECT_TRUE(IsBlankGround(11, 11));
    // Clearing terrain drops the whole flag word, trees included, where clearing damage leaves
    // flags such as kHexTrees.
    EXPECT_EQ(+h.flags, 0u);
    EXPECT_EQ(+h.elevation, 0);
    EXPECT_EQ(+h.coverHeight, 0);
    EXPECT_EQ(+h.sightCost, Origin(11, 11));
    EXPECT_EQ(+h.label, 1 + 22 % 90);
    // The mark survives, so the zone still shows as selected after its ground is cleared.
    EXPECT_EQ(+h.displayMark, 1);
    EXPECT_TRUE(OffMap(7000)) << "both coordinates, so the object is off the map and not half removed";
    EXPECT_EQ(OriginAt(13, 11), Origin(13, 11));
    EXPECT_EQ(gRoad[HexIndex(13, 11)], 1200) << "beside the zone";
}

TEST_F(SelectionTest, ClearingDamageTakesTheRoughFlagOnlyWithACraterShape) {
    struct Case {
        uint16_t shape;
        uint32_t flags;
        bool roughLeft;
    } cases[] = {
        {1448, kHexRough | kHexHole, false},
        {1464, kHexRough, false},
        {1447, kHexRough, true},
        {1465, kHexRough | kHexHole, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        HexRecord& h = gBlock[HexIndex(15, 15)];
        h.flags = c.flags;
        h.smoke = 40;
        gSmoke[HexIndex(15, 15)] = 1300;
        gLoc[3500].shape0 = c.shape;
        PlaceObject(3500, 15, 15);
        // The same object is placed again on each pass, so the result is true only if the pass
        // before took it off and this one finds it.
        EXPECT_TRUE(ClearHexDamage(15, 15));
        EXPECT_EQ((h.flags & kHexRough) != 0, c.roughLeft);
        EXPECT_EQ(+(h.flags & kHexHole), 0u);
        EXPECT_EQ(+h.smoke, 0);
        EXPECT_EQ(gSmoke[HexIndex(15, 15)], kNoTile);
        EXPECT_TRUE(OffMap(3500));
    }
    // With no object here the hole flag still goes, but the result is false and the smoke stays.
    gBlock[HexIndex(16, 16)].flags = kHexHole;
    gBlock[HexIndex(16, 16)].smoke = 40;
    EXPECT_FALSE(ClearHexDamage(16, 16)) << "no object on the hex";
    EXPECT_EQ(+gBlock[HexIndex(16, 16)].flags, 0u);
    EXPECT_EQ(+gBlock[HexIndex(16, 16)].smoke, 40) << "the smoke goes only with an object";
    // Column 40 is the first one past the map's right edge, though the tables reach further.
    EXPECT_FALSE(ClearHexDamage(40, 5)) << "off the map";
    EXPECT_FALSE(ClearHexDamage(-1, 5));
}

TEST_F(SelectionTest, OnAMapTallerThanWideTheLowerRowsClearAndPasteAsTheOthers) {
    // With 120 rows and 60 columns, a row wrongly checked against the width would be refused from
    // row 60 on.
    UseMap(60, 120);
    LabelEveryHex();
    Select(5, 70, 8, 75);
    ASSERT_TRUE(CopySelection(false));
    ASSERT_TRUE(PasteAt(30, 100));
    EXPECT_EQ(OriginAt(30, 100), Origin(5, 70));
    EXPECT_EQ(OriginAt(33, 105), Origin(8, 75));
    PlaceObject(8000, 40, 112);
    Select(38, 110, 42, 115);
    ClearSelectionTerrain();
    EXPECT_TRUE(IsBlankGround(40, 112));
    EXPECT_TRUE(OffMap(8000));
    // The buffer still holds the copy from row 70, since neither the new selection nor the
    // clearing replaced it. Row 118 takes row 70 and row 119 takes row 71.
    EXPECT_TRUE(PasteAt(50, 118)) << "rows 118 and 119 only";
    EXPECT_EQ(OriginAt(50, 119), Origin(5, 71));
}

TEST_F(SelectionTest, TheWholeMapCopiedAndPastedAtTheOriginComesBackWithoutItsDamage) {
    PlaceObject(9000, 17, 13);
    PutUnit(2, 17, 13);
    gBlock[HexIndex(17, 13)].flags = kHexTrees | kHexHole;
    gCursorX = 0;
    gCursorY = 0;
    SetSelectionAnchor();
    SelectWholeMap();
    EXPECT_EQ(gCursorX, 39) << "the cursor stays at the far corner";
    EXPECT_EQ(gCursorY, 29);
    ASSERT_TRUE(CopySelection(false));
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y)
            gBlock[HexIndex(x, y)].sightCost = -5;
    ASSERT_TRUE(PasteAt(0, 0));
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ(OriginAt(x, y), Origin(x, y)) << x << "," << y;
    EXPECT_EQ(+gBlock[HexIndex(17, 13)].flags, kHexTrees);
    EXPECT_TRUE(OffMap(9000));
    EXPECT_EQ(+gLoc[2].x, 17);
}

TEST_F(SelectionTest, RemoveAllDamageTakesEveryObjectFrom1000OffTheMapAndKeepsTheUnits) {
    UseMap(20, 20); // the smallest map: every hex is checked and shown
    PutUnit(1, 9, 9);
    PutUnit(4, 9, 9);
    // The column is o % 18 + 1, from 1 to 18, which keeps the objects on the 20-wide map: 1000
    // goes to column 11 and 31999 to column 14.
    for (int o : {1000, 1500, 2020, 6221, 31999})
        PlaceObject(int16_t(o), int16_t(o % 18 + 1), 9);
    gLoc[1700].x = 4; // half removed, as older maps may hold it
    gBlock[HexIndex(15, 12)].flags = kHexHole | kHexRough;
    RemoveAllDamage();
    // Starts at the wrecks and not at kFirstHexObject: this routine also takes the objects below
    // 1201 that a paste leaves in place.
    for (int o = kObjWreckFirst; o < kMapObjectCount; ++o) {
        ASSERT_TRUE(OffMap(o)) << o;
        ASSERT_EQ(+gLoc[o].stackIndex, 0);
        ASSERT_EQ(+gLoc[o].stackCount, 1);
    }
    EXPECT_EQ(+gLoc[1].x, 9);
    EXPECT_EQ(+gLoc[4].stackCount, 2) << "the units' stack is kept";
    // The hole goes from a hex without objects, but the rough flag stays, as no crater shape stood
    // there.
    EXPECT_EQ(+gBlock[HexIndex(15, 12)].flags, kHexRough);
    EXPECT_TRUE(Printed("Checking hex 019,019"));
    EXPECT_TRUE(Printed("Checking for surplus trenches 30990 of 31000"));
    EXPECT_TRUE(Printed("Task completed!"));
}

// A full map's progress lines come at most once a frame (16 ms of the clock), not once a hex, and
// the last line of each series is shown all the same.
TEST_F(SelectionTest, RemoveAllDamageOnAFullMapShowsItsProgressAtMostOnceAFrame) {
    UseMap(kMapColumns, kMapRows);
    for (int o = 1201; o < 31000; o += 7)
        PlaceObject(int16_t(o), int16_t(o % kMapColumns), int16_t(o / 7 % kMapRows));
    const uint32_t start = winsys::scripted::Now();
    RemoveAllDamage();
    // One line is allowed for each started 16 ms: 160 ms of the scripted clock gives 11.
    const uint32_t frames = (winsys::scripted::Now() - start) / 16 + 1;
    int hexLines = 0, trenchLines = 0;
    for (const std::string& t : editortest::gPrinted) {
        // rfind with position 0 matches only at the start of the text, so each line that begins
        // this way adds 1.
        hexLines += t.rfind("Checking hex ", 0) == 0;
        trenchLines += t.rfind("Checking for surplus trenches ", 0) == 0;
    }
    EXPECT_GE(hexLines, 1);
    // The two extra lines are the last of each series, which are shown even within a frame that
    // already had one.
    EXPECT_LE(uint32_t(hexLines + trenchLines), frames + 2);
    EXPECT_TRUE(Printed("Checking hex 159,199"));
    EXPECT_TRUE(Printed("Checking for surplus trenches 30990 of 31000"));
    for (int o = kObjWreckFirst; o < kMapObjectCount; ++o)
        ASSERT_TRUE(OffMap(o)) << o;
}

} // namespace
