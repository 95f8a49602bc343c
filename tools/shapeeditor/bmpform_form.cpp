/*
 * Shows gBitmap in a window of fixed size. Drawing goes into picture, which SetPicture then hands
 * to BmpImage. DrawBitmap overwrites only the area the bitmap covers, so the rest of an earlier,
 * larger one stays unless ClearBitmapWindow runs first.
 */
#include "tools/shapeeditor/bmpform_form.h"

#include <algorithm>

#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor {

TBmpForm::TBmpForm(const WindowPlace* place, QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Bmp Image"));
    picture = QImage(800, 600, QImage::Format_RGB888);
    BmpImage = new forms::PictureBox(this);
    BmpImage->setGeometry(0, 0, 800, 600);
    setFixedSize(800, 600);
    // A new QImage has undefined pixels, so it is filled before it can be shown.
    ClearBitmapWindow();
    FormCreate(place);
}

void TBmpForm::FormCreate(const WindowPlace* place) {
    if (place)
        move(place->left, place->top);
    else
        move(0, 0);
}

void TBmpForm::ClearBitmapWindow() {
    picture.fill(QColor(192, 192, 192));
    BmpImage->SetPicture(picture);
}

void TBmpForm::DrawBitmap() {
    // A bitmap may be 839 by 649, larger than the picture; the excess is cut off.
    const int rows = std::min(gBitmap.height, picture.height());
    const int columns = std::min(gBitmap.width, picture.width());
    for (int y = 0; y < rows; ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < columns; ++x) {
            const Rgb& c = gBitmap.pixels[size_t(y) * size_t(gBitmap.width) + size_t(x)];
            line[3 * x] = c.r;
            line[3 * x + 1] = c.g;
            line[3 * x + 2] = c.b;
        }
        if (y % 10 == 9) BmpImage->SetPicture(picture);
    }
    // Hands over the rows left since the last multiple of ten.
    BmpImage->SetPicture(picture);
}

} // namespace shapeeditor
