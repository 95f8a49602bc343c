// Data paths: the screen shape set, refused files, pictures and the shift test.
#include "game/shell/datapaths.h"

#include <string>

#include "game/shell/screenkit_fixture.h"
#include "platform/gfx/ilbm.h"

namespace {

using screenkit_test::ScreenFixture;

// Writes small one-colour files into a temporary game folder, runs the shell's loading and drawing
// calls on them, and checks single pixels, pane rectangles or returned pointers. The loaded shape
// set lives in the global gScreenShapes, so the fixture frees it before and after a test; a set
// left over from one test could otherwise answer a load in the next. The base fixture is set up
// before the first release and torn down after the last.
class DataPathsTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        FreeScreenShapes();
    }
    void TearDown() override {
        FreeScreenShapes();
        ScreenFixture::TearDown();
    }
    // One 16 by 8 image filled with a single colour, so a drawn frame can be recognised from one
    // pixel.
    static std::string ShapeFileBytes(uint8_t colour) {
        std::vector<uint8_t> pixels(16 * 8, colour);
        std::vector<uint8_t> file =
            gfx::WriteShapeFile({{gfx::EncodeShapeImage(pixels.data(), 16, 8, 16), -1}});
        return std::string(file.begin(), file.end());
    }
    // The palette stays zero because the tests compare pixel values with the colour index passed
    // in here.
    static std::string Picture(uint8_t colour) {
        std::vector<uint8_t> pixels(160 * 80, colour);
        uint8_t palette[768] = {};
        std::vector<uint8_t> file = gfx::WriteIlbm(pixels.data(), 160, 80, 160, palette);
        return std::string(file.begin(), file.end());
    }
    testkit::TempGameFolder folder_;
};

TEST_F(DataPathsTest, TheLoadedSetIsKeptForTheSameNameInAnyCase) {
    ASSERT_TRUE(folder_.Write("Game Data/Graphics/MenuBut1.shp", ShapeFileBytes(40)));
    ASSERT_TRUE(LoadShapeFile("menubut1.shp"));
    void* loaded = gScreenShapes;
    ASSERT_NE(loaded, nullptr);
    // With the file gone, the second load can succeed only from the set in memory; the unchanged
    // pointer shows that it was not rebuilt.
    std::remove((folder_.Path() + "/Game Data/Graphics/MenuBut1.shp").c_str());
    EXPECT_TRUE(LoadShapeFile("MENUBUT1.SHP")); // not read again
    EXPECT_EQ(gScreenShapes, loaded);
}

TEST_F(DataPathsTest, AMissingOrMalformedFileFreesThePreviousSetAndALaterCallLoadsItAgain) {
    ASSERT_TRUE(folder_.Write("game data/graphics/a.shp", ShapeFileBytes(40)));
    std::string broken = ShapeFileBytes(40);
    broken[8] = char(0xF0); // first image offset far past the end
    ASSERT_TRUE(folder_.Write("game data/graphics/broken.shp", broken));
    ASSERT_TRUE(folder_.Write("game data/graphics/short.shp", std::string("1.10\x05\0\0\0", 8)));
    ASSERT_TRUE(LoadShapeFile("a.shp"));
    // A failed load leaves no set behind, so the next request for a.shp cannot be answered by name
    // alone and has to read the file again.
    EXPECT_FALSE(LoadShapeFile("missing.shp"));
    EXPECT_EQ(gScreenShapes, nullptr);
    EXPECT_TRUE(LoadShapeFile("a.shp"));
    EXPECT_FALSE(LoadShapeFile("broken.shp"));
    EXPECT_EQ(gScreenShapes, nullptr);
    EXPECT_FALSE(LoadShapeFile("short.shp"));
    EXPECT_FALSE(LoadShapeFile(std::string(130, 'x').c_str())); // the path would not fit
}

TEST_F(DataPathsTest, PicturesAreReadByNumberIntoTheirBox) {
    ASSERT_TRUE(folder_.Write("game data/pictures/pm00012.lbm", Picture(77)));
    ShowPicture(12, 300, 160);
    EXPECT_EQ(PixelAt(300, 160), 77);
    // Last pixel of the box: 300 + 160 - 1 = 459 and 160 + 80 - 1 = 239. The pixel at 460,240 must
    // stay untouched.
    EXPECT_EQ(PixelAt(459, 239), 77);
    EXPECT_EQ(PixelAt(460, 240), 0);
    ShowPicture(13, 0, 0); // missing: nothing drawn
    EXPECT_EQ(PixelAt(0, 0), 0);
    // Cut to 60 bytes, the file exists but its picture data is incomplete, and nothing may be
    // drawn from it.
    std::string broken = Picture(5).substr(0, 60);
    ASSERT_TRUE(folder_.Write("game data/pictures/pm00014.lbm", broken));
    ShowPicture(14, 0, 0);
    EXPECT_EQ(PixelAt(10, 10), 0);
}

TEST_F(DataPathsTest, AFramedPictureTakesTheCentredBoxAndIsOutlined) {
    gfx::FillPane(gScreenPane, 0);
    // No file for picture 0 has been written, so the box must keep its fill.
    ShowPictureFramed(0, 10, 10, 170, 90);
    EXPECT_EQ(PixelAt(10, 10), 0);
    ASSERT_TRUE(folder_.Write("game data/pictures/pm00003.lbm", Picture(60)));
    // An x of -1 selects the centred box instead of the given corners: 160 by 80 pixels from
    // 300,160 to 460,240.
    ShowPictureFramed(3, -1, 0, 0, 0);
    EXPECT_EQ(gPaneRects[6][0], 300);
    EXPECT_EQ(gPaneRects[6][1], 160);
    EXPECT_EQ(gPaneRects[6][2], 460);
    EXPECT_EQ(gPaneRects[6][3], 240);
    EXPECT_EQ(PixelAt(300, 200), 14); // outline over the left edge
    EXPECT_EQ(PixelAt(380, 200), 60);
    // At 800 by 600 the centred box moves with the centring offset.
    gBaseWidth = 800;
    gBaseHeight = 600;
    ApplyScreenSize();
    CreateGraphicsBuffers();
    ShowPictureFramed(3, -1, 0, 0, 0);
    // The box moves 80 right and 60 down, 300 to 380 and 160 to 220, and keeps its size of 160 by
    // 80.
    EXPECT_EQ(gPaneRects[6][0], 380);
    EXPECT_EQ(gPaneRects[6][1], 220);
    EXPECT_EQ(gPaneRects[6][2], 540);
    EXPECT_EQ(gPaneRects[6][3], 300);
}

TEST_F(DataPathsTest, ABackgroundIsDrawnFromFrameZeroOfAGraphicsFile) {
    ASSERT_TRUE(folder_.Write("game data/graphics/bg.shp", ShapeFileBytes(33)));
    DrawGraphicsFile("bg.shp");
    EXPECT_EQ(PixelAt(0, 0), 33);
    EXPECT_EQ(PixelAt(15, 7), 33);
    // A missing file has no result to compare; the call only has to return.
    DrawGraphicsFile("none.shp");
}

TEST_F(DataPathsTest, ShiftCountsOnlyAfterTheTestIsEnabled) {
    winsys::scripted::SetKeyDown(winsys::VK_SHIFT, true);
    // The key is already down here, so the false result comes from the test not being enabled yet.
    EXPECT_FALSE(IsShiftKeyDown());
    EnableShiftKeyTest();
    EXPECT_TRUE(IsShiftKeyDown());
    winsys::scripted::SetKeyDown(winsys::VK_SHIFT, false);
    EXPECT_FALSE(IsShiftKeyDown());
}

TEST_F(DataPathsTest, WholeFilesLoadIntoAHeapBufferOnlyWhenTheyFit) {
    ASSERT_TRUE(folder_.Write("game data/x.dat", std::string(100, 'q')));
    void* small = AllocBlock(50);
    EXPECT_EQ(LoadWholeFile("game data/x.dat", small), nullptr);
    // The array's 200 bytes would hold the 100-byte file, so the refusal depends on the kind of
    // pointer and not on the room.
    char local[200];
    EXPECT_EQ(LoadWholeFile("game data/x.dat", local), nullptr); // not a heap block: size unknown
    void* big = AllocBlock(200);
    EXPECT_EQ(LoadWholeFile("Game Data/X.DAT", big), big);
    EXPECT_EQ(GetDataFileSize("game data/x.dat"), 100);
    EXPECT_EQ(GetDataFileSize("game data/none.dat"), -1);
    FILE* f = OpenDataFile("game data/%s.dat", "x");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    FreeBlock(small);
    FreeBlock(big);
}

} // namespace
