// The map editor's tool buttons in the map screens' button set "game data/graphics/newbut.shp".
// Each button is five frames from its base frame (normal, under the mouse, pressed, chosen,
// inert), 30 by 28: a bevelled box with a swatch of the terrain the tool lays and a small glyph for
// its kind. The set the map screens' step wrote is kept and extended to the editor's last frame;
// the editor's tool frames take this art, the frames the generator screen shares keep theirs.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/shape.h"
#include "sampledata/canvas.h"
#include "sampledata/generator.h"

namespace {

using sample::Canvas;
using sample::kClear;

constexpr int kWidth = 30;
constexpr int kHeight = 28;
// One more than the highest frame index. The last button base in kButtons, 1071, reaches frame
// 1075, so it fits. EditButtons indexes by base + state without a bounds check, so a new button
// needs base + 4 below this count.
constexpr int kFrameCount = 1081; // the map screens' whole set

enum Glyph { kPlain, kPlus, kMinus, kCross, kLine, kBump, kHouse, kText, kArrow, kDisc };

// One tool button. EditButtons expands each entry into five consecutive frames, so bases must lie
// at least five apart unless two entries are identical, like the two for 420.
struct ButtonArt {
    int frame;
    uint8_t swatch; // palette index of the terrain swatch, 0 none
    Glyph glyph;
};

// Palette: greens 16..31, earth 32..47, sand 48..63, stone and snow 64..79, water 112..127.
const ButtonArt kButtons[] = {
    {300, 0, kPlus},    {305, 0, kMinus},   {310, 0, kCross},   {946, 78, kPlain},  {420, 52, kPlain},
    {996, 26, kPlain},  {315, 20, kPlain},  {961, 76, kDisc},   {966, 22, kDisc},   {320, 24, kDisc},
    {325, 38, kPlain},  {986, 74, kPlain},  {981, 54, kPlain},  {991, 68, kPlain},  {330, 20, kBump},
    {335, 22, kBump},   {340, 24, kBump},   {1016, 77, kLine},  {345, 122, kLine},  {560, 18, kLine},
    {565, 44, kLine},   {1011, 79, kPlain}, {350, 122, kPlain}, {355, 17, kDisc},   {655, 28, kDisc},
    {1056, 21, kPlain}, {956, 75, kPlain},  {185, 73, kPlain},  {360, 58, kPlain},  {971, 40, kPlain},
    {976, 66, kPlain},  {195, 79, kPlain},  {936, 82, kPlain},  {365, 23, kPlain},  {190, 72, kPlain},
    {1001, 56, kPlain}, {370, 27, kPlain},  {941, 50, kPlain},  {1066, 36, kPlain}, {375, 34, kHouse},
    {380, 68, kHouse},  {385, 70, kHouse},  {1046, 42, kPlain}, {1051, 67, kPlain}, {1061, 19, kPlain},
    {395, 36, kLine},   {400, 66, kLine},   {575, 70, kLine},   {570, 69, kLine},   {405, 50, kArrow},
    {880, 30, kPlain},  {1006, 60, kPlain}, {1021, 44, kPlain}, {951, 37, kPlain},  {885, 84, kCross},
    {620, 65, kPlain},  {895, 29, kDisc},   {410, 120, kArrow}, {675, 0, kText},    {420, 52, kPlain},
    {1036, 39, kPlain}, {425, 45, kCross},  {1041, 51, kPlain}, {430, 46, kCross},  {890, 35, kPlain},
    {390, 64, kHouse},  {665, 25, kDisc},   {660, 31, kDisc},   {1071, 41, kPlain}, {625, 0, kDisc},
    {1026, 0, kArrow},  {630, 0, kPlus},    {720, 0, kText},    {445, 0, kArrow},   {440, 0, kCross},
    {850, 0, kArrow},
};

// Draws one of the five frames, state 0 to 4 in the order normal, under the mouse, pressed,
// chosen, inert. Later calls paint over earlier ones: face, bevel, swatch, glyph.
Canvas Button(const ButtonArt& art, int state) {
    Canvas c(kWidth, kHeight);
    // Pressed and chosen swap the light and dark edges, which makes the box look pushed in.
    const bool sunken = state == 2 || state == 3;
    const uint8_t face = state == 1 ? 7 : state == 4 ? 3 : 5;
    c.Rect(0, 0, kWidth, kHeight, face);
    const uint8_t light = sunken ? 2 : 9, dark = sunken ? 9 : 2;
    c.Rect(0, 0, kWidth, 1, light);
    c.Rect(0, 0, 1, kHeight, light);
    // Drawn after the light edges, so the dark colour owns the top right and bottom left corners.
    c.Rect(0, kHeight - 1, kWidth, kHeight, dark);
    c.Rect(kWidth - 1, 0, kWidth, kHeight, dark);
    // Swatch 0 leaves the bare face showing; otherwise a 20 by 18 area inside a margin of 5 is
    // filled.
    if (art.swatch) c.Rect(5, 5, kWidth - 5, kHeight - 5, art.swatch);
    const uint8_t ink = state == 1 ? 14 : 10;
    const int mx = kWidth / 2, my = kHeight / 2;
    switch (art.glyph) {
    case kPlus:
        c.Rect(mx - 6, my - 1, mx + 7, my + 2, ink);
        c.Rect(mx - 1, my - 6, mx + 2, my + 7, ink);
        break;
    case kMinus:
        c.Rect(mx - 6, my - 1, mx + 7, my + 2, ink);
        break;
    case kCross:
        // The second pass, one column to the right, thickens both strokes.
        for (int d = 0; d < 2; ++d) {
            c.Line(mx - 6 + d, my - 6, mx + 6 + d, my + 6, ink);
            c.Line(mx + 6 + d, my - 6, mx - 6 + d, my + 6, ink);
        }
        break;
    case kLine:
        for (int d = 0; d < 2; ++d)
            c.Line(6, kHeight - 8 + d, kWidth - 7, 7 + d, ink);
        break;
    case kBump:
        for (int x = 6; x < kWidth - 6; ++x) {
            const int t = x - mx;
            // Integer parabola with its crest at mx: t = 0 gives row 12, the left end t = -9 gives
            // 18 - 16 / 6 = 16.
            c.Set(x, my + 4 - (36 - t * t / 4) / 6, ink);
        }
        break;
    case kHouse:
        c.Rect(mx - 5, my - 1, mx + 6, my + 6, 81);
        // The roof widens from 1 to 11 pixels over six rows; its last row covers the top row of
        // the wall.
        for (int k = 0; k < 6; ++k)
            c.Rect(mx - k, my - 6 + k, mx + k + 1, my - 5 + k, 34);
        break;
    case kText:
        c.Rect(7, 9, kWidth - 7, 11, ink);
        c.Rect(7, 14, kWidth - 10, 16, ink);
        c.Rect(7, 19, kWidth - 8, 21, ink);
        break;
    case kArrow:
        c.Rect(7, my - 1, kWidth - 10, my + 2, ink);
        // Arrow head of five columns whose heights shrink 11, 9, 7, 5, 3 towards the right.
        for (int k = 0; k < 5; ++k)
            c.Rect(kWidth - 12 + k, my - 5 + k, kWidth - 11 + k, my + 6 - k, ink);
        break;
    case kDisc:
        // A ring: squared distances 12 to 25 are inked, so the swatch stays visible in the middle.
        for (int y = -5; y <= 5; ++y)
            for (int x = -5; x <= 5; ++x)
                if (x * x + y * y <= 25 && x * x + y * y >= 12) c.Set(mx + x, my + y, ink);
        break;
    case kPlain:
        break;
    }
    return c;
}

// Frames whose pictures the generator screen's buttons share.
bool IsSharedFrame(int frame) {
    // Base frames of the shared buttons; each covers its five states, so 300 stands for 300..304.
    for (int f : {300, 305, 440, 445, 850})
        if (frame >= f && frame < f + 5) return true;
    return false;
}

// Builds the whole set in two passes: first every frame is copied from the existing file or left
// blank, then the tool art is laid over it. An empty or invalid file counts as zero frames.
std::vector<uint8_t> EditButtons(const std::vector<uint8_t>& existing) {
    std::vector<gfx::ShapeFileImage> images(kFrameCount);
    uint32_t count = 0;
    if (!existing.empty() &&
        gfx::ShapeFileForm(existing.data(), existing.size(), &count) == gfx::ShapeForm::Invalid)
        count = 0;
    const Canvas empty(1, 1);
    for (int f = 0; f < kFrameCount; ++f) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        // The count check comes first, so frames past the end of the old set are not decoded.
        // Those, and frames that fail to decode, become a one-pixel placeholder.
        if (uint32_t(f) < count && gfx::DecodeShapeFrame(existing.data(), existing.size(), f, px, w, h))
            images[size_t(f)] = {gfx::EncodeShapeImage(px.data(), w, h, size_t(w)), -1};
        else
            images[size_t(f)] = {gfx::EncodeShapeImage(empty.px.data(), 1, 1, 1), -1};
    }
    for (const ButtonArt& art : kButtons)
        for (int s = 0; s < 5; ++s) {
            const int f = art.frame + s;
            // A shared frame is kept only where the old set reaches it. With 302 old frames, 300
            // and 301 stay and 302..304 are drawn here.
            if (uint32_t(f) < count && IsSharedFrame(f)) continue;
            const Canvas c = Button(art, s);
            images[size_t(f)] = {gfx::EncodeShapeImage(c.px.data(), c.w, c.h, size_t(c.w)), -1};
        }
    return gfx::WriteShapeFile(images);
}

// Reads the set and writes it back under the same name. A missing file reads as empty, and the set
// is then built from nothing.
void WriteEditButtons(const sample::Context& ctx) {
    const std::string name = "game data/graphics/newbut.shp";
    std::ifstream in(ctx.Path(name), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> existing((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    // Closed before the same file is written again.
    in.close();
    ctx.Write(name, EditButtons(existing));
}

} // namespace

// After the map screens' set.
SAMPLE_STEP(editbuttons, 22, WriteEditButtons);
