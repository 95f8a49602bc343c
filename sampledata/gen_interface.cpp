// The interface graphics: the button sets, the map-screen and action-menu buttons, the pointer
// shapes, the tiled background, the opening menu's and the list screens' backgrounds, the pictures
// of the picture box and of the list screens, and the colour-cycle table. Everything is drawn here
// in indices of the game palette.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/menus/savelists.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/ilbm.h"
#include "platform/gfx/shape.h"
#include "sampledata/canvas.h"
#include "sampledata/generator.h"

namespace {

using sample::Canvas;
using sample::kClear;

std::vector<uint8_t> Record(const Canvas& c) {
    return gfx::EncodeShapeImage(c.px.data(), c.w, c.h, size_t(c.w));
}

std::vector<uint8_t> ShapeFile(const std::vector<Canvas>& frames) {
    std::vector<gfx::ShapeFileImage> images;
    for (const Canvas& c : frames)
        images.push_back({Record(c), -1});
    return gfx::WriteShapeFile(images);
}

// The five looks of one button, by item state: normal, under the mouse, pressed, pressed and
// under the mouse, inert.
// A slim button has no lamp: its label takes the whole face.
std::vector<Canvas> ButtonStates(int w, int h, uint8_t accent, bool lamp = true) {
    std::vector<Canvas> out;
    const uint8_t faces[5] = {6, 7, 4, 5, 5};
    for (int s = 0; s < 5; ++s) {
        Canvas c(w, h);
        bool pressed = s == 2 || s == 3;
        c.Bevel(0, 0, w, h, faces[s], pressed);
        if (s == 1 || s == 3) c.Frame(0, 0, w, h, 14);           // the hover rim
        if (s != 4 && lamp) c.Rect(4, h - 5, 10, h - 3, accent); // a small lamp, lit unless inert
        out.push_back(std::move(c));
    }
    return out;
}

// A set of buttons: each style gives five consecutive frames, so frames 0..4, 5..9, ...
std::vector<uint8_t> ButtonSet(int w, int h, const std::vector<uint8_t>& accents) {
    std::vector<Canvas> frames;
    for (uint8_t a : accents)
        for (Canvas& c : ButtonStates(w, h, a))
            frames.push_back(std::move(c));
    return ShapeFile(frames);
}

// Small square icon buttons with a simple glyph each (map-screen and action-menu buttons).
std::vector<Canvas> IconFrames(int side, int count, uint8_t face) {
    std::vector<Canvas> frames;
    for (int i = 0; i < count; ++i) {
        Canvas c(side, side);
        c.Bevel(0, 0, side, side, i % 5 == 2 || i % 5 == 3 ? 4 : face, i % 5 == 2 || i % 5 == 3);
        int m = side / 2;
        uint8_t ink = uint8_t(i % 2 ? 11 : 99);
        switch ((i / 5) % 4) {
        case 0:
            c.Line(m - side / 4, m, m + side / 4, m, ink);
            c.Line(m, m - side / 4, m, m + side / 4, ink);
            break;
        case 1:
            c.Disc(m, m, side / 5, ink);
            break;
        case 2:
            c.Line(side / 4, side / 4, side - side / 4, side - side / 4, ink);
            c.Line(side / 4, side - side / 4, side - side / 4, side / 4, ink);
            break;
        default:
            c.Frame(side / 4, side / 4, side - side / 4, side - side / 4, ink);
            break;
        }
        frames.push_back(std::move(c));
    }
    return frames;
}
std::vector<uint8_t> IconSet(int side, int count, uint8_t face) {
    return ShapeFile(IconFrames(side, count, face));
}

// An experience badge: a dark shield with chevrons, gold for the veterans.
Canvas Badge(int chevrons, bool gold) {
    Canvas c(24, 24);
    c.Box(2, 1, 21, 22, 3, gold ? 243 : 67);
    const uint8_t ink = gold ? 241 : 72;
    for (int k = 0; k < chevrons; ++k) {
        const int y = 15 - 5 * k;
        c.Line(5.0, y - 4.0, 11.5, double(y), 2.0, ink);
        c.Line(11.5, double(y), 18.0, y - 4.0, 2.0, ink);
    }
    if (gold) c.Disc(11.5, 4.5, 2.0, 240);
    return c;
}

// A kill mark: a round medal with a rim and a light point.
Canvas Medal(int size, uint8_t face, uint8_t rim, uint8_t shine) {
    Canvas c(size, size);
    const double r = size / 2.0;
    c.Disc(r - 0.5, r - 0.5, r - 0.5, rim);
    c.Disc(r - 0.5, r - 0.5, r - 1.5, face);
    c.Disc(r - 1.5, r - 1.5, size / 6.0, shine);
    return c;
}

// The action-menu set: icon buttons, with the unit data screen's experience badges (frames 6 to 9)
// and kill marks (10 a hundred, 4 ten, 5 one kills) among them.
std::vector<uint8_t> ActionMenuShapes() {
    std::vector<Canvas> frames = IconFrames(40, 40, 6);
    for (int k = 0; k < 4; ++k)
        frames[size_t(6 + k)] = Badge(k < 3 ? k + 1 : 3, k == 3);
    frames[10] = Medal(12, 241, 243, 240);
    frames[4] = Medal(12, 70, 66, 73);
    frames[5] = Medal(7, 95, 117, 119);
    return ShapeFile(frames);
}

// Pointer shapes: an arrow, a gun sight and an hourglass, 16 by 16.
std::vector<uint8_t> Pointers() {
    Canvas arrow(16, 16);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x <= y / 2 + y / 4; ++x)
            arrow.Set(x, y, x == 0 || x == y / 2 + y / 4 ? 0 : 10);
    arrow.Line(4, 10, 8, 15, 0);
    Canvas sight(16, 16);
    sight.Disc(8, 8, 6, 14);
    sight.Disc(8, 8, 5, kClear);
    sight.Line(8, 0, 8, 15, 14);
    sight.Line(0, 8, 15, 8, 14);
    Canvas glass(16, 16);
    for (int y = 0; y < 16; ++y) {
        int half = std::abs(7 - y) < 7 ? std::abs(7 - y) : 7;
        glass.Line(8 - half, y, 8 + half, y, y < 2 || y > 13 ? 0 : uint8_t(y < 8 ? 10 : 240));
    }
    return ShapeFile({arrow, sight, glass});
}

// A 64 by 64 tile of mid grey stone with a faint weave: the closing screen's navy caption (ink 11)
// and its white quote (ink 13) both read on it.
std::vector<uint8_t> BackgroundTile() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            c.Set(x, y, uint8_t(69 + ((x / 8 + y / 8) % 2) - ((x * 7 + y * 3) % 13 == 0 ? 1 : 0)));
    return ShapeFile({c});
}

// The opening menu's screen: a framed console with the load list on the left, the description
// on the right, the help line on top and room for the buttons below.
std::vector<uint8_t> OpeningBackground() {
    Canvas c(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            c.Set(x, y, uint8_t(80 + (y * 6 / 480) + ((x + y) % 17 == 0 ? 1 : 0)));
    c.Bevel(4, 0, 636, 476, 3, false, 3);
    c.Bevel(62, 2, 576, 22, 1, true); // help line
    // One plain sunken panel: the opening menu, the help pages and the text screens all draw their
    // own lists, pages and buttons over this same picture.
    c.Bevel(24, 30, 616, 466, 5, true);
    return ShapeFile({c});
}

// The list screens' background: the help line on top, one sunken panel that holds the title, the
// rows, the pictures down the left and the buttons, and the paged texts of the text screens.
std::vector<uint8_t> ListBackground() {
    Canvas c(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            c.Set(x, y, uint8_t(80 + (y * 6 / 480) + ((x + y) % 17 == 0 ? 1 : 0)));
    c.Bevel(4, 0, 636, 476, 3, false, 3);
    c.Bevel(62, 6, 458, 27, 1, true); // help line
    c.Bevel(24, 32, 616, 466, 5, true);
    return ShapeFile({c});
}

// Pictures for the picture box and the list screens: 160 by 80 scenes of sky, hills and ground
// with a tank, a truck, a gun or a group of soldiers, varied by the picture number.
std::vector<uint8_t> Picture(int n, const uint8_t palette[768]) {
    Canvas c(160, 80, 0);
    const uint32_t h = uint32_t(n) * 2654435761u;
    const uint8_t skyTop = uint8_t(h % 2 ? 120 : 112);
    const uint8_t ground = uint8_t((h >> 3) % 4 == 0   ? 52
                                   : (h >> 3) % 4 == 1 ? 20
                                   : (h >> 3) % 4 == 2 ? 76
                                                       : 36);
    const int horizon = 40 + int((h >> 7) % 12);
    for (int y = 0; y < 80; ++y)
        c.Rect(0, y, 160, y + 1,
               y < horizon ? uint8_t(skyTop + y / 12) : uint8_t(ground + (y - horizon) / 8));
    const int hill = int((h >> 11) % 3); // a ridge behind the scene
    for (int x = 0; x < 160 && hill; ++x) {
        const int top = horizon - 4 - int(8 * std::sin((x + int(h % 50)) / (hill == 1 ? 18.0 : 30.0)) + 8);
        c.Rect(x, std::max(0, top), x + 1, horizon, uint8_t(ground + 2));
    }
    const int x = 14 + int((h >> 13) % 80), base = horizon + 14 + int((h >> 17) % 8);
    switch ((h >> 20) % 4) {
    case 0: // a tank
        c.Rect(x, base - 14, x + 56, base, 97);
        c.Rect(x + 14, base - 22, x + 38, base - 13, 98);
        c.Rect(x + 38, base - 19, x + 62, base - 16, 96);
        for (int w = 0; w < 6; ++w)
            c.Disc(x + 5 + w * 9, base + 1, 4, 82);
        break;
    case 1: // a truck
        c.Rect(x, base - 18, x + 36, base - 2, 106);
        c.Rect(x + 36, base - 12, x + 50, base - 2, 107);
        c.Rect(x + 40, base - 10, x + 47, base - 6, 114);
        for (int w : {8, 28, 43})
            c.Disc(x + w, base, 4, 82);
        break;
    case 2: // a towed gun
        c.Line(x, base - 2, x + 40, base - 14, 82);
        c.Rect(x + 8, base - 10, x + 26, base - 2, 98);
        c.Disc(x + 16, base, 5, 82);
        c.Line(x + 26, base - 4, x + 44, base, 82);
        break;
    default: // soldiers
        for (int m = 0; m < 3; ++m) {
            const int sx = x + m * 14, sy = base - 32 + (m % 2) * 3;
            c.Disc(sx + 10, sy, 4, 100);
            c.Rect(sx + 6, sy + 4, sx + 14, sy + 20, 98);
            c.Rect(sx + 6, sy + 20, sx + 9, sy + 32, 97);
            c.Rect(sx + 11, sy + 20, sx + 14, sy + 32, 97);
            c.Line(sx + 14, sy + 8, sx + 28, sy + 4, 82);
        }
        break;
    }
    c.Frame(0, 0, 160, 80, 9);
    return gfx::WriteIlbm(c.px.data(), 160, 80, 160, palette);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteInterface(const sample::Context& ctx) {
    const std::string g = "game data/graphics/";
    // Frames 0..19 the opening menu's wide buttons; 20..24 the slim text buttons of the campaign
    // text pages, 25..29 and 30..34 their page-back and page-on arrows.
    {
        std::vector<Canvas> frames;
        for (uint8_t a : {240, 13, 14, 99})
            for (Canvas& c : ButtonStates(126, 30, a))
                frames.push_back(std::move(c));
        for (Canvas& c : ButtonStates(80, 14, 11))
            frames.push_back(std::move(c));
        for (int dir : {-1, 1})
            for (Canvas& c : ButtonStates(40, 18, 13)) {
                const int tip = dir < 0 ? 14 : 26, back = dir < 0 ? 26 : 14;
                c.Line(back, 4, tip, 9, 11);
                c.Line(tip, 9, back, 14, 11);
                frames.push_back(std::move(c));
            }
        ctx.Write(g + "trvopen.shp", ShapeFile(frames));
    }
    // Four accents of wide buttons (frames 5..9 narrower: the encyclopaedia and its sort selection
    // set them 100 pixels apart), and a fifth set of slim ones (frames 20..24): the map editor's
    // Help button, the orders map's text buttons 15 pixels apart and the roster's unit lines.
    {
        std::vector<Canvas> frames;
        for (uint8_t a : {240, 13, 14, 99})
            for (Canvas& c : ButtonStates(a == 13 ? 96 : 120, 24, a))
                frames.push_back(std::move(c));
        for (Canvas& c : ButtonStates(66, 14, 11, false))
            frames.push_back(std::move(c));
        // Frames 25..39 three more wide accents; 40..44 the slim rows of the planner's unit lists,
        // the HQ menu's command buttons and the op-fire filter's range rows, wide enough for their
        // longest labels ("Soft Vehicle Engagement Range").
        for (uint8_t a : {240, 13, 14})
            for (Canvas& c : ButtonStates(120, 24, a))
                frames.push_back(std::move(c));
        for (Canvas& c : ButtonStates(132, 13, 11, false))
            frames.push_back(std::move(c));
        ctx.Write(g + "menubut1.shp", ShapeFile(frames));
    }
    ctx.Write(g + "menubut2.shp", ButtonSet(90, 20, {240, 13, 14, 99}));
    // Small buttons: the planner's air zone arrows (frames 0..9 and 20..49, whose widths place the
    // pairs at the overview map) and its shift and cluster buttons (10..19).
    {
        std::vector<Canvas> frames;
        for (uint8_t a : {240, 13})
            for (Canvas& c : ButtonStates(12, 14, a))
                frames.push_back(std::move(c));
        for (uint8_t a : {14, 99})
            for (Canvas& c : ButtonStates(16, 13, a))
                frames.push_back(std::move(c));
        for (uint8_t a : {240, 13, 14, 99, 11, 12})
            for (Canvas& c : ButtonStates(12, 14, a))
                frames.push_back(std::move(c));
        ctx.Write(g + "menubut3.shp", ShapeFile(frames));
    }
    ctx.Write(g + "actmenu.shp", ActionMenuShapes());
    ctx.Write(g + "pzbut.shp", IconSet(28, 180, 7)); // the build page uses frames up to 172
    ctx.Write(g + "mbmuz.shp", IconSet(32, 20, 5));
    ctx.Write(g + "mouse.shp", Pointers());
    ctx.Write(g + "Background.shp", BackgroundTile());
    ctx.Write(g + "BIGLCD2.SHP", OpeningBackground());
    ctx.Write(g + "BIGLCD.SHP", ListBackground());

    // The pictures take the palette the palette step wrote, so any viewer shows them right.
    uint8_t palette[768] = {};
    std::vector<uint8_t> lbm = ReadFile(ctx.Path("game data/pictures/interface/palette.lbm"));
    if (lbm.empty() || !gfx::IlbmPalette(lbm.data(), lbm.size(), palette))
        for (int i = 0; i < 768; ++i)
            palette[i] = uint8_t(i / 3);
    // The picture box's first twelve and every picture the list screens draw beside their rows.
    std::set<int> pictures;
    for (int n = 1; n <= 12; ++n)
        pictures.insert(n);
    for (const auto& row : kDecorationPictures)
        for (int32_t n : row)
            pictures.insert(int(n));
    for (int n : pictures) {
        char name[64];
        std::snprintf(name, sizeof name, "game data/pictures/pm%5.5d.lbm", n);
        ctx.Write(name, Picture(n, palette));
    }
    // The orders phase menu's pictures.
    for (int n = 11211; n <= 11485; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "game data/pictures/pm%5.5d.lbm", n);
        ctx.Write(name, Picture(n, palette));
    }

    // The nine cycling ranges, as the palette lays them out.
    ctx.WriteText("game data/cycle.dat", "240 243 4 0\n244 249 6 0\n250 255 6 0\n112 116 5 0\n224 228 5 0\n"
                                         "117 119 3 0\n229 231 3 0\n120 127 8 0\n232 239 8 0\n");
}

} // namespace

SAMPLE_STEP(interface, 20, WriteInterface);
