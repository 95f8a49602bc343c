/*
 * Checks the header fixer's arithmetic and its writing to disk, on small shape files made from
 * hand-written codes and on a generated sample file. The decoding tests send their records through
 * Load, which writes a file and reads its table into the global ShapeIndex, then decode into the
 * global gCanvas; the canvas has to be cleared before a decode whose pixels are checked. The arrow
 * test needs no file. The writing tests compare the file's bytes before and after and read the
 * texts of the message boxes.
 */
#include "tools/shapeeditor/headfix.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "sampledata/generator.h"
#include "shapeeditor_fixture.h"

namespace shapeeditor {
namespace {

using namespace shapeeditor_test;

class HeaderFixer : public Folder {
  protected:
    // ShapeIndex is a global, so without this reset a test would start with the table of the file
    // loaded by the test before it.
    void SetUp() override { ShapeIndex = ShapeIndexTable{}; }
    // Loads a file of the given records and gives its bytes.
    Bytes Load(const std::vector<Bytes>& records) {
        std::vector<gfx::ShapeFileImage> images;
        for (const Bytes& r : records)
            images.push_back({r, -1});
        const Bytes file = gfx::WriteShapeFile(images);
        folder.Write("f.shp", file);
        // The table is read from disk, which is why the bytes are written first. The two maxima it
        // also gives back are not needed here.
        int a, b;
        EXPECT_EQ(ReadShapeIndex(folder.Path() + "/f.shp", a, b), IndexResult::Loaded);
        return file;
    }
};

TEST_F(HeaderFixer, TheProposalComesFromTheRowsAsStored) {
    // Ten rows of twenty pixels.
    Bytes rows;
    // The codes 40, 5 are a run of twenty pixels of colour 5, an even code being twice the run's
    // length, and 0 ends the row.
    for (int r = 0; r < 10; ++r)
        rows.insert(rows.end(), {40, 5, 0});
    struct Case {
        int left, top, right, bottom;
    };
    // Left counts by its size, so -5 and 5 both give Right 20 - 5 - 1 = 14, and Top -3 gives
    // Bottom 10 - 3 - 1 = 6. The records store 99 for Right and Bottom, so these results can only
    // come from the measured rows.
    for (const Case c : {Case{-5, 0, 14, 9}, Case{5, 0, 14, 9}, Case{0, -3, 19, 6}, Case{2, 3, 17, 6}}) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.top);
        const Bytes file = Load({Record(9, 19, c.left, c.top, 99, 99, rows)});
        ASSERT_TRUE(ReadImageHead(file, 0));
        ClearCanvas();
        const RawRows raw = RawDecodeRows(file, 0);
        EXPECT_EQ(raw.width, 20);
        EXPECT_EQ(raw.height, 10);
        const HeadValues old = HeadValuesOf(gImageHead);
        EXPECT_EQ(old, (HeadValues{9, 19, 0, 0, c.left, c.top, 99, 99}));
        EXPECT_EQ(ProposedHead(old, raw), (HeadValues{9, 19, 0, 0, c.left, c.top, c.right, c.bottom}));
        // Column 19 of row 9 is the last pixel of a 20 by 10 image; the column after it still
        // holds 255, the value of a cleared canvas.
        EXPECT_EQ(gCanvas.At(19, 9), 5);
        EXPECT_EQ(gCanvas.At(20, 9), 255);
    }
    // A Left or Top of the lowest 32-bit value counts by its size too; a result past 32 bits is
    // held at the bound.
    const HeadValues far = {9, 19, 0, 0, INT32_MIN, INT32_MIN, 0, 0};
    EXPECT_EQ(ProposedHead(far, RawRows{20, 10})[kRight], 20 - 2147483648LL - 1);
    EXPECT_EQ(ProposedHead(far, RawRows{20, 10})[kBottom], 10 - 2147483648LL - 1);
    // 0 - 2147483648 - 1 lies one below the lowest 32-bit value and is held there, while the two
    // results above still fit.
    EXPECT_EQ(ProposedHead(far, RawRows{0, 0})[kRight], INT32_MIN);
    // The offsets word: X low and unsigned, Y high and signed.
    ImageHead h;
    // The low half 0xFFFF is read as 65535, the high half 0xFFFE as -2.
    h.offsets = 0xFFFEFFFFu;
    EXPECT_EQ(HeadValuesOf(h)[kXOffs], 65535);
    EXPECT_EQ(HeadValuesOf(h)[kYOffs], -2);
}

TEST_F(HeaderFixer, TheRawDecodeStopsAtTheNextImageAndTheCanvasClipsEveryRow) {
    // Image 0's second row lacks its end code; image 1's head would read as codes.
    const Bytes file = Load({Record(1, 2, 0, 0, 2, 1, {6, 7, 0, 6, 8}), Record(4, 6, 0, 0, 0, 0, {2, 9, 0})});
    ClearCanvas();
    RawRows raw = RawDecodeRows(file, 0);
    // The run 6, 8 is drawn into row 1 although no end code follows it. Height counts end codes
    // only, so it stays 1.
    EXPECT_EQ(raw.height, 1);
    EXPECT_EQ(raw.width, 3);
    EXPECT_EQ(gCanvas.At(2, 1), 8);
    EXPECT_EQ(gCanvas.At(3, 1), 255);
    EXPECT_EQ(gCanvas.At(0, 2), 255);
    // The last image reads to the end of the file.
    ClearCanvas();
    raw = RawDecodeRows(file, 1);
    EXPECT_EQ(raw.height, 1);
    EXPECT_EQ(raw.width, 1);

    // 700 rows of 900 pixels: everything past column 838 and row 648 is dropped.
    Bytes rows;
    // Seven runs of 127 pixels make 889, and the last run adds 11 to reach 900.
    for (int r = 0; r < 700; ++r) {
        for (int i = 0; i < 7; ++i)
            rows.insert(rows.end(), {254, uint8_t(r % 200)});
        rows.insert(rows.end(), {2 * 11, 3, 0});
    }
    const Bytes big = Load({Record(699, 899, 0, 0, 899, 699, rows)});
    ClearCanvas();
    raw = RawDecodeRows(big, 0);
    // The measured size is that of the stored rows, not of the part that fits on the canvas. The
    // last pixel kept, in row 648, has colour 48.
    EXPECT_EQ(raw.width, 900);
    EXPECT_EQ(raw.height, 700);
    EXPECT_EQ(gCanvas.At(838, 648), 648 % 200);
    EXPECT_EQ(gCanvas.At(0, 0), 0);
}

TEST_F(HeaderFixer, TheArrowsShiftTheBox) {
    struct Case {
        int left, right;
        bool rightArrow;
        int newLeft, newRight;
    };
    // A right arrow lowers both Left and Right by one, a left arrow raises both. The second and
    // fourth cases stand at the limit, with Left 0 and Right 0, and must not move.
    for (const Case c : {Case{-2, 3, true, -3, 2}, Case{0, 5, false, 0, 5}, Case{-2, 3, false, -1, 4},
                         Case{4, 0, true, 4, 0}}) {
        int l = c.left, r = c.right;
        ShiftBoxHorizontally(l, r, c.rightArrow);
        EXPECT_EQ(l, c.newLeft) << c.left << " " << c.right;
        EXPECT_EQ(r, c.newRight) << c.left << " " << c.right;
    }
    // A head's values at the ends of their 32 bits stay there.
    int l = INT32_MIN, r = 3;
    // Each value is held on its own: Left cannot go lower, yet Right still steps from 3 to 2.
    ShiftBoxHorizontally(l, r, true);
    EXPECT_EQ(l, INT32_MIN);
    EXPECT_EQ(r, 2);
    l = -1, r = INT32_MAX;
    ShiftBoxHorizontally(l, r, false);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, INT32_MAX);
    int top = INT32_MAX, bottom = INT32_MIN;
    ShiftBoxVertically(top, bottom, true);
    EXPECT_EQ(top, INT32_MAX);
    EXPECT_EQ(bottom, INT32_MIN + 1);
    ShiftBoxVertically(top, bottom, false);
    // The second step down finds Bottom at the lowest value already, so only Top moves on.
    ShiftBoxVertically(top, bottom, false);
    EXPECT_EQ(top, INT32_MAX - 2);
    EXPECT_EQ(bottom, INT32_MIN);

    top = 2, bottom = 5;
    ShiftBoxVertically(top, bottom, true);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(bottom, 6);
    // Five steps down take Top from 3 through zero to -2, which shows that the vertical arrows
    // have no stop at 0.
    for (int i = 0; i < 5; ++i)
        ShiftBoxVertically(top, bottom, false);
    EXPECT_EQ(top, -2);
    EXPECT_EQ(bottom, 1);
}

TEST_F(HeaderFixer, TheHeadIsWrittenInPlaceOnACopyAfterABackup) {
    ASSERT_TRUE(sample::RunStep(folder.Path(), "icons"));
    const std::string path = folder.Path() + "/copy.shp";
    std::filesystem::copy_file(folder.Path() + "/game data/graphics/icon0000.shp", path);
    const Bytes before = Get("copy.shp");
    // The table starts at byte 8 with eight bytes an image, so this is the offset of the second
    // image, the one written below as number 2.
    const uint32_t count = U32(before, 4), at = U32(before, 8 + 8 * 1);

    const HeadValues v = {30, 40, 70000, -2, -5, -3, 25, 12};
    ASSERT_TRUE(WriteImageHead(path, 2, v));
    EXPECT_TRUE(boxes.Shown().empty());
    const Bytes after = Get("copy.shp");
    ASSERT_EQ(after.size(), before.size());
    const Bytes head(after.begin() + at, after.begin() + at + 24);
    // 70000 is 0x11170, of which the low 16 bits 0x1170 are stored as 0x70, 0x11; read back that
    // is 4464. Four 16-bit values and four 32-bit ones fill the 24 bytes.
    EXPECT_EQ(head, Bytes({30,   0,    40,   0,    0x70, 0x11, 0xFE, 0xFF, 0xFB, 0xFF, 0xFF, 0xFF,
                           0xFD, 0xFF, 0xFF, 0xFF, 25,   0,    0,    0,    12,   0,    0,    0}));
    for (size_t i = 0; i < after.size(); ++i)
        if (i < at || i >= at + 24) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    EXPECT_EQ(Get("copy.shp.bak"), before);
    // The game's reader takes the new head.
    gfx::ShapeFrame f;
    ASSERT_TRUE(gfx::LocateShapeFrame(after.data(), after.size(), 1, f));
    EXPECT_EQ(f.header.xOffs, 4464);
    EXPECT_EQ(f.header.left, -5);
    EXPECT_EQ(f.header.bottom, 12);

    // Numbers outside 1..count change nothing and keep no backup.
    std::filesystem::remove(path + ".bak");
    for (int n : {0, -1, int(count) + 1}) {
        forms::ScriptedMessageBoxes seen;
        EXPECT_FALSE(WriteImageHead(path, n, v));
        EXPECT_EQ(seen.Log(), std::vector<std::string>{"Sorry, an error!: There is no image #" +
                                                       std::to_string(n) + " in " + path + "."});
    }
    EXPECT_EQ(Get("copy.shp"), after);
    EXPECT_FALSE(Has("copy.shp.bak"));
    forms::ScriptedMessageBoxes seen;
    EXPECT_FALSE(WriteImageHead(folder.Path() + "/none.shp", 1, v));
    EXPECT_EQ(seen.Log(), std::vector<std::string>{"Sorry, an error!: Could not open file " + folder.Path() +
                                                   "/none.shp"});
}

TEST_F(HeaderFixer, AHeadThatCannotBeWrittenIsToldAndTheFileKeepsItsOldHead) {
    ASSERT_TRUE(sample::RunStep(folder.Path(), "icons"));
    const std::string path = folder.Path() + "/copy.shp";
    std::filesystem::copy_file(folder.Path() + "/game data/graphics/icon0000.shp", path);
    const Bytes before = Get("copy.shp");
    const HeadValues v = {30, 40, 70000, -2, -5, -3, 25, 12};
    // The backup, then the file itself, on a full disk.
    for (const std::string name : {"copy.shp.bak", "copy.shp"}) {
        SCOPED_TRACE(name);
        forms::ScriptedMessageBoxes seen;
        {
            // The failure lasts for the inner block only and hits the named file. In the second
            // round the backup can be written, and the shape file itself is the one that fails.
            testkit::FailingWrites full(name);
            EXPECT_FALSE(WriteImageHead(path, 2, v));
        }
        EXPECT_EQ(seen.Log(),
                  std::vector<std::string>{"Sorry, an error!: Could not open file " + folder.Path() + "/" +
                                           name + "\n" + std::strerror(ENOSPC)});
        EXPECT_EQ(Get("copy.shp"), before);
    }
}

} // namespace
} // namespace shapeeditor
