// The resident small-button set "game data/graphics/pzbut.shp": the interface step's 28 by 28 set is
// kept, and the buttons the map screens use get a finished face in the map buttons' style (five
// states from the base frame: plain, under the mouse, pressed, selected, inert) with a readable name.
// Frames 40..44: the WAY-POINTS screen's "Clear All Way-Points", named CLR over a crossed-out route.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/shape.h"
#include "sampledata/canvas.h"
#include "sampledata/generator.h"

namespace {

using sample::Canvas;

constexpr int kSide = 28;
constexpr int kClearRouteFrame = 40;

// Letters of 3 by 5 cells, drawn two pixels a cell, as on the map buttons.
const char* GlyphBits(char c) {
    switch (c) {
    case 'C': return ".###..#..#...##";
    case 'L': return "#..#..#..#..###";
    case 'R': return "##.#.###.#.##.#";
    default: return "...............";
    }
}

void DrawLabel(Canvas& c, const std::string& text, int top, uint8_t ink) {
    const int n = int(text.size());
    int x = (kSide - (n * 8 - 2)) / 2;
    for (char ch : text) {
        const char* bits = GlyphBits(ch);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col)
                if (bits[r * 3 + col] == '#') c.Rect(x + col * 2, top + r * 2, x + col * 2 + 2, top + r * 2 + 2, ink);
        x += 8;
    }
}

Canvas ClearRouteButton(int state) {
    static constexpr uint8_t kBody[5] = {4, 6, 2, 13, 3};
    Canvas c(kSide, kSide, kBody[state]);
    const uint8_t light = state == 2 ? 1 : 8, dark = state == 2 ? 8 : 1;
    c.Rect(0, 0, kSide, 2, light);
    c.Rect(0, 0, 2, kSide, light);
    c.Rect(0, kSide - 2, kSide, kSide, dark);
    c.Rect(kSide - 2, 0, kSide, kSide, dark);
    const uint8_t ink = state == 4 ? 2 : 10;
    DrawLabel(c, "CLR", 4, ink);
    // A short route of three way-points, struck through.
    c.Line(5, 22, 13, 18, ink);
    c.Line(13, 18, 22, 21, ink);
    for (int px : {5, 13, 22}) {
        const int py = px == 13 ? 18 : px == 5 ? 22 : 21;
        c.Rect(px - 1, py - 1, px + 2, py + 2, state == 4 ? ink : uint8_t(13));
    }
    const uint8_t strike = state == 4 ? 2 : 40;
    c.Line(4, 24, 23, 16, strike);
    c.Line(4, 25, 23, 17, strike);
    return c;
}

std::vector<uint8_t> SmallButtons(const std::vector<uint8_t>& existing) {
    uint32_t count = 0;
    if (existing.empty() ||
        gfx::ShapeFileForm(existing.data(), existing.size(), &count) == gfx::ShapeForm::Invalid)
        count = 0;
    const uint32_t total = count > uint32_t(kClearRouteFrame + 5) ? count : uint32_t(kClearRouteFrame + 5);
    std::vector<gfx::ShapeFileImage> images(total);
    const Canvas blank(kSide, kSide, 4);
    for (uint32_t f = 0; f < total; ++f) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (f < count && gfx::DecodeShapeFrame(existing.data(), existing.size(), int(f), px, w, h))
            images[f] = {gfx::EncodeShapeImage(px.data(), w, h, size_t(w)), -1};
        else
            images[f] = {blank.Encode(), -1};
    }
    for (int s = 0; s < 5; ++s)
        images[size_t(kClearRouteFrame + s)] = {ClearRouteButton(s).Encode(), -1};
    return gfx::WriteShapeFile(images);
}

void WriteSmallButtons(const sample::Context& ctx) {
    const std::string name = "game data/graphics/pzbut.shp";
    std::vector<uint8_t> existing;
    {
        std::ifstream in(ctx.Path(name), std::ios::binary);
        existing.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ctx.Write(name, SmallButtons(existing));
}

} // namespace

// After the interface step, whose set it keeps.
SAMPLE_STEP(pzbuttons, 23, WriteSmallButtons);
