// gfx_preview <game folder> <out.png>: draws sample text in each of the game's fonts and a few
// shapes through every drawing path into a window with the game palette, and writes it as a PNG,
// so that a person can look at what the library and the sample data make.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/shape.h"

namespace {

// Reads the palette out of palette.lbm, installs it, and draws text, shapes, lines and bars as
// palette indices through panes into one 640 x 480 window. WritePng then turns those indices into
// RGB rows with the current palette. Missing palette data or a failed PNG write ends with status 1
// and wrong usage with 2, while a bad font is only reported and skipped. The window has to stay
// alive until the PNG is written, because its pixels are the source.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, not an error; main notices only through
    // the palette or font check on the bytes.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool WritePng(const std::string& path, const uint8_t* px, int w, int h, const uint8_t* pal) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back to this point with a nonzero value, so this
    // branch releases the structures and the file for the calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        // Each index picks three consecutive palette bytes: index 10 reads bytes 30, 31 and 32.
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                row[size_t(x * 3 + c)] = pal[px[size_t(y * w + x)] * 3 + c];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only on closing, so a failed close counts as a failed
    // write.
    return std::fclose(f) == 0;
}

// A tank-like arrow pointing east, 24 x 14, in unit colours with a transparent surround.
std::vector<uint8_t> ArrowShape() {
    const int w = 24, h = 14;
    std::vector<uint8_t> px(size_t(w * h), 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The hull covers columns 2 to 17 and rows 3 to 10, the gun runs on to the right edge
            // in rows 6 and 7, and the tracks fill rows 1, 2, 11 and 12. The parts that differ in
            // colour never overlap.
            const bool hull = x >= 2 && x < 18 && y >= 3 && y < 11;
            const bool gun = x >= 12 && y >= 6 && y < 8;
            const bool track = x >= 1 && x < 19 && (y < 3 || y >= 11) && y >= 1 && y < 13;
            if (gun || hull)
                px[size_t(y * w + x)] = uint8_t(98 + (x + y) % 3);
            else if (track)
                px[size_t(y * w + x)] = 82;
        }
    // Encoding trims the empty border: columns 1 to 23 and rows 1 to 12 remain, so 12 rows are
    // coded.
    return gfx::WriteShapeFile({{gfx::EncodeShapeImage(px.data(), w, h, size_t(w)), -1}});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <game folder> <out.png>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const auto lbm = ReadAll(root + "/game data/pictures/interface/palette.lbm");
    uint8_t pal[768];
    if (!gfx::IlbmPalette(lbm.data(), lbm.size(), pal)) {
        std::fprintf(stderr, "%s: no palette in palette.lbm\n", argv[0]);
        return 1;
    }
    for (int i = 0; i < 256; ++i)
        gfx::SetPaletteEntry(i, pal + i * 3);

    const int W = 640, H = 480;
    gfx::Window* win = gfx::CreateWindow(W, H);
    gfx::Pane* screen = gfx::CreatePane(win, 0, 0, W, H);
    gfx::FillPane(screen, 5);
    // The palette picture itself, top right.
    gfx::IlbmDecode(lbm.data(), lbm.size(), screen, W - 132, 4);

    // Entries not set here map to index 0; value 9 becomes 10, the palette's plain text ink.
    uint8_t map[256] = {};
    map[9] = 10;
    map[2] = 255;
    const char* const fonts[] = {"font1.dat",   "font2.dat",   "kffont4.dat", "kffont6.dat",
                                 "kffont1.dat", "kffont7.dat", "kffont8.dat"};
    int y = 4;
    for (const char* name : fonts) {
        const auto font = ReadAll(root + "/game data/fonts/" + name);
        if (!gfx::FontValid(font.data(), font.size())) {
            std::fprintf(stderr, "%s: %s is not a valid font\n", argv[0], name);
            // Skipping before y advances leaves no gap for the rejected font.
            continue;
        }
        int x = 4;
        const std::string text = std::string(name) + ": The 3rd Platoon holds Hill 112! 0123456789";
        for (unsigned char ch : text) {
            gfx::DrawGlyph(screen, x, y, font.data(), font.size(), ch, map);
            x += gfx::GlyphWidth(font.data(), font.size(), ch);
        }
        y += gfx::FontLineHeight(font.data(), font.size()) + 2;
    }

    // Shapes: plain, mapped through the highlight remap, mirrored, rotated, with shadows.
    const auto arrow = ArrowShape();
    gfx::Pane* field = gfx::CreatePane(win, 4, 240, 636, 476);
    gfx::FillPane(field, 20);
    uint8_t highlight[256];
    // Indices 16 to 127 move to their lighter copies 112 places higher, so the hull's 98 becomes
    // 210; the rest map to themselves.
    for (int i = 0; i < 256; ++i)
        highlight[i] = uint8_t(i >= 16 && i <= 127 ? i + 112 : i);
    gfx::DrawShapeFrame(field, 10, 10, arrow.data(), arrow.size(), 0);
    gfx::SelectColourTable(highlight);
    gfx::DrawShapeFrameMapped(field, 50, 10, arrow.data(), arrow.size(), 0);
    for (int i = 0; i < 8; ++i) {
        const int angle = i * 450;
        const int cx = 40 + i * 70, cy = 120;
        // The shadow goes first, 3 pixels right and down, so that the arrow drawn next covers part
        // of it.
        gfx::DrawShapeFrameTransformed(field, cx + 3, cy + 3, arrow.data(), arrow.size(), 0, nullptr, angle,
                                       2 << 16, 2 << 16, 1);
        gfx::DrawShapeFrameTransformed(field, cx, cy, arrow.data(), arrow.size(), 0, nullptr, angle, 2 << 16,
                                       2 << 16, 0);
    }
    gfx::DrawShapeFrameTransformed(field, 200, 30, arrow.data(), arrow.size(), 0, nullptr, 0, -65536, 65536,
                                   0);
    for (int i = 0; i < 5; ++i)
        gfx::DrawLine(field, 300, 10, 300 + i * 40, 60, 0, 240 + i);
    // The palette-cycling ranges as bars.
    for (int i = 0; i < 16; ++i) {
        gfx::Pane* bar = gfx::CreatePane(win, 300 + i * 20, 430, 318 + i * 20, 470);
        // The first eight bars show 112 to 119, the other eight 240 to 247, since 232 + 8 is 240.
        gfx::FillPane(bar, i < 8 ? 112 + i : 232 + i);
        gfx::DestroyPane(bar);
    }
    const bool ok = WritePng(argv[2], gfx::WindowPixels(win), W, H, gfx::Palette());
    gfx::DestroyPane(field);
    gfx::DestroyPane(screen);
    gfx::DestroyWindow(win);
    return ok ? 0 : 1;
}
