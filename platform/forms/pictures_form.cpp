/*
 * Decodes BMP bytes held in memory and shows images in a label that turns mouse presses into
 * signals.
 */
#include "platform/forms/pictures_form.h"

#include <QMouseEvent>
#include <QPixmap>

namespace forms {

QImage ImageFromBmp(const std::vector<uint8_t>& bmp) {
    QImage image;
    if (!image.loadFromData(bmp.data(), qsizetype(bmp.size()), "BMP")) return QImage();
    return image.convertToFormat(QImage::Format_RGB888);
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureBox::SetPicture(const QImage& image) {
    setPixmap(QPixmap::fromImage(image));
}

// The signals go out before QLabel handles the press, so a directly connected slot must not delete
// the box.
void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    if (event->button() == Qt::RightButton) emit rightClicked();
    QLabel::mousePressEvent(event);
}

} // namespace forms
