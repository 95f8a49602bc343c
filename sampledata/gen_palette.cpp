// The game palette: "game data/pictures/interface/palette.lbm", an ILBM picture whose CMAP is
// the 256-colour palette of every screen (components 0..255). The layout by index:
//   0          black
//   1..9       grey ramp for bevelled boxes, dark to light (faces 6 and 4, edges 8/3/9/4), dark
//              enough that every text ink reads on a face, a panel and the black message bar
//   10..15     text inks: 10 plain text, 11 menu item, 12 the dark ground of input lines and
//              prompts (cream 10 and white 13 read on it), 13 pressed item, 14 item under the
//              mouse, 15 inert item
//   16..31     greens: grass, fields, woods; 24, 25 and 31 are muted olive-khaki, since the
//              overview map paints every plain hex 24, every raised one 25 and both grass and
//              bare earth 31 in all seasons, and a bright green there turns a desert green
//   32..47     earth: dirt, mud, ploughed land, rough ground (40 a warm ink)
//   48..63     sand, desert, dry grass, crops
//   64..79     stone, roads, buildings, then snow and ice at the top
//   80..95     dark tones: 83 is the shadow colour every shadow is drawn in; 94 and 95 the
//              flags' navy and red
//   96..103    the first side's unit colours (99 a light ink)
//   104..111   the second side's unit colours
//   112..116   cycling: shallow water ripples
//   117..119   cycling: burning
//   120..127   cycling: deep water and rivers
//   128..239   highlight copies: entry i + 112 is entry i (16..127) brightened, the remap that
//              marks hexes (224..239 cycle with 112..127)
//   240..243   cycling: gold, also used as list and title inks
//   244..249   cycling: fire and explosions
//   250..255   cycling: smoke (255 is transparent in shapes and never shown)
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/ilbm.h"
#include "sampledata/generator.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

Rgb Mix(Rgb a, Rgb b, double t) {
    Rgb out;
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] = uint8_t(a[size_t(i)] + (b[size_t(i)] - a[size_t(i)]) * t + 0.5);
    return out;
}

// count colours from a to b, both included.
void Ramp(std::array<Rgb, 256>& pal, int first, int count, Rgb a, Rgb b) {
    for (int i = 0; i < count; ++i)
        pal[size_t(first + i)] = Mix(a, b, count > 1 ? double(i) / (count - 1) : 0.0);
}

std::array<Rgb, 256> BuildPalette() {
    std::array<Rgb, 256> pal{};
    // Dark faces and panels: every text ink of the game is a light one, and the message bar,
    // the help line and the panels share the inks, so the bar's black and the faces both carry them.
    Ramp(pal, 1, 9, {16, 16, 20}, {160, 160, 166});
    pal[10] = {244, 240, 220}; // plain text
    pal[11] = {190, 215, 255}; // menu item: pale blue, on the faces and on black alike
    pal[12] = {40, 44, 56};
    pal[13] = {255, 255, 255};                          // pressed item on the darker face
    pal[14] = {255, 176, 72};                           // under the mouse
    pal[15] = {150, 150, 156};                          // inert
    Ramp(pal, 16, 8, {28, 60, 20}, {92, 148, 56});      // grass and woods
    Ramp(pal, 24, 8, {70, 96, 30}, {150, 170, 80});     // fields
    pal[24] = {112, 106, 64};                           // overview plain ground, any season
    pal[25] = {132, 122, 76};                           // overview raised ground
    pal[31] = {160, 158, 96};                           // overview grass and bare earth
    // The battle report's loss rows print in 16, 17 and 27: light tones among the greens, so they
    // read on the grey panel (the woods and fields take them as sunlit leaves and stubble).
    pal[16] = {124, 204, 100};
    pal[17] = {150, 220, 124};
    pal[27] = {184, 200, 110};
    Ramp(pal, 32, 8, {56, 40, 24}, {136, 100, 60});     // dirt and mud
    Ramp(pal, 40, 8, {200, 140, 60}, {120, 84, 52});    // rough ground; 40 a warm ink
    Ramp(pal, 48, 16, {150, 120, 70}, {236, 220, 160}); // sand to pale crops
    Ramp(pal, 64, 10, {110, 108, 110}, {200, 196, 186}); // stone and roads; 67 a grey ink on the panels
    Ramp(pal, 74, 6, {200, 208, 216}, {252, 252, 255}); // snow and ice
    Ramp(pal, 80, 16, {12, 14, 10}, {64, 60, 48});      // dark tones
    pal[83] = {24, 28, 20};                             // the shadow colour
    pal[94] = {20, 32, 96};                             // flag navy
    pal[95] = {184, 24, 16};                            // flag red
    Ramp(pal, 96, 8, {44, 52, 28}, {140, 150, 96});     // first side: olive
    pal[99] = {200, 208, 150};                          // a light ink among them
    Ramp(pal, 104, 8, {60, 64, 80}, {170, 176, 196});   // second side: field grey-blue
    Ramp(pal, 112, 5, {40, 90, 150}, {110, 170, 220});  // shallow water
    Ramp(pal, 117, 3, {200, 40, 10}, {255, 200, 40});   // burning
    Ramp(pal, 120, 8, {16, 40, 96}, {60, 110, 170});    // deep water
    for (int i = 16; i < 128; ++i)
        pal[size_t(i + 112)] = Mix(pal[size_t(i)], {255, 255, 230}, 0.35);
    Ramp(pal, 240, 4, {255, 216, 64}, {180, 120, 16}); // gold
    Ramp(pal, 244, 6, {255, 240, 120}, {160, 24, 0});  // fire
    Ramp(pal, 250, 6, {200, 200, 196}, {90, 90, 88});  // smoke
    return pal;
}

void WritePalette(const sample::Context& ctx) {
    const auto pal = BuildPalette();
    uint8_t cmap[768];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            cmap[i * 3 + c] = pal[size_t(i)][size_t(c)];
    // The picture itself shows the palette as a 16 by 16 grid of swatches.
    constexpr int kSwatch = 8, kSide = 16 * kSwatch;
    std::vector<uint8_t> px(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            px[size_t(y * kSide + x)] = uint8_t((y / kSwatch) * 16 + x / kSwatch);
    ctx.Write("game data/pictures/interface/palette.lbm",
              gfx::WriteIlbm(px.data(), kSide, kSide, kSide, cmap));
}

} // namespace

SAMPLE_STEP(palette, 10, WritePalette);
