/*
 * Runs the header fixer window, from laying out its controls to passing the new head on for
 * writing. Show reads the main window's file afresh, fills the globals gImageHead and gCanvas,
 * puts the old and the proposed head into the boxes and paints the magnified image with two guide
 * lines into picture. The arrows work from the text of the New boxes, not from a stored copy, and
 * move the guides along with it. Write parses the same boxes and hands the values to
 * WriteImageHead. Changes to picture appear once it is given to MagImage again.
 */
#include "tools/shapeeditor/kffix_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "platform/forms/messages.h"
#include "platform/forms/pictures_form.h"
#include "platform/forms/text_form.h"
#include "tools/shapeeditor/editor.h"
#include "tools/shapeeditor/mainform_form.h"
#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor {

namespace {

const QColor kGuide(0, 255, 255);
const QColor kLightGrey(192, 192, 192);

// The bounds check is needed at the right and lower edges: 109 blocks of three pixels take 327,
// while the picture has 325, so the last block is cut.
void SetPixel(QImage& image, int x, int y, QColor c) {
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) image.setPixelColor(x, y, c);
}

} // namespace

// Qt::Window makes this a window of its own although the main window is its parent and deletes it.
// The main window's EditLbl and ImageUpDown must exist before FormActivate runs.
TKFFix::TKFFix(TMainForm* main, const WindowPlace* place) : QWidget(main, Qt::Window), main_(main) {
    setWindowTitle(QStringLiteral("Fix KF Header "));
    setFixedSize(560, 345);
    picture = QImage(325, 325, QImage::Format_RGB888);
    picture.fill(kLightGrey);
    MagImage = new forms::PictureBox(this);
    MagImage->setGeometry(10, 10, 325, 325);
    MagImage->SetPicture(picture);

    const char* captions[8] = {"X Size", "Y Size", "X Offs", "Y Offs", "Left", "Top", "Right", "Bottom"};
    auto label = [&](const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setGeometry(x, y, w, 20);
        return l;
    };
    label("Old", 410, 10, 60);
    label("New", 480, 10, 60);
    // The index is the HeadField value, so captions, OldEdits and NewEdits have to keep that
    // order.
    for (size_t i = 0; i < 8; ++i) {
        const int y = 32 + int(i) * 24;
        label(captions[i], 345, y, 60);
        OldEdits[i] = new QLineEdit(this);
        OldEdits[i]->setGeometry(410, y, 60, 22);
        OldEdits[i]->setReadOnly(true);
        NewEdits[i] = new QLineEdit(this);
        NewEdits[i]->setGeometry(480, y, 60, 22);
    }
    label("Width", 345, 230, 60);
    WidthEdit = new QLineEdit(this);
    WidthEdit->setGeometry(410, 230, 60, 22);
    WidthEdit->setReadOnly(true);
    label("Height", 345, 254, 60);
    HeightEdit = new QLineEdit(this);
    HeightEdit->setGeometry(410, 254, 60, 22);
    HeightEdit->setReadOnly(true);

    // The button is taken as a reference to the member pointer, so the call itself sets XLeftBtn
    // and the others.
    auto arrow = [&](QToolButton*& b, Qt::ArrowType type, int x, int y) {
        b = new QToolButton(this);
        b->setArrowType(type);
        b->setGeometry(x, y, 22, 22);
    };
    arrow(XLeftBtn, Qt::LeftArrow, 480, 230);
    arrow(XRightBtn, Qt::RightArrow, 504, 230);
    arrow(YUpBtn, Qt::UpArrow, 530, 230);
    arrow(YDownBtn, Qt::DownArrow, 530, 254);
    connect(XLeftBtn, &QToolButton::clicked, this, [this] { XUpDownClick(false); });
    connect(XRightBtn, &QToolButton::clicked, this, [this] { XUpDownClick(true); });
    connect(YUpBtn, &QToolButton::clicked, this, [this] { YUpDownClick(true); });
    connect(YDownBtn, &QToolButton::clicked, this, [this] { YUpDownClick(false); });

    MagShowBtn = new QPushButton(QStringLiteral("Show"), this);
    MagShowBtn->setGeometry(345, 286, 90, 26);
    WriteBtn = new QPushButton(QStringLiteral("Write"), this);
    WriteBtn->setGeometry(450, 286, 90, 26);
    connect(MagShowBtn, &QPushButton::clicked, this, &TKFFix::MagShowBtnClick);
    connect(WriteBtn, &QPushButton::clicked, this, &TKFFix::WriteBtnClick);
    NumberLbl = label("#", 345, 318, 60);
    NameLbl = label("", 410, 318, 150);
    FormCreate(place);
}

void TKFFix::FormCreate(const WindowPlace* place) {
    if (place)
        move(place->left, place->top);
    else
        move(0, 0);
}

void TKFFix::changeEvent(QEvent* event) {
    // Qt sends ActivationChange on losing the focus as well as on gaining it; isActiveWindow picks
    // out the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QWidget::changeEvent(event);
}

void TKFFix::FormActivate() {
    NameLbl->setText(main_->EditLbl->text());
    NumberLbl->setText(QStringLiteral("#") + main_->ImageUpDown->text());
}

// Picture and canvas are cleared before anything can fail, so after an error the view is plain
// grey and not the image shown before. The boxes keep their text in that case.
void TKFFix::MagShowBtnClick() {
    picture.fill(kLightGrey);
    MagImage->SetPicture(picture);
    ClearCanvas();
    // The spin box counts from 1, while the head and row readers count from 0.
    const int k = main_->ImageNumber() - 1;
    std::vector<uint8_t> file;
    if (!ReadFileBytes(main_->currentFile, file)) {
        forms::ErrorBox("Could not open file " + main_->currentFile, "Sorry, an error!");
        return;
    }
    // The head has to be read and accepted first, because the steps below take their values from
    // gImageHead.
    if (!ReadImageHead(file, k) || !HeadIsDecodable(gImageHead)) {
        main_->Memo("No image #" + std::to_string(k + 1));
        return;
    }
    if (gImageHead.left < 0 || gImageHead.top < 0) main_->Memo("#" + std::to_string(k + 1) + " KF Icon");
    // Comes before DrawMagnified, which looks its colours up in WorkingPalette.
    ChooseDisplayPalette(file, k);
    const RawRows raw = RawDecodeRows(file, k);
    main_->Memo("cols " + std::to_string(raw.width) + ", lines " + std::to_string(raw.height));
    const HeadValues old = HeadValuesOf(gImageHead);
    const HeadValues proposed = ProposedHead(old, raw);
    for (size_t i = 0; i < 8; ++i) {
        OldEdits[i]->setText(QString::number(old[i]));
        NewEdits[i]->setText(QString::number(proposed[i]));
    }
    yPosition = std::clamp(gImageHead.top, -1000, 1000);
    xPosition = std::clamp(gImageHead.left, -1000, 1000);
    HeightEdit->setText(QString::number(raw.height));
    WidthEdit->setText(QString::number(raw.width));
    DrawMagnified();
    // The guides mark the size of Left and Top without the sign, so Left -5 and Left 5 give the
    // same line.
    DrawVerticalGuide(std::abs(proposed[kLeft]));
    DrawHorizontalGuide(std::abs(proposed[kTop]));
}

// Paints each canvas pixel as a block of three by three. The extent comes from the stored head's
// last row and column, not from the measured rows.
void TKFFix::DrawMagnified() {
    // What lies past the view's 108 pixels is not shown.
    const int rows = std::min(int(gImageHead.lastRow) + 1, (picture.height() + 2) / 3);
    const int columns = std::min(int(gImageHead.lastColumn) + 1, (picture.width() + 2) / 3);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const uint8_t v = gCanvas.At(column, row);
            // 255 marks a pixel the image does not cover, so it never reaches the palette.
            const Rgb c = v == 255 ? TransparentColour : WorkingPalette[v];
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    SetPixel(picture, 3 * column + dx, 3 * row + dy, QColor(c.r, c.g, c.b));
        }
        // The view is refreshed every tenth row and waiting events are handled every fiftieth, so
        // a tall image appears bit by bit.
        if (row % 10 == 9) MagImage->SetPicture(picture);
        if (row % 50 == 49) QCoreApplication::processEvents();
    }
    MagImage->SetPicture(picture);
}

// The line runs through the middle of a magnified column: for v = 5, which covers 15 to 17, x is
// 16. The product is taken in 64 bits since three times a large box value overflows an int. A line
// outside the picture is not drawn.
void TKFFix::DrawVerticalGuide(int v) {
    const long long x = 3LL * v + 1;
    if (x < 0 || x >= picture.width()) return;
    for (int y = 0; y < picture.height(); ++y)
        picture.setPixelColor(int(x), y, kGuide);
    MagImage->SetPicture(picture);
}

// Restores the column from its left neighbour, which belongs to the same magnified pixel and so
// has the same colour. Where the horizontal guide crosses, the neighbour is guide coloured too, so
// that line stays whole. This needs the guide to be one pixel wide and x to be at least 1.
void TKFFix::EraseVerticalGuide(int v) {
    const long long x = 3LL * v + 1;
    if (x < 1 || x >= picture.width()) return;
    for (int y = 0; y < picture.height(); ++y)
        picture.setPixelColor(int(x), y, picture.pixelColor(int(x) - 1, y));
    MagImage->SetPicture(picture);
}

void TKFFix::DrawHorizontalGuide(int v) {
    const long long y = 3LL * v + 1;
    if (y < 0 || y >= picture.height()) return;
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixelColor(x, int(y), kGuide);
    MagImage->SetPicture(picture);
}

// Works like EraseVerticalGuide, taking the colours from the line above.
void TKFFix::EraseHorizontalGuide(int v) {
    const long long y = 3LL * v + 1;
    if (y < 1 || y >= picture.height()) return;
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixelColor(x, int(y), picture.pixelColor(x, int(y) - 1));
    MagImage->SetPicture(picture);
}

// On text that is no integer the value is left as it was and the error box is shown, so callers
// just return.
bool TKFFix::NewValue(HeadField field, int& value) {
    const std::string text = forms::FromQt(NewEdits[size_t(field)]->text());
    const std::optional<int> v = ParseDecimalInteger(text);
    if (!v) {
        forms::ErrorBox(ConversionErrorText(text), kProgramName);
        return false;
    }
    value = *v;
    return true;
}

// Both boxes are parsed before anything changes. The old guide must go before the shift, while
// left still says where it stands: from Left -2 to -3 the line moves from x = 7 to x = 10.
void TKFFix::XUpDownClick(bool rightArrow) {
    int left = 0, right = 0;
    if (!NewValue(kLeft, left) || !NewValue(kRight, right)) return;
    EraseVerticalGuide(std::abs(left));
    ShiftBoxHorizontally(left, right, rightArrow);
    xPosition = std::clamp(xPosition + (rightArrow ? 1 : -1), -1000, 1000);
    NewEdits[kLeft]->setText(QString::number(left));
    NewEdits[kRight]->setText(QString::number(right));
    DrawVerticalGuide(std::abs(left));
}

// The vertical twin of XUpDownClick. An up arrow adds one, so Top -3 becomes -2 and the guide
// moves from y = 10 to y = 7.
void TKFFix::YUpDownClick(bool upArrow) {
    int top = 0, bottom = 0;
    if (!NewValue(kTop, top) || !NewValue(kBottom, bottom)) return;
    EraseHorizontalGuide(std::abs(top));
    ShiftBoxVertically(top, bottom, upArrow);
    yPosition = std::clamp(yPosition + (upArrow ? 1 : -1), -1000, 1000);
    NewEdits[kTop]->setText(QString::number(top));
    NewEdits[kBottom]->setText(QString::number(bottom));
    DrawHorizontalGuide(std::abs(top));
}

void TKFFix::WriteBtnClick() {
    const int n = main_->ImageNumber();
    HeadValues v{};
    // The first box that does not parse ends the work before the file is touched. The number
    // passed on counts from 1, as WriteImageHead expects.
    for (int i = 0; i < 8; ++i)
        if (!NewValue(HeadField(i), v[size_t(i)])) return;
    WriteImageHead(main_->currentFile, n, v);
}

} // namespace shapeeditor
