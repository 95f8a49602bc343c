// The pointer files and the window icon of "game data/pictures/interface": an arrow, a gun sight
// and an hourglass as 32 by 32 Windows cursors, and a small tank badge as the icon, all uncompressed
// 32-bit images with their transparency mask.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sampledata/generator.h"

namespace {

// Draws four small pictures pixel by pixel and packs each one into a Windows cursor or icon file.
// A drawing function fills a fresh Image, with later shapes painting over earlier ones, and
// CursorFile turns that grid into the file's bytes. The pictures share no state, so order matters
// only inside one drawing. WritePointers pairs each picture with its file name, its type and, for
// cursors, the hot spot.
constexpr int kSide = 32;
constexpr uint32_t kClear = 0;

struct Image {
    uint32_t px[kSide][kSide] = {}; // 0xAARRGGBB, 0 transparent
    void Set(int x, int y, uint32_t c) {
        // Points off the grid are dropped, so a shape may run past the edge without writing
        // outside px.
        if (x >= 0 && y >= 0 && x < kSide && y < kSide) px[y][x] = c;
    }
};

void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// One-image cursor (type 2, the hot spot in the entry) or icon (type 1) file.
std::vector<uint8_t> CursorFile(const Image& image, bool cursor, int hotX, int hotY) {
    std::vector<uint8_t> dib;
    Put32(dib, 40);
    Put32(dib, kSide);
    Put32(dib, kSide * 2); // colour rows and mask rows
    Put16(dib, 1);
    Put16(dib, 32);
    // These 24 bytes bring the header to the 40 it declares: 12 + 4 + 24.
    for (int i = 0; i < 6; ++i)
        Put32(dib, 0);
    for (int y = kSide - 1; y >= 0; --y) // bottom-up
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c = image.px[y][x];
            dib.push_back(uint8_t(c));
            dib.push_back(uint8_t(c >> 8));
            dib.push_back(uint8_t(c >> 16));
            dib.push_back(uint8_t(c >> 24));
        }
    for (int y = kSide - 1; y >= 0; --y) { // the mask: a set bit is see-through
        // Bit 31 is the leftmost pixel and the bytes go out highest first, so x = 0 lands in the
        // top bit of the row's first byte. 32 pixels fill exactly four bytes, which is why no row
        // padding is needed.
        uint32_t bits = 0;
        for (int x = 0; x < kSide; ++x)
            if (image.px[y][x] == kClear) bits |= 0x80000000u >> x;
        for (int b = 3; b >= 0; --b)
            dib.push_back(uint8_t(bits >> (8 * b)));
    }
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, cursor ? 2 : 1);
    Put16(out, 1);
    out.push_back(kSide);
    out.push_back(kSide);
    out.push_back(0);
    out.push_back(0);
    // A cursor keeps its hot spot in these two fields; an icon keeps planes and bits per pixel
    // there, so hotX and hotY are ignored for it.
    Put16(out, cursor ? uint32_t(hotX) : 1);
    Put16(out, cursor ? uint32_t(hotY) : 32);
    // 4264 bytes: 40 of header, 4096 of colour and 128 of mask.
    Put32(out, uint32_t(dib.size()));
    // The bitmap starts after the 6-byte directory and its single 16-byte entry.
    Put32(out, 22);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kRed = 0xFFC82010u, kSand = 0xFFE0C070u,
                   kOlive = 0xFF5C6A30u, kDark = 0xFF30381Cu;

Image Arrow() {
    Image a;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x <= y * 2 / 3; ++x)
            a.Set(x, y, x == 0 || x == y * 2 / 3 || y == 19 ? kBlack : kWhite);
    // Painted after the head so that its white middle opens the head's black bottom edge: in row
    // 19 it covers x = 6 to 9, white at 7 and 8.
    for (int y = 14; y < 26; ++y) // the tail
        for (int x = 4 + (y - 14) / 2; x < 8 + (y - 14) / 2; ++x)
            a.Set(x, y, x == 4 + (y - 14) / 2 || x == 7 + (y - 14) / 2 ? kBlack : kWhite);
    return a;
}

Image Sight() {
    Image s;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The middle of an even-sized grid lies between pixels 15 and 16, hence 15.5.
            const double d = std::hypot(x - 15.5, y - 15.5);
            if (d > 10.5 && d < 12.5) s.Set(x, y, kRed);
        }
    for (int i = 2; i < 30; ++i)
        if (i < 13 || i > 18) {
            s.Set(i, 15, kRed);
            s.Set(i, 16, kRed);
            s.Set(15, i, kRed);
            s.Set(16, i, kRed);
        }
    return s;
}

Image Hourglass() {
    Image h;
    for (int y = 2; y < 30; ++y) {
        // Integer division narrows half from 13 in row 2 to 2 in row 15, then widens it from 1 in
        // row 16 to 12 in row 29.
        const int half = y < 16 ? 13 - (y - 2) * 12 / 14 : 1 + (y - 16) * 12 / 14;
        for (int x = 16 - half - 1; x <= 15 + half + 1; ++x)
            h.Set(x, y, x == 16 - half - 1 || x == 15 + half + 1 ? kBlack : (y > 20 || y < 6 ? kSand : kWhite));
    }
    for (int x = 2; x < 30; ++x) {
        h.Set(x, 1, kBlack);
        h.Set(x, 30, kBlack);
    }
    return h;
}

Image Badge() {
    Image b;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (std::hypot(x - 15.5, y - 15.5) < 15.5) b.Set(x, y, kSand);
    for (int x = 6; x < 26; ++x)
        for (int y = 16; y < 22; ++y)
            b.Set(x, y, kOlive);
    for (int x = 11; x < 20; ++x)
        for (int y = 12; y < 16; ++y)
            b.Set(x, y, kOlive);
    for (int x = 19; x < 28; ++x)
        b.Set(x, 13, kDark);
    for (int x = 7; x < 25; x += 4)
        b.Set(x, 22, kDark);
    return b;
}

void WritePointers(const sample::Context& ctx) {
    const std::string dir = "game data/pictures/interface/";
    ctx.Write(dir + "arrow.cur", CursorFile(Arrow(), true, 0, 0));
    ctx.Write(dir + "Gunsight.cur", CursorFile(Sight(), true, 15, 15));
    ctx.Write(dir + "hourglass.cur", CursorFile(Hourglass(), true, 15, 15));
    ctx.Write(dir + "small.ico", CursorFile(Badge(), false, 0, 0));
}

} // namespace

SAMPLE_STEP(pointers, 25, WritePointers);
