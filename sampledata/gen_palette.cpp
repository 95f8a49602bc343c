// The game palette: "game data/pictures/interface/palette.lbm", an ILBM picture whose CMAP is
// the 256-colour palette of every screen (components 0..255). The layout by index:
//   0          black
//   1..9       grey ramp for bevelled boxes, dark to light (faces 6 and 4, edges 8/3/9/4), dark
//              enough that every text ink, the inert 15 of titles too, reads on a face, a panel
//              and the black message bar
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
#include "platform/gfx/palette.h"
#include "sampledata/generator.h"

namespace {

void WritePalette(const sample::Context& ctx) {
    const auto pal = gfx::GamePalette();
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
