/*
 * Tests the bitmap export byte by byte and the import by its verdicts. The first test writes a
 * small canvas frame, checks header and rows at fixed offsets and reads the file back; the second
 * starts from a good file made by BuildBmp24 and varies size, header or length to find the limits
 * of what is taken.
 */
#include "tools/shapeeditor/bitmapfile.h"

#include "shapeeditor_fixture.h"

namespace shapeeditor {
namespace {

using namespace shapeeditor_test;

class Bitmaps : public Folder {
  protected:
    // The export reads the palette and the canvas from globals that outlive a test, so both are
    // put into a known state first.
    void SetUp() override {
        WorkingPalette = BuiltInPalette();
        ClearCanvas();
    }
};

TEST_F(Bitmaps, TheShownFrameIsWrittenBottomRowFirstInPaddedRows) {
    // A = 1, B = 9: two rows of 10 pixels, 30 bytes and 2 of padding each.
    gImageHead = ImageHead{};
    gImageHead.lastRow = 1;
    gImageHead.lastColumn = 9;
    // The two marked pixels lie in opposite corners of the frame, so swapped rows or mirrored
    // columns would show.
    gCanvas.At(0, 0) = 5;
    gCanvas.At(9, 1) = 12;
    const std::string path = folder.Path() + "/out.bmp";
    ASSERT_TRUE(ExportImageBmp(path));
    const Bytes f = Get("out.bmp");
    ASSERT_EQ(f.size(), 54u + 2 * 32);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(U32(f, 2), 54u + 64);
    EXPECT_EQ(U32(f, 6), 0u);
    EXPECT_EQ(U32(f, 10), 54u);
    EXPECT_EQ(U32(f, 14), 40u);
    EXPECT_EQ(U32(f, 18), 10u);
    EXPECT_EQ(U32(f, 22), 2u);
    // One 32-bit read covers two 16-bit fields: the planes in the low half, the bits per pixel in
    // the high half.
    EXPECT_EQ(U32(f, 26), 1u | 24u << 16); // one plane, 24 bits
    EXPECT_EQ(U32(f, 30), 0u);
    EXPECT_EQ(U32(f, 34), 64u);
    for (size_t at : {38u, 42u, 46u, 50u})
        EXPECT_EQ(U32(f, at), 0u);
    // Canvas row 1 comes first: its last pixel is entry 12, the others the transparent colour.
    const Rgb e12 = WorkingPalette[12], e5 = WorkingPalette[5], t = TransparentColour;
    // The pixels start at byte 54 with canvas pixel (0, 1), which was not drawn on.
    EXPECT_EQ(Bytes(f.begin() + 54, f.begin() + 57), Bytes({t.b, t.g, t.r}));
    // Pixel 9 starts 9 x 3 = 27 bytes into the row; the two zeros after its colour are the padding
    // up to 32.
    EXPECT_EQ(Bytes(f.begin() + 54 + 27, f.begin() + 54 + 32), Bytes({e12.b, e12.g, e12.r, 0, 0}));
    // The second stored row, canvas row 0, starts at 54 + 32 = 86.
    EXPECT_EQ(Bytes(f.begin() + 86, f.begin() + 89), Bytes({e5.b, e5.g, e5.r}));

    // Read back, the rows come top first as they were.
    BitmapBuffer b;
    ASSERT_EQ(ReadBitmapFile(path, b), BitmapRead::Loaded);
    EXPECT_EQ(b.width, 10);
    EXPECT_EQ(b.height, 2);
    EXPECT_EQ(b.pixels[0], e5);
    // Index 19 is row 1, column 9 of a picture 10 wide: 1 x 10 + 9.
    EXPECT_EQ(b.pixels[19], e12);
    EXPECT_EQ(b.pixels[1], t);

    forms::ScriptedMessageBoxes seen;
    // The missing parent folder makes the write fail, which has to give false and exactly one box.
    EXPECT_FALSE(ExportImageBmp(folder.Path() + "/no/such/folder/x.bmp"));
    EXPECT_EQ(seen.Log(), std::vector<std::string>{"Sorry, an error!: Could not open bmp file " +
                                                   folder.Path() + "/no/such/folder/x.bmp"});
}

TEST_F(Bitmaps, OnlyUncompressedBottomUpTwentyFourBitBitmapsThatFitTheCanvasAreTaken) {
    auto bmp = [](int w, int h) {
        return BuildBmp24(w, h, std::vector<Rgb>(size_t(w) * size_t(h), Rgb{1, 2, 3}));
    };
    // The bytes are taken by value, so the changed copy leaves the good file intact for the other
    // cases.
    auto set32 = [](Bytes b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    // Rows of 9 bytes padded to 12 make a file of 54 + 24 = 78 bytes.
    const Bytes good = bmp(3, 2);
    Bytes eightBit = good;
    eightBit[28] = 8;
    Bytes noPad = good;
    noPad.resize(noPad.size() - 3); // the last row may lack its padding
    Bytes cut = good;
    // Four bytes less leave 74, one short of the last pixel's end at 75, whereas the 75 bytes of
    // the case before just suffice.
    cut.resize(cut.size() - 4);
    struct Case {
        const char* what;
        Bytes file;
        BitmapRead result;
    };
    const Case cases[] = {
        {"3 x 2", good, BitmapRead::Loaded},
        {"the canvas's size", bmp(839, 649), BitmapRead::Loaded},
        {"the last row unpadded", noPad, BitmapRead::Loaded},
        {"one column too wide", bmp(840, 1), BitmapRead::Refused},
        {"one row too high", bmp(1, 650), BitmapRead::Refused},
        {"top-down", set32(good, 22, uint32_t(-2)), BitmapRead::Refused},
        {"8 bits", eightBit, BitmapRead::Refused},
        {"compressed", set32(good, 30, 1), BitmapRead::Refused},
        {"no width", set32(good, 18, 0), BitmapRead::Refused},
        {"pixels past the end", cut, BitmapRead::Refused},
        {"pixels said to lie far away", set32(good, 10, 0xFFFFFFF0u), BitmapRead::Refused},
        {"no BM", Bytes(good.begin() + 1, good.end()), BitmapRead::Refused},
    };
    for (const Case& c : cases) {
        folder.Write("in.bmp", c.file);
        BitmapBuffer b;
        // 77 is a marker: it must survive a refusal, which shows that the buffer was not touched.
        b.width = 77;
        EXPECT_EQ(ReadBitmapFile(folder.Path() + "/in.bmp", b), c.result) << c.what;
        if (c.result != BitmapRead::Loaded) {
            EXPECT_EQ(b.width, 77) << c.what;
        }
    }
    BitmapBuffer b;
    EXPECT_EQ(ReadBitmapFile(folder.Path() + "/none.bmp", b), BitmapRead::CannotOpen);
}

} // namespace
} // namespace shapeeditor
