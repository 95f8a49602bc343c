// A small screen for the screen kit's tests: the scripted window with the game's window procedure,
// a heap, the 640 by 480 buffers and panes, a test palette, a legible test font in a heap block
// and the default text colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/common/appstate.h"
#include "game/shell/heap.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/shape.h"
#include "testkit/testkit.h"

namespace screenkit_test {

// 3 by 5 glyphs drawn at twice their size; lower case shows as upper case.
inline const std::map<char, const char*>& GlyphRows() {
    static const std::map<char, const char*> rows = {
        {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"},
        {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
        {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
        {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
        {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."},
        {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
        {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
        {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
        {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"},
        {'1', ".#.##..#..#.###"}, {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."},
        {'4', "#.##.####..#..#"}, {'5', "####..##...###."}, {'6', ".###..####.####"},
        {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
        {'.', ".............#."}, {',', "..........#.#.."}, {':', "....#.....#...."},
        {'>', "#...#...#.#.#.."}, {'<', "..#.#.#...#...#"}, {'-', "......###......"},
        {'!', ".#..#..#.....#."}, {'?', "##...#.#.....#."}, {'(', ".#.#..#..#...#."},
        {')', ".#...#..#..#.#."}, {'/', "..#..#.#.#..#.."}, {'=', "...###...###..."},
        {'[', "##.#..#..#..##."}, {']', ".##..#..#..#.##"}, {'\'', ".#..#.........."},
        {'%', "#.#..#.#.#..#.#"}, {'+', "....#.###.#...."}, {'_', "............###"},
    };
    return rows;
}

// A font image in a new heap block: line height 12, glyphs 8 wide (6 drawn, 2 apart), "i"
// narrower than "W" so fixed pitch shows.
inline uint8_t* MakeTestFont() {
    std::vector<gfx::FontGlyph> glyphs(256);
    for (int c = 32; c < 128; ++c) {
        char key = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        gfx::FontGlyph& g = glyphs[c];
        g.width = key == 'I' ? 6 : 8;
        g.height = 12;
        g.pixels.assign(size_t(g.width * g.height), 0);
        auto it = GlyphRows().find(key);
        if (it == GlyphRows().end()) continue;
        std::string bits = it->second;
        bits.resize(15, '.');
        int ox = key == 'I' ? 0 : 1;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col)
                if (bits[size_t(r * 3 + col)] == '#')
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            g.pixels[size_t((1 + r * 2 + dy) * g.width + ox + col * 2 + dx)] = 9;
    }
    std::vector<uint8_t> image = gfx::WriteFont(glyphs, 12, 255, 10);
    auto* block = static_cast<uint8_t*>(AllocBlock(uint32_t(image.size())));
    if (block) std::memcpy(block, image.data(), image.size());
    return block;
}

// A shape file of frames in a new heap block.
// Every text drawn while a test's text hook passes it on here: where, with which colour map and
// ink (the map's entry for the glyphs, as it was then), and how wide and high it stands in the font
// it was drawn in.
struct DrawnText {
    const gfx::Pane* pane;
    int16_t x, y;
    const uint8_t* colourMap;
    std::string text;
    int16_t width, height;
    int ink;
};
inline std::vector<DrawnText> gDrawnTexts;
inline void RecordDrawnText(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* colourMap,
                            const char* text) {
    gDrawnTexts.push_back({pane, x, y, colourMap, text ? text : "", TextWidth(text),
                           FontLineHeight(gCurrentFont), colourMap ? int(colourMap[9]) : -1});
}

// True when the menu item stands on its pane as its present state draws it; a state set after the
// item was drawn, and never drawn, shows the old one. A labelled item's label was last drawn in the
// inks of its state (gDrawnTexts must hold the screen's texts); an image item's face (its frame but
// the outermost pixels, which neighbours may cover) does not change when it is drawn again.
inline bool ShownInItsState(Menu* menu, int16_t id) {
    MenuItem* item = MenuFindItem(menu, id);
    gfx::Pane* pane = item ? PaneByNumber(menu->pane) : nullptr;
    if (!pane) return false;
    if (item->label[0]) {
        const uint8_t* map = gStateColourMaps[item->state <= 4 ? item->state : 0];
        // A text item's label stands at its corner (inside the bevel when framed); a button's
        // somewhere on its face.
        const int16_t inset = item->framed ? 3 : 0;
        auto at = [&](const DrawnText& t) {
            if (!item->shapes && !item->centred) return t.x == item->x0 + inset && t.y == item->y0 + inset;
            return t.x >= item->x0 && t.x < item->x1 && t.y >= item->y0 && t.y < item->y1;
        };
        for (auto t = gDrawnTexts.rbegin(); t != gDrawnTexts.rend(); ++t)
            if (t->pane == pane && t->text == item->label && at(*t)) return t->colourMap == map;
        return false;
    }
    auto face = [&] {
        std::vector<int> px;
        for (int y = item->y0 + 1; y < item->y1 - 1; ++y)
            for (int x = item->x0 + 1; x < item->x1 - 1; ++x)
                px.push_back(gfx::GetPixel(pane, x, y));
        return px;
    };
    const std::vector<int> before = face();
    MenuRedrawItem(menu, id, 0);
    return face() == before;
}

inline void* MakeShapes(const std::vector<std::vector<uint8_t>>& frames, int width, int height) {
    std::vector<gfx::ShapeFileImage> images;
    for (const auto& pixels : frames)
        images.push_back({gfx::EncodeShapeImage(pixels.data(), width, height, size_t(width)), -1});
    std::vector<uint8_t> file = gfx::WriteShapeFile(images);
    void* block = AllocBlock(uint32_t(file.size()));
    if (block) std::memcpy(block, file.data(), file.size());
    return block;
}

// Holds the last presented frame to its golden hash in game/shell/testdata; VASK_UPDATE_EXPECTED=1
// rewrites the hash after the frame (saved with testkit::SaveLastFrame) was looked at.
inline void ExpectGoldenFrame(const std::string& name) {
    const winsys::scripted::Frame* f = winsys::scripted::LastFrame();
    ASSERT_NE(f, nullptr) << name;
    testkit::ExpectGoldenHash("game/shell/testdata", name, f->pixels);
}

class ScreenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = testkit::StartScriptedWindow(MainWindowProc);
        gfx::SetDisplaySink(
            [](const uint8_t* pixels, int width, int height, int pitch, const uint8_t palette[768]) {
                winsys::Present(pixels, width, height, pitch, palette);
            });
        gMainWindow = window_;
        ASSERT_TRUE(CreateBlockHeap(8'000'000));
        gFullScreen = true;
        gFullScreenClientWidth = 1920;
        gFullScreenClientHeight = 1080;
        gBaseWidth = 640;
        gBaseHeight = 480;
        ApplyScreenSize();
        CreateGraphicsBuffers();
        ASSERT_NE(gScreenBuffer, nullptr);
        // A readable palette: greys and the kit's fixed colours in distinct hues.
        for (int i = 0; i < 256; ++i) {
            uint8_t rgb[3] = {uint8_t(i), uint8_t(i), uint8_t(i)};
            gfx::SetPaletteEntry(i, rgb);
        }
        const uint8_t fixed[][4] = {
            {0, 0, 0, 0},        {1, 40, 40, 60},     {2, 60, 60, 90},     {3, 80, 80, 110},
            {4, 100, 100, 140},  {6, 140, 140, 170},  {7, 170, 170, 200},  {8, 200, 200, 230},
            {9, 230, 230, 250},  {10, 255, 255, 255}, {11, 255, 220, 90},  {12, 20, 30, 70},
            {13, 120, 255, 120}, {14, 255, 90, 60},   {15, 110, 110, 110}, {118, 255, 0, 255}};
        for (const auto& e : fixed)
            gfx::SetPaletteEntry(e[0], &e[1]);
        font_ = MakeTestFont();
        ASSERT_NE(font_, nullptr);
        SetFont(font_);
        for (auto& map : gTextColourMaps) {
            std::memset(map, 0, 256);
            map[255] = 255;
        }
        ResetTextColours();
        gStateColourMaps[0] = gTextColourMaps[1];
        gStateColourMaps[1] = gTextColourMaps[2];
        gStateColourMaps[2] = gTextColourMaps[4];
        gStateColourMaps[3] = gTextColourMaps[5];
        gStateColourMaps[4] = gTextColourMaps[3];
        gItemAfterDrawHook = ResetTextColours;
        gMenuClickHook = nullptr;
        gCurrentPane = 5;
        gTextLeftMargin = 0;
        gTextBackground = -1;
        gFixedPitch = 0;
        gMinItemWidth = 0;
        gItemStyle = {};
        gKeyCode = 0;
        gArrowLeft = gArrowRight = gArrowUp = gArrowDown = 0;
        gClickPending = 0;
        gClickedItemId = -1;
        gHoverItemId = -1;
        gTextDrawHook = nullptr;
        gFrameHook = nullptr;
    }
    void TearDown() override {
        MenuClose(&gScreenMenu);
        MenuClearActive();
        for (int s = 0; s < kMenuSlotCount; ++s)
            MenuFreeSlot(int16_t(s));
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        FreeGraphicsBuffers();
        DestroyBlockHeap();
        gfx::SetDisplaySink(nullptr);
        winsys::ShutdownLayer();
    }
    // Runs queued input through the window procedure: one pump per event.
    static void Pump(int times = 8) {
        for (int i = 0; i < times; ++i)
            winsys::PumpMessages();
    }
    static int PixelAt(int x, int y) { return gfx::GetPixel(gScreenPane, x, y); }

    winsys::Hwnd window_ = nullptr;
    uint8_t* font_ = nullptr;
};

} // namespace screenkit_test
