/*
 * Runs transfers on small shape files in a test folder and compares what comes back: the result,
 * the boxes shown and the bytes left in the files. The fixture writes a source of five images and
 * a destination of seven, so a test only has to name a script row. Records are compared as raw
 * bytes, frames and palettes as read back through the fixture's helpers. The last test covers
 * loading and saving of script files and needs no shape file.
 */
#include "tools/shapeeditor/transfer.h"

#include <filesystem>

#include "shapeeditor_fixture.h"
#include "tools/shapeeditor/settings.h"

namespace shapeeditor {
namespace {

using namespace shapeeditor_test;

class ShapeTransfer : public Folder {
  protected:
    void SetUp() override {
        // Both are shared state, and one test below sets the flag, so each test starts by putting
        // them back.
        BasePalette = BuiltInPalette();
        kfNoFlash = false;
        settings.folder = folder.Path() + "/editor";
        // Five source images; seven destination images, the last with a palette written after it.
        source = ShapeFileOf(5, 1, {0, -1, 1}, 2);
        units = ShapeFileOf(7, 3, {0, 0, -1, 1, -1, -1, 2}, 3);
        folder.Write("editor/source/newtanks.shp", source);
        folder.Write("editor/dest/units.shp", units);
    }
    Bytes Units() const { return Get("editor/dest/units.shp"); }
    ScriptRow Row(const std::string& line) const { return ParseScriptLine(line); }
    TransferSettings settings;
    TransferLabels labels;
    Bytes source, units;
};

// The record of image k: head and rows, as the file holds them.
Bytes RecordOf(const Bytes& file, int k) {
    gfx::ShapeFrame f;
    EXPECT_TRUE(gfx::LocateShapeFrame(file.data(), file.size(), k, f));
    // The head is the 24 bytes right before the codes. Head and rows without a palette are the
    // same span that TransferImage replaces.
    const uint8_t* head = f.codes - 24;
    return Bytes(head, f.codes + f.codeBytes);
}

TEST_F(ShapeTransfer, ALineCopiesOneSourceImageOverOneDestinationImage) {
    const ScriptRow row = Row("tank,units,3,newtanks,0");
    EXPECT_EQ(row, (ScriptRow{"tank", "units", "3", "newtanks", "0"}));
    ASSERT_EQ(TransferImage(row, settings, labels), TransferResult::Done);
    EXPECT_TRUE(boxes.Shown().empty());

    const Bytes after = Units();
    const Bytes moved = RecordOf(source, 0);
    const long long delta = (long long)moved.size() - (long long)RecordOf(units, 3).size();
    // With equal lengths no offset would move, and the shift check below would prove nothing.
    ASSERT_NE(delta, 0);
    EXPECT_EQ(after.size(), units.size() + delta);
    const uint32_t o = U32(units, 8 + 8 * 3);
    for (int i = 0; i < 7; ++i) {
        // Entry i has its image offset at 8 + 8 * i and its palette offset at 12 + 8 * i, so image
        // 3 uses bytes 32 and 36. Its own image offset equals o and must stay.
        for (size_t field : {size_t(8 + 8 * i), size_t(12 + 8 * i)}) {
            const uint32_t was = U32(units, field);
            EXPECT_EQ(U32(after, field), was > o ? was + delta : was) << i;
        }
        // The game reads every other image and every palette as before; image 3 is the source's
        // image 0 with the palette image 3 had.
        EXPECT_EQ(Frame(after, i), i == 3 ? Frame(source, 0) : Frame(units, i)) << i;
        EXPECT_EQ(FramePalette(after, i), FramePalette(units, i)) << i;
    }
    EXPECT_EQ(RecordOf(after, 3), moved);
    EXPECT_EQ(Get("editor/TransTmp.sdf"), moved);
    // The destination as it was is kept; no work file is left in the folder.
    EXPECT_EQ(Get("editor/dest/units.shp.bak"), units);
    EXPECT_FALSE(Has("editor/dest/new.shp"));
    // The two entries are units.shp and its backup, so replacing the file left nothing else
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() + "/editor/dest"),
                            std::filesystem::directory_iterator()),
              2);
    EXPECT_EQ(labels.from, "source/newtanks.shp Icon 0");
    EXPECT_EQ(labels.to, "dest/units.shp Icon 3");
    EXPECT_EQ(Get("editor/source/newtanks.shp"), source);
}

TEST_F(ShapeTransfer, TheLastImagesPaletteStaysBehindItWithItsOffsetShifted) {
    const uint32_t paletteAt = U32(units, 12 + 8 * 6);
    // This makes sure that the palette lies behind image 6's head, so the change in length has to
    // move it.
    ASSERT_GT(paletteAt, U32(units, 8 + 8 * 6));
    ASSERT_EQ(TransferImage(Row(",units,6,newtanks,4"), settings, labels), TransferResult::Done);
    const Bytes after = Units();
    const long long delta = (long long)RecordOf(source, 4).size() - (long long)RecordOf(units, 6).size();
    EXPECT_EQ(U32(after, 12 + 8 * 6), paletteAt + delta);
    EXPECT_EQ(Frame(after, 6), Frame(source, 4));
    EXPECT_EQ(FramePalette(after, 6), FramePalette(units, 6));
    // Two missing palettes would compare equal too; this rules that case out.
    EXPECT_FALSE(FramePalette(after, 6).empty());
}

TEST_F(ShapeTransfer, NamesThatAreNotPlainAreRefusedAndNothingIsTouched) {
    folder.Write("outside.shp", units);
    // The name link passes the character test, but its target lies outside both folders, so only
    // the path check can refuse it. Each folder gets a link because every name is tried as source
    // and as destination.
    for (const char* sub : {"dest", "source"})
        std::filesystem::create_symlink(folder.Path() + "/outside.shp",
                                        folder.Path() + "/editor/" + sub + "/link.shp");
    for (const std::string name : {"../outside", "../../outside", "dest/units", "/tmp/units", "..", ".",
                                   "a..b", "sub\\units", "a b", "units;rm", "\xe9t\xe9", "link"}) {
        SCOPED_TRACE(name);
        for (const bool asDest : {true, false}) {
            forms::ScriptedMessageBoxes seen;
            const ScriptRow row =
                asDest ? ScriptRow{"", name, "0", "newtanks", "0"} : ScriptRow{"", "units", "0", name, "0"};
            // Names are checked before either file is opened, so a single box appears whichever
            // side has the bad name.
            EXPECT_EQ(TransferImage(row, settings, labels), TransferResult::Failed);
            EXPECT_EQ(seen.Log(), std::vector<std::string>{"Input Error: " + name +
                                                           " is not a plain file name. Aborting."});
        }
    }
    EXPECT_EQ(Get("outside.shp"), units);
    EXPECT_EQ(Units(), units);
    EXPECT_FALSE(Has("editor/TransTmp.sdf"));
    EXPECT_FALSE(Has("editor/dest/units.shp.bak"));
    // Letters, digits, '_', '-' and '.' are plain.
    folder.Write("editor/source/New_tanks-2.v1.shp", source);
    EXPECT_EQ(TransferImage(Row("x,units,1,New_tanks-2.v1,2"), settings, labels), TransferResult::Done);
}

TEST_F(ShapeTransfer, ImageNumbersOutsideTheFilesAreRefusedBeforeAnyWrite) {
    struct Case {
        const char *dest, *src, *box;
    };
    // The files hold 5 and 7 images, so 5 and 7 are the first numbers past the end. Negative
    // numbers are refused before a file is read, which is why the box for -1 gives no count.
    // 99999999999 does not fit an int and is treated like x3.
    for (const Case c : {Case{"3", "5", "Input Error: Icon 5 of 5 does not exist. Aborting."},
                         Case{"3", "-1", "Input Error: Icon -1 does not exist. Aborting."},
                         Case{"7", "0", "Input Error: Icon 7 does not exist in dest/units.shp"},
                         Case{"-2", "0", "Input Error: Icon -2 does not exist in dest/units.shp"},
                         Case{"3", "99999999999", "Spritewright: '99999999999' is not a valid integer value"},
                         Case{"x3", "0", "Spritewright: 'x3' is not a valid integer value"}}) {
        SCOPED_TRACE(c.box);
        forms::ScriptedMessageBoxes seen;
        const TransferResult r = TransferImage({"", "units", c.dest, "newtanks", c.src}, settings, labels);
        // The boxes for unreadable numbers start with the program's name and so with S; the others
        // start with Input Error.
        EXPECT_EQ(r, c.box[0] == 'S' ? TransferResult::NotANumber : TransferResult::Failed);
        EXPECT_EQ(seen.Log(), std::vector<std::string>{c.box});
    }
    EXPECT_EQ(Units(), units);
    EXPECT_FALSE(Has("editor/TransTmp.sdf"));
    EXPECT_FALSE(Has("editor/dest/units.shp.bak"));
}

TEST_F(ShapeTransfer, FilesThatCannotBeReadOrAreCutShortAreRefused) {
    Bytes cut = source;
    // The table entry at byte 8 gives image 0's head; the file keeps that head and 3 bytes of
    // codes. The head check therefore passes, and it is WalkRows that runs out of bytes.
    cut.resize(U32(source, 8) + 24 + 3); // image 0's rows end early
    folder.Write("editor/source/cut.shp", cut);
    struct Case {
        const char *line, *box;
    };
    for (const Case c :
         {Case{",units,0,missing,0", "File Error: Could not open source/missing.shp. Aborting."},
          Case{",nothere,0,newtanks,0", "File Error: Could not open dest/nothere.shp. Aborting."},
          Case{",units,0,cut,0", "File Error: Icon 0 of source/cut.shp lies outside the file. Aborting."}}) {
        SCOPED_TRACE(c.line);
        forms::ScriptedMessageBoxes seen;
        EXPECT_EQ(TransferImage(Row(c.line), settings, labels), TransferResult::Failed);
        EXPECT_EQ(seen.Log(), std::vector<std::string>{c.box});
    }
    EXPECT_EQ(Units(), units);
    // A missing folder is refused before names and numbers are looked at.
    settings.folder = folder.Path() + "/none";
    forms::ScriptedMessageBoxes seen;
    EXPECT_EQ(TransferImage(Row(",units,0,newtanks,0"), settings, labels), TransferResult::Failed);
    EXPECT_EQ(seen.Log(),
              std::vector<std::string>{"File Error: Could not set path " + settings.folder + ". Aborting."});
}

TEST_F(ShapeTransfer, AWorkFileBackupOrDestinationThatCannotBeWrittenIsToldAndTheDestinationStays) {
    struct Case {
        std::string file, box;
    };
    // The cases follow the order of writes in TransferImage: the record, the backup, the
    // destination. In the last case the first two writes succeed and only the replacement fails.
    const Case cases[] = {
        {"TransTmp.sdf", "Couldn't open temp file " + settings.folder + "/TransTmp.sdf. Aborting."},
        {"units.shp.bak", "Could not open dest/units.shp.bak. Aborting."},
        {"units.shp", "Could not open bignew.shp. Aborting."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        forms::ScriptedMessageBoxes seen;
        {
            testkit::FailingWrites full(c.file);
            EXPECT_EQ(TransferImage(Row(",units,3,newtanks,0"), settings, labels), TransferResult::Failed);
        }
        EXPECT_EQ(seen.Log(), std::vector<std::string>{"File Error: " + c.box});
        EXPECT_EQ(Units(), units) << "the destination whole";
    }
}

TEST_F(ShapeTransfer, AutoModeRunsFromRowOneToTheFirstIncompleteRow) {
    TransferScript script;
    script[1] = Row(",units,0,newtanks,0"); // no description: it runs
    script[2] = Row("bad,units,1,newtanks,9");
    script[3] = Row("ok,units,2,newtanks,2");
    script[4] = Row("no source image,units,3,newtanks,");
    script[5] = Row("never,units,4,newtanks,3");
    int repaints = 0;
    // Auto mode ignores the current row 5 and starts at row 1. Rows 1 and 3 are done, row 2 fails
    // and is passed over, and row 4 ends the run before a transfer: 2 done but 3 repaints, one for
    // each row tried.
    EXPECT_EQ(RunTransfer(script, 5, true, settings, labels, [&] { ++repaints; }), 2);
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Input Error: Icon 9 of 5 does not exist. Aborting."});
    Bytes after = Units();
    EXPECT_EQ(Frame(after, 0), Frame(source, 0));
    EXPECT_EQ(Frame(after, 2), Frame(source, 2));
    EXPECT_EQ(Frame(after, 4), Frame(units, 4));

    // Without it, only the current row.
    EXPECT_EQ(RunTransfer(script, 5, false, settings, labels), 1);
    EXPECT_EQ(Frame(Units(), 4), Frame(source, 3));
    EXPECT_EQ(RunTransfer(script, 4, false, settings, labels), 0);

    // A number cell that is no integer ends the whole run.
    script[2][kSourceImage] = "two";
    script[3] = Row(",units,5,newtanks,1");
    // Row 1 is done again and counted, row 2 stops the run, and row 3 is not reached although it
    // is complete, so image 5 keeps its frame.
    EXPECT_EQ(RunTransfer(script, 1, true, settings, labels), 1);
    EXPECT_EQ(Frame(Units(), 5), Frame(units, 5));
}

TEST_F(ShapeTransfer, TwoPalettesMapEveryPixelToTheNearestBaseEntry) {
    // Source entry 16 is the base palette's entry 1, 17 that of entry 13, 18 that of entry 120 (a
    // cycling entry that the no-flash option does not skip here).
    settings.palette = {};
    settings.palette[16] = BasePalette[1];
    settings.palette[17] = BasePalette[13];
    settings.palette[18] = BasePalette[120];
    // Entry 255 gets a colour of its own to show that a pixel of 255 comes through unchanged and
    // is not matched by colour.
    settings.palette[255] = {1, 2, 3};
    settings.twoPalettes = true;
    kfNoFlash = true;
    // A run of 16, a run of the transparent index, one literal 17, a skip, a literal of 18.
    const Bytes codes = {6, 16, 4, 255, 3, 17, 1, 2, 3, 18, 0};
    folder.Write("editor/source/coded.shp", gfx::WriteShapeFile({{Record(0, 11, 0, 0, 10, 0, codes), -1}}));
    ASSERT_EQ(TransferImage(Row(",units,1,coded,0"), settings, labels), TransferResult::Done);
    const Bytes rec = RecordOf(Units(), 1);
    // Only the colour operands change: 16 to 1, 17 to 13 and 18 to 120. The codes themselves, the
    // 255 and the 2 that follows skip code 1 stay, and so does the length.
    EXPECT_EQ(Bytes(rec.begin() + 24, rec.end()), Bytes({6, 1, 4, 255, 3, 13, 1, 2, 3, 120, 0}));
}

TEST_F(ShapeTransfer, ScriptFilesLoadIntoRowsAndSaveUpToTheFirstIncompleteRow) {
    TransferScript script;
    // Rows 4 to 6 stand for what an earlier script left. The file has four lines, so row 4 is
    // overwritten, 5 and 6 are cleared, and the empty row 7 stops the clearing before row 8.
    for (int r = 4; r <= 6; ++r)
        script[size_t(r)] = Row("old,old,1,old,1");
    script[8] = Row("kept,kept,1,kept,1");
    folder.Write("script.csv", std::string("tank,units,3,newtanks,0\r\n"
                                           "short,units\n"
                                           "x,a,1,b,2 trailing,more\n") +
                                   "long," + std::string(200, 'n') + ",1,b,2\n");
    ASSERT_TRUE(LoadScript(folder.Path() + "/script.csv", script));
    EXPECT_EQ(script[1], (ScriptRow{"tank", "units", "3", "newtanks", "0"}));
    EXPECT_EQ(script[2], (ScriptRow{"short", "units", "", "", ""}));
    EXPECT_EQ(script[3], (ScriptRow{"x", "a", "1", "b", "2"}));
    // The first cell and its comma take 5 of the 127 characters, which leaves 122; the cells
    // behind the cut are lost.
    EXPECT_EQ(script[4][kDestFile], std::string(122, 'n')); // the line is cut at 127 characters
    EXPECT_EQ(script[4][kDestImage], "");
    EXPECT_EQ(script[5], ScriptRow{});
    EXPECT_EQ(script[6], ScriptRow{});
    EXPECT_EQ(script[8], Row("kept,kept,1,kept,1"));
    EXPECT_FALSE(LoadScript(folder.Path() + "/none.csv", script));

    TransferScript grid;
    grid[1] = Row("a,b,1,c,2");
    grid[2] = Row(",d,3,e,4");
    grid[3] = Row("f,g,5,h,");
    grid[4] = Row("i,j,6,k,7");
    ASSERT_TRUE(SaveScript(folder.Path() + "/saved.csv", grid));
    // Row 2 is saved although it has no description. Row 3 lacks its source image and ends the
    // file, so the complete row 4 is left out.
    EXPECT_EQ(folder.Read("saved.csv"), "a,b,1,c,2\r\n,d,3,e,4\r\n");
}

} // namespace
} // namespace shapeeditor
