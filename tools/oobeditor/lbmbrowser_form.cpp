/*
 * Runs the picture browser dialog around the text of its edit box. Clicks on boxes, the scroll bar
 * and the file list all write a number there; the text change then redraws the nine boxes and
 * moves the scroll bar along. SelectedPicture is kept separately: typing redraws the boxes but
 * changes it only when OK or a picture is clicked. The caller sets InitialPicture before showing
 * the form and reads GetSelectedPicture after it was accepted.
 */
#include "tools/oobeditor/lbmbrowser_form.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cstdio>

#include "platform/forms/messages.h"
#include "platform/forms/pictures_form.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/pictures.h"

namespace oobeditor {

namespace {

constexpr int kBoxWidth = 160, kBoxHeight = 80;
// Box positions: three rows of three, the scroll bar under the middle row.
constexpr int kColumnX[3] = {8, 176, 344};
// The middle row ends at 96 + 80 = 176 and the last starts at 208, which leaves room for the
// scroll bar from 182 to 200.
constexpr int kRowY[3] = {8, 96, 208};

// The precision pads with zeros to at least five digits: 42 gives Pm00042.lbm, and 100003 keeps
// its six digits.
std::string PictureFileName(int picture) {
    char name[32];
    std::snprintf(name, sizeof name, "Pm%.5d.lbm", picture);
    return name;
}

} // namespace

// The widgets are children of the dialog, so Qt deletes them with it.
TLBMBrowseForm::TLBMBrowseForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("LBM Browser"));
    setFixedSize(680, 348);
    QFont bold = font();
    bold.setBold(true);

    auto box = [&](int row, int col) {
        auto* b = new forms::PictureBox(this);
        b->setGeometry(kColumnX[col], kRowY[row], kBoxWidth, kBoxHeight);
        return b;
    };
    LBMImageMinus4 = box(0, 0);
    LBMImageMinus3 = box(0, 1);
    LBMImageMinus2 = box(0, 2);
    LBMImageMinus1 = box(1, 0);
    // Made before the centre box, because later siblings are stacked above earlier ones: the box
    // covers the frame except for a border of 3 pixels.
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Raised);
    bevel->setGeometry(kColumnX[1] - 3, kRowY[1] - 3, kBoxWidth + 6, kBoxHeight + 6);
    TheLBMImage = box(1, 1);
    LBMImagePlus1 = box(1, 2);
    LBMImagePlus2 = box(2, 0);
    LBMImagePlus3 = box(2, 1);
    LBMImagePlus4 = box(2, 2);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setGeometry(8, 182, 496, 18);
    // The same limits as in EditNumber, so each number the edit box can yield has a position on
    // the bar.
    ScrollBar1->setRange(0, 99999);
    ScrollBar1->setPageStep(12);
    ScrollBar1->setSingleStep(5);
    ScrollBar1->setValue(5);

    auto* idLabel = new QLabel(QStringLiteral("LBM ID : "), this);
    idLabel->setFont(bold);
    idLabel->setGeometry(8, 296, 72, 22);
    LBMIDEdit = new QLineEdit(QStringLiteral("5"), this);
    LBMIDEdit->setGeometry(80, 296, 80, 22);
    auto* hint = new QLabel(QStringLiteral("(Click on an LBM to select)"), this);
    hint->setGeometry(168, 296, 200, 22);

    DirectoryLabel = new QLabel(this);
    DirectoryLabel->setGeometry(520, 8, 152, 18);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setGeometry(520, 28, 152, 312);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setFont(bold);
    OKButton->setToolTip(QStringLiteral("Click to select the current LBM"));
    OKButton->setGeometry(344, 320, 76, 24);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setFont(bold);
    CancelButton->setToolTip(QStringLiteral("Ignore Changes"));
    CancelButton->setGeometry(428, 320, 76, 24);

    // Connected after the widgets got their starting values, so that setting those did not call
    // the slots.
    connect(LBMIDEdit, &QLineEdit::textChanged, this, &TLBMBrowseForm::LBMIDEditChange);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TLBMBrowseForm::ScrollBar1Change);
    connect(TheLBMImage, &forms::PictureBox::clicked, this, &TLBMBrowseForm::TheLBMImageClick);
    connect(LBMImageMinus1, &forms::PictureBox::clicked, this, &TLBMBrowseForm::LBMImageMinus1Click);
    connect(LBMImageMinus2, &forms::PictureBox::clicked, this, &TLBMBrowseForm::LBMImageMinus2Click);
    connect(LBMImageMinus3, &forms::PictureBox::clicked, this, &TLBMBrowseForm::LBMImageMinus3Click);
    connect(LBMImageMinus4, &forms::PictureBox::clicked, this, &TLBMBrowseForm::LBMImageMinus4Click);
    connect(LBMImagePlus1, &forms::PictureBox::clicked, this, &TLBMBrowseForm::LBMImagePlus1Click);
    connect(LBMImagePlus2, &forms::PictureBox::clicked, this, &TLBMBrowseForm::LBMImagePlus2Click);
    connect(LBMImagePlus3, &forms::PictureBox::clicked, this, &TLBMBrowseForm::LBMImagePlus3Click);
    connect(LBMImagePlus4, &forms::PictureBox::clicked, this, &TLBMBrowseForm::LBMImagePlus4Click);
    connect(FileListBox1, &QListWidget::itemClicked, this, &TLBMBrowseForm::FileListBox1Click);
    connect(OKButton, &QPushButton::clicked, this, &TLBMBrowseForm::OKButtonClick);
    // Cancel leaves SelectedPicture as the last click or scroll set it; the dialog's result tells
    // whether it counts.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The member starts as zeros, and 0 is a valid picture number.
    boxPicture.fill(-1);
    FormCreate();
}

// The order must match kOffsets in ShowPictures and the indices of boxPicture.
std::array<forms::PictureBox*, 9> TLBMBrowseForm::Boxes() const {
    return {LBMImageMinus4, LBMImageMinus3, LBMImageMinus2, LBMImageMinus1, TheLBMImage,
            LBMImagePlus1,  LBMImagePlus2,  LBMImagePlus3,  LBMImagePlus4};
}

void TLBMBrowseForm::FormCreate() {
    SelectedPicture = 5;
    ScrollBar1->setValue(5);
}

// Each show event starts the form afresh, so one that was hidden and is shown again goes back to
// InitialPicture.
void TLBMBrowseForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TLBMBrowseForm::FormShow() {
    // The file list first, so that drawing the boxes can select the centre picture's file in it. The
    // folder is read without making it the process's current folder.
    FileListBox1->clear();
    DirectoryLabel->clear();
    if (!picturesFolder.empty()) {
        const QString folder = forms::PathToQt(winsys::PathIn(picturesFolder, ""));
        DirectoryLabel->setText(QDir(folder).dirName());
        FileListBox1->addItems(
            QDir(folder).entryList({QStringLiteral("*.lbm")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    }
    SelectedPicture = InitialPicture != 0 ? InitialPicture : 5;
    const QString text = QString::number(SelectedPicture);
    // Qt sends no textChanged when the text stays the same, as at the first showing with picture
    // 5, so the boxes are then drawn by a direct call.
    if (LBMIDEdit->text() == text)
        ShowPictures();
    else
        LBMIDEdit->setText(text);
    ScrollBar1->setValue(SelectedPicture);
}

// Text that cannot be converted counts as 0. The result can exceed 16 bits, so callers limit it
// before storing it in SelectedPicture.
int TLBMBrowseForm::EditNumber() const {
    try {
        return ClampValue(0, 99999, forms::FromQt(LBMIDEdit->text()));
    } catch (const ConversionError&) {
        return 0;
    }
}

void TLBMBrowseForm::Select(int picture) {
    // A unit's picture number is 16 bits wide: larger numbers are held as the largest.
    SelectedPicture = uint16_t(std::min(picture, 65535));
    // The redraw comes from the text change, so a picture that is already in the edit box is not
    // loaded again. For 70000 the box is rewritten to 65535.
    LBMIDEdit->setText(QString::number(SelectedPicture));
}

void TLBMBrowseForm::LBMIDEditChange() {
    ShowPictures();
}

void TLBMBrowseForm::ScrollBar1Change() {
    // This redraws at once through LBMIDEditChange. Above 65535 the edit box keeps the bar's
    // number, while SelectedPicture is held at 65535.
    LBMIDEdit->setText(QString::number(ScrollBar1->value()));
    SelectedPicture = uint16_t(std::min(EditNumber(), 65535));
}

void TLBMBrowseForm::TheLBMImageClick() {
    Select(EditNumber());
}

// Steps from the edit box's number, not from boxPicture: with 2 in the box, a step of -4 selects
// 0.
void TLBMBrowseForm::NeighbourClick(int step) {
    Select(std::max(0, EditNumber() + step));
}

void TLBMBrowseForm::FileListBox1Click(QListWidgetItem* item) {
    if (!item) return;
    int n = 0;
    try {
        // The number is taken from the digits of the file name, so pm00042.lbm selects 42.
        n = std::max(0, ClampValue(0, 99999, DigitFilter(forms::FromQt(item->text()))));
    } catch (const ConversionError&) {
        n = 0;
    }
    Select(n);
}

void TLBMBrowseForm::OKButtonClick() {
    // Read again here because typed text has not reached SelectedPicture yet.
    SelectedPicture = uint16_t(std::min(EditNumber(), 65535));
    accept();
}

void TLBMBrowseForm::ShowPictures() {
    // Scrolling moves the edit box, which redraws here: one refresh at a time.
    if (showing_) return;
    // Must be reset on each way out; if it stayed set, later refreshes would do nothing.
    showing_ = true;
    const int n = EditNumber();
    {
        // Without the blocker the bar would call ScrollBar1Change, which rewrites the edit box
        // while the user types: 007 would turn into 7.
        const QSignalBlocker block(ScrollBar1);
        ScrollBar1->setValue(n);
    }
    static constexpr int kOffsets[9] = {-4, -3, -2, -1, 0, 1, 2, 3, 4};
    // Numbers below zero show picture 0, so n = 2 gives 0, 0, 0, 1, 2, 3, 4, 5, 6. The first
    // unreadable file ends the loop, which limits a refresh to one error box; the boxes after it
    // keep their old pictures.
    for (int i = 0; i < 9; ++i) {
        if (!LoadPictureBox(std::max(n + kOffsets[i], 0), i)) break;
        // The match ignores letter case, so Pm00012.lbm finds pm00012.lbm. Setting the current
        // item does not emit itemClicked, so FileListBox1Click is not called back. When no file
        // matches, the previous item stays current.
        if (i == 4) {
            const auto found = FileListBox1->findItems(forms::ToQt(PictureFileName(n)), Qt::MatchFixedString);
            if (!found.isEmpty()) FileListBox1->setCurrentItem(found.front());
        }
    }
    showing_ = false;
}

// A missing file is a normal gap in the numbering: the box is hidden and the refresh goes on. Only
// a file that exists but cannot be loaded returns false. boxPicture changes on success alone, so a
// hidden box keeps the number it showed last.
bool TLBMBrowseForm::LoadPictureBox(int picture, int index) {
    forms::PictureBox* box = Boxes()[size_t(index)];
    const std::string path = winsys::PathIn(picturesFolder, PictureFileName(picture));
    if (picturesFolder.empty() || !winsys::FileExists(path)) {
        box->hide();
        return true;
    }
    Picture p;
    std::string error;
    if (!LoadPictureFile(path, p, error)) {
        box->hide();
        const std::string caption = forms::FromQt(QApplication::applicationName());
        forms::ErrorBox(error, caption.empty() ? "Error" : caption);
        return false;
    }
    box->SetPicture(forms::ImageFromBmp(p.bmp));
    box->show();
    boxPicture[size_t(index)] = picture;
    return true;
}

} // namespace oobeditor
