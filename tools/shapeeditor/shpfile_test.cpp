/*
 * Exercises the shape editor's file module through real files in a temporary folder, comparing the
 * bytes it writes and the pixels it decodes. Results pass through globals: a test writes a shape
 * file and loads its table with ReadShapeIndex, and the head, palette and row readers then take
 * their offsets from that table. The writing tests fill gBitmap and convert it first, because
 * replacing and appending take the picture from the work file the conversion leaves. Where an
 * outside reader is wanted, the graphics library builds the input or decodes the output, so a
 * mistake shared by the editor's own reader and writer would still show.
 */
#include "tools/shapeeditor/shpfile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/forms/messages.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/shape.h"
#include "testkit/testkit.h"

namespace shapeeditor {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes instead of casting the pointer, so an unaligned offset is allowed. The value is
// in the machine's byte order, and the caller must make sure that four bytes follow at.
uint32_t U32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// One image as it lies in a file, head first and row codes behind it. The frame size (a, b) and
// the box are taken as given and not checked against each other or the codes, so a test can make
// them disagree.
Bytes Record(int a, int b, int32_t left, int32_t top, int32_t right, int32_t bottom, const Bytes& codes) {
    gfx::ShapeImageHeader h{};
    h.heightLess1 = uint16_t(a);
    h.widthLess1 = uint16_t(b);
    h.left = left, h.top = top, h.right = right, h.bottom = bottom;
    Bytes out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

// A w x h picture of palette indices, 255 transparent, image k a little different from the others.
Bytes Pixels(int w, int h, int k) {
    Bytes px(size_t(w * h), 255);
    // Every third pixel along a row stays transparent, so rows mix skips with colours. The others
    // are 16 + (0..89), thus 16..105, which can never collide with 255. With k = 0, pixel (0, 0)
    // is transparent and pixel (1, 0) is 16 + 7 = 23.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y + k) % 3 != 0) px[size_t(y * w + x)] = uint8_t(16 + (x * 7 + y * 3 + k * 11) % 90);
    return px;
}

// Resets the table, the base palette, the options and the work folder before each test, because
// those globals outlive a test. gBitmap, gCanvas, gImageHead and WorkingPalette are not reset, so
// a test has to fill them before it looks at them.
class ShapeEditorFiles : public testing::Test {
  protected:
    void SetUp() override {
        ShapeIndex = ShapeIndexTable{};
        // Needed for every test, since the nearest colour test overwrites an entry of BasePalette.
        BasePalette = BuiltInPalette();
        useFullPalette = kfNoFlash = useOldHeader = false;
        workFolder = folder.Path() + "/work";
        // Writing an empty file makes the work folder exist before a conversion writes into it.
        folder.Write("work/.keep", std::string());
    }
    // Gives the full path, as ReadShapeIndex needs it. Keeping shape files in shapes/ and work
    // files in work/ lets a test tell what is written beside the current file from what goes to
    // the work folder.
    std::string Put(const std::string& name, const Bytes& bytes) {
        folder.Write("shapes/" + name, bytes);
        return folder.Path() + "/shapes/" + name;
    }
    // Takes a path from the temporary folder's root, unlike Put, which adds shapes/ itself.
    Bytes Get(const std::string& relative) const {
        const std::string s = folder.Read(relative);
        return Bytes(s.begin(), s.end());
    }
    // A bitmap of TransparentColour with the given pixels in BasePalette colours.
    void Bitmap(int w, int h, const std::vector<std::array<int, 3>>& pixels) {
        gBitmap.width = w;
        gBitmap.height = h;
        gBitmap.pixels.assign(size_t(w * h), TransparentColour);
        // p is column, row, palette index. The conversion has to find the index again from the
        // colour alone, so a test that expects the same index back must use one whose colour has
        // no equal at a lower index.
        for (const auto& p : pixels)
            gBitmap.pixels[size_t(p[1] * w + p[0])] = BasePalette[size_t(p[2])];
    }
    // The codes of the work image's rows (after its 24-byte head).
    Bytes SdfRows() const {
        // Call it after a successful conversion: with fewer than 24 bytes in the file the start
        // would lie behind the end.
        const Bytes sdf = Get("work/New_shp.sdf");
        return Bytes(sdf.begin() + 24, sdf.end());
    }
    // Ten images, the first four with palettes of their own, the others sharing the first's.
    Bytes TenImages() const {
        std::vector<gfx::ShapeFileImage> images;
        std::vector<gfx::ShapePaletteChunk> palettes(4);
        // An entry is its index followed by red, green and blue. Palette p sets entries p and p +
        // 1, so no two of the four are alike and a mixed-up palette offset shows.
        for (int p = 0; p < 4; ++p)
            palettes[size_t(p)].entries = {{uint8_t(p), 10, 20, 30}, {uint8_t(p + 1), 40, 50, 60}};
        // Widths run from 6 to 15, so the images differ in size as well as in pixels. Images 4 to
        // 9 point back to palette 0, which gives a replace later images whose palette does not
        // follow them.
        for (int k = 0; k < 10; ++k) {
            const Bytes px = Pixels(6 + k, 5, k);
            images.push_back({gfx::EncodeShapeImage(px.data(), 6 + k, 5, size_t(6 + k)), k < 4 ? k : 0});
        }
        return gfx::WriteShapeFile(images, palettes);
    }
    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
};

TEST_F(ShapeEditorFiles, TheIndexTakesUpToTenThousandImagesAndTheLargestHead) {
    // Builds a file whose entries all point to one record right behind the table, at 8 + 8 *
    // count, with no palette. That keeps the file of 10000 images near 80 KB.
    auto file = [](uint32_t count) {
        Bytes f = {'1', '.', '1', '0'};
        for (int i = 0; i < 4; ++i)
            f.push_back(uint8_t(count >> (8 * i)));
        const uint32_t image = 8 + 8 * count;
        for (uint32_t i = 0; i < count; ++i)
            for (uint32_t v : {image, 0u})
                for (int b = 0; b < 4; ++b)
                    f.push_back(uint8_t(v >> (8 * b)));
        // The file of three has a different A, so the 40 checked below cannot be left over from
        // the file loaded before it.
        const Bytes rec = Record(count == 3 ? 40 : 7, 9, 0, 0, 0, 0, {2, 5, 0});
        f.insert(f.end(), rec.begin(), rec.end());
        return f;
    };
    int a = 0, b = 0;
    EXPECT_EQ(ReadShapeIndex(Put("max.shp", file(10000)), a, b), IndexResult::Loaded);
    EXPECT_EQ(ShapeIndex.count, 10000u);
    EXPECT_EQ(ReadShapeIndex(Put("over.shp", file(10001)), a, b), IndexResult::TooManyImages);
    // The refused file holds 10001 entries, so this count can only come from the load before it.
    EXPECT_EQ(ShapeIndex.count, 10000u);
    EXPECT_EQ(ReadShapeIndex(Put("three.shp", file(3)), a, b), IndexResult::Loaded);
    EXPECT_EQ(a, 40);
    EXPECT_EQ(b, 9);
    // The table of 3 entries ends at byte 32: a file that ends there holds it, a shorter one does not.
    struct Cut {
        // At 32 the images' offset equals the file's length, so no head can be read and the table
        // still loads. 24 ends exactly between the second and third entries, and 20 splits the
        // second between its image and palette offsets.
        size_t size;
        IndexResult result;
    } cuts[] = {{32, IndexResult::Loaded},
                {31, IndexResult::TableBeyondFile},
                {24, IndexResult::TableBeyondFile},
                {20, IndexResult::TableBeyondFile}};
    for (const Cut& c : cuts) {
        Bytes cut = file(3);
        cut.resize(c.size);
        EXPECT_EQ(ReadShapeIndex(Put("cut.shp", cut), a, b), c.result) << c.size;
    }
    EXPECT_EQ(ShapeIndex.count, 3u);
    // The refusals above are told by the result alone; the box belongs to the file that cannot be
    // opened.
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ReadShapeIndex(folder.Path() + "/none.shp", a, b), IndexResult::CannotOpen);
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Sorry, an error!: Could not open file " + folder.Path() +
                                                    "/none.shp."});
}

TEST_F(ShapeEditorFiles, DecodingFillsTheCanvasRowsOfTheHead) {
    // Top -3, Bottom 40: 44 rows from canvas row 0. Row r: a skip of 0, a repeat of 3, then 127 literals
    // on the last row only.
    Bytes codes;
    for (int r = 0; r < 44; ++r) {
        // Code 1 skips as many pixels as the next byte says, an even code n repeats the next byte
        // n / 2 times, another odd code copies (n - 1) / 2 literals, and 0 ends the row. So 6
        // gives three pixels and 255 gives 127.
        codes.insert(codes.end(), {1, 0, 6, uint8_t(r)});
        if (r == 43) {
            codes.push_back(255);
            for (int i = 0; i < 127; ++i)
                codes.push_back(uint8_t(i));
        }
        codes.push_back(0);
    }
    // The frame's A of 50 deliberately differs from the box: the number of rows follows from Top
    // and Bottom, 40 + 3 + 1 = 44. A palette of -1 leaves the image without one.
    const std::string path =
        Put("rows.shp", gfx::WriteShapeFile({{Record(50, 200, 2, -3, 150, 40, codes), -1}}));
    int a, b;
    ASSERT_EQ(ReadShapeIndex(path, a, b), IndexResult::Loaded);
    const Bytes file = Get("shapes/rows.shp");
    ASSERT_TRUE(ReadImageHead(file, 0));
    ASSERT_TRUE(DecodeImageRows(file, 0));
    EXPECT_EQ(gCanvas.rowsUsed, 44);
    // From Left 2 the three repeats fill columns 2..4 and the literals 5..131, so the count is
    // 132, one more than the last column written.
    EXPECT_EQ(gCanvas.columnsUsed, 2 + 3 + 127);
    for (int r = 0; r < 44; ++r) {
        EXPECT_EQ(gCanvas.At(1, r), 255) << r;
        EXPECT_EQ(gCanvas.At(2, r), r) << r;
        EXPECT_EQ(gCanvas.At(4, r), r) << r;
    }
    EXPECT_EQ(gCanvas.At(2, 44), 255);
    EXPECT_EQ(gCanvas.At(5, 43), 0);
    EXPECT_EQ(gCanvas.At(131, 43), 126);
    // Row 42 has no literals, so column 5 must still hold the transparent value from the clearing.
    EXPECT_EQ(gCanvas.At(5, 42), 255);
}

TEST_F(ShapeEditorFiles, DecodedRowsAreClippedAtTheCanvasRightAndBottom) {
    // Left 830, rows 640..700 of 20 literals each: columns past 838 and rows past 648 are dropped.
    Bytes codes;
    for (int r = 640; r <= 700; ++r) {
        // 41 is 2 * 20 + 1, the code for 20 literals.
        codes.push_back(41);
        for (int i = 0; i < 20; ++i)
            codes.push_back(uint8_t(100 + i));
        codes.push_back(0);
    }
    const std::string path =
        Put("edge.shp", gfx::WriteShapeFile({{Record(700, 849, 830, 640, 849, 700, codes), -1}}));
    int a, b;
    ASSERT_EQ(ReadShapeIndex(path, a, b), IndexResult::Loaded);
    const Bytes file = Get("shapes/edge.shp");
    ASSERT_TRUE(ReadImageHead(file, 0));
    ASSERT_TRUE(DecodeImageRows(file, 0));
    EXPECT_EQ(gCanvas.rowsUsed, 649);
    // The canvas is one array of rows, so an unclipped column 839 would land in column 0 of the
    // next row.
    EXPECT_EQ(gCanvas.columnsUsed, 839);
    EXPECT_EQ(gCanvas.At(830, 640), 100);
    // Column 838 takes the ninth literal, 100 + 8.
    EXPECT_EQ(gCanvas.At(838, 648), 108);
    EXPECT_EQ(gCanvas.At(829, 648), 255);
}

TEST_F(ShapeEditorFiles, ASinglePixelIsOneLiteralInTheRowsOfItsBox) {
    Bitmap(40, 30, {{10, 20, 77}});
    ASSERT_TRUE(ConvertBitmapToImage());
    // The box shrinks to the one coloured pixel, while A and B in the head bytes below keep the
    // bitmap's 30 rows and 40 columns as 29 and 39.
    EXPECT_EQ(gImageHead.left, 10);
    EXPECT_EQ(gImageHead.right, 10);
    EXPECT_EQ(gImageHead.top, 20);
    EXPECT_EQ(gImageHead.bottom, 20);
    // A lone pixel is coded as one literal (3 = 2 * 1 + 1), not as a repeat of one.
    EXPECT_EQ(SdfRows(), Bytes({3, 77, 0}));
    const Bytes sdf = Get("work/New_shp.sdf");
    EXPECT_EQ(Bytes(sdf.begin(), sdf.begin() + 24),
              Bytes({29, 0, 39, 0, 0, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0}));
    // Nothing is written beside the program or into the process's current folder.
    EXPECT_EQ(folder.Read("New_shp.sdf"), "");
    EXPECT_EQ(folder.Read("New_shp.shp"), "");
}

TEST_F(ShapeEditorFiles, BoxRowsAreCodedByTheRules) {
    // A fully transparent row of the box is one skip of its width.
    Bitmap(8, 3, {{0, 0, 20}, {4, 2, 21}});
    ASSERT_TRUE(ConvertBitmapToImage());
    // The box spans columns 0..4. Row 0 is one literal and its end code, the transparent rest
    // being left out; row 1 skips 5; row 2 skips 4 and has one literal.
    EXPECT_EQ(SdfRows(), Bytes({3, 20, 0, 1, 5, 0, 1, 4, 3, 21, 0}));
    // A run of 200 equal pixels: 127 and 73.
    std::vector<std::array<int, 3>> run;
    for (int x = 0; x < 200; ++x)
        run.push_back({x, 0, 33});
    Bitmap(200, 1, run);
    ASSERT_TRUE(ConvertBitmapToImage());
    // A repeat's count is doubled into a single byte, so 127 is the most one code can hold: 254 is
    // 2 * 127 and 146 is 2 * 73.
    EXPECT_EQ(SdfRows(), Bytes({254, 33, 146, 33, 0}));
    // Nothing to convert.
    Bitmap(5, 5, {});
    EXPECT_FALSE(ConvertBitmapToImage());
    // The two conversions that succeeded showed no box, so the one counted here is the refusal's.
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(ShapeEditorFiles, WhatTheWriterWritesTheGameReadsToTheSamePixelsAndPalette) {
    const int w = 37, h = 23;
    const Bytes px = Pixels(w, h, 4);
    std::vector<std::array<int, 3>> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[size_t(y * w + x)] != 255) pixels.push_back({x, y, px[size_t(y * w + x)]});
    Bitmap(w, h, pixels);
    ASSERT_TRUE(ConvertBitmapToImage());
    const Bytes shp = Get("work/New_shp.shp");
    const size_t sdfSize = Get("work/New_shp.sdf").size();
    ASSERT_EQ(Bytes(shp.begin(), shp.begin() + 4), Bytes({'1', '.', '1', '0'}));
    EXPECT_EQ(U32(shp, 4), 1u);
    // Eight bytes of signature and count and one table entry of eight put the image at 16. The
    // palette block follows the image directly: a count of 240, then four bytes for each entry.
    EXPECT_EQ(U32(shp, 8), 16u);
    EXPECT_EQ(U32(shp, 12), 16u + sdfSize);
    EXPECT_EQ(U32(shp, 16 + sdfSize), 240u);
    EXPECT_EQ(shp.size(), 16 + sdfSize + 4 + 240 * 4);
    Bytes decoded;
    int gw = 0, gh = 0;
    ASSERT_TRUE(gfx::DecodeShapeFrame(shp.data(), shp.size(), 0, decoded, gw, gh));
    EXPECT_EQ(gw, w);
    EXPECT_EQ(gh, h);
    EXPECT_EQ(decoded, px);
    uint8_t palette[768];
    ASSERT_TRUE(gfx::ShapeFramePalette(shp.data(), shp.size(), 0, palette));
    // Samples the black entry, the end of the grey ramp, two of the editor's own colours, a game
    // colour and the last entry stored.
    for (int i : {0, 11, 14, 15, 100, 239}) {
        // The file holds components in 0..63, so 255 becomes 63 by whole division.
        EXPECT_EQ(palette[3 * i], BasePalette[size_t(i)].r / 4) << i;
        EXPECT_EQ(palette[3 * i + 2], BasePalette[size_t(i)].b / 4) << i;
        EXPECT_LE(palette[3 * i], 63);
    }
}

TEST_F(ShapeEditorFiles, NearestColourSkipsTheCyclingEntriesWhenAsked) {
    const Rgb c = BasePalette[120];
    EXPECT_EQ(NearestColourIndex(c.r, c.g, c.b), 120);
    kfNoFlash = true;
    const uint8_t i = NearestColourIndex(c.r, c.g, c.b);
    // Which entry is nearest depends on the palette, so the check is on the barred ranges and not
    // on one index.
    EXPECT_FALSE((i >= 112 && i <= 127) || (i >= 224 && i <= 254)) << int(i);
    // kfNoFlash is still set here: the transparent colour gives 255 with the option on as well.
    EXPECT_EQ(NearestColourIndex(TransparentColour.r, TransparentColour.g, TransparentColour.b), 255);
    // A tie goes to the lower index: entries 0 and 1 of a palette of two equal colours.
    BasePalette[1] = BasePalette[0];
    kfNoFlash = false;
    EXPECT_EQ(NearestColourIndex(BasePalette[0].r, BasePalette[0].g, BasePalette[0].b), 0);
}

TEST_F(ShapeEditorFiles, APaletteIsReadInTheFilesScale) {
    std::vector<gfx::ShapePaletteChunk> palettes(1);
    palettes[0].entries = {{7, 63, 10, 1}, {8, 64, 200, 0}};
    const Bytes px = Pixels(3, 3, 0);
    Bytes file = gfx::WriteShapeFile({{gfx::EncodeShapeImage(px.data(), 3, 3, 3), 0}}, palettes);
    int a, b;
    ASSERT_EQ(ReadShapeIndex(Put("pal.shp", file), a, b), IndexResult::Loaded);
    ASSERT_EQ(ReadImagePalette(file, 0), 0);
    EXPECT_EQ(WorkingPalette[7], (Rgb{252, 40, 4}));
    EXPECT_EQ(WorkingPalette[8], (Rgb{0, 32, 0})); // x 4 kept to 8 bits: 64 gives 0, 200 gives 32
    EXPECT_EQ(WorkingPalette[9], (Rgb{0, 0, 0}));
    // The file has one image, so index 1 is the first one refused.
    EXPECT_EQ(ReadImagePalette(file, 1), 1);
    // Cuts the bytes in memory while the offsets in ShapeIndex and the block's count of two stay
    // as they were, so the reader has to stop at the end of the bytes.
    file.resize(file.size() - 4); // the second entry cut off
    ASSERT_EQ(ReadImagePalette(file, 0), 0);
    EXPECT_EQ(WorkingPalette[8], (Rgb{0, 0, 0}));
    useFullPalette = true;
    ChooseDisplayPalette(file, 0);
    EXPECT_EQ(WorkingPalette, BasePalette);
}

TEST_F(ShapeEditorFiles, ReplacingAnImageMovesOnlyWhatLiesBehindIt) {
    const Bytes before = TenImages();
    const std::string path = Put("ten.shp", before);
    int a, b;
    ASSERT_EQ(ReadShapeIndex(path, a, b), IndexResult::Loaded);
    // A copy to compare with, as the offsets before the replace are needed after it.
    const ShapeIndexTable old = ShapeIndex;
    const Bytes px = Pixels(30, 12, 9);
    std::vector<std::array<int, 3>> pixels;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x)
            if (px[size_t(y * 30 + x)] != 255) pixels.push_back({x, y, px[size_t(y * 30 + x)]});
    Bitmap(30, 12, pixels);
    ASSERT_TRUE(ConvertBitmapToImage());
    ASSERT_TRUE(ReplaceImage(3));
    const Bytes after = Get("shapes/Bignew.shp");
    // Signed, because a replace can also shorten a file and an unsigned difference would wrap.
    const long long growth = (long long)after.size() - (long long)before.size();
    ASSERT_GT(growth, 0);
    for (uint32_t i = 0; i < 10; ++i) {
        const long long shift = i > 3 ? growth : 0;
        EXPECT_EQ(U32(after, 8 + 8 * i), old.imageOffsets[i] + shift) << i;
        const uint32_t p = old.paletteOffsets[i];
        // A palette moves by where it lies, not by the number of the image using it. Images 4 to 9
        // come after image 3 but share palette 0, so their palette offset has to agree with image
        // 0's.
        EXPECT_EQ(U32(after, 12 + 8 * i), p > old.imageOffsets[3] ? p + growth : p) << i;
    }
    // Every other image and palette reads as before; image 3 is the new one, with its palette.
    for (int i = 0; i < 10; ++i) {
        Bytes was, now;
        int w1, h1, w2, h2;
        ASSERT_TRUE(gfx::DecodeShapeFrame(after.data(), after.size(), i, now, w2, h2)) << i;
        if (i == 3) {
            EXPECT_EQ(now, px);
        } else {
            ASSERT_TRUE(gfx::DecodeShapeFrame(before.data(), before.size(), i, was, w1, h1));
            EXPECT_EQ(now, was) << i;
        }
        uint8_t p1[768], p2[768];
        ASSERT_TRUE(gfx::ShapeFramePalette(before.data(), before.size(), i, p1));
        ASSERT_TRUE(gfx::ShapeFramePalette(after.data(), after.size(), i, p2));
        EXPECT_EQ(std::memcmp(p1, p2, 768), 0) << i;
    }
    EXPECT_EQ(ShapeIndex.imageOffsets, old.imageOffsets); // the current file was another
    // The work folder receives an exact copy of the current file, and the current file itself
    // stays untouched.
    EXPECT_EQ(Get("work/~temp.shp"), before);
    EXPECT_EQ(Get("shapes/ten.shp"), before);
}

TEST_F(ShapeEditorFiles, AnImageWhosePaletteLiesBeforeItIsReplacedWithoutHarmingTheOthers) {
    // Image 1 uses the palette written after image 0, before image 1 itself; data sits between the
    // table and the first image.
    std::vector<gfx::ShapePaletteChunk> palettes(1);
    palettes[0].entries = {{1, 2, 3, 4}};
    const Bytes a = Pixels(5, 4, 1), b = Pixels(7, 3, 2), c = Pixels(4, 4, 3);
    Bytes file = gfx::WriteShapeFile({{gfx::EncodeShapeImage(a.data(), 5, 4, 5), 0},
                                      {gfx::EncodeShapeImage(b.data(), 7, 3, 7), 0},
                                      {gfx::EncodeShapeImage(c.data(), 4, 4, 4), -1}},
                                     palettes);
    // Eight spare bytes between the table and image 0: every offset moves by 8.
    Bytes spaced(file.begin(), file.begin() + 32);
    spaced.insert(spaced.end(), {9, 9, 9, 9, 9, 9, 9, 9});
    spaced.insert(spaced.end(), file.begin() + 32, file.end());
    for (int i = 0; i < 3; ++i)
        for (int f = 0; f < 2; ++f) {
            // f picks the field: 0 is the image offset, 1 the palette offset.
            uint32_t v = U32(spaced, size_t(8 + 8 * i + 4 * f));
            // 0 means no palette, as for image 2, and has to stay 0 instead of becoming an offset
            // of 8.
            if (v) v += 8;
            std::memcpy(spaced.data() + 8 + 8 * i + 4 * f, &v, 4);
        }
    int ma, mb;
    ASSERT_EQ(ReadShapeIndex(Put("odd.shp", spaced), ma, mb), IndexResult::Loaded);
    Bitmap(3, 3, {{1, 1, 50}});
    ASSERT_TRUE(ConvertBitmapToImage());
    // Image 1's palette offset is smaller than its image offset, so a length taken as the distance
    // to its palette would be negative here.
    ASSERT_TRUE(ReplaceImage(1));
    const Bytes after = Get("shapes/Bignew.shp");
    EXPECT_EQ(Bytes(after.begin() + 32, after.begin() + 40), Bytes(8, 9));
    Bytes px;
    int w, h;
    ASSERT_TRUE(gfx::DecodeShapeFrame(after.data(), after.size(), 0, px, w, h));
    EXPECT_EQ(px, a);
    ASSERT_TRUE(gfx::DecodeShapeFrame(after.data(), after.size(), 2, px, w, h));
    EXPECT_EQ(px, c);
    ASSERT_TRUE(gfx::DecodeShapeFrame(after.data(), after.size(), 1, px, w, h));
    // Index 4 is row 1, column 1 of the frame three wide, the one pixel that was set.
    EXPECT_EQ(px[4], 50);
    uint8_t pal[768];
    ASSERT_TRUE(gfx::ShapeFramePalette(after.data(), after.size(), 1, pal));
    // Byte 3 is the red of entry 1, showing that the replaced image kept the palette lying before
    // it.
    EXPECT_EQ(pal[3], 2);
}

TEST_F(ShapeEditorFiles, AppendingAddsEightToEveryOffsetAndSharesTheLastPalette) {
    std::vector<gfx::ShapeFileImage> images;
    std::vector<gfx::ShapePaletteChunk> palettes(2);
    palettes[0].entries = {{1, 1, 1, 1}};
    palettes[1].entries = {{2, 2, 2, 2}};
    for (int k = 0; k < 5; ++k) {
        const Bytes px = Pixels(4, 4, k);
        // Image 2 has no palette, 0 and 4 use the first, 1 and 3 the second. The last image's
        // palette is therefore not the last one in the file, and the new image has to follow the
        // table entry.
        images.push_back({gfx::EncodeShapeImage(px.data(), 4, 4, 4), k == 2 ? -1 : k % 2});
    }
    const Bytes before = gfx::WriteShapeFile(images, palettes);
    int a, b;
    ASSERT_EQ(ReadShapeIndex(Put("five.shp", before), a, b), IndexResult::Loaded);
    Bitmap(2, 2, {{0, 0, 40}, {1, 1, 41}});
    ASSERT_TRUE(ConvertBitmapToImage());
    ASSERT_TRUE(AppendImage());
    const Bytes after = Get("shapes/Bignew.shp");
    EXPECT_EQ(U32(after, 4), 6u);
    for (uint32_t i = 0; i < 5; ++i) {
        // The table grows by one entry of eight bytes, which pushes everything behind it back by
        // eight.
        EXPECT_EQ(U32(after, 8 + 8 * i), U32(before, 8 + 8 * i) + 8) << i;
        const uint32_t p = U32(before, 12 + 8 * i);
        EXPECT_EQ(U32(after, 12 + 8 * i), p ? p + 8 : 0) << i;
    }
    // The new image begins where the old file ended, moved by the same eight bytes.
    EXPECT_EQ(U32(after, 8 + 8 * 5), before.size() + 8);
    EXPECT_EQ(U32(after, 12 + 8 * 5), U32(after, 12 + 8 * 4));
    Bytes px;
    int w, h;
    ASSERT_TRUE(gfx::DecodeShapeFrame(after.data(), after.size(), 5, px, w, h));
    EXPECT_EQ(px, Bytes({40, 255, 255, 41}));
    for (int k = 0; k < 5; ++k) {
        Bytes was, now;
        ASSERT_TRUE(gfx::DecodeShapeFrame(before.data(), before.size(), k, was, w, h));
        ASSERT_TRUE(gfx::DecodeShapeFrame(after.data(), after.size(), k, now, w, h));
        EXPECT_EQ(now, was) << k;
    }
    // Appending writes a copy and leaves the loaded table on the old file with its five images.
    EXPECT_EQ(ShapeIndex.count, 5u);
}

} // namespace
} // namespace shapeeditor

namespace shapeeditor {
namespace {

TEST(BuiltInPalette, ItsOwnFirstEntriesThenTheGameFoldersColours) {
    const auto p = BuiltInPalette();
    const auto game = gfx::GamePalette();
    EXPECT_EQ(p[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(p[1], (Rgb{23, 23, 23}));
    EXPECT_EQ(p[11], (Rgb{255, 255, 255}));
    EXPECT_EQ(p[12], (Rgb{75, 75, 151}));
    EXPECT_EQ(p[13], (Rgb{43, 207, 51}));
    EXPECT_EQ(p[14], (Rgb{255, 200, 0}));
    EXPECT_EQ(p[15], (Rgb{227, 0, 0}));
    // The colours are compared unscaled, so both palettes must use the same component range,
    // 0..255, and not the 0..63 of the files.
    for (size_t i = 16; i < 256; ++i)
        EXPECT_EQ(p[i], (Rgb{game[i][0], game[i][1], game[i][2]})) << i;
}

} // namespace
} // namespace shapeeditor
