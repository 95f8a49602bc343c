// The splash picture: a dusk landscape with a column of vehicles on a ridge and the game's name in
// block letters, drawn here and written as JPEG.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/media.h"
#include "sampledata/canvas.h"
#include "sampledata/generator.h"

namespace {

// Paints a fixed landscape from back to front and stores it as a JPEG. DrawSplash lays down sky,
// sun, two ridges, vehicles and lettering in that order, each layer covering what lies beneath, so
// moving a block changes what stays visible. Text draws letters as blocks from the bit strings
// Glyph returns, and TextWidth gives the width used to centre them. WriteSplash owns the canvas,
// encodes it and writes the file.
constexpr int kWidth = 640, kHeight = 480;

using Canvas = sample::RgbCanvas;

// 5 by 7 block letters for the few letters the title needs.
const char* Glyph(char c) {
    // Each string is 35 cells, seven rows of five, read left to right and top to bottom.
    // Characters without a case, lower-case letters and the space among them, come out blank.
    switch (c) {
    case 'V':
        return "10001100011000110001100010101000100";
    case 'A':
        return "01110100011000111111100011000110001";
    case 'S':
        return "01111100001000001110000010000111110";
    case 'K':
        return "10001100101010011000101001001010001";
    case 'T':
        return "11111001000010000100001000010000100";
    case 'R':
        return "11110100011000111110101001001010001";
    case 'C':
        return "01110100011000010000100001000101110";
    case 'I':
        return "01110001000010000100001000010001110";
    case 'L':
        return "10000100001000010000100001000011111";
    case 'F':
        return "11111100001000011110100001000010000";
    case 'O':
        return "01110100011000110001100011000101110";
    case 'N':
        return "10001110011010110011100011000110001";
    case 'M':
        return "10001110111010110101100011000110001";
    case 'B':
        return "11110100011000111110100011000111110";
    case 'E':
        return "11111100001000011110100001000011111";
    default:
        return "00000000000000000000000000000000000";
    }
}

void Text(Canvas& c, const std::string& s, int x, int y, int scale, int r, int g, int b) {
    for (char ch : s) {
        const char* bits = Glyph(ch);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (bits[row * 5 + col] == '1')
                    c.Rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, r,
                           g, b);
        // Five columns and one empty column as a gap; a blank glyph advances just as far, which
        // makes the space in the subtitle work.
        x += 6 * scale;
    }
}

int TextWidth(const std::string& s, int scale) {
    // Takes off the gap after the last letter, or centred text would sit too far left. "VASK" at
    // scale 12 is 4 * 72 - 12 = 276 wide and starts at x = 182.
    return static_cast<int>(s.size()) * 6 * scale - scale;
}

void DrawSplash(Canvas& c) {
    // Sky: deep blue overhead to orange at the horizon.
    for (int y = 0; y < kHeight; ++y) {
        // Stops at 1 from row 330 down. Red and green grow with the square of t, so the blue holds
        // longer overhead and the orange gathers near the horizon.
        double t = std::min(1.0, y / 330.0);
        int r = static_cast<int>(20 + 215 * t * t), g = static_cast<int>(24 + 110 * t * t),
            b = static_cast<int>(70 - 30 * t);
        for (int x = 0; x < kWidth; ++x)
            c.Set(x, y, r, g, b);
    }
    // The low sun.
    for (int y = 230; y < 330; ++y)
        for (int x = 380; x < 520; ++x) {
            double d = std::hypot(x - 450.0, y - 300.0);
            if (d < 46) c.Set(x, y, 255, 214, 120);
        }
    // Two ridges, the near one darker.
    for (int x = 0; x < kWidth; ++x) {
        // The sines keep this ridge between rows 296 and 340 and the near one between 326 and 378,
        // well inside the picture.
        int far = static_cast<int>(318 + 14 * std::sin(x / 57.0) + 8 * std::sin(x / 23.0 + 1));
        int near = static_cast<int>(352 + 20 * std::sin(x / 90.0 + 2) + 6 * std::sin(x / 31.0));
        for (int y = far; y < kHeight; ++y)
            c.Set(x, y, 70, 45, 50);
        for (int y = near; y < kHeight; ++y)
            c.Set(x, y, 28, 22, 26);
    }
    // A column of vehicle silhouettes on the near ridge: hull, turret and gun.
    for (int i = 0; i < 4; ++i) {
        int x = 70 + i * 95;
        // Repeats the near ridge's formula at the middle of the 60-pixel hull, so the vehicle sits
        // on the slope; change both together or the column floats or sinks.
        int ground =
            static_cast<int>(352 + 20 * std::sin((x + 30) / 90.0 + 2) + 6 * std::sin((x + 30) / 31.0));
        c.Rect(x, ground - 16, x + 60, ground - 4, 20, 16, 18);
        // Reaches two rows below the ground line, which hides small gaps where the ridge slopes
        // under the hull.
        c.Rect(x + 4, ground - 4, x + 56, ground + 2, 20, 16, 18);
        c.Rect(x + 18, ground - 26, x + 42, ground - 16, 20, 16, 18);
        c.Rect(x + 42, ground - 23, x + 72, ground - 20, 20, 16, 18);
    }
    const std::string title = "VASK";
    // Must come before the title, which then covers all but the offset edge.
    Text(c, title, (kWidth - TextWidth(title, 12)) / 2 + 4, 64, 12, 30, 20, 20); // shadow
    Text(c, title, (kWidth - TextWidth(title, 12)) / 2, 60, 12, 240, 230, 200);
    const std::string sub = "TACTICAL COMBAT";
    Text(c, sub, (kWidth - TextWidth(sub, 4)) / 2, 160, 4, 250, 240, 210);
}

void WriteSplash(const sample::Context& ctx) {
    Canvas c(kWidth, kHeight);
    DrawSplash(c);
    std::vector<uint8_t> jpeg;
    // Throws before anything is written, so a failed encoding leaves no broken picture from this
    // step.
    if (!media::EncodeJpeg(c.img, 88, jpeg)) throw std::runtime_error("splash picture: JPEG encoding failed");
    ctx.Write("game data/pictures/interface/splash.jpg", jpeg);
}

} // namespace

SAMPLE_STEP(splash, 40, WriteSplash);
