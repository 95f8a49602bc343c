/*
 * Checks the cursor decoder against a tiny file built in memory, then loads the same bytes through
 * the window layer from a temporary game folder. The tests use the built file whole, cut short or
 * with a few bytes overwritten, so a refusal can be traced to that change. Expected pixels are
 * written as palette indices through a helper that repeats the builder's palette formula, so the
 * two must change together. Patch offsets count from the start of the file, where the directory
 * entry begins at 6 and the image header at 22.
 */
#include "platform/winsys/cursor.h"
#include "platform/winsys/winsys.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace {

using namespace winsys;

// Overwrites bytes in place and never grows the vector, so the position must already exist.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = uint8_t(x), v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = uint8_t(x >> (8 * i));
}

// A 3 x 2 cursor of 4-bit pixels, hot spot (2, 1). Top row indices 1 2 3, bottom row 0 0 4; the
// AND mask hides the bottom-left pixel (index 0, black) and the top-left one (index 1, not black).
std::vector<uint8_t> SmallCursor() {
    // Three 4-bit pixels take 12 bits and three mask bits take 3, yet both rows are padded to 4
    // bytes. The image is 40 + 64 + 8 + 8 = 120 bytes and the file 142.
    const size_t header = 6 + 16, dibHeader = 40, palette = 16 * 4, xorRows = 2 * 4, andRows = 2 * 4;
    const size_t dibSize = dibHeader + palette + xorRows + andRows;
    std::vector<uint8_t> f(header + dibSize, 0);
    Put16(f, 2, 2), Put16(f, 4, 1);
    f[6] = 3, f[7] = 2;
    Put16(f, 10, 2), Put16(f, 12, 1);
    Put32(f, 14, uint32_t(dibSize)), Put32(f, 18, uint32_t(header));
    size_t d = header;
    // The height is 4 for a 2-row image because the mask rows are counted too. The colour count
    // stays 0, meaning all 16 entries.
    Put32(f, d, 40), Put32(f, d + 4, 3), Put32(f, d + 8, 4), Put16(f, d + 12, 1), Put16(f, d + 14, 4);
    size_t pal = d + 40;
    for (int i = 0; i < 16; ++i) { // entry i is blue i*16, green i*8, red i (stored blue, green, red)
        f[pal + i * 4] = uint8_t(i * 16), f[pal + i * 4 + 1] = uint8_t(i * 8),
                    f[pal + i * 4 + 2] = uint8_t(i);
    }
    size_t xr = pal + palette;
    f[xr + 0] = 0x00, f[xr + 1] = 0x40; // bottom row first: 0 0 4
    f[xr + 4] = 0x12, f[xr + 5] = 0x30; // top row: 1 2 3
    size_t ar = xr + xorRows;
    f[ar + 0] = 0x80; // bottom-left masked
    f[ar + 4] = 0x80; // top-left masked
    return f;
}

uint32_t Colour(int i) {
    return 0xFF000000u | uint32_t(i) << 16 | uint32_t(i * 8) << 8 | uint32_t(i * 16);
}

TEST(CursorFile, DecodesPixelsMaskAndHotSpot) {
    std::vector<uint8_t> f = SmallCursor();
    CursorImage img;
    std::string error;
    ASSERT_TRUE(DecodeCursorFile(f.data(), f.size(), 32, img, &error)) << error;
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.hotX, 2);
    EXPECT_EQ(img.hotY, 1);
    // Both left pixels are masked, but only the black one becomes clear; index 1 stays opaque. The
    // unmasked black pixel beside the clear one stays opaque too.
    EXPECT_EQ(img.pixels,
              (std::vector<uint32_t>{Colour(1), Colour(2), Colour(3), 0x00000000u, Colour(0), Colour(4)}));
}

TEST(CursorFile, MalformedFilesAreRefused) {
    const std::vector<uint8_t> good = SmallCursor();
    CursorImage img;
    // The mask ends exactly at the end of the file, so losing even the last byte leaves the image
    // size reaching too far.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(DecodeCursorFile(good.data(), n, 32, img)) << "truncated to " << n;

    struct Case {
        const char* what;
        size_t at;
        int width; // 2 or 4 bytes
        uint32_t value;
    } cases[] = {
        {"wrong type", 2, 2, 3},
        {"no images", 4, 2, 0},
        {"many images", 4, 2, 500},
        {"offset past end", 18, 4, 100000},
        {"size past end", 14, 4, 0xFFFFFFF0u},
        {"header size past image", 22, 4, 5000},
        {"zero width", 26, 4, 0},
        {"negative height", 30, 4, 0xFFFFFFFCu},
        {"odd height", 30, 4, 3},
        {"huge width", 26, 4, 100000},
        {"bad depth", 36, 2, 5},
        {"compressed", 38, 4, 2},
        {"colour table too big", 54, 4, 17},
    };
    // Each case patches a fresh copy, so one bad field is tested at a time.
    for (const Case& c : cases) {
        std::vector<uint8_t> f = good;
        if (c.width == 2)
            Put16(f, c.at, uint16_t(c.value));
        else
            Put32(f, c.at, c.value);
        EXPECT_FALSE(DecodeCursorFile(f.data(), f.size(), 32, img)) << c.what;
    }

    std::vector<uint8_t> png = good;
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Only the image's first 8 bytes change; the directory stays valid, so decoding gets as far as
    // the PNG check. The reason is compared because a bad header size would be refused as well.
    std::copy(sig, sig + 8, png.begin() + 22);
    std::string error;
    EXPECT_FALSE(DecodeCursorFile(png.data(), png.size(), 32, img, &error));
    EXPECT_NE(error.find("PNG"), std::string::npos);

    // A pixel index past a short colour table.
    std::vector<uint8_t> shortTable = good;
    // With 2 entries the pixels are expected at 40 + 8 = 48 in the image, where old entry 2 starts
    // with blue 0x20. Its high half gives index 2, one past the table.
    Put32(shortTable, 22 + 32, 2);
    EXPECT_FALSE(DecodeCursorFile(shortTable.data(), shortTable.size(), 32, img));
}

TEST(CursorFile, LoadedThroughTheLayerByGameFolderPath) {
    testkit::TempGameFolder folder;
    testkit::UseScriptedBackend();
    std::vector<uint8_t> f = SmallCursor();
    ASSERT_TRUE(folder.Write("Game Data/Pictures/Interface/Gunsight.cur", f));
    // Backslashes and changed case make the path differ from the one written, so the load depends
    // on path resolution.
    Cursor c = LoadCursorFromFile(folder.Path() + "\\game data\\pictures\\interface\\GUNSIGHT.cur");
    ASSERT_NE(c, 0u);
    // Shown at 32 x 32 whatever the file's size, the hot spot stretched with it.
    const CursorImage* img = CursorImageOf(c);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 32);
    EXPECT_EQ(img->height, 32);
    // 2 * 32 / 3 = 21 and 1 * 32 / 2 = 16, both rounded down.
    EXPECT_EQ(img->hotX, 21);
    EXPECT_EQ(img->hotY, 16);
    EXPECT_EQ(img->pixels[31 * 32], 0u);             // the masked bottom-left
    EXPECT_EQ(img->pixels[31], Colour(3));           // top-right
    EXPECT_EQ(img->pixels[31 * 32 + 31], Colour(4)); // bottom-right
    EXPECT_EQ(CursorImageOf(LoadSystemCursor(SystemCursor::Arrow)), nullptr);
    EXPECT_EQ(LoadCursorFromFile("missing.cur"), 0u);
    SetCursor(c);
    EXPECT_EQ(CurrentCursor(), c);
    SetCursor(0);
    EXPECT_EQ(CurrentCursor(), 0u);
}

} // namespace
