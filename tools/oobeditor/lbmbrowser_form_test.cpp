#include "tools/oobeditor/lbmbrowser_form.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/forms/messages.h"
#include "platform/forms/pictures_form.h"
#include "platform/gfx/ilbm.h"
#include "testkit/testkit.h"
#include "tools/oobeditor/pictures.h"

namespace oobeditor {
namespace {

// Picture k is one colour whose red is 10 x k, so a box tells which picture it shows.
std::vector<uint8_t> NumberedPicture(int k, int planes = 8) {
    uint8_t pal[768] = {};
    // All pixels use colour 1, so only this entry matters. Its red must fit in a byte, which
    // limits k to 25.
    pal[3 * 1] = uint8_t(10 * k);
    std::vector<uint8_t> px(160 * 80, 1);
    // Even and odd numbers are written in the two different forms, so one grid exercises both.
    std::vector<uint8_t> file = gfx::WriteIlbm(px.data(), 160, 80, 160, pal, k % 2 == 0, true);
    // The plane count is byte 8 of the BMHD data, after the 12-byte FORM header and the 8-byte
    // chunk header, which makes offset 28. The pixel data stays as written.
    if (planes != 8) file[12 + 8 + 8] = uint8_t(planes);
    return file;
}

// sendEvent delivers the press before it returns, so the form's slots have run by the time the
// caller checks the result.
void Click(forms::PictureBox* box) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

class LbmBrowser : public testing::Test {
  protected:
    void SetUp() override {
        // Number 10 is left out to give the grid a gap.
        for (int k = 0; k <= 16; ++k)
            if (k != 10) Put(k, NumberedPicture(k));
        // Coloured as picture 4, since 10 x 42 = 420 would wrap to 164 and read back as 16.
        Put(42, NumberedPicture(4));
        picturesFolder = folder.Path() + "/Game Data/Pictures";
    }
    // The names start with a small p, while the form asks for Pm, so the tests also cover finding
    // files in another letter case.
    void Put(int k, const std::vector<uint8_t>& file) {
        char name[64];
        std::snprintf(name, sizeof name, "Game Data/Pictures/pm%5.5d.lbm", k);
        folder.Write(name, file);
    }
    // The picture a box shows, or -1 when it is hidden.
    static int Shown(forms::PictureBox* box) {
        // isHidden reports the box's own state, whether or not its window is on the screen.
        if (box->isHidden()) return -1;
        return box->pixmap().toImage().pixelColor(0, 0).red() / 10;
    }
    // Listed in the order of the form's box indices, so element 4 is the centre.
    std::vector<int> Grid(TLBMBrowseForm& f) {
        std::vector<int> out;
        for (auto* b : {f.LBMImageMinus4, f.LBMImageMinus3, f.LBMImageMinus2, f.LBMImageMinus1, f.TheLBMImage,
                        f.LBMImagePlus1, f.LBMImagePlus2, f.LBMImagePlus3, f.LBMImagePlus4})
            out.push_back(Shown(b));
        return out;
    }
    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
};

TEST_F(LbmBrowser, TheNineBoxesShowTheNumbersAroundTheEditBox) {
    TLBMBrowseForm form;
    form.show();
    form.LBMIDEdit->setText("12");
    // The -1 is the missing picture 10: its box is hidden and the boxes after it are still filled.
    EXPECT_EQ(Grid(form), (std::vector<int>{8, 9, -1, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(form.ScrollBar1->value(), 12);
    ASSERT_NE(form.FileListBox1->currentItem(), nullptr);
    EXPECT_EQ(form.FileListBox1->currentItem()->text(), "pm00012.lbm");
    form.LBMIDEdit->setText("2");
    // 2 - 4, 2 - 3 and 2 - 2 all end at picture 0.
    EXPECT_EQ(Grid(form), (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5, 6}));
    // Missing files must not raise an error box.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(LbmBrowser, EachShowingStartsAtTheInitialPictureOrFive) {
    TLBMBrowseForm form;
    form.show();
    EXPECT_EQ(form.LBMIDEdit->text(), "5");
    EXPECT_EQ(form.GetSelectedPicture(), 5);
    form.hide();
    form.InitialPicture = 7;
    // InitialPicture is read at each showing, so the form has to be shown again for the 7 to take
    // effect.
    form.show();
    EXPECT_EQ(form.LBMIDEdit->text(), "7");
    EXPECT_EQ(form.ScrollBar1->value(), 7);
    EXPECT_EQ(form.GetSelectedPicture(), 7);
    EXPECT_EQ(form.FileListBox1->count(), 17); // 0..16 but 10, and 42
    EXPECT_EQ(QDir(form.DirectoryLabel->text()).dirName(), "Pictures");
}

TEST_F(LbmBrowser, ClicksChooseThePictureUnderThem) {
    TLBMBrowseForm form;
    form.show();
    form.LBMIDEdit->setText("12");
    // 12 - 3 = 9. The next click counts from there: 9 + 4 = 13.
    Click(form.LBMImageMinus3);
    EXPECT_EQ(form.GetSelectedPicture(), 9);
    EXPECT_EQ(form.LBMIDEdit->text(), "9");
    Click(form.LBMImagePlus4);
    EXPECT_EQ(form.GetSelectedPicture(), 13);
    form.LBMIDEdit->setText("2");
    Click(form.LBMImageMinus4); // numbers below 0 are 0
    EXPECT_EQ(form.GetSelectedPicture(), 0);
    form.ScrollBar1->setValue(30);
    EXPECT_EQ(form.LBMIDEdit->text(), "30");
    EXPECT_EQ(form.GetSelectedPicture(), 30);
    const auto items = form.FileListBox1->findItems("pm00042.lbm", Qt::MatchFixedString);
    ASSERT_EQ(items.size(), 1);
    // Emitted by hand because making an item current in code does not send itemClicked.
    emit form.FileListBox1->itemClicked(items.front());
    EXPECT_EQ(form.LBMIDEdit->text(), "42");
    // Not a number, so OK reads it as 0.
    form.LBMIDEdit->setText("abc");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetSelectedPicture(), 0);
}

TEST_F(LbmBrowser, APictureThatCannotBeReadStopsTheRefreshWithItsError) {
    // The first showing covers pictures 1 to 9 and does not reach this file; the error appears
    // only once 12 is typed.
    Put(13, NumberedPicture(13, 4));
    TLBMBrowseForm form;
    form.show();
    form.LBMIDEdit->setText("12");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Only supports 8 bit planes");
    EXPECT_EQ(boxes.Shown()[0].icon, forms::BoxIcon::Error);
    // The boxes are filled from left to right, so the centre was done before picture 13 failed.
    EXPECT_EQ(Shown(form.TheLBMImage), 12);
    EXPECT_EQ(Shown(form.LBMImagePlus1), -1);
    // The boxes after it keep what the refresh before (around 5) gave them.
    for (int i : {6, 7, 8})
        EXPECT_EQ(form.boxPicture[size_t(i)], i + 1) << "box " << i;
}

// Started by the virtual-display test over the sample folder's pictures: the window stays until
// the test closes it with Escape.
TEST(LbmBrowserOnADisplay, ShowsTheSamplePictures) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* pictures = std::getenv("VASK_PICTURES_FOLDER");
    // The null checks come first because a std::string must not be made from a null pointer.
    if (!platform || std::string(platform) != "xcb" || !pictures) GTEST_SKIP() << "needs a display";
    picturesFolder = pictures;
    TLBMBrowseForm form;
    form.InitialPicture = 5;
    // A safety net: the dialog closes by itself when nobody does.
    QTimer::singleShot(60000, &form, &QDialog::accept);
    // Escape rejects the dialog, while the timer accepts it, so a run that nobody closes fails
    // here.
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

} // namespace
} // namespace oobeditor
