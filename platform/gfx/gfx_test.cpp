#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace gfx;

namespace {

struct Canvas {
    Window* win;
    explicit Canvas(int w, int h) : win(CreateWindow(w, h)) {}
    ~Canvas() { DestroyWindow(win); }
    int At(int x, int y) const { return WindowPixels(win)[y * WindowWidth(win) + x]; }
};

} // namespace

TEST(Windows, RefuseEmptySizes) {
    EXPECT_EQ(CreateWindow(0, 10), nullptr);
    EXPECT_EQ(CreateWindow(10, -1), nullptr);
    EXPECT_EQ(CreatePane(nullptr, 0, 0, 1, 1), nullptr);
}

TEST(Panes, OriginAndClipFollowTheRectangle) {
    Canvas c(20, 10);
    Pane* p = CreatePane(c.win, 5, 2, 9, 6);
    FillPane(p, 0x40000000 | 7); // only the low 8 bits count
    PutPixel(p, 0, 0, 3);
    PutPixel(p, -1, 0, 4); // left of the pane: clipped
    PutPixel(p, 4, 0, 4);  // right of it: clipped
    EXPECT_EQ(c.At(5, 2), 3);
    EXPECT_EQ(c.At(4, 2), 0);
    EXPECT_EQ(c.At(9, 2), 0);
    EXPECT_EQ(c.At(8, 5), 7);
    EXPECT_EQ(c.At(8, 6), 0);
    EXPECT_EQ(GetPixel(p, 0, 0), 3);
    EXPECT_EQ(GetPixel(p, 4, 0), -1);
    EXPECT_EQ(PaneX0(p), 5);
    EXPECT_EQ(PaneWidth(p), 4);
    DestroyPane(p);
}

TEST(Panes, PartlyOffTheWindowKeepsItsOrigin) {
    Canvas c(10, 10);
    Pane* p = CreatePane(c.win, -4, 6, 6, 16);
    FillPane(p, 2);
    PutPixel(p, 4, 0, 9); // window (0, 6)
    EXPECT_EQ(c.At(0, 6), 9);
    EXPECT_EQ(c.At(5, 9), 2);
    EXPECT_EQ(c.At(6, 9), 0);
    EXPECT_EQ(c.At(0, 5), 0);
    DestroyPane(p);
}

TEST(Copies, OpaqueKeyedAndClippedToBothPanes) {
    Canvas src(4, 4), dst(6, 6);
    Pane* s = CreatePane(src.win, 0, 0, 4, 4);
    Pane* d = CreatePane(dst.win, 1, 1, 5, 5);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            PutPixel(s, x, y, (x + y) % 2 ? 5 : 6);
    FillPane(d, 1);
    CopyPane(s, 0, 0, d, 0, 0, 5); // key 5: only the 6s land
    EXPECT_EQ(dst.At(1, 1), 6);
    EXPECT_EQ(dst.At(2, 1), 1);
    CopyPane(s, 1, 1, d, 2, 2, -1); // from (1, 1) onward: 3 x 3, cut to the pane at 2 x 2
    EXPECT_EQ(dst.At(3, 3), 6);
    EXPECT_EQ(dst.At(4, 3), 5);
    EXPECT_EQ(dst.At(5, 3), 0); // outside the destination pane
    EXPECT_EQ(dst.At(4, 5), 0);
    CopyPaneRect(s, 0, 0, 1, 1, d, -1, -1, -1); // lands left of the pane: nothing
    EXPECT_EQ(dst.At(0, 0), 0);
    DestroyPane(s);
    DestroyPane(d);
}

TEST(Copies, OverlapWithinOneWindow) {
    Canvas c(8, 1);
    Pane* p = CreatePane(c.win, 0, 0, 8, 1);
    for (int x = 0; x < 8; ++x)
        PutPixel(p, x, 0, x);
    CopyPaneRect(p, 0, 0, 6, 1, p, 2, 0, -1);
    const int want[] = {0, 1, 0, 1, 2, 3, 4, 5};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(c.At(x, 0), want[x]);
    DestroyPane(p);
}

TEST(Lines, BothEndsDrawnAndClipped) {
    Canvas c(10, 10);
    Pane* p = CreatePane(c.win, 1, 1, 9, 9);
    DrawLine(p, 0, 0, 3, 6, 0, 4);
    EXPECT_EQ(c.At(1, 1), 4);
    EXPECT_EQ(c.At(4, 7), 4);
    int count = 0;
    for (int i = 0; i < 100; ++i)
        count += WindowPixels(c.win)[i] == 4;
    EXPECT_EQ(count, 7);           // one pixel per row of the steeper axis
    DrawLine(p, 5, 2, 5, 2, 0, 8); // a point
    EXPECT_EQ(c.At(6, 3), 8);
    DrawLine(p, -5, 3, 20, 3, 0, 9); // cut at the pane's edges
    EXPECT_EQ(c.At(0, 4), 0);
    EXPECT_EQ(c.At(1, 4), 9);
    EXPECT_EQ(c.At(8, 4), 9);
    EXPECT_EQ(c.At(9, 4), 0);
    DrawLine(p, -2000000000, -5, 2000000000, -5, 0, 9); // wholly above: returns at once
    DestroyPane(p);
}

TEST(Lines, ShallowStepsAndFarEnds) {
    Canvas c(12, 12);
    Pane* p = CreatePane(c.win, 0, 0, 12, 12);
    DrawLine(p, 0, 0, 4, 2, 0, 5); // half-way ties round down the screen
    const int want[5] = {0, 1, 1, 2, 2};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(GetPixel(p, x, want[x]), 5) << x;
    // Ends two billion pixels away are walked only where the pane is.
    DrawLine(p, -2000000000, -2000000000, 2000000000, 2000000000, 0, 7);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(GetPixel(p, k, k), 7) << k;
    EXPECT_EQ(GetPixel(p, 1, 0), 0);
    DestroyPane(p);
}

TEST(Display, EndDrawHandsPixelsAndPaletteToTheSink) {
    Canvas c(1600, 1200);
    const uint8_t rgb[4] = {10, 20, 30, 0};
    SetPaletteEntry(7, rgb);
    SetPaletteEntry(256, rgb); // ignored
    uint8_t back[3];
    GetPaletteEntry(7, back);
    EXPECT_EQ(back[2], 30);
    int calls = 0;
    const uint8_t* seen = nullptr;
    SetDisplaySink([&](const uint8_t* px, int w, int h, int pitch, const uint8_t pal[768]) {
        ++calls;
        seen = px;
        EXPECT_EQ(w, 1600);
        EXPECT_EQ(h, 1200);
        EXPECT_EQ(pitch, 1600);
        EXPECT_EQ(pal[7 * 3 + 1], 20);
    });
    BeginDraw(c.win, 1);
    EndDraw(c.win, 0);
    EXPECT_EQ(calls, 0);
    // A present: the screen copied whole onto the front buffer, then shown.
    Canvas screen(1600, 1200);
    Pane* from = CreatePane(screen.win, 0, 0, 1600, 1200);
    Pane* to = CreatePane(c.win, 0, 0, 1600, 1200);
    // Its time is measured by the present benchmark, not here: a sanitizer build on a busy machine
    // says nothing about it.
    CopyPane(from, 0, 0, to, 0, 0, -1);
    EndDraw(c.win, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, WindowPixels(c.win)); // no copy on the way
    DestroyPane(from);
    DestroyPane(to);
    bool full = false;
    SetDisplayModeSink([&](int w, int h, bool fs) { full = fs && w == 800 && h == 600; });
    EXPECT_TRUE(SetDisplayMode(800, 600, 8, 0, 1));
    EXPECT_TRUE(full);
    SetDisplaySink(nullptr);
    SetDisplayModeSink(nullptr);
}

TEST(Ellipses, OutlineOfACircleAndItsMirrorImages) {
    Canvas c(40, 40);
    Pane* p = CreatePane(c.win, 0, 0, 40, 40);
    DrawEllipse(p, 20, 20, 5, 5, 7);
    int set = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (GetPixel(p, x, y) == 7) {
                ++set;
                const int dx = x - 20, dy = y - 20;
                const int d2 = dx * dx + dy * dy;
                EXPECT_TRUE(d2 >= 16 && d2 <= 36) << x << "," << y; // on the ring of radius 5
                EXPECT_EQ(GetPixel(p, 40 - x, y), 7) << "mirror of " << x << "," << y;
                EXPECT_EQ(GetPixel(p, x, 40 - y), 7) << "mirror of " << x << "," << y;
            }
    EXPECT_EQ(GetPixel(p, 25, 20), 7);
    EXPECT_EQ(GetPixel(p, 20, 15), 7);
    EXPECT_EQ(GetPixel(p, 20, 20), 0) << "an outline, not a disc";
    EXPECT_GT(set, 20);
    DestroyPane(p);
}

TEST(Ellipses, ZeroAndNegativeRadiiAndClipping) {
    Canvas c(20, 20);
    Pane* p = CreatePane(c.win, 0, 0, 20, 20);
    DrawEllipse(p, 5, 5, -3, 0, 9);
    EXPECT_EQ(GetPixel(p, 5, 5), 9) << "a radius of 0 sets the centre";
    EXPECT_EQ(GetPixel(p, 4, 5), 0);
    DrawEllipse(p, 3, 10, 8, 4, 6); // runs off the left edge
    EXPECT_EQ(GetPixel(p, 11, 10), 6);
    EXPECT_EQ(GetPixel(p, 3, 6), 6);
    EXPECT_EQ(GetPixel(p, 3, 14), 6);
    DrawEllipse(p, 1000, -1000, 30000, 30000, 5); // far outside: nothing drawn, no fault
    DrawEllipse(nullptr, 0, 0, 3, 3, 5);
    DestroyPane(p);
}
