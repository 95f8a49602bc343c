// The editor's "Bmp Image" window: the bitmap last imported.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/forms/pictures_form.h"
#include "tools/shapeeditor/settings.h"

namespace shapeeditor {

class TBmpForm : public QWidget {
    Q_OBJECT
  public:
    TBmpForm(const WindowPlace* place, QWidget* parent);

    forms::PictureBox* BmpImage;
    QImage picture; // 800 x 600

    void FormCreate(const WindowPlace* place);
    void ClearBitmapWindow(); // light grey
    // gBitmap from the top left, clipped to the picture.
    void DrawBitmap();
};

} // namespace shapeeditor
