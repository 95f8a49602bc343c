/*
 * Keeps the window's pixels in an off-screen QImage and hands that image to the picture box in
 * Refresh. ClearImageWindow and DrawImageAt refresh by themselves, while FillCell does not, so its
 * caller has to. DrawImageAt takes size, pixels and colours from the shared image head, canvas and
 * working palette, which must be set before the call.
 */
#include "tools/shapeeditor/shpform_form.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>

#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor {

TShpForm::TShpForm(const WindowPlace* place, QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Shp Image"));
    picture = QImage(810, 630, QImage::Format_RGB888);
    ShpImage = new forms::PictureBox(this);
    ShpImage->setGeometry(0, 0, 810, 630);
    setFixedSize(810, 630);
    ClearImageWindow();
    FormCreate(place);
}

void TShpForm::FormCreate(const WindowPlace* place) {
    if (place)
        move(place->left, place->top);
    else
        move(0, 0);
}

void TShpForm::ClearImageWindow() {
    picture.fill(QColor(0, 255, 255));
    Refresh();
}

void TShpForm::Refresh() {
    ShpImage->SetPicture(picture);
}

bool TShpForm::DrawImageAt(int x, int y, const bool* stop) {
    const int rows = int(gImageHead.lastRow) + 1, columns = int(gImageHead.lastColumn) + 1;
    // The canvas holds no more than its own size; the picture takes what fits of it.
    const int lastRow = std::min({rows, kCanvasRows, picture.height() - y}) - 1;
    // The smallest of the three limits wins: x = 800 in the 810 wide picture leaves columns 0 to
    // 9. A negative x or y is dealt with in the loops, which skip the part left of or above the
    // picture.
    const int lastColumn = std::min({columns, kCanvasColumns, picture.width() - x}) - 1;
    for (int row = 0; row <= lastRow; ++row) {
        if (y + row < 0) continue;
        uchar* line = picture.scanLine(y + row);
        for (int column = std::max(0, -x); column <= lastColumn; ++column) {
            const uint8_t v = gCanvas.At(column, row);
            const Rgb c = v == 255 ? TransparentColour : WorkingPalette[v];
            uchar* p = line + 3 * (x + column);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
        if (row % 10 == 9) Refresh();
        if (stop && row % 50 == 49) {
            QCoreApplication::processEvents();
            if (*stop) {
                Refresh();
                return false;
            }
        }
    }
    Refresh();
    return true;
}

void TShpForm::FillCell(int x, int y, int w, int h, QColor colour) {
    QPainter p(&picture);
    p.fillRect(x, y, w, h, colour);
}

} // namespace shapeeditor
