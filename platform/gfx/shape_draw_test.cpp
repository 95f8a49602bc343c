/*
 * Draws small hand-checked frames into a pane and compares the resulting pixels with written-out
 * values. The frames are encoded in memory by the shape writer, so drawing and coding are
 * exercised together. Plain and mapped draws are checked at the pane's edge, and transformed draws
 * through a table of cases covering remapping, mirroring, rotation, scale and shadow. The last
 * test goes the other way, packing pane pixels into a file and decoding it again. Each scene owns
 * its window and pane, while the selected colour table is shared state that a test must reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/shape.h"

using namespace gfx;

namespace {

// Marks a hole in the frames below; the drawing code must skip it.
constexpr uint8_t T = 255;

// A 4 x 2 frame with a transparent corner:  1 2 3 4
//                                           5 6 7 T
std::vector<uint8_t> Sample() {
    const uint8_t px[] = {1, 2, 3, 4, 5, 6, 7, T};
    // The -1 gives the image no palette chunk.
    return WriteShapeFile({{EncodeShapeImage(px, 4, 2, 4), -1}});
}

// The 12 x 12 pane sits inside a 16 x 16 window, leaving a border of 2 pixels that shows any
// drawing past the clip. win is declared first because the pane is created from it.
struct Scene {
    Window* win = CreateWindow(16, 16);
    Pane* pane = CreatePane(win, 2, 2, 14, 14); // origin (2, 2)
    Scene() { FillPane(pane, 0); }
    ~Scene() {
        DestroyPane(pane);
        DestroyWindow(win);
    }
    int At(int x, int y) const { return GetPixel(pane, x, y); }
    // The pane's pixels inside a box, row by row.
    std::vector<int> Box(int x0, int y0, int w, int h) const {
        std::vector<int> out;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                out.push_back(At(x, y));
        return out;
    }
};

} // namespace

TEST(ShapeDraw, PlainAndMappedAreClippedToThePane) {
    const auto file = Sample();
    Scene s;
    // Columns 0 and 1 of the frame fall left of the pane, so 3 4 remain of the first row and 7 of
    // the second.
    DrawShapeFrame(s.pane, -2, 0, file.data(), file.size(), 0);
    EXPECT_EQ(s.Box(0, 0, 3, 2), (std::vector<int>{3, 4, 0, 7, 0, 0}));
    // Window pixel (1, 2) is where the frame's value 2 would land without the clip.
    EXPECT_EQ(WindowPixels(s.win)[2 * 16 + 1], 0); // left of the pane stays
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uint8_t(i + 100);
    SelectColourTable(table);
    DrawShapeFrameMapped(s.pane, 5, 5, file.data(), file.size(), 0);
    EXPECT_EQ(s.Box(5, 5, 4, 2), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 0}));
    // table is a local array and only its address was stored, so it must be deselected before the
    // test ends.
    SelectColourTable(nullptr);
    DrawShapeFrame(s.pane, 0, 0, file.data(), file.size(), 1); // no such frame
    // Still the 3 of the first draw; frame 0 drawn here would have put a 1.
    EXPECT_EQ(s.At(0, 0), 3);
}

TEST(ShapeDraw, TransformedCases) {
    const auto file = Sample();
    uint8_t zero[256] = {};
    uint8_t plus[256];
    for (int i = 0; i < 256; ++i)
        plus[i] = uint8_t(i + 20);
    // One transformed draw and the box of pane pixels it should produce, listed row by row with 0
    // for the background.
    struct Case {
        const char* what;
        const uint8_t* table;
        int rotation;
        int32_t sx, sy;
        int shadow;
        int x0, y0, w, h; // box to look at, pane coordinates
        std::vector<int> want;
    };
    // The centre lands at (6, 6): unrotated, the frame's top-left is (4, 5).
    const std::vector<Case> cases = {
        {"identity", nullptr, 0, 65536, 65536, 0, 4, 5, 4, 2, {1, 2, 3, 4, 5, 6, 7, 0}},
        {"all-zero table is no remap", zero, 0, 65536, 65536, 0, 4, 5, 4, 2, {1, 2, 3, 4, 5, 6, 7, 0}},
        {"table remaps", plus, 0, 65536, 65536, 0, 4, 5, 4, 2, {21, 22, 23, 24, 25, 26, 27, 0}},
        {"mirror", nullptr, 0, -65536, 65536, 0, 4, 5, 4, 2, {4, 3, 2, 1, 0, 7, 6, 5}},
        {"flip", nullptr, 0, 65536, -65536, 0, 4, 5, 4, 2, {5, 6, 7, 0, 1, 2, 3, 4}},
        {"shadow", nullptr, 0, 65536, 65536, 1, 4, 5, 4, 2, {83, 83, 83, 83, 83, 83, 83, 0}},
        {"full turn", nullptr, 3600, 65536, 65536, 0, 4, 5, 4, 2, {1, 2, 3, 4, 5, 6, 7, 0}},
        // A quarter turn clockwise: the left column becomes the top row, read right to left.
        {"90 degrees", nullptr, 900, 65536, 65536, 0, 5, 4, 2, 4, {5, 1, 6, 2, 7, 3, 0, 4}},
        {"270 degrees", nullptr, 2700, 65536, 65536, 0, 5, 4, 2, 4, {4, 0, 3, 7, 2, 6, 1, 5}},
        {"double size", nullptr, 0, 131072, 131072, 0, 2, 4, 8, 1, {1, 1, 2, 2, 3, 3, 4, 4}},
    };
    for (const Case& c : cases) {
        // A fresh scene per case, so pixels of one draw cannot hide a mistake in the next.
        Scene s;
        DrawShapeFrameTransformed(s.pane, 6, 6, file.data(), file.size(), 0, c.table, c.rotation, c.sx, c.sy,
                                  c.shadow);
        EXPECT_EQ(s.Box(c.x0, c.y0, c.w, c.h), c.want) << c.what;
        // Counts over the whole window, border included. The sample has 7 opaque pixels, and
        // doubling both sides makes 7 * 4 = 28.
        int drawn = 0;
        for (int i = 0; i < 256; ++i)
            drawn += WindowPixels(s.win)[i] != 0;
        EXPECT_EQ(drawn, c.sx == 131072 ? 28 : 7) << c.what << ": nothing outside the frame";
    }
}

TEST(ShapeDraw, TransformedOddSizesAndClipping) {
    const uint8_t px[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto file = WriteShapeFile({{EncodeShapeImage(px, 3, 3, 3), -1}});
    Scene s;
    // The middle pixel 5 stays at (6, 6) and the left column 1 4 7 becomes the top row 7 4 1. A
    // centre half a pixel off would shift the whole box.
    DrawShapeFrameTransformed(s.pane, 6, 6, file.data(), file.size(), 0, nullptr, 900, 65536, 65536, 0);
    EXPECT_EQ(s.Box(5, 5, 3, 3), (std::vector<int>{7, 4, 1, 8, 5, 2, 9, 6, 3}));
    // Far off the pane, or at a huge scale, draws only what falls inside.
    DrawShapeFrameTransformed(s.pane, -1000, 6, file.data(), file.size(), 0, nullptr, 450, 65536, 65536, 0);
    // The scale is almost 32768, so a single source pixel covers the pane.
    DrawShapeFrameTransformed(s.pane, 6, 6, file.data(), file.size(), 0, nullptr, 0, 0x7fffffff, 0x7fffffff,
                              0);
    EXPECT_EQ(WindowPixels(s.win)[0], 0);
    // Pane pixel (0, 0) is 6 pixels from the centre at 8.5; 6 / 32768 hardly moves the sample from
    // 1.5, so it reads column 1, row 1: value 5.
    EXPECT_EQ(s.At(0, 0), 5);
}

TEST(ShapeDraw, PackAreaRoundTrip) {
    Scene s;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            PutPixel(s.pane, x, y, (x * 7 + y * 3) % 5 == 0 ? T : (x / 3 + y) % 9);
    // The end coordinates are exclusive: 1 to 11 and 2 to 12 make a 10 x 10 area.
    const uint32_t n = PackedAreaSize(s.pane, 1, 2, 11, 12);
    std::vector<uint8_t> file(n);
    ASSERT_TRUE(PackArea(s.pane, 1, 2, 11, 12, file.data(), file.size()));
    ASSERT_EQ(ShapeFrameCount(file.data(), file.size()), 1);
    EXPECT_EQ(ShapeFrameExtent(file.data(), file.size(), 0), (10u << 16) | 10u);
    std::vector<uint8_t> px;
    int w, h;
    ASSERT_TRUE(DecodeShapeFrame(file.data(), file.size(), 0, px, w, h));
    // Area pixel (0, 0) is pane pixel (1, 2), hence the offsets.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(px[size_t(y * 10 + x)], s.At(x + 1, y + 2)) << x << "," << y;
    // An area reaching past the pane packs the outside as transparent; an empty area packs nothing.
    const uint32_t m = PackedAreaSize(s.pane, 10, 10, 14, 14);
    std::vector<uint8_t> edge(m);
    ASSERT_TRUE(PackArea(s.pane, 10, 10, 14, 14, edge.data(), edge.size()));
    ASSERT_TRUE(DecodeShapeFrame(edge.data(), edge.size(), 0, px, w, h));
    // The last pixel of the 4 x 4 area is pane pixel (13, 13), outside the 12 x 12 pane.
    EXPECT_EQ(px[3 * 4 + 3], T);
    EXPECT_EQ(PackedAreaSize(s.pane, 3, 3, 3, 8), 0u);
}
