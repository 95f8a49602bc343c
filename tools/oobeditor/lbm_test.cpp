/*
 * Checks LoadLbmPicture against picture files put together in memory. Small builders nest: Bmhd
 * and Cmap fill a chunk's data, Chunk adds the id, size and padding, and Form wraps the finished
 * chunks in the given order. Load runs the reader on the bytes, and the tests then look into the
 * BMP file it produced, mostly through BmpPixel. Covered are intact pictures from gfx::WriteIlbm,
 * layouts that must be refused, damaged compressed bodies, and files with extra chunks or no body.
 */
#include <gtest/gtest.h>

#include "platform/gfx/bmp.h"
#include "platform/gfx/ilbm.h"
#include "tools/oobeditor/pictures.h"

namespace oobeditor {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes the high byte first, as IFF files store numbers: 20 becomes 00 00 00 14. The shift count
// has to be signed, because the loop ends when it goes from 0 to -8.
void Be32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}
// The id must have at least four characters. The size field holds the unpadded length, while data
// of odd length gets a zero byte after it so that the next chunk starts at an even offset: 3 bytes
// of data are stored as 4 + 4 + 3 + 1 = 12.
Bytes Chunk(const char* id, const Bytes& data) {
    Bytes out(id, id + 4);
    Be32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
    return out;
}
// Fields not set here stay zero. Width and height are 16-bit, high byte first, so 130 is stored as
// 00 82 and 65535 is the largest size that can be written.
Bytes Bmhd(int w, int h, int planes, int compression) {
    Bytes d(20, 0);
    d[0] = uint8_t(w >> 8), d[1] = uint8_t(w), d[2] = uint8_t(h >> 8), d[3] = uint8_t(h);
    d[8] = uint8_t(planes);
    d[10] = uint8_t(compression);
    return Chunk("BMHD", d);
}
// The size field counts the four type letters and the whole chunks with their headers and padding,
// but not the eight bytes of FORM and the size itself.
Bytes Form(const char* type, const std::vector<Bytes>& chunks) {
    Bytes body(type, type + 4);
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes out = {'F', 'O', 'R', 'M'};
    Be32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
// Entry i is (i, 255 - i, 3i), so entry 2 is 2, 253, 6. An odd number of colours gives data of odd
// length and therefore a pad byte.
Bytes Cmap(int colours) {
    Bytes d;
    for (int i = 0; i < colours; ++i)
        d.insert(d.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
    return Chunk("CMAP", d);
}

// Pixel (x, y) of an 8-bit BMP file, counted from the top row.
int BmpPixel(const Picture& p, int w, int h, int x, int y) {
    // BMP rows are stored bottom first, so with h = 2 the top row y = 0 is stored row 1. The row
    // length comes from BmpRowBytes because rows are padded; w and h must be the picture's real
    // size, as nothing checks the index.
    return p.bmp[gfx::kBmpHeaderBytes + size_t(h - 1 - y) * gfx::BmpRowBytes(w) + size_t(x)];
}

struct Loaded {
    bool ok;
    std::string error;
    Picture picture;
};
Loaded Load(const Bytes& file) {
    Loaded l;
    l.ok = LoadLbmPicture(file, l.picture, l.error);
    return l;
}

TEST(LbmReader, APlanarPictureAndTheSameOneByteAPixelLoadAlike) {
    uint8_t pal[768];
    // The values wrap at 256, and neighbouring bytes differ, so exchanged colour channels would
    // show up.
    for (int i = 0; i < 768; ++i)
        pal[i] = uint8_t(i * 7);
    Bytes px(160 * 80);
    // The period of 251 does not divide the width of 160, so successive rows differ. Position 200
    // gives 200 + 0 = 200, and position 251 starts the pattern again with 251 % 13 = 4.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(i % 251 < 200 ? i % 13 : 200 + i % 50);
    const Loaded ilbm = Load(gfx::WriteIlbm(px.data(), 160, 80, 160, pal, false, true));
    const Loaded pbm = Load(gfx::WriteIlbm(px.data(), 160, 80, 160, pal, true, true));
    ASSERT_TRUE(ilbm.ok) << ilbm.error;
    ASSERT_TRUE(pbm.ok) << pbm.error;
    EXPECT_EQ(ilbm.picture.bmp, pbm.picture.bmp);
    const Bytes& bmp = ilbm.picture.bmp;
    // 14 and 40 bytes of headers and 256 palette entries of 4 bytes make 1078. A width of 160 is a
    // multiple of four, so the rows need no padding.
    ASSERT_EQ(bmp.size(), 1078u + 160 * 80);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // The offset is stored low byte first: 0x0436 is 1078.
    EXPECT_EQ(bmp[10], 0x36); // pixels at 1078
    EXPECT_EQ(bmp[11], 0x04);
    EXPECT_EQ(bmp[28], 8);          // bits a pixel
    for (int i : {0, 1, 77, 255}) { // palette entries are blue, green, red, 0
        EXPECT_EQ(bmp[54 + 4 * i], pal[3 * i + 2]) << i;
        EXPECT_EQ(bmp[54 + 4 * i + 1], pal[3 * i + 1]) << i;
        EXPECT_EQ(bmp[54 + 4 * i + 2], pal[3 * i]) << i;
        EXPECT_EQ(bmp[54 + 4 * i + 3], 0) << i;
    }
    // The first and last rows are both compared, so a picture stored upside down fails.
    for (int y : {0, 1, 79})
        for (int x : {0, 5, 159})
            EXPECT_EQ(BmpPixel(ilbm.picture, 160, 80, x, y), px[size_t(y * 160 + x)]) << x << "," << y;
}

// Each row of the table is a file the reader must refuse, with the exact error text. The forged
// size claims 65535 x 65535 = 4,294,836,225 pixels for a body of 16 bytes.
TEST(LbmReader, TheLayoutIsChecked) {
    // Sixteen bytes are just enough for a 4 x 4 picture at one byte a pixel, so the body's length
    // is not what is wrong in the uncompressed 4 x 4 cases.
    const Bytes body = Chunk("BODY", Bytes(16, 1));
    struct Case {
        const char* what;
        Bytes file;
        const char* error;
    } cases[] = {
        {"a CMAP after another chunk",
         Form("ILBM", {Bmhd(4, 4, 8, 0), Chunk("CAMG", {0, 0, 0, 4}), Cmap(2), body}), "Invalid file"},
        {"no FORM",
         [] {
             Bytes f = Form("PBM ", {Bmhd(4, 4, 8, 0), Cmap(2), Chunk("BODY", Bytes(16, 1))});
             // Only the first letter is spoilt; the chunks after it keep their places.
             f[0] = 'X';
             return f;
         }(),
         "Invalid file"},
        {"four planes", Form("ILBM", {Bmhd(4, 4, 4, 0), Cmap(2), body}), "Only supports 8 bit planes"},
        {"compression 2", Form("PBM ", {Bmhd(4, 4, 8, 2), Cmap(2), body}),
         "unsupported compression algorithm"},
        {"the file ends after the CMAP", Form("PBM ", {Bmhd(4, 4, 8, 0), Cmap(2)}), "Stream read error"},
        {"a forged size", Form("PBM ", {Bmhd(65535, 65535, 8, 1), Cmap(2), body}), "Invalid file"},
        {"no pixels", Form("PBM ", {Bmhd(0, 4, 8, 0), Cmap(2), body}), "Invalid file"},
    };
    for (const Case& c : cases) {
        Picture untouched;
        // A recognisable value, to show that a refused file leaves the caller's picture as it was.
        untouched.bmp = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(LoadLbmPicture(c.file, untouched, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(untouched.bmp, Bytes({1, 2, 3})) << c.what;
    }
}

// In ByteRun1 a control byte n up to 127 copies the next n + 1 bytes, and one above 128 repeats
// the next byte 257 - n times. So 0xF7 asks for 10 pixels where the picture has 8, and 7 asks for
// 8 literal bytes where 2 are left. Both turn the whole picture to 255.
TEST(LbmReader, DamagedBodiesGiveTheirColours) {
    // ByteRun1 usually treats this control byte as doing nothing; the reader is expected to take
    // it as a run of 257 - 128 = 129.
    const uint8_t m128 = 0x80;
    struct Case {
        const char* what;
        int w;
        Bytes body;     // ByteRun1
        Bytes expected; // the first row's pixels, the rest of the picture being expected[0] when fill
        bool fill;
    } cases[] = {
        {"a run past the picture", 4, {0xF7, 5}, Bytes(4, 255), true},
        {"a literal past the body", 4, {7, 1, 2}, Bytes(4, 255), true},
        {"-128 repeats 129 times", 130, {m128, 7, 0, 9}, {}, false},
        {"a body that ends early", 4, {0xFE, 3}, {3, 3, 3, 0}, false},
    };
    for (const Case& c : cases) {
        // The map has four colours only, yet indices such as 9 and 255 are expected in the BMP
        // unchanged.
        const Loaded l = Load(Form("PBM ", {Bmhd(c.w, 2, 8, 1), Cmap(4), Chunk("BODY", c.body)}));
        ASSERT_TRUE(l.ok) << c.what << ": " << l.error;
        // Both rows are compared, since pixels decoded before the damage must be replaced as well.
        if (c.fill) {
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < c.w; ++x)
                    EXPECT_EQ(BmpPixel(l.picture, c.w, 2, x, y), 255) << c.what;
        } else if (c.w == 130) {
            // The run covers x = 0 to 128, and the literal that follows it (0, 9) supplies x =
            // 129. Nothing is left for the second row, which stays 0.
            for (int x = 0; x < 129; ++x)
                ASSERT_EQ(BmpPixel(l.picture, 130, 2, x, 0), 7) << x;
            EXPECT_EQ(BmpPixel(l.picture, 130, 2, 129, 0), 9);
            EXPECT_EQ(BmpPixel(l.picture, 130, 2, 0, 1), 0);
        } else {
            // 0xFE repeats 257 - 254 = 3 times, so the fourth pixel and the second row keep 0.
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(BmpPixel(l.picture, c.w, 2, x, 0), c.expected[size_t(x)]) << c.what << " " << x;
            EXPECT_EQ(BmpPixel(l.picture, c.w, 2, 0, 1), 0) << c.what;
        }
    }
}

TEST(LbmReader, OtherChunksBeforeTheBodyAreSkippedAndNoBodyMeansColourZero) {
    // The skipped chunk has three bytes of data, so the body is found only if its pad byte is
    // stepped over too.
    const Loaded skipped = Load(Form(
        "PBM ", {Bmhd(4, 1, 8, 0), Cmap(3), Chunk("ANNO", {'h', 'i', '!'}), Chunk("BODY", {9, 8, 7, 6})}));
    ASSERT_TRUE(skipped.ok) << skipped.error;
    EXPECT_EQ(BmpPixel(skipped.picture, 4, 1, 0, 0), 9);
    EXPECT_EQ(BmpPixel(skipped.picture, 4, 1, 3, 0), 6);
    // A chunk other than BODY after the colour map is enough for the file to load, whereas a file
    // that ends right after the map is refused in the layout test.
    const Loaded bodiless = Load(Form("PBM ", {Bmhd(4, 1, 8, 0), Cmap(3), Chunk("ANNO", {'h', 'i'})}));
    ASSERT_TRUE(bodiless.ok) << bodiless.error;
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(BmpPixel(bodiless.picture, 4, 1, x, 0), 0);
    // A colour map of an odd size is followed by its pad byte, and the body is still found.
    const Loaded odd = Load(Form("PBM ", {Bmhd(4, 1, 8, 0), Cmap(1), Chunk("BODY", {1, 2, 3, 4})}));
    ASSERT_TRUE(odd.ok) << odd.error;
    EXPECT_EQ(BmpPixel(odd.picture, 4, 1, 1, 0), 2);
}

} // namespace
} // namespace oobeditor
