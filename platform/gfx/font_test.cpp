/*
 * Builds a small font in memory with WriteFont, then reads it back through the validity, width and
 * drawing calls. Damaged copies of the same image show which faults make FontValid refuse a file
 * and what DrawGlyph still draws from it.
 */
#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/gfx.h"

using namespace gfx;

namespace {

// 'A' is 3 x 2: ink 9 with a shadow value 1 and a key value 2; '!' is 1 x 1; the rest empty.
std::vector<uint8_t> SmallFont() {
    // Pixels are stored in code order: '!' (33) at byte 2080, then the six of 'A' (65) at 2081,
    // making 2087 bytes in all.
    std::vector<FontGlyph> g(256);
    g['A'] = {3, 2, {9, 0, 9, 1, 2, 9}};
    g['!'] = {1, 1, {9}};
    return WriteFont(g, 7, 2, 5);
}

} // namespace

TEST(Fonts, FixedFieldsAndWidths) {
    const auto f = SmallFont();
    ASSERT_TRUE(FontValid(f.data(), f.size()));
    int32_t v;
    std::memcpy(&v, f.data() + 8, 4);
    EXPECT_EQ(v, 7); // line height at byte 8
    std::memcpy(&v, f.data() + 12, 4);
    EXPECT_EQ(v, 2); // key value at byte 12
    EXPECT_EQ(GlyphWidth(f.data(), f.size(), 'A'), 3);
    EXPECT_EQ(GlyphWidth(f.data(), f.size(), '!'), 1);
    EXPECT_EQ(GlyphWidth(f.data(), f.size(), 'B'), 0);
    // 256 and -1 lie just outside the codes 0..255.
    EXPECT_EQ(GlyphWidth(f.data(), f.size(), 256), 0);
    EXPECT_EQ(GlyphWidth(f.data(), f.size(), -1), 0);
}

TEST(Fonts, GlyphsDrawThroughTheColourMap) {
    const auto f = SmallFont();
    Window* win = CreateWindow(8, 4);
    Pane* pane = CreatePane(win, 1, 1, 8, 4);
    FillPane(pane, 50);
    uint8_t map[256] = {};
    map[9] = 14;
    map[2] = 255; // the key value maps to 255: see-through
    DrawGlyph(pane, 1, 0, f.data(), f.size(), 'A', map);
    DrawGlyph(pane, -1, 0, f.data(), f.size(), '!', map); // clipped away
    // 'A' starts at column 1. Its top row 9, 0, 9 gives 14, background, 14; its lower row 1, 2, 9
    // gives 0, background, 14. Value 1 is drawn because only a glyph value of 0 is transparent,
    // not a mapped colour of 0.
    const int want[2][4] = {{50, 14, 50, 14}, {50, 0, 50, 14}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(pane, x, y), want[y][x]) << x << "," << y;
    // Window column 0 of row 1, just left of the pane, is where the clipped '!' would have landed.
    EXPECT_EQ(WindowPixels(win)[8 + 0], 0);
    DestroyPane(pane);
    DestroyWindow(win);
}

TEST(Fonts, MalformedFontsAreRefused) {
    const auto good = SmallFont();
    // Returns a copy of the good font with some bytes replaced; the replacement must fit inside
    // the file, as nothing checks it.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto f = good;
        std::memcpy(f.data() + at, bytes.data(), bytes.size());
        return f;
    };
    const size_t entryA = sizeof(FontHeader) + 'A' * sizeof(FontGlyphEntry);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Numbers are little-endian: the width {0, 1} is 256, one over the limit, and the offset
    // {0xf0, 0xff, 0, 0} is 65520, far beyond 2087. Cutting the last byte leaves 'A' five of its
    // six pixels but '!' whole.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"wrong magic", with(0, {'X'})},
        {"glyph count", with(4, {255, 0, 0, 0})},
        {"line height 0", with(8, {0, 0, 0, 0})},
        {"table cut", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"pixels past the end", with(entryA + 4, {0xf0, 0xff, 0, 0})},
        {"pixels inside the table", with(entryA + 4, {8, 0, 0, 0})},
        {"glyph too big", with(entryA, {0, 1})},
        {"pixels cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
    };
    Window* win = CreateWindow(8, 8);
    Pane* pane = CreatePane(win, 0, 0, 8, 8);
    uint8_t map[256];
    // Every nonzero glyph value becomes 7, so any pixel drawn stands out from the window's initial
    // 0.
    std::memset(map, 7, 256);
    for (const Case& c : cases) {
        EXPECT_FALSE(FontValid(c.file.data(), c.file.size())) << c.what;
        DrawGlyph(pane, 0, 0, c.file.data(), c.file.size(), 'A', map);
        DrawGlyph(pane, 0, 0, c.file.data(), c.file.size(), '!', map);
    }
    // A broken 'A' never draws; '!' of the fonts whose only fault lies in 'A' still does.
    EXPECT_EQ(GetPixel(pane, 2, 0), 0);
    EXPECT_EQ(GetPixel(pane, 1, 1), 0);
    EXPECT_EQ(GetPixel(pane, 0, 0), 7);
    DestroyPane(pane);
    DestroyWindow(win);
}
