// The editor's picture windows: "Shp Image" for shape images, the collage and the palette, drawn from
// the canvas in the working palette.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/forms/pictures_form.h"
#include "tools/shapeeditor/settings.h"

namespace shapeeditor {

class TShpForm : public QWidget {
    Q_OBJECT
  public:
    // Placed at place, or at the screen's top left when the settings file is not used.
    TShpForm(const WindowPlace* place, QWidget* parent);

    forms::PictureBox* ShpImage;
    QImage picture; // 810 x 630

    void FormCreate(const WindowPlace* place);
    void ClearImageWindow(); // cyan
    // Rows 0..A, columns 0..B of the canvas with their top left corner at (x, y), clipped to the
    // picture. With stop, pending events are served every 50 rows and the drawing ends (false) once
    // *stop is set.
    bool DrawImageAt(int x, int y, const bool* stop = nullptr);
    // Fills a rectangle of the picture.
    void FillCell(int x, int y, int w, int h, QColor colour);
    void Refresh();
};

} // namespace shapeeditor
