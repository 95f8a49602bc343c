/*
 * Checks the shape format from the inside out: the codes of one row, then one image record, then
 * whole files in the "1.10" and "01.1" forms. Most tests encode pixels, wrap the records in a
 * file, and locate and decode the frames again, comparing them with the source pixels. Others
 * build or patch bytes by hand to reach input the encoder would not produce. Several draw into a
 * pane as well, to show that empty or refused frames leave it unchanged.
 */
#include "platform/gfx/shape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/gfx/gfx.h"

using namespace gfx;

namespace {

constexpr uint8_t T = 255;

// Encodes the whole vector as one row. The second column passed is inclusive, and the result ends
// with the row's 0 code.
std::vector<uint8_t> Row(const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    EncodeShapeRow(pixels.data(), 0, int(pixels.size()) - 1, out);
    return out;
}

std::vector<uint8_t> Repeat(uint8_t v, int n) {
    return std::vector<uint8_t>(size_t(n), v);
}

// Takes a by value, so the caller's vector is not changed by the append.
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copied out rather than cast, since the bytes need not be aligned for the struct. The record must
// hold at least a full header.
ShapeImageHeader HeaderOf(const std::vector<uint8_t>& record) {
    ShapeImageHeader h;
    std::memcpy(&h, record.data(), sizeof h);
    return h;
}

// A frame with a mix of runs, transparent holes and a long row.
std::vector<uint8_t> SampleFrame(int w, int h, unsigned seed) {
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::vector<uint8_t> px(size_t(w) * h);
    for (auto& p : px) {
        const unsigned r = rng() % 10;
        // About three pixels in ten are holes and three are 7, which produces repeat runs. The
        // rest lie in 0 to 254, so they never turn into holes by accident.
        p = r < 3 ? T : r < 6 ? 7 : uint8_t(rng() % 255);
    }
    return px;
}

} // namespace

TEST(ShapeRowCoding, CasesFromTheFormat) {
    struct Case {
        const char* what;
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> codes;
    };
    // In the expected codes, 0 ends the row and 1 is followed by a count of transparent pixels.
    // Any other code holds a length in its upper seven bits: an odd one is followed by that many
    // literal pixels (5 is 2 literals), an even one by a single value to repeat (6 is 3 times). A
    // length of at most 127 and a skip of at most 255 explain the split cases: 300 = 255 + 45 and
    // 130 = 127 + 3.
    const std::vector<Case> cases = {
        {"all transparent keeps its run", Repeat(T, 5), {1, 5, 0}},
        {"no trailing transparent run", {4, 5, T, T}, {5, 4, 5, 0}},
        {"transparent run before the last pixel is kept", {T, T, 9}, {1, 2, 3, 9, 0}},
        {"three equal pixels repeat", {6, 6, 6}, {6, 6, 0}},
        {"two equal pixels stay literal", {6, 6}, {5, 6, 6, 0}},
        {"literal then repeat", {1, 2, 3, 3, 3}, {5, 1, 2, 6, 3, 0}},
        {"300 transparent then a pixel", Cat(Repeat(T, 300), {8}), {1, 255, 1, 45, 3, 8, 0}},
        {"repeat capped at 127", Repeat(4, 130), {254, 4, 6, 4, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Row(c.pixels), c.codes) << c.what;
    }
    // 128 alternating values: one full literal run of 127 and one more.
    std::vector<uint8_t> alt;
    // Neighbours always differ, so no repeat run can form.
    for (int i = 0; i < 128; ++i)
        alt.push_back(uint8_t(i & 1));
    const auto codes = Row(alt);
    // Code, 127 pixels, code, 1 pixel, end code: 131 bytes.
    ASSERT_EQ(codes.size(), 1 + 127 + 1 + 1 + 1u);
    // 127 * 2 + 1 = 255, the longest literal run.
    EXPECT_EQ(codes[0], 255);
    // Index 128 follows the first code and its 127 pixels: the second run's code, 1 * 2 + 1 = 3.
    EXPECT_EQ(codes[128], 3);
    EXPECT_EQ(codes.back(), 0);
}

TEST(ShapeRecord, NegativeTopCarriesEveryRowAndShiftsDown) {
    // Hand-made record: top -3, bottom 20: 24 rows, each one pixel of value row at column 0.
    ShapeImageHeader h{};
    // Must agree with the rectangle below: 20 - (-3) + 1 = 24 rows, stored as 23.
    h.heightLess1 = 23;
    h.widthLess1 = 0;
    h.left = -2;
    h.top = -3;
    h.right = 0;
    h.bottom = 20;
    std::vector<uint8_t> rec(sizeof h);
    std::memcpy(rec.data(), &h, sizeof h);
    // Code 3 is a literal run of one pixel and 0 ends the row, so each row takes 3 bytes.
    for (int r = 0; r < 24; ++r)
        rec.insert(rec.end(), {3, uint8_t(r), 0});
    const auto file = WriteShapeFile({{rec, -1}});
    ShapeFrame f;
    ASSERT_TRUE(LocateShapeFrame(file.data(), file.size(), 0, f));
    EXPECT_EQ(f.rows, 24);
    EXPECT_EQ(f.codeBytes, 24 * 3u);
    std::vector<uint8_t> px;
    int w, ht;
    ASSERT_TRUE(DecodeShapeFrame(file.data(), file.size(), 0, px, w, ht));
    // The negative top costs no rows: all 24 appear, starting at row 0.
    ASSERT_EQ(ht, 24);
    // Each row holds its own number, so a shift by even one row would show.
    for (int r = 0; r < 24; ++r)
        EXPECT_EQ(px[size_t(r)], r);
    // One row fewer than the header promises is refused.
    rec.resize(rec.size() - 3);
    const auto cut = WriteShapeFile({{rec, -1}});
    EXPECT_FALSE(LocateShapeFrame(cut.data(), cut.size(), 0, f));
}

TEST(ShapeRecord, EncodeReducesToTheDataRectangle) {
    std::vector<uint8_t> px(10 * 8, 0); // background 0
    // The two pixels at (3, 2) and (7, 6) are opposite corners of the rectangle the encoder should
    // find.
    px[2 * 10 + 3] = 5;
    px[6 * 10 + 7] = 6;
    // The last argument makes 0 the transparent value for this image.
    const auto rec = EncodeShapeImage(px.data(), 10, 8, 10, 0);
    const auto h = HeaderOf(rec);
    // The size fields describe the full 10 x 8 image, less 1, while left, top, right and bottom
    // are the inclusive edges of the data.
    EXPECT_EQ(h.widthLess1, 9);
    EXPECT_EQ(h.heightLess1, 7);
    EXPECT_EQ(h.left, 3);
    EXPECT_EQ(h.right, 7);
    EXPECT_EQ(h.top, 2);
    EXPECT_EQ(h.bottom, 6);
    EXPECT_EQ(h.xOffs, 0);
}

// A record cannot hold a size of 0: an image without pixels gets no record, and a file holding
// that empty record has no frame to read.
TEST(ShapeRecord, AnImageWithoutPixelsIsRefused) {
    // Real pixels, so that in the calls using them only the zero dimension can be the cause of the
    // refusal.
    const std::vector<uint8_t> px(12, 7);
    EXPECT_TRUE(EncodeShapeImage(nullptr, 0, 0, 0).empty());
    EXPECT_TRUE(EncodeShapeImage(px.data(), 0, 3, 4).empty());
    EXPECT_TRUE(EncodeShapeImage(px.data(), 4, 0, 4).empty());
    EXPECT_TRUE(EncodeShapeImage(nullptr, 4, 3, 4).empty());
    const auto file = WriteShapeFile({{EncodeShapeImage(px.data(), 4, 0, 4), -1}});
    ShapeFrame f;
    EXPECT_FALSE(LocateShapeFrame(file.data(), file.size(), 0, f));
    // The same buffer with both dimensions set does produce a record.
    EXPECT_EQ(HeaderOf(EncodeShapeImage(px.data(), 4, 3, 4)).widthLess1, 3);
}

TEST(ShapeFiles, StandardFormRoundTripWithPalettes) {
    std::vector<ShapeFileImage> images;
    std::vector<std::vector<uint8_t>> frames;
    // 300 columns exceed the longest run of either kind, so rows must be split and joined again; 1
    // x 1 is the smallest image.
    const int sizes[][2] = {{1, 1}, {17, 9}, {300, 3}, {40, 40}};
    for (int i = 0; i < 4; ++i) {
        frames.push_back(SampleFrame(sizes[i][0], sizes[i][1], unsigned(i)));
        // The second member is the palette index: frame 0 has none, frames 1 and 3 use chunk 1,
        // and frame 2 uses chunk 0.
        images.push_back(
            {EncodeShapeImage(frames.back().data(), sizes[i][0], sizes[i][1], size_t(sizes[i][0])),
             i == 0 ? -1 : i % 2});
    }
    ShapePaletteChunk a, b;
    // Each entry is a colour index followed by its three components.
    a.entries = {{0, 1, 2, 3}, {200, 10, 20, 30}};
    b.entries = {{5, 63, 0, 63}};
    const auto file = WriteShapeFile(images, {a, b});

    EXPECT_EQ(std::memcmp(file.data(), "1.10", 4), 0);
    ASSERT_EQ(ShapeFrameCount(file.data(), file.size()), 4);
    for (int i = 0; i < 4; ++i) {
        std::vector<uint8_t> px;
        int w, h;
        ASSERT_TRUE(DecodeShapeFrame(file.data(), file.size(), i, px, w, h)) << i;
        EXPECT_EQ(w, sizes[i][0]);
        EXPECT_EQ(h, sizes[i][1]);
        EXPECT_EQ(px, frames[size_t(i)]) << "frame " << i;
        EXPECT_EQ(ShapeFrameExtent(file.data(), file.size(), i), uint32_t(w) << 16 | uint32_t(h));
    }
    // 256 colours of 3 bytes each.
    uint8_t pal[768];
    EXPECT_FALSE(ShapeFramePalette(file.data(), file.size(), 0, pal));
    ASSERT_TRUE(ShapeFramePalette(file.data(), file.size(), 3, pal)); // shares chunk b with frame 1
    EXPECT_EQ(pal[5 * 3], 63);
    // Chunk b does not list colour 0. The array was not initialised, so the 0 here must have been
    // written by the call.
    EXPECT_EQ(pal[0], 0);
    ASSERT_TRUE(ShapeFramePalette(file.data(), file.size(), 2, pal));
    // Third component of colour 200, taken from chunk a.
    EXPECT_EQ(pal[200 * 3 + 2], 30);
    // Frames 1 and 3 point at the same chunk, written once.
    uint32_t p1, p3;
    // The table starts at byte 8 with 8 bytes per frame, the palette offset in the second four.
    // Frame 1's is at 8 + 8 + 4 = 20 and frame 3's at 8 + 24 + 4 = 36.
    std::memcpy(&p1, file.data() + 8 + 8 + 4, 4);
    std::memcpy(&p3, file.data() + 8 + 24 + 4, 4);
    EXPECT_EQ(p1, p3);
}

TEST(ShapeFiles, ZoomedFormReadsRecordsAndPackedAreas) {
    const auto f0 = SampleFrame(12, 5, 9);
    const auto rec = EncodeShapeImage(f0.data(), 12, 5, 12);
    // The record is stored twice, so that reading frame 1 depends on a nonzero offset.
    const auto zoomed = WriteZoomedShapeFile({rec, rec});
    EXPECT_EQ(std::memcmp(zoomed.data(), "01.1", 4), 0);
    uint32_t first;
    std::memcpy(&first, zoomed.data() + 8, 4);
    // The first frame has offset 0 although its data lies behind the table, so offsets here are
    // not positions in the file.
    EXPECT_EQ(first, 0u);
    std::vector<uint8_t> px;
    int w, h;
    ASSERT_TRUE(DecodeShapeFrame(zoomed.data(), zoomed.size(), 1, px, w, h));
    EXPECT_EQ(px, f0);

    // The zoom builder copies packed areas (one-frame "1.10" files) behind a "01.1" table.
    Window* win = CreateWindow(20, 10);
    Pane* pane = CreatePane(win, 0, 0, 20, 10);
    // Holes in f0 are stored as 255 too, so they match the background and come back as
    // transparent.
    FillPane(pane, 255);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x)
            PutPixel(pane, x + 2, y + 1, f0[size_t(y * 12 + x)]);
    // The 12 x 5 frame was put at (2, 1), so the exclusive ends are 14 and 6.
    const uint32_t n = PackedAreaSize(pane, 2, 1, 14, 6);
    ASSERT_GT(n, 16u);
    // 16 bytes hold the tag, the count at byte 4 and one 8-byte table entry; the packed area
    // follows directly.
    std::vector<uint8_t> set(16);
    std::memcpy(set.data(), "01.1", 4);
    set[4] = 1;
    set[12] = 16;
    set.resize(16 + n);
    // One byte too few must fail, and the exact size must then succeed.
    EXPECT_FALSE(PackArea(pane, 2, 1, 14, 6, set.data() + 16, n - 1));
    ASSERT_TRUE(PackArea(pane, 2, 1, 14, 6, set.data() + 16, n));
    ASSERT_TRUE(DecodeShapeFrame(set.data(), set.size(), 0, px, w, h));
    EXPECT_EQ(w, 12);
    EXPECT_EQ(px, f0);
    DestroyPane(pane);
    DestroyWindow(win);
}

TEST(ShapeFiles, AZoomedFrameOfPackedSizeZeroIsEmpty) {
    const auto a = SampleFrame(6, 4, 1), b = SampleFrame(5, 3, 2);
    // An empty record leaves the frame's offset at the next frame's, or at the end of the file.
    const auto zoomed = WriteZoomedShapeFile(
        {EncodeShapeImage(a.data(), 6, 4, 6), {}, EncodeShapeImage(b.data(), 5, 3, 5), {}});
    EXPECT_EQ(ShapeFrameCount(zoomed.data(), zoomed.size()), 4);
    std::vector<uint8_t> px;
    int w = -1, h = -1;
    // Frame 1 is followed by another frame and frame 3 by the end of the file, the two ways a
    // length of zero can arise.
    for (int frame : {1, 3}) {
        SCOPED_TRACE(frame);
        ShapeFrame f;
        // In this form an empty frame is located successfully, with no rows; the "1.10" form
        // refuses an empty record.
        ASSERT_TRUE(LocateShapeFrame(zoomed.data(), zoomed.size(), frame, f));
        EXPECT_EQ(f.rows, 0);
        EXPECT_EQ(ShapeFrameExtent(zoomed.data(), zoomed.size(), frame), 0u);
        ASSERT_TRUE(DecodeShapeFrame(zoomed.data(), zoomed.size(), frame, px, w, h));
        // w and h started at -1, so the zeros come from the decoder.
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_TRUE(px.empty());
    }
    // The empty frame before it must not disturb where frame 2 is found.
    ASSERT_TRUE(DecodeShapeFrame(zoomed.data(), zoomed.size(), 2, px, w, h));
    EXPECT_EQ(px, b);
    Window* win = CreateWindow(8, 8);
    Pane* pane = CreatePane(win, 0, 0, 8, 8);
    FillPane(pane, 1);
    DrawShapeFrame(pane, 0, 0, zoomed.data(), zoomed.size(), 1);
    DrawShapeFrameTransformed(pane, 4, 4, zoomed.data(), zoomed.size(), 3, nullptr, 0, 65536, 65536, 0);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(WindowPixels(win)[i], 1) << "an empty frame draws nothing";
    DestroyPane(pane);
    DestroyWindow(win);
}

TEST(ShapeFiles, MoreThanTenThousandImagesAreRead) {
    std::vector<ShapeFileImage> images(10'001);
    for (size_t i = 0; i < images.size(); ++i) {
        // Values stay below 200, so none of the single pixels is transparent.
        const uint8_t px = uint8_t(i % 200);
        images[i].record = EncodeShapeImage(&px, 1, 1, 1);
    }
    const auto file = WriteShapeFile(images);
    EXPECT_EQ(ShapeFrameCount(file.data(), file.size()), 10'001);
    std::vector<uint8_t> px;
    int w, h;
    // Index 10,000 is the last frame; its pixel is 10,000 % 200 = 0.
    ASSERT_TRUE(DecodeShapeFrame(file.data(), file.size(), 10'000, px, w, h));
    EXPECT_EQ(px, std::vector<uint8_t>{10'000 % 200});
}

TEST(ShapeFiles, MalformedFilesAreRefused) {
    const auto f0 = SampleFrame(6, 4, 3);
    const auto good = WriteShapeFile({{EncodeShapeImage(f0.data(), 6, 4, 6), -1}});
    // Returns a copy of the good file with bytes overwritten at a position; the patch must fit
    // inside the file, as nothing grows.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto f = good;
        std::memcpy(f.data() + at, bytes.data(), bytes.size());
        return f;
    };
    auto i32 = [](int32_t v) {
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Where the record starts: 8 bytes of tag and count plus one 8-byte table entry. Offsets from
    // here reach left at 8, top at 12, right at 16 and bottom at 20.
    const size_t rec = 16;
    // The patched edges sit just past what is allowed: in a 6 x 4 image the last column is 5 and
    // the last row 3, so 6 and 4 are refused. INT32_MIN as top makes the row count too large for
    // 32 bits, and cutting at 30 bytes leaves only 14 bytes of the record.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"wrong version", with(0, {'1', '.', '2', '0'})},
        {"count past the table", with(4, i32(2))},
        {"count far past the table", with(4, i32(10001))},
        {"image offset past the end", with(8, i32(int32_t(good.size())))},
        {"image offset inside the table", with(8, i32(8))},
        {"right beyond the width", with(rec + 16, i32(6))},
        {"left beyond right", with(rec + 8, i32(6))},
        {"bottom beyond the height", with(rec + 20, i32(4))},
        {"rows overflow", with(rec + 12, i32(INT32_MIN))},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"rows cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
    };
    Window* win = CreateWindow(8, 8);
    Pane* pane = CreatePane(win, 0, 0, 8, 8);
    for (const Case& c : cases) {
        ShapeFrame f;
        EXPECT_FALSE(LocateShapeFrame(c.file.data(), c.file.size(), 0, f)) << c.what;
        EXPECT_EQ(ShapeFrameExtent(c.file.data(), c.file.size(), 0), 0u) << c.what;
        // Refilled per case; both ways of drawing must leave each of these pixels at 1.
        FillPane(pane, 1);
        DrawShapeFrame(pane, 0, 0, c.file.data(), c.file.size(), 0);
        DrawShapeFrameTransformed(pane, 4, 4, c.file.data(), c.file.size(), 0, nullptr, 450, 65536, 65536, 0);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(WindowPixels(win)[i], 1) << c.what;
    }
    ShapeFrame f;
    EXPECT_FALSE(LocateShapeFrame(good.data(), good.size(), 1, f));
    // A valid file still refuses an index past its end or below zero.
    EXPECT_FALSE(LocateShapeFrame(good.data(), good.size(), -1, f));
    // A palette chunk whose count runs past the end is refused.
    auto badPal = with(12, i32(int32_t(good.size() - 4)));
    std::vector<uint8_t> more = i32(3);
    // The chunk now begins at the image's last four bytes, followed by the appended 3 as its count
    // and no entries at all.
    badPal.insert(badPal.end(), more.begin(), more.end());
    uint8_t pal[768];
    EXPECT_FALSE(ShapeFramePalette(badPal.data(), badPal.size(), 0, pal));
    DestroyPane(pane);
    DestroyWindow(win);
}
