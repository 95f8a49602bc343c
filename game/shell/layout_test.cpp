/*
 * Checks the screen-size and layout code: the rectangle tables, the buffers and panes built from
 * them, the frame present and the tiled background. That code keeps its state in globals, so the
 * tests set the desktop and base sizes there, apply them and read the results back from other
 * globals. Buffers are created after the size is applied, because they are built to it. A second
 * fixture adds a block heap and a scratch folder as the current directory, for drawing that loads
 * a file.
 */
#include "game/shell/layout.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "game/shell/heap.h"
#include "game/shell/settings.h"
#include "testkit/scratch.h"

namespace {

namespace fs = std::filesystem;

using Rect = std::array<int32_t, 4>;

Rect LayoutRow(int pane) {
    return {gLayoutRects[pane][0], gLayoutRects[pane][1], gLayoutRects[pane][2], gLayoutRects[pane][3]};
}
// Widens the 16-bit pane table to Rect's 32 bits, so a pane row compares directly with a layout
// row.
Rect PaneRow(int pane) {
    return {gPaneRects[pane][0], gPaneRects[pane][1], gPaneRects[pane][2], gPaneRects[pane][3]};
}

class LayoutTest : public ::testing::Test {
  protected:
    // The size code reads these globals, so a test starts windowed, outside desktop mode, on a
    // desktop large enough not to clamp 1024 by 768.
    void SetUp() override {
        gDesktopMode = 0;
        gFullScreen = false;
        Desktop(1920, 1080, 1920, 1050, 4);
    }
    void TearDown() override {
        FreeGraphicsBuffers();
        // The sinks hold lambdas that refer to a test's local variables, so they must be gone
        // before another test presents a frame or changes mode.
        gfx::SetDisplaySink(nullptr);
        gfx::SetDisplayModeSink(nullptr);
        gDesktopMode = 0;
        gFullScreen = false;
    }
    static void Desktop(int w, int h, int clientW, int clientH, int frame) {
        gDesktopWidth = w;
        gDesktopHeight = h;
        gFullScreenClientWidth = clientW;
        gFullScreenClientHeight = clientH;
        gFrameWidth = frame;
    }
    // Works out sizes and rectangles only; a test that draws calls CreateGraphicsBuffers
    // afterwards.
    static void Apply(int baseW, int baseH, bool full = false) {
        gBaseWidth = baseW;
        gBaseHeight = baseH;
        gFullScreen = full;
        ApplyScreenSize();
    }
};

TEST_F(LayoutTest, BaseSizeGivesTheBaseTable) {
    Apply(640, 480);
    EXPECT_EQ(gScreenWidth, 640);
    EXPECT_EQ(gScreenHeight, 480);
    const Rect base[8] = {{0, 18, 534, 438},
                          {534, 0, 640, 480},
                          {300, 18, 532, 438},
                          {0, 438, 534, 480},
                          {1, 2, 534, 16},
                          {0, 0, 640, 480},
                          {},
                          {538, 399, 638, 479}};
    // Row 6 is left out; its pane rectangle is checked once the buffers exist, in BuffersAndPanes.
    for (int p : {0, 1, 2, 3, 4, 5, 7}) {
        EXPECT_EQ(LayoutRow(p), base[p]) << p;
        EXPECT_EQ(PaneRow(p), base[p]) << p;
    }
}

TEST_F(LayoutTest, WiderScreenWidensTheLayout) {
    Apply(1024, 768);
    EXPECT_EQ(gScreenWidth, 1024);
    EXPECT_EQ(gScreenHeight, 768);
    EXPECT_EQ(gScreenExtraX, 384);
    EXPECT_EQ(gScreenExtraY, 288);
    // The extra size moves the far edges: 534 + 384 = 918 and 438 + 288 = 726. Row 7 moves as a
    // whole, from 538 to 922 across, and keeps its 100 by 80 size.
    EXPECT_EQ(LayoutRow(0), (Rect{0, 18, 918, 726}));
    EXPECT_EQ(LayoutRow(1), (Rect{918, 0, 1024, 768}));
    EXPECT_EQ(LayoutRow(2), (Rect{684, 18, 916, 726}));
    EXPECT_EQ(LayoutRow(3), (Rect{0, 726, 918, 768}));
    EXPECT_EQ(LayoutRow(4), (Rect{1, 2, 918, 16}));
    EXPECT_EQ(LayoutRow(5), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(LayoutRow(7), (Rect{922, 687, 1022, 767}));
    EXPECT_EQ(PaneRow(7), LayoutRow(7));
}

TEST_F(LayoutTest, ScreenSizes) {
    // A window loses a frame width on each side, 1280 - 2 * 4 = 1272, while its height is limited
    // to the client's 994. Full screen skips that clamp. A base width the game does not know gives
    // 640 by 480, yet stays in gBaseWidth. Desktop mode replaces the base width with the
    // desktop's, and a window on a 1366-wide desktop gets 1360 even where 1366 - 2 * 4 would give
    // 1358.
    struct Case {
        const char* what;
        int16_t desktopMode;
        bool full;
        int baseW, baseH;
        int desktopW, desktopH, clientW, clientH, frame;
        int wantW, wantH, wantExtraX, wantExtraY, wantBaseW;
    } cases[] = {
        {"windowed clamp", 0, false, 1600, 1200, 1920, 1080, 1280, 994, 4, 1272, 994, 632, 514, 1600},
        {"full screen is not clamped", 0, true, 1600, 1200, 1920, 1080, 1280, 994, 4, 1600, 1200, 960, 720,
         1600},
        {"unknown width", 0, false, 1366, 768, 1920, 1080, 1920, 1050, 4, 640, 480, 0, 0, 1366},
        {"desktop 1366 windowed", 2, false, 640, 480, 1366, 768, 1366, 800, 4, 1360, 768, 720, 288, 1366},
        {"desktop 1366 full", 2, true, 640, 480, 1366, 768, 1366, 738, 4, 1366, 768, 726, 288, 1366},
        {"desktop windowed clamp", 2, false, 640, 480, 1366, 768, 1366, 738, 3, 1360, 738, 720, 258, 1366},
        {"desktop 1920 windowed", 2, false, 640, 480, 1920, 1080, 1920, 1050, 4, 1912, 1050, 1272, 570, 1920},
    };
    for (const Case& c : cases) {
        gDesktopMode = c.desktopMode;
        Desktop(c.desktopW, c.desktopH, c.clientW, c.clientH, c.frame);
        Apply(c.baseW, c.baseH, c.full);
        EXPECT_EQ(gScreenWidth, c.wantW) << c.what;
        EXPECT_EQ(gScreenHeight, c.wantH) << c.what;
        EXPECT_EQ(gScreenExtraX, c.wantExtraX) << c.what;
        EXPECT_EQ(gScreenExtraY, c.wantExtraY) << c.what;
        EXPECT_EQ(gBaseWidth, c.wantBaseW) << c.what;
        // Row 5 spans the whole screen, which ties the extra size to the final one: 640 + 632 =
        // 1272 in the first case.
        EXPECT_EQ(LayoutRow(5), (Rect{0, 0, 640 + c.wantExtraX, 480 + c.wantExtraY})) << c.what;
    }
}

TEST_F(LayoutTest, CentringOffset) {
    // The offset is half the size beyond 640 by 480, truncated towards zero: (1272 - 640) / 2 =
    // 316, and (633 - 640) / 2 = -3, not -4.
    struct Case {
        int w, h, ox, oy;
    } cases[] = {{640, 480, 0, 0}, {800, 600, 80, 60}, {1272, 994, 316, 257}, {633, 473, -3, -3}};
    for (const Case& c : cases) {
        gScreenWidth = c.w;
        gScreenHeight = c.h;
        // Starting from 99 shows that both outputs are written even when the offset is zero.
        int32_t ox = 99, oy = 99;
        GetCentringOffset(ox, oy);
        EXPECT_EQ(ox, c.ox) << c.w;
        EXPECT_EQ(oy, c.oy) << c.h;
    }
}

TEST_F(LayoutTest, BuffersAndPanes) {
    Apply(800, 600);
    CreateGraphicsBuffers();
    ASSERT_NE(gScreenBuffer, nullptr);
    ASSERT_NE(gFrontBuffer, nullptr);
    ASSERT_NE(gOverviewBuffer, nullptr);
    EXPECT_EQ(gfx::WindowWidth(gScreenBuffer), 800);
    EXPECT_EQ(gfx::WindowHeight(gFrontBuffer), 600);
    EXPECT_EQ(gfx::PaneWidth(gOverviewPane), 160);
    EXPECT_EQ(gfx::PaneHeight(gOverviewPane), 200);
    for (int p = 0; p < 8; ++p) {
        ASSERT_NE(gPanes[p], nullptr) << p;
        EXPECT_EQ(gfx::PaneWindow(gPanes[p]), gScreenBuffer) << p;
        EXPECT_EQ(gPaneClips[p].buffer, gScreenBuffer) << p;
    }
    EXPECT_EQ(PaneRow(6), (Rect{0, 0, 64, 480}));
    EXPECT_EQ(gfx::PaneX0(gPanes[1]), 694);
    EXPECT_EQ(gfx::PaneWidth(gPanes[1]), 106);
    // The far edges are one less than the pane's: 638 + 160 - 1 = 797 and 479 + 120 - 1 = 598.
    EXPECT_EQ(gPaneClips[7].x0, 698);
    EXPECT_EQ(gPaneClips[7].x1, 797) << "clips are inclusive";
    EXPECT_EQ(gPaneClips[7].y1, 598);
    EXPECT_EQ(gPanes[8], nullptr);
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 400, 300), 0) << "the screen starts cleared";

    int32_t ox, oy;
    // The shift (80, 60) is added to the widened rectangles: row 4 goes from {1, 2, 694, 16} to
    // {81, 62, 774, 76}.
    CentreLayoutPanes(ox, oy);
    EXPECT_EQ(PaneRow(5), (Rect{80, 60, 880, 660}));
    EXPECT_EQ(PaneRow(4), (Rect{81, 62, 774, 76}));
    EXPECT_EQ(PaneRow(1), (Rect{774, 60, 880, 660})) << "shifted from its widened place, partly off screen";
    EXPECT_EQ(gfx::PaneX0(gPanes[5]), 80);
    // Applying the size again rebuilds the pane table, so a centring shift does not pile up.
    ApplyScreenSize();
    EXPECT_EQ(PaneRow(5), (Rect{0, 0, 800, 600}));

    FreeGraphicsBuffers();
    EXPECT_EQ(gScreenBuffer, nullptr);
    EXPECT_EQ(gFrontPane, nullptr);
    for (gfx::Pane* p : gPanes)
        EXPECT_EQ(p, nullptr);
    FreeGraphicsBuffers(); // nothing left to free
}

TEST_F(LayoutTest, CentringAtBaseSizeLeavesThePanes) {
    Apply(640, 480);
    CreateGraphicsBuffers();
    Rect before[8];
    for (int p = 0; p < 8; ++p)
        before[p] = PaneRow(p);
    int32_t ox, oy;
    CentreLayoutPanes(ox, oy);
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(PaneRow(p), before[p]) << p;
}

TEST_F(LayoutTest, PresentCopiesTheScreenAndSurvivesAFailingDisplay) {
    Apply(640, 480);
    CreateGraphicsBuffers();
    int shows = 0;
    bool fail = true;
    gfx::SetDisplaySink([&](const uint8_t* pixels, int w, int h, int pitch, const uint8_t*) {
        // Counted before the throw, so a failed show is counted too.
        ++shows;
        if (fail) throw std::runtime_error("display lost");
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        EXPECT_EQ(pixels[10 * pitch + 20], 9);
    });
    ClearScreen(4);
    gfx::PutPixel(gScreenPane, 20, 10, 9);
    EXPECT_NO_THROW(PresentFrame());
    EXPECT_EQ(shows, 1);
    fail = false;
    PresentFrame();
    EXPECT_EQ(shows, 2) << "the next frame starts afresh";
    EXPECT_EQ(gfx::GetPixel(gFrontPane, 20, 10), 9);
    EXPECT_EQ(gfx::GetPixel(gFrontPane, 0, 0), 4);
}

TEST_F(LayoutTest, SetFullScreenSetsTheDisplayMode) {
    int w = 0, h = 0;
    bool full = false;
    gfx::SetDisplayModeSink([&](int width, int height, bool fullScreen) {
        w = width;
        h = height;
        full = fullScreen;
    });
    // The client area is smaller than the 1600 by 1200 base, so only the return to a window clamps
    // the size.
    Desktop(1920, 1080, 1280, 994, 4);
    gBaseWidth = 1600;
    gBaseHeight = 1200;
    SetFullScreen(true);
    EXPECT_TRUE(gFullScreen);
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 1200);
    EXPECT_TRUE(full);
    // The test never creates buffers itself: SetFullScreen must build them, and rebuild them when
    // the size changes.
    EXPECT_EQ(gfx::WindowWidth(gScreenBuffer), 1600);
    SetFullScreen(false);
    EXPECT_EQ(w, 1272);
    EXPECT_EQ(h, 994);
    EXPECT_FALSE(full);
    EXPECT_EQ(gfx::WindowHeight(gFrontBuffer), 994);
}

class BackgroundTest : public LayoutTest {
  protected:
    void SetUp() override {
        LayoutTest::SetUp();
        dir_ = testkit::NewScratchFolder("layout_test");
        fs::create_directories(dir_ / "Game Data" / "Graphics");
        old_ = fs::current_path();
        // The graphics folder is found relative to the current directory, so this comes before any
        // drawing.
        fs::current_path(dir_);
        ASSERT_TRUE(CreateBlockHeap(1'000'000));
        Apply(640, 480);
        CreateGraphicsBuffers();
    }
    void TearDown() override {
        DestroyBlockHeap();
        // Leave the scratch folder before it is removed, or the process would stay in a directory
        // that no longer exists.
        fs::current_path(old_);
        testkit::RemoveScratchFolder(dir_);
        LayoutTest::TearDown();
    }
    fs::path dir_, old_;
};

TEST_F(BackgroundTest, TilesFrameZeroOverTheScreen) {
    // A 100 by 70 tile: colour 7 with a 12 in its top-left corner, packed as a one-frame shape file.
    gfx::Window* tile = gfx::CreateWindow(100, 70);
    gfx::Pane* tilePane = gfx::CreatePane(tile, 0, 0, 100, 70);
    gfx::FillPane(tilePane, 7);
    gfx::PutPixel(tilePane, 0, 0, 12);
    std::vector<uint8_t> file(gfx::PackedAreaSize(tilePane, 0, 0, 100, 70));
    ASSERT_TRUE(gfx::PackArea(tilePane, 0, 0, 100, 70, file.data(), file.size()));
    gfx::DestroyPane(tilePane);
    gfx::DestroyWindow(tile);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // DrawTiledBackground opens it.
    std::ofstream(dir_ / "Game Data" / "Graphics" / "background.SHP", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    DrawTiledBackground(3);
    // Each point is a tile's top-left corner: a multiple of 100 across and of 70 down.
    for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {600, 0}, {0, 70}, {300, 420}})
        EXPECT_EQ(gfx::GetPixel(gScreenPane, x, y), 12) << x << "," << y;
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 639, 479), 7) << "the last tiles are cut at the screen's edge";
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 50, 35), 7);
    EXPECT_EQ(CheckBlockHeap(), 1);
    // Nearly the whole heap fits in one block only if the file's memory is free again.
    EXPECT_NE(AllocBlock(1'000'000 - 13), nullptr) << "the loaded file was given back";
}

TEST_F(BackgroundTest, WithoutTheFileOnlyFills) {
    // The folder exists but is empty, so the fill colour is all that shows.
    DrawTiledBackground(5);
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 0, 0), 5);
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 639, 479), 5);
}

} // namespace
