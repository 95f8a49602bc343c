/*
 * Drives the editor's windows by clicking their buttons and calling their slots, then compares the
 * labels, memo lines, pixels and files that result. The palettes, the shape index and the three
 * mode flags are globals shared by all windows, so the fixture puts them back before each test.
 * Each test fills a scratch folder, opens a main window on it, and queues the answer to a file
 * dialog before the click that opens it. Expected pixels come from decoding the files again with
 * the frame helpers, and not from the window's own state. Checks on files written at exit follow a
 * close() of the window.
 */
#include "tools/shapeeditor/mainform_form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/forms/boxes_form.h"
#include "platform/forms/dialogs_form.h"
#include "platform/forms/text_form.h"
#include "shapeeditor_fixture.h"
#include "tools/shapeeditor/bmpform_form.h"
#include "tools/shapeeditor/editor.h"
#include "tools/shapeeditor/kffix_form.h"
#include "tools/shapeeditor/shpform_form.h"
#include "tools/shapeeditor/transfer_form.h"

namespace shapeeditor {
namespace {

using namespace shapeeditor_test;

// An empty memo still yields one empty string, because the split keeps empty parts, so back() on
// the result is valid for any memo.
std::vector<std::string> MemoLines(const TMainForm& w) {
    std::vector<std::string> lines;
    for (const QString& l : w.MessageMemo->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(forms::FromQt(l));
    return lines;
}

std::string Text(const QLabel* l) {
    return forms::FromQt(l->text());
}

// Drops the alpha, so a picture's pixel compares directly with a palette entry. The point must lie
// inside the image.
Rgb PixelAt(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
}

// The picture is for looking at only: no test reads it back, and a failed save does not fail the
// test. grab() renders a widget even when it is not on the screen.
void Shot(QWidget* w, const std::string& name) {
    std::filesystem::create_directories(testkit::FramesDir());
    w->grab().save(forms::PathToQt(testkit::FramesDir() + "/ShapeEditor." + name + ".png"));
}

class EditorWindow : public Folder {
  protected:
    // These globals outlive a window. Without the reset, a palette or shape table loaded by one
    // test would still be there when the next one checks its start state.
    void SetUp() override {
        ShapeIndex = ShapeIndexTable{};
        BasePalette = WorkingPalette = BuiltInPalette();
        useFullPalette = kfNoFlash = useOldHeader = false;
    }
    // Gives each test its own copy, so it may rename the file or write beside it without touching
    // the sample folder. Overwriting lets a test call this more than once.
    std::string Sample() {
        const std::string path = folder.Path() + "/icons.shp";
        std::filesystem::copy_file(std::string(VASK_SAMPLE_FOLDER) + "/game data/graphics/icon0000.shp", path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    // Stands in for the file dialogs: each Answer is the path the next dialog returns, and Shown()
    // tells whether one was opened at all.
    forms::ScriptedFileDialogs dialogs;
};

TEST_F(EditorWindow, StartsWithoutSettingsAndShowsTheBoxesAfterFourTicks) {
    {
        TMainForm w(folder.Path(), "");
        // These buttons need a loaded file, a picture or a palette, none of which is there yet;
        // only loading is open to the user.
        for (QToolButton* b : {w.ShowBtn, w.CollageBtn, w.WriteBmpBtn, w.SaveCollageBtn, w.CvtBmpBtn,
                               w.InsertBtn, w.AddBtn, w.ViewPalBtn})
            EXPECT_FALSE(b->isEnabled()) << forms::FromQt(b->toolTip());
        EXPECT_TRUE(w.LoadShpBtn->isEnabled());
        EXPECT_EQ(Text(w.EditLbl), "Editing: ?");
        EXPECT_EQ(Text(w.PaletteLbl), "The Vask Varozuvo Palette is loaded at start up ");
        EXPECT_EQ(MemoLines(w),
                  (std::vector<std::string>{"Welcome to Spritewright", "the shp file editor", " ", " "}));
        EXPECT_EQ(w.ImageUpDown->maximum(), 3000);
        w.show();
        Shot(&w, "MainWindowIntro");
        // isVisible() is false for every child of a hidden window, so this check means something
        // only after show().
        EXPECT_FALSE(w.MessageMemo->isVisible());
        // The slot is called directly, so the test does not wait for the real timer. Three ticks
        // must leave the boxes hidden; the fourth shows them and stops the timer.
        for (int i = 0; i < 3; ++i)
            w.Timer1Timer();
        EXPECT_FALSE(w.MessageMemo->isVisible());
        w.Timer1Timer();
        EXPECT_TRUE(w.MessageMemo->isVisible());
        EXPECT_TRUE(w.FullPalCB->isVisible());
        EXPECT_FALSE(w.Timer1->isActive());
        // F1 in the memo opens the help.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // The key goes to the memo and not to the window, as it would with the focus in the text.
        // sendEvent returns after the key is handled, so the help box is already recorded on the
        // next line.
        QCoreApplication::sendEvent(w.MessageMemo, &f1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "Spritewright Help - Features");
        w.close();
    }
    // Without a settings file nothing is written at exit.
    EXPECT_FALSE(Has("Spritewright.cfg"));
}

TEST_F(EditorWindow, TheSettingsFileGivesThePaletteAndPlacesAndIsWrittenAtExit) {
    // 300 entries announced: 256 are read.
    std::string pal = "JASC-PAL\n0100\n300\n";
    // Red rises while blue falls, so swapped channels would show: entry 200 is 200 7 55 and entry
    // 255 is 255 7 0. The values start over at entry 256.
    for (int i = 0; i < 300; ++i)
        pal += std::to_string(i % 256) + " 7 " + std::to_string(255 - i % 256) + "\n";
    folder.Write("my.pal", pal);
    // Flag 0: the file is ignored and left as it is.
    const std::string off = "0\nmy.pal\nsecond.pal\n10 20\n";
    folder.Write("Spritewright.cfg", off);
    {
        TMainForm w(folder.Path(), "");
        EXPECT_EQ(Text(w.PaletteLbl), "The Vask Varozuvo Palette is loaded at start up ");
        EXPECT_EQ(BasePalette, BuiltInPalette());
        EXPECT_EQ(w.BmpForm->pos(), QPoint(0, 0));
        w.close();
    }
    // The text ends its lines with LF alone, while the window writes CR LF, so even a rewrite with
    // the same values would be noticed here.
    EXPECT_EQ(folder.Read("Spritewright.cfg"), off);

    folder.Write("Spritewright.cfg",
                 std::string("1\nmy.pal  \nsecond.pal\n10 20\n30 40\n50 60\n70 80\n90 100\n"));
    {
        TMainForm w(folder.Path(), "");
        // The name in the file has two spaces after it; they are cut off before the palette is
        // looked up and do not come back when the file is written.
        EXPECT_EQ(Text(w.PaletteLbl), "my.pal");
        EXPECT_TRUE(w.FullPalCB->isChecked());
        EXPECT_TRUE(w.ViewPalBtn->isEnabled());
        EXPECT_EQ(BasePalette[200], (Rgb{200, 7, 55}));
        EXPECT_EQ(BasePalette[255], (Rgb{255, 7, 0}));
        // The places stand in the file in a fixed order: main window, bitmap window, image window,
        // header fixer, transfer window.
        EXPECT_EQ(w.pos(), QPoint(10, 20));
        EXPECT_EQ(w.BmpForm->pos(), QPoint(30, 40));
        EXPECT_EQ(w.ShpForm->pos(), QPoint(50, 60));
        EXPECT_EQ(w.KFFix->pos(), QPoint(70, 80));
        EXPECT_EQ(w.TransForm->pos(), QPoint(90, 100));
        w.show();
        // Only this window is moved, so the third place alone changes from 50 60 to 5 6. That
        // shows the places are taken from the windows at exit and not copied from the file read at
        // the start.
        w.ShpForm->move(5, 6);
        w.close();
    }
    EXPECT_EQ(folder.Read("Spritewright.cfg"),
              "1\r\nmy.pal\r\nsecond.pal\r\n10 20\r\n30 40\r\n5 6\r\n70 80\r\n90 100\r\n");

    // A palette name that leaves the editor's folder is not read.
    folder.Write("Spritewright.cfg", std::string("1\n../my.pal\n\n0 0\n"));
    // The window before left my.pal in this global. Starting again from the built-in palette makes
    // the comparison below depend only on what the next window reads.
    BasePalette = BuiltInPalette();
    TMainForm w(folder.Path(), "");
    EXPECT_EQ(BasePalette, BuiltInPalette());
    // The flag in the file is 1, yet the box stays clear: it follows a palette that was really
    // loaded.
    EXPECT_FALSE(w.FullPalCB->isChecked());
}

TEST_F(EditorWindow, AShapeFileArgumentIsLoadedAtStartAndOtherFilesAreIgnored) {
    const std::string path = Sample();
    {
        TMainForm w(folder.Path(), folder.Path() + "/notes.bmp");
        EXPECT_EQ(Text(w.EditLbl), "Editing: ?");
        EXPECT_FALSE(w.ShowBtn->isEnabled());
    }
    std::filesystem::rename(path, folder.Path() + "/ICONS.SHP");
    // The extension in capitals shows that the argument's ending is matched without regard to
    // case.
    TMainForm w(folder.Path(), folder.Path() + "/ICONS.SHP");
    EXPECT_EQ(Text(w.EditLbl), EditLabelText(folder.Path() + "/ICONS.SHP"));
    // The largest A and B as the game's reader finds them.
    const Bytes file = Get("ICONS.SHP");
    int a = 0, b = 0;
    // The largest stored values are taken as they stand, and these are one less than the size in
    // pixels. An image 60 wide therefore counts as 59 in the memo's line.
    for (int k = 0; k < 100; ++k) {
        gfx::ShapeFrame f;
        ASSERT_TRUE(gfx::LocateShapeFrame(file.data(), file.size(), k, f));
        a = std::max<int>(a, f.header.heightLess1);
        b = std::max<int>(b, f.header.widthLess1);
    }
    // The whole memo is compared, so this also shows that loading clears the welcome text first.
    EXPECT_EQ(MemoLines(w),
              (std::vector<std::string>{"ICONS.SHP", "100 Icons", std::to_string(a) + " Max Height",
                                        std::to_string(b) + " Max Width"}));
    EXPECT_TRUE(w.ShowBtn->isEnabled());
    EXPECT_TRUE(w.CollageBtn->isEnabled());
    // The box counts from 1, so its upper end is the number of images, in place of the 3000 it
    // allows before a file is loaded.
    EXPECT_EQ(w.ImageUpDown->maximum(), 100);
    EXPECT_TRUE(dialogs.Shown().empty());

    // A file of more than 10000 images is refused and the old table is let go.
    Bytes big = {'1', '.', '1', '0', 0x11, 0x27, 0, 0};
    // The count's bytes 0x11 0x27 are 0x2711, or 10001, low byte first. The file gets its full
    // index of eight bytes an image, 8 + 80008 = 80016 bytes, so it is the count that is refused
    // and not a short file.
    big.resize(8 + 8 * 10001, 0);
    folder.Write("big.shp", big);
    w.LoadShapeFile(folder.Path() + "/big.shp");
    EXPECT_EQ(MemoLines(w), (std::vector<std::string>{"big.shp", "10001 icons exceeds", "10000 maximum"}));
    EXPECT_FALSE(w.ShowBtn->isEnabled());
    // With the count at zero and the button off, nothing can be drawn from the table of the file
    // loaded before.
    EXPECT_EQ(ShapeIndex.count, 0u);
}

TEST_F(EditorWindow, AnImageShownExportedImportedAndReplacedKeepsItsPixelsForTheGame) {
    const std::string path = Sample();
    const Bytes loaded = Get("icons.shp");
    TMainForm w(folder.Path(), path);
    w.IntroImageClick();
    w.show();
    // Image 2 is 16 by 16 with its pixels in the box 2..13 and no palette of its own.
    w.ImageUpDown->setValue(2);
    w.ShowBtn->click();
    // The 14 counts from column 0 to the last one with pixels, 13 + 1, and is not the width of the
    // box, which is 12.
    EXPECT_EQ(MemoLines(w).back(), "cols 14, lines 14");
    EXPECT_TRUE(w.WriteBmpBtn->isEnabled());
    // The window's image 2 is frame 1 here, since these helpers count from 0.
    const Bytes frame = Frame(loaded, 1);
    ASSERT_EQ(frame.size(), 256u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Byte 255 marks a transparent pixel and is shown in its own colour; any other byte is
            // looked up in the palette.
            const uint8_t v = frame[size_t(y * 16 + x)];
            ASSERT_EQ(PixelAt(w.ShpForm->picture, x, y), v == 255 ? TransparentColour : BasePalette[v])
                << x << "," << y;
        }
    // Past the frame the window keeps its cyan.
    EXPECT_EQ(PixelAt(w.ShpForm->picture, 16, 0), (Rgb{0, 255, 255}));
    Shot(&w, "MainWindowShown");
    Shot(w.ShpForm, "ImageWindowShown");

    // The answer has no extension; the window adds .BMP itself, as the name read back below shows.
    dialogs.Answer(folder.Path() + "/pic");
    w.WriteBmpBtn->click();
    const Bytes bmp = Get("pic.BMP");
    // 54 bytes of headers, then 16 rows of 16 * 3 = 48 bytes. 48 is a multiple of four, so the
    // rows need no padding.
    ASSERT_EQ(bmp.size(), 54u + 16 * 48);
    dialogs.Answer(folder.Path() + "/pic.BMP");
    w.LoadBmpBtn->click();
    EXPECT_TRUE(w.BmpForm->isVisible());
    EXPECT_TRUE(w.CvtBmpBtn->isEnabled());
    EXPECT_EQ(PixelAt(w.BmpForm->picture, 5, 5), PixelAt(w.ShpForm->picture, 5, 5));
    Shot(w.BmpForm, "BitmapWindow");
    w.CvtBmpBtn->click();
    ASSERT_TRUE(w.InsertBtn->isEnabled());
    // The image number box still holds 2, so the converted bitmap takes the place of frame 1 in
    // the new file.
    w.InsertBtn->click();
    EXPECT_TRUE(boxes.Shown().empty());
    const Bytes bignew = Get("Bignew.shp");
    EXPECT_EQ(Frame(bignew, 1), frame);
    // The neighbours on both sides and the last image must come through unchanged, which would
    // fail if the offsets after the replaced image were wrong.
    for (int k : {0, 2, 99})
        EXPECT_EQ(Frame(bignew, k), Frame(loaded, k)) << k;
    w.AddBtn->click();
    const Bytes appended = Get("Bignew.shp");
    // The image count lies at byte 4 of the file. The added image is number 101, which is frame
    // 100 counted from 0.
    EXPECT_EQ(U32(appended, 4), 101u);
    EXPECT_EQ(Frame(appended, 100), frame);
    // The current file itself is never changed by these.
    EXPECT_EQ(Get("icons.shp"), loaded);

    // A bitmap of another kind is refused with a box.
    folder.Write("bad.bmp", std::string("BM not really a bitmap, just some bytes of text here ......"));
    // The text begins with BM and is longer than the 54 bytes of headers, so it is refused for
    // what its header fields hold, not for its signature or length.
    dialogs.Answer(folder.Path() + "/bad.bmp");
    w.LoadBmpBtn->click();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              folder.Path() +
                  "/bad.bmp is not a 24-bit uncompressed bottom-up bitmap of at most 839 by 649 pixels.");
}

TEST_F(EditorWindow, WritesOntoAFullDiskAreToldInTheirBoxesAndLeaveTheOldFiles) {
    const std::string path = Sample();
    const std::string settings = "1\n\n\n0 0\n0 0\n0 0\n0 0\n0 0\n";
    folder.Write("Spritewright.cfg", settings); // written again when the window closes
    TMainForm w(folder.Path(), path);
    w.IntroImageClick();
    w.show();
    w.ImageUpDown->setValue(2);
    w.ShowBtn->click();
    ASSERT_TRUE(folder.Write("pic.BMP", std::string("an older bitmap")));
    ASSERT_TRUE(folder.Write("Bignew.shp", std::string("an older shape file")));
    // Presses the buttons of the message boxes. Each press is queued before the action, because
    // the box opens inside the click that follows.
    forms::BoxClicker clicker;
    {
        // Writes to this one name fail only while the object lives. The inner block ends the
        // failure before the next step, which must be able to write.
        testkit::FailingWrites full("pic.BMP");
        dialogs.Answer(folder.Path() + "/pic");
        clicker.Click(QMessageBox::Ok);
        w.WriteBmpBtn->click();
    }
    // This write goes through, because loading, converting and replacing need a real bitmap, and
    // pic.BMP holds only text.
    dialogs.Answer(folder.Path() + "/pic2");
    w.WriteBmpBtn->click();
    dialogs.Answer(folder.Path() + "/pic2.BMP");
    w.LoadBmpBtn->click();
    w.CvtBmpBtn->click();
    ASSERT_TRUE(w.InsertBtn->isEnabled());
    {
        testkit::FailingWrites full("Bignew.shp");
        clicker.Click(QMessageBox::Ok);
        w.InsertBtn->click();
    }
    ASSERT_TRUE(folder.Write("script.csv", std::string("an older script")));
    {
        testkit::FailingWrites full("script.csv");
        dialogs.Answer(folder.Path() + "/script");
        clicker.Click(QMessageBox::Ok);
        w.TransForm->SaveScriptBtn->click();
    }
    {
        // Closing inside the block makes the write of the settings at exit the one that fails.
        testkit::FailingWrites full("Spritewright.cfg");
        clicker.Click(QMessageBox::Ok);
        w.close();
    }
    // The old contents are still whole, so a failed write neither empties nor cuts short the file
    // it was meant to replace.
    EXPECT_EQ(folder.Read("pic.BMP"), "an older bitmap");
    EXPECT_EQ(folder.Read("Bignew.shp"), "an older shape file");
    EXPECT_EQ(folder.Read("script.csv"), "an older script");
    EXPECT_EQ(folder.Read("Spritewright.cfg"), settings);
    // The system's own text for a full disk. It ends three of the four messages; the one for the
    // bitmap names only the file.
    const std::string full = std::strerror(ENOSPC);
    EXPECT_EQ(clicker.Log(),
              (std::vector<std::string>{
                  "Sorry, an error!: Could not open bmp file " + folder.Path() + "/pic.BMP",
                  "Sorry, an error!: Could not open file " + folder.Path() + "/Bignew.shp.\n" + full,
                  "File Error: Could not open " + folder.Path() + "/script.csv. Aborting.\n" + full,
                  "Sorry, an error!: Could not write the settings file " + w.folders.settings + ".\n" + full,
              }));
    for (const auto& b : clicker.Boxes())
        EXPECT_EQ(b.clicked, QMessageBox::Ok);
}

// Started from a program folder the user may not write, as from an installed prefix: the settings
// are the user's (seeded from the program's on the first start), the palette named in them is found
// beside the program, and every work file of a conversion and a replace lands in the user's data
// folder or beside the shape file; the program's folder stays as it was.
TEST_F(EditorWindow, FromTheProgramsFolderTheSettingsAndWorkFilesGoToTheUsersFolders) {
    const std::string root = folder.Path();
    // The variables must be set before the folders are worked out. They are cleared right after
    // that call, as the paths are then held in f and later tests should not see them.
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    folder.Write("bin/Spritewright.cfg", std::string("1\r\nstart.pal\r\n\r\n10 20\r\n"));
    folder.Write("bin/start.pal", std::string("JASC-PAL\r\n0100\r\n1\r\n9 8 7\r\n"));
    // Notes path and size, so a new file, a removed one or one whose length changed in the
    // program's folder makes the two lists differ.
    const auto listing = [&] {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/bin"))
            files.push_back(e.path().string() + " " + std::to_string(std::filesystem::file_size(e.path())));
        return files;
    };
    const std::vector<std::string> before = listing();
    const EditorFolders f = UserEditorFolders(root + "/bin");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(f.work, root + "/data/vasktrv/spritewright");
    EXPECT_EQ(f.settings, root + "/config/vasktrv/Spritewright.cfg");
    EXPECT_TRUE(std::filesystem::is_directory(f.work + "/source"));
    EXPECT_TRUE(std::filesystem::is_directory(f.work + "/dest"));
    {
        std::filesystem::create_directories(root + "/game");
        const std::string shp = root + "/game/icons.shp";
        // The shape file gets a folder apart from the work folder, so the checks below can tell
        // which output goes beside it and which to the user's data.
        std::filesystem::copy_file(Sample(), shp);
        TMainForm w(f, shp);
        EXPECT_EQ(Text(w.PaletteLbl), "start.pal");
        // The palette file announces a single entry, so only entry 0 is checked.
        EXPECT_EQ(BasePalette[0], (Rgb{9, 8, 7}));
        w.IntroImageClick();
        w.ImageUpDown->setValue(2);
        w.ShowBtn->click();
        dialogs.Answer(root + "/game/pic.BMP");
        w.WriteBmpBtn->click();
        dialogs.Answer(root + "/game/pic.BMP");
        w.LoadBmpBtn->click();
        w.CvtBmpBtn->click();
        w.InsertBtn->click();
        // The log is read only when the check fails, since the streamed part is not evaluated on
        // success. Indexing the empty log is therefore never reached.
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.Log()[0];
        for (const char* work : {"New_shp.sdf", "New_shp.shp", "~temp.shp"})
            EXPECT_TRUE(std::filesystem::is_regular_file(f.work + "/" + work)) << work;
        EXPECT_TRUE(std::filesystem::is_regular_file(root + "/game/Bignew.shp"));
        w.close();
    }
    // Rewritten at exit: the flag, both names and the five places, each line ended by CR LF.
    const std::string written = folder.Read("config/vasktrv/Spritewright.cfg");
    // rfind from position 0 tests for a beginning. The blank second name must be kept as an empty
    // line, or the places after it would move up by one.
    EXPECT_EQ(written.rfind("1\r\nstart.pal\r\n\r\n", 0), 0u) << written;
    // The starting file had four lines with one place; the other four places are filled in from
    // the windows, which gives 1 + 2 + 5 = 8.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 8);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 8);
    EXPECT_EQ(listing(), before);
}

TEST_F(EditorWindow, TheCollageTilesThirteenSixtyWideImagesABandAndStops) {
    // 20 images 60 wide and 10 high, image k of the one colour 20 + k.
    std::vector<gfx::ShapeFileImage> images;
    for (int k = 0; k < 20; ++k) {
        // 60 * 10 = 600 bytes of one value. The colours run from 20 to 39, so a pixel's colour
        // tells which image it belongs to.
        const Bytes px(600, uint8_t(20 + k));
        images.push_back({gfx::EncodeShapeImage(px.data(), 60, 10, 60), -1});
    }
    folder.Write("wide.shp", gfx::WriteShapeFile(images));
    TMainForm w(folder.Path(), folder.Path() + "/wide.shp");
    w.IntroImageClick();
    w.CollageBtn->click();
    EXPECT_EQ(MemoLines(w).back(), "Last #20");
    EXPECT_TRUE(w.SaveCollageBtn->isEnabled());
    const QImage& p = w.ShpForm->picture;
    // The images lie 61 apart. The thirteenth ends at 61 * 12 + 59 = 791, inside the 810 columns;
    // a fourteenth would end at 852. The first and last pixel of each are checked, which also
    // catches a wrong size.
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(PixelAt(p, 61 * k, 0), BasePalette[size_t(20 + k)]) << k;
        EXPECT_EQ(PixelAt(p, 61 * k + 59, 9), BasePalette[size_t(20 + k)]) << k;
    }
    // One column and one row of background between the images; the fourteenth opens the next band.
    EXPECT_EQ(PixelAt(p, 60, 0), (Rgb{0, 255, 255}));
    EXPECT_EQ(PixelAt(p, 0, 10), (Rgb{0, 255, 255}));
    // Image 13, counted from 0, has colour 20 + 13 = 33. It starts at row 11: ten rows of image
    // and one of background.
    EXPECT_EQ(PixelAt(p, 0, 11), BasePalette[33]);
    // Seventh in the second band is image 13 + 6 = 19, the last one.
    EXPECT_EQ(PixelAt(p, 61 * 6, 11), BasePalette[39]);
    Shot(w.ShpForm, "Collage");

    dialogs.Answer(folder.Path() + "/collage");
    w.SaveCollageBtn->click();
    // Rows of 810 pixels take 2430 bytes and two of padding.
    EXPECT_EQ(Get("collage.BMP").size(), 54u + 2432 * 630);

    // Stop pressed while it runs: no last line, and the picture cannot be saved.
    TMainForm again(folder.Path(), folder.Path() + "/wide.shp");
    // The click waits in the event queue until the running collage lets events through, so it must
    // be queued before the collage starts.
    QTimer::singleShot(0, again.CancelBtn, &QToolButton::click);
    again.CollageBtn->click();
    EXPECT_EQ(MemoLines(again).back(), "59 Max Width"); // as loading the file left it
    EXPECT_FALSE(again.SaveCollageBtn->isEnabled());

    // The palette view: entry 0 first, then the entries that are not black, 13 to a row.
    again.ShowPaletteBtnClick();
    const QImage& q = again.ShpForm->picture;
    EXPECT_EQ(PixelAt(q, 10, 10), BasePalette[0]);
    // The cells are 62 pixels apart, so 13 of them take 806 of the 810 columns. The offset of 10
    // lands inside a cell.
    EXPECT_EQ(PixelAt(q, 62 + 10, 10), BasePalette[1]);
    EXPECT_TRUE(again.SaveCollageBtn->isEnabled());
    Shot(again.ShpForm, "PaletteView");
}

TEST_F(EditorWindow, AnImageLargerThanTheWindowsIsClippedByThem) {
    // 700 rows of 900 pixels, each row of one colour.
    Bytes rows;
    // In a row, an even byte 2n and a colour make a run of n pixels, and 0 ends the row. 254 gives
    // 127 pixels; seven such runs make 889, and 2 * 11 adds the last 11 for 900.
    for (int r = 0; r < 700; ++r) {
        for (int i = 0; i < 7; ++i)
            rows.insert(rows.end(), {254, uint8_t(16 + r % 100)});
        rows.insert(rows.end(), {2 * 11, uint8_t(16 + r % 100), 0});
    }
    folder.Write("big.shp", gfx::WriteShapeFile({{Record(699, 899, 0, 0, 899, 699, rows), -1}}));
    TMainForm w(folder.Path(), folder.Path() + "/big.shp");
    w.ShowBtn->click();
    // The memo gives the clipped size, not the stored 900 by 700.
    EXPECT_EQ(MemoLines(w).back(), "cols 839, lines 649");
    // The last pixel of the 810 by 630 picture. Row 629 has colour 16 + 29 = 45, so this also
    // shows that clipping a long row does not upset the rows after it.
    EXPECT_EQ(PixelAt(w.ShpForm->picture, 809, 629), BasePalette[16 + 629 % 100]);
    w.KFFix->MagShowBtn->click();
    // Canvas row 100 at three times its size.
    EXPECT_EQ(PixelAt(w.KFFix->picture, 324, 300), BasePalette[16 + 100 % 100]);
}

TEST_F(EditorWindow, TheHeaderFixerProposesShiftsAndWritesTheHead) {
    // Ten stored rows of twenty pixels under a head with Left -5 and Right 99.
    Bytes rows;
    for (int r = 0; r < 10; ++r)
        rows.insert(rows.end(), {40, uint8_t(30 + r), 0});
    std::vector<gfx::ShapeFileImage> images = {{Record(9, 19, -5, 0, 99, 99, rows), -1},
                                               {Record(9, 19, 0, 0, 19, 9, rows), -1}};
    folder.Write("fix.shp", gfx::WriteShapeFile(images));
    const Bytes before = Get("fix.shp");
    TMainForm w(folder.Path(), folder.Path() + "/fix.shp");
    w.IntroImageClick();
    // The main window reports the negative Left and still draws the image.
    w.ShowBtn->click();
    // Loading leaves four memo lines, so index 4 is the first line that showing the image adds.
    EXPECT_EQ(MemoLines(w)[4], "#1 Problem??");
    EXPECT_EQ(PixelAt(w.ShpForm->picture, 0, 0), BasePalette[30]);
    w.KFFixBtn->click();
    TKFFix& f = *w.KFFix;
    EXPECT_EQ(Text(f.NumberLbl), "#1");
    EXPECT_EQ(f.NameLbl->text(), w.EditLbl->text());
    f.MagShowBtn->click();
    EXPECT_EQ(MemoLines(w).back(), "cols 20, lines 10");
    EXPECT_EQ(*(MemoLines(w).end() - 2), "#1 KF Icon");
    auto values = [](const std::array<QLineEdit*, 8>& edits) {
        std::vector<std::string> v;
        for (const QLineEdit* e : edits)
            v.push_back(forms::FromQt(e->text()));
        return v;
    };
    EXPECT_EQ(values(f.OldEdits), (std::vector<std::string>{"9", "19", "0", "0", "-5", "0", "99", "99"}));
    // Right becomes Left plus the stored width, -5 + 19 = 14, and Bottom becomes Top plus the
    // stored height, 0 + 9 = 9. The other six values are proposed as they are.
    EXPECT_EQ(values(f.NewEdits), (std::vector<std::string>{"9", "19", "0", "0", "-5", "0", "14", "9"}));
    EXPECT_EQ(forms::FromQt(f.WidthEdit->text()), "20");
    EXPECT_EQ(forms::FromQt(f.HeightEdit->text()), "10");
    // The picture three times as large, the guides in cyan at 3 |Left| + 1 and 3 |Top| + 1.
    EXPECT_EQ(PixelAt(f.picture, 3 * 19 + 2, 3 * 9 + 2), BasePalette[39]);
    // The enlarged image ends at column 59, so column 60 is the first of the grey background.
    EXPECT_EQ(PixelAt(f.picture, 3 * 20, 5), (Rgb{192, 192, 192}));
    // Left is -5, so the upright guide is at 3 * 5 + 1 = 16; Top is 0, which puts the level one at
    // row 1.
    EXPECT_EQ(PixelAt(f.picture, 16, 5), (Rgb{0, 255, 255}));
    EXPECT_EQ(PixelAt(f.picture, 5, 1), (Rgb{0, 255, 255}));
    // Moving right lowers Left and Right together, so the width between them stays 19. The guide
    // goes from 16 to 3 * 6 + 1 = 19.
    f.XRightBtn->click();
    EXPECT_EQ(forms::FromQt(f.NewEdits[kLeft]->text()), "-6");
    EXPECT_EQ(forms::FromQt(f.NewEdits[kRight]->text()), "13");
    // Columns 15 and 16 both belong to image column 5, so they are equal again once the guide has
    // left column 16.
    EXPECT_EQ(PixelAt(f.picture, 16, 5), PixelAt(f.picture, 15, 5));
    EXPECT_EQ(PixelAt(f.picture, 19, 5), (Rgb{0, 255, 255}));
    f.YDownBtn->click();
    EXPECT_EQ(forms::FromQt(f.NewEdits[kTop]->text()), "-1");
    EXPECT_EQ(forms::FromQt(f.NewEdits[kBottom]->text()), "8");
    f.show();
    Shot(&f, "HeaderFixer");

    // A box that holds no number writes nothing.
    f.NewEdits[kXOffs]->setText("7x");
    f.WriteBtn->click();
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Spritewright: '7x' is not a valid integer value"});
    // One bad box stops the whole write, even though the shifted values in the other boxes are
    // valid.
    EXPECT_EQ(Get("fix.shp"), before);
    f.NewEdits[kXOffs]->setText("70000");
    // The offset is stored in 16 bits, so 70000 leaves 70000 - 65536 = 4464, or 0x1170, seen below
    // as the bytes 0x70 0x11.
    f.WriteBtn->click();
    const Bytes after = Get("fix.shp");
    // The index begins at byte 8, and its first field is where the first image's record starts.
    const uint32_t at = U32(after, 8);
    // The head is four 16-bit values, 9, 19, 0x1170 and 0, then four 32-bit ones: Left -6, Top -1,
    // Right 13 and Bottom 8, low byte first.
    EXPECT_EQ(Bytes(after.begin() + at, after.begin() + at + 24),
              Bytes({9,    0,    19,   0,    0x70, 0x11, 0, 0, 0xFA, 0xFF, 0xFF, 0xFF,
                     0xFF, 0xFF, 0xFF, 0xFF, 13,   0,    0, 0, 8,    0,    0,    0}));
    EXPECT_EQ(Get("fix.shp.bak"), before);
}

TEST_F(EditorWindow, TheTransferWindowRunsALoadedScript) {
    std::filesystem::create_directories(folder.Path() + "/source");
    std::filesystem::create_directories(folder.Path() + "/dest");
    const Bytes source = ShapeFileOf(5, 3, {}, 0), dest = ShapeFileOf(6, 0, {}, 0);
    folder.Write("source/newtanks.shp", source);
    folder.Write("dest/units.shp", dest);
    folder.Write("script.csv",
                 std::string("tank,units,3,newtanks,0\n,units,1,newtanks,4\nbad,../units,2,newtanks,1\n"));
    // A row names the target file and image, then the source file and image, without the
    // extension. The first row copies image 0 of newtanks over image 3 of units; unlike the main
    // window's box, these numbers count from 0.
    TMainForm w(folder.Path(), "");
    w.TransBtn->click();
    TTransForm& t = *w.TransForm;
    EXPECT_TRUE(t.isVisible());
    dialogs.Answer(folder.Path() + "/script.csv");
    t.LoadScriptBtn->click();
    auto cell = [&](int r, int c) { return forms::FromQt(t.TransGrid->item(r, c)->text()); };
    EXPECT_EQ(cell(0, 0), "tank");
    EXPECT_EQ(cell(0, 1), "units");
    EXPECT_EQ(cell(0, 2), "3");
    EXPECT_EQ(cell(0, 3), "newtanks");
    EXPECT_EQ(cell(0, 4), "0");
    // Loading takes the name as it stands; names are checked only when a row is run.
    EXPECT_EQ(cell(2, 1), "../units");

    // Only the current row without Auto Mode.
    t.TransGrid->setCurrentCell(0, 0);
    t.TransBtn->click();
    EXPECT_TRUE(boxes.Shown().empty());
    Bytes now = Get("dest/units.shp");
    EXPECT_EQ(Frame(now, 3), Frame(source, 0));
    // The second row's target is still the old image, which shows that the run ended after one
    // row.
    EXPECT_EQ(Frame(now, 1), Frame(dest, 1));
    EXPECT_EQ(Text(t.FromLbl), "source/newtanks.shp Icon 0");
    EXPECT_EQ(Text(t.ToLbl), "dest/units.shp Icon 3");

    // Auto Mode from row 1: the third row's name leaves its folder and is refused.
    t.AutoCB->setChecked(true);
    t.TransBtn->click();
    now = Get("dest/units.shp");
    EXPECT_EQ(Frame(now, 1), Frame(source, 4));
    // The refused row has written nothing into its target number either.
    EXPECT_EQ(Frame(now, 2), Frame(dest, 2));
    // One box in total, so the empty rows below the script raise none.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Input Error");

    // Ctrl+C and Ctrl+V copy one cell into another.
    t.TransGrid->setCurrentCell(0, 3);
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    // The keys are sent to the grid itself, with the current cell as source and then as target.
    // Row 5 lies below the loaded script, so the text there can only come from the paste.
    QCoreApplication::sendEvent(t.TransGrid, &copy);
    t.TransGrid->setCurrentCell(5, 3);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(t.TransGrid, &paste);
    EXPECT_EQ(cell(5, 3), "newtanks");
    t.show();
    Shot(&t, "TransferWindow");

    // Saved rows end at the first that lacks a file or number.
    t.TransGrid->item(1, 4)->setText("");
    dialogs.Answer(folder.Path() + "/out");
    t.SaveScriptBtn->click();
    // Row 1 now has no source number and ends the list, so the third row is left out too although
    // it is complete.
    EXPECT_EQ(folder.Read("out.csv"), "tank,units,3,newtanks,0\r\n");
}

} // namespace
} // namespace shapeeditor
