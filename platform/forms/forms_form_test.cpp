/*
 * Runs the Qt boxes, pictures, printing and hints with no user present. Clicks and answers are
 * queued before the call that shows a box or dialog, because that call returns only once it is
 * answered. Mouse presses are sent as made-up events, and printing goes to a PDF file. The print
 * target and the hint settings outlive a single test, so the tests that change them set them again
 * at their end.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/forms/application_form.h"
#include "platform/forms/boxes_form.h"
#include "platform/forms/dialogs_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/pictures_form.h"
#include "platform/forms/printing_form.h"
#include "platform/gfx/bmp.h"
#include "testkit/testkit.h"

namespace forms {
namespace {

// Every kind of box with each of its buttons clicked, and escaped: the box offers exactly its
// buttons and the one clicked is the answer.
TEST(QtMessageBoxes, EachKindOfBoxAnswersTheButtonClicked) {
    using B = QMessageBox;
    // offered is compared as a whole set of flags, so a surplus button fails the test just as a
    // missing one does.
    struct Case {
        BoxButtons kind;
        B::StandardButtons offered;
        B::StandardButton click; // NoButton: Escape
        BoxAnswer answer;
    };
    // Escape is expected to give Cancel where the box has it, No for a Yes/No box, and Ok when OK
    // is the only button.
    const std::vector<Case> cases = {
        {BoxButtons::Ok, B::Ok, B::Ok, BoxAnswer::Ok},
        {BoxButtons::Ok, B::Ok, B::NoButton, BoxAnswer::Ok},
        {BoxButtons::OkCancel, B::Ok | B::Cancel, B::Ok, BoxAnswer::Ok},
        {BoxButtons::OkCancel, B::Ok | B::Cancel, B::Cancel, BoxAnswer::Cancel},
        {BoxButtons::OkCancel, B::Ok | B::Cancel, B::NoButton, BoxAnswer::Cancel},
        {BoxButtons::YesNo, B::Yes | B::No, B::Yes, BoxAnswer::Yes},
        {BoxButtons::YesNo, B::Yes | B::No, B::No, BoxAnswer::No},
        {BoxButtons::YesNo, B::Yes | B::No, B::NoButton, BoxAnswer::No},
        {BoxButtons::YesNoCancel, B::Yes | B::No | B::Cancel, B::Yes, BoxAnswer::Yes},
        {BoxButtons::YesNoCancel, B::Yes | B::No | B::Cancel, B::No, BoxAnswer::No},
        {BoxButtons::YesNoCancel, B::Yes | B::No | B::Cancel, B::Cancel, BoxAnswer::Cancel},
        {BoxButtons::YesNoCancel, B::Yes | B::No | B::Cancel, B::NoButton, BoxAnswer::Cancel},
    };
    for (const Case& c : cases) {
        // Names the failing row: a YesNo box (2) answered No (3) traces as 23. An Escape row
        // shares its number with the row that clicks the same answer.
        SCOPED_TRACE(int(c.kind) * 10 + int(c.answer));
        // A new clicker for each row, so its list holds that row's box alone.
        BoxClicker clicker;
        clicker.Click(c.click);
        EXPECT_EQ(ShowMessageBox("Go on?", "Editor", BoxIcon::Question, c.kind), c.answer);
        // Stops the test here when no box came up, since the next lines read the first entry.
        ASSERT_EQ(clicker.Boxes().size(), 1u);
        EXPECT_EQ(clicker.Boxes()[0].buttons, c.offered);
        EXPECT_EQ(clicker.Boxes()[0].clicked, c.click);
    }
    // The helpers read the same answers: OK confirms an OK/Cancel question.
    BoxClicker clicker;
    // Queued in the order of the four questions below, one click for each: OK and Cancel, then Yes
    // and No.
    for (B::StandardButton b : {B::Ok, B::Cancel, B::Yes, B::No})
        clicker.Click(b);
    EXPECT_TRUE(ConfirmOkCancel("Overwrite?", "Save"));
    EXPECT_FALSE(ConfirmOkCancel("Overwrite?", "Save"));
    EXPECT_TRUE(ConfirmYesNo("Quit?", "Editor"));
    EXPECT_FALSE(ConfirmYesNo("Quit?", "Editor"));
    EXPECT_EQ(clicker.Boxes().size(), 4u);
}

TEST(QtMessageBoxes, TheBoxShowsItsTitleAndLatin1Text) {
    BoxClicker clicker;
    clicker.Click(QMessageBox::No);
    // Latin-1 text, as the game's files hold it.
    EXPECT_EQ(ShowMessageBox("Delete \xC9quipe?", "Editor", BoxIcon::Question, BoxButtons::YesNo),
              BoxAnswer::No);
    ASSERT_EQ(clicker.Log().size(), 1u);
    // The single byte 0xC9 went in and the É of this source file's own encoding is expected back,
    // so the log is not simply the bytes that were passed.
    EXPECT_EQ(clicker.Log()[0], "Editor: Delete Équipe?");
}

TEST(FileDialogs, ScriptedAnswersThenCancels) {
    ScriptedFileDialogs dialogs;
    dialogs.Answer("/tmp/a.obf");
    EXPECT_EQ(ChooseOpenFile(nullptr, "Open", "/tmp", "OOB files (*.obf)"), "/tmp/a.obf");
    EXPECT_EQ(ChooseFolder(nullptr, "Pick", "/tmp"), "");
    // The cancelled dialog is recorded as well, although it took no answer from the queue.
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Shown()[0].kind, "open");
    EXPECT_EQ(dialogs.Shown()[1].kind, "folder");
}

TEST(Pictures, ABmpOfAnOddWidthShowsItsPixelsAndPalette) {
    // Four bytes an entry, in the order blue, green, red, unused: the red of entry 1 is byte 4 * 1
    // + 2 = 6.
    uint8_t palette[1024] = {};
    palette[4 * 1 + 2] = 200;                // entry 1 red
    palette[4 * 2 + 1] = 150;                // entry 2 green
    palette[4 * 3 + 0] = 100;                // entry 3 blue
    const uint8_t px[] = {1, 2, 3, 3, 2, 1}; // 3 x 2, rows padded to 4 bytes in the file
    const QImage image = ImageFromBmp(gfx::BuildBmp8(3, 2, px, 3, palette));
    ASSERT_EQ(image.size(), QSize(3, 2));
    // Pixel (0, 0) has index 1 and so is red; an image shown upside down would have blue here,
    // from index 3 in the second row.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 150, 0));
    EXPECT_EQ(image.pixelColor(2, 0), QColor(0, 0, 100));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0, 0, 100));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    // Three bytes are too few for a BMP header, so the result must be the null image.
    EXPECT_TRUE(ImageFromBmp({'B', 'M', 0}).isNull());
}

TEST(Pictures, APictureBoxTellsLeftAndRightClicks) {
    PictureBox box;
    int left = 0, right = 0;
    QObject::connect(&box, &PictureBox::clicked, [&] { ++left; });
    QObject::connect(&box, &PictureBox::rightClicked, [&] { ++right; });
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::LeftButton}) {
        // The button is given twice: as the one that caused the event and as the set of buttons
        // held down.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), b, b, Qt::NoModifier);
        QApplication::sendEvent(&box, &press);
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 1);
}

TEST(Printing, TextGoesToThePrinter) {
    testkit::TempGameFolder folder;
    const std::string pdf = folder.Path() + "/printed.pdf";
    // The target stays set until it is cleared below. The check between them is an EXPECT, which
    // lets the test go on, so a failed print still reaches the clearing.
    PrintToFileForTests(pdf);
    EXPECT_TRUE(PrintPlainText(nullptr, "Scratchpad\nline two", QFont()));
    PrintToFileForTests("");
    // Shows that a PDF file was written, by its opening bytes; the printed text itself is not
    // checked.
    EXPECT_EQ(folder.Read("printed.pdf").substr(0, 4), "%PDF");
}

TEST(Hints, ThePauseIsTheStylesWakeUpDelay) {
    SetHints(true, 2000);
    // Read from the application's style, where Qt looks up the delay, and not from a getter of the
    // forms.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 2000);
    SetHints(false, 500);
    EXPECT_FALSE(HintsOn());
    // Leaves the hints on for tests that run later in the same process.
    SetHints(true, 3000);
}

} // namespace
} // namespace forms
