// Pictures in the companion programs' forms: in-memory BMP files (platform/gfx/bmp.h) as Qt
// images, and a picture box that reports clicks.
#pragma once

#include <QImage>
#include <QLabel>
#include <cstdint>
#include <vector>

namespace forms {

// The BMP file as a 24-bit colour image; a null image when the bytes are no BMP file.
QImage ImageFromBmp(const std::vector<uint8_t>& bmp);

// A fixed-size box that shows one picture at its top left and emits clicked() for the left button
// and rightClicked() for the right.
class PictureBox : public QLabel {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    void SetPicture(const QImage& image);

  signals:
    void clicked();
    void rightClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace forms
