/*
 * Checks the ILBM writer and reader against each other and the ByteRun1 codec against bytes worked
 * out by hand. Picture supplies a fixed pattern and palette, WriteIlbm turns them into a file in
 * memory, and the tests decode that file or a damaged copy of it. Tests that draw make their own
 * window and pane and destroy the pane before the window. The tables of cases name each entry, so
 * a failure tells which one broke.
 */
#include "platform/gfx/ilbm.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/gfx.h"

using namespace gfx;

namespace {

struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    uint8_t pal[768];
    Picture(int w_, int h_) : w(w_), h(h_), px(size_t(w_ * h_)) {
        // Blocks of five equal values, broken by 200 at each multiple of 7, give both runs and
        // literals: 200, 0, 0, 0, 0, 37, 37, 200, 37, 37, 74.
        for (int i = 0; i < w * h; ++i)
            px[size_t(i)] = uint8_t(i % 7 == 0 ? 200 : (i / 5) * 37);
        // The values wrap at 256, and since 5 is odd, 256 bytes in a row all differ, so a shifted
        // palette would show.
        for (int i = 0; i < 768; ++i)
            pal[i] = uint8_t(i * 5);
    }
};

} // namespace

TEST(Ilbm, RoundTripsInEveryLayout) {
    const Picture pic(37, 5); // odd width: planar rows pad to 16 bits, chunky rows to 2 bytes
    // Unpacked, the planar body is 6 x 8 x 5 = 240 bytes and the chunky one 38 x 5 = 190.
    for (bool chunky : {false, true})
        for (bool compress : {false, true}) {
            const auto file =
                WriteIlbm(pic.px.data(), pic.w, pic.h, size_t(pic.w), pic.pal, chunky, compress);
            std::vector<uint8_t> px, mask;
            int w = 0, h = 0;
            ASSERT_TRUE(DecodeIlbm(file.data(), file.size(), px, mask, w, h)) << chunky << compress;
            EXPECT_EQ(w, 37);
            EXPECT_EQ(h, 5);
            EXPECT_EQ(px, pic.px) << "chunky " << chunky << " compress " << compress;
            uint8_t pal[768];
            ASSERT_TRUE(IlbmPalette(file.data(), file.size(), pal));
            EXPECT_EQ(std::memcmp(pal, pic.pal, 768), 0);
        }
}

TEST(Ilbm, DecodesIntoAPaneAtItsOrigin) {
    const Picture pic(6, 4);
    const auto file = WriteIlbm(pic.px.data(), pic.w, pic.h, size_t(pic.w), pic.pal);
    Window* win = CreateWindow(10, 10);
    Pane* pane = CreatePane(win, 3, 3, 8, 8);
    int w, h;
    ASSERT_TRUE(IlbmSize(file.data(), file.size(), w, h));
    EXPECT_EQ(w, 6);
    ASSERT_TRUE(IlbmDecode(file.data(), file.size(), pane, 1, 2));
    EXPECT_EQ(GetPixel(pane, 1, 2), pic.px[0]);
    // Less the offset (1, 2), this is column 3 of row 2, index 15 of the pattern, which holds 3 *
    // 37 = 111.
    EXPECT_EQ(GetPixel(pane, 4, 4), pic.px[2 * 6 + 3]);
    EXPECT_EQ(WindowPixels(win)[5 * 10 + 8], 0); // column 5 of the picture falls outside the pane
    DestroyPane(pane);
    DestroyWindow(win);
}

TEST(Ilbm, ByteRun1Packing) {
    const uint8_t data[] = {1, 2, 3, 3, 3, 3, 4};
    std::vector<uint8_t> out;
    PackByteRun1(data, sizeof data, out);
    // Control 1 copies the two bytes 1 and 2, -3 repeats the 3 four times, and 0 copies the single
    // 4.
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 1, 2, uint8_t(-3), 3, 0, 4}));
    std::vector<uint8_t> same(200, 9);
    out.clear();
    PackByteRun1(same.data(), same.size(), out);
    // 200 bytes split into runs of 128 and 72, whose control bytes are 1 - 128 and 1 - 72.
    EXPECT_EQ(out, (std::vector<uint8_t>{uint8_t(-127), 9, uint8_t(-71), 9}));
}

TEST(Ilbm, MalformedFilesAreRefused) {
    const Picture pic(16, 4);
    const auto good = WriteIlbm(pic.px.data(), pic.w, pic.h, size_t(pic.w), pic.pal);
    // Overwrites bytes in a copy of the good file without changing its length, so at plus the
    // number of bytes must stay within it.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto f = good;
        std::memcpy(f.data() + at, bytes.data(), bytes.size());
        return f;
    };
    // FORM(8) ILBM(4) BMHD id+len(8): the header fields start at 20.
    const size_t bmhd = 20;
    // Each 2-byte plane row packs into a control byte and two literals. The last three bytes are
    // such a code, so 0x7f there asks for 128 bytes where two are left.
    const size_t body = good.size() - 4; // somewhere inside the packed body
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not a FORM", with(0, {'L', 'I', 'S', 'T'})},
        {"unknown form type", with(8, {'A', 'C', 'B', 'M'})},
        {"form longer than the file", with(4, {0x7f, 0, 0, 0})},
        {"chunk longer than the form", with(16, {0, 0, 0x10, 0})},
        {"zero width", with(bmhd, {0, 0})},
        {"nine planes", with(bmhd + 8, {9})},
        {"unknown compression", with(bmhd + 10, {2})},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 30)},
        {"literal run past the body", with(body, {0x7f, 0x7f, 0x7f, 0x7f})},
    };
    Window* win = CreateWindow(20, 20);
    Pane* pane = CreatePane(win, 0, 0, 20, 20);
    for (const Case& c : cases) {
        std::vector<uint8_t> px, mask;
        int w, h;
        EXPECT_FALSE(DecodeIlbm(c.file.data(), c.file.size(), px, mask, w, h)) << c.what;
        EXPECT_FALSE(IlbmDecode(c.file.data(), c.file.size(), pane, 0, 0)) << c.what;
    }
    // The pane covers the whole 20 x 20 window, so a pixel drawn from a refused file would show up
    // here.
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(WindowPixels(win)[i], 0);
    // A picture without CMAP has no palette but still decodes.
    auto noCmap = with(12 + 8 + 20, {'X', 'M', 'A', 'P'});
    uint8_t pal[768];
    EXPECT_FALSE(IlbmPalette(noCmap.data(), noCmap.size(), pal));
    EXPECT_TRUE(IlbmDecode(noCmap.data(), noCmap.size(), pane, 0, 0));
    DestroyPane(pane);
    DestroyWindow(win);
}

TEST(ByteRun1, MinusOneTwentyEightAndRunsPastTheEndByEachRule) {
    struct Case {
        const char* what;
        std::vector<uint8_t> src;
        bool minus128Repeats;
        size_t capacity;
        ByteRun1Result result;
        std::vector<uint8_t> out; // the destination afterwards (it starts as zeros)
    };
    const uint8_t m128 = 0x80, m2 = 0xFE; // -128, -2
    // In the Truncated case, 0 copies the 5, then 3 asks for four bytes with one left. In the last
    // case a single byte remains after the first literal, too few for a code under either rule.
    const std::vector<Case> cases = {
        {"-128 is skipped by the IFF rule", {m128, 0, 9}, false, 1, ByteRun1Result::Full, {9}},
        {"-128 repeats 129 times by the browser's rule",
         {m128, 4},
         true,
         129,
         ByteRun1Result::Full,
         std::vector<uint8_t>(129, 4)},
        {"a run past the end writes what fits", {m2, 6}, false, 2, ByteRun1Result::Overflow, {6, 6}},
        {"a literal past the end writes what fits", {2, 1, 2, 3}, false, 2, ByteRun1Result::Overflow, {1, 2}},
        {"a literal past the source writes nothing",
         {0, 5, 3, 1},
         false,
         4,
         ByteRun1Result::Truncated,
         {5, 0, 0, 0}},
        {"the source ends first", {m2, 7}, false, 5, ByteRun1Result::SourceEnded, {7, 7, 7, 0, 0}},
        {"a last byte alone is no code", {0, 3, 0}, true, 3, ByteRun1Result::SourceEnded, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starting from zeros shows which bytes the call left alone.
        std::vector<uint8_t> out(c.capacity, 0);
        size_t written = 99;
        EXPECT_EQ(
            UnpackByteRun1(c.src.data(), c.src.size(), out.data(), out.size(), c.minus128Repeats, &written),
            c.result)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}
