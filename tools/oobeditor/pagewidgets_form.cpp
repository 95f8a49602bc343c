/*
 * Builds the page widgets and copies model state onto them. The Make functions set name, length
 * limit and width once, while the Show functions can run after each model change: they rewrite ink
 * and visibility or enabled state each time, but text, font and picture only on a difference.
 * State flows one way here, from model to widget; user presses leave through the widgets' signals.
 */
#include "tools/oobeditor/pagewidgets_form.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "platform/forms/text_form.h"

namespace oobeditor {

QColor InkColour(Ink ink) {
    switch (ink) {
    case Ink::Navy:
        return QColor(0, 0, 128);
    case Ink::Blue:
        return QColor(0, 0, 255);
    case Ink::Red:
        return QColor(255, 0, 0);
    case Ink::Maroon:
        return QColor(128, 0, 0);
    case Ink::WindowText:
        break;
    }
    // Normal boxes have no fixed colour but follow the application's palette.
    return QPalette().color(QPalette::Text);
}

SpeedButton::SpeedButton(const QString& text, QWidget* parent) : QToolButton(parent) {
    setText(text);
    setAutoRaise(false);
}

void SpeedButton::mousePressEvent(QMouseEvent* event) {
    // A right press ends here and never reaches QToolButton, so it cannot also produce a click;
    // other buttons keep the normal handling.
    if (event->button() == Qt::RightButton) {
        if (isEnabled()) emit rightPressed();
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int delta : {1, -1}) {
        auto* b = new QToolButton(this);
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(16, 11);
        // Holding an arrow repeats its click, so stepped arrives again and again with the same
        // delta.
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, delta] { emit stepped(delta); });
        layout->addWidget(b);
    }
}

QLineEdit* MakeEdit(const BoxSpec& spec, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(spec.name));
    if (spec.maxChars > 0) edit->setMaxLength(spec.maxChars);
    const QFontMetrics fm = edit->fontMetrics();
    // An unlimited box is sized for three characters and a one-character box for two. With
    // maxChars 3 and digits 7 pixels wide, the width is 7 * 3 + 14 = 35.
    const int chars = spec.maxChars > 0 ? std::max(spec.maxChars, 2) : 3;
    // Names take average letters, numbers their digits.
    const int perChar =
        spec.maxChars >= 15 ? fm.averageCharWidth() + 1 : fm.horizontalAdvance(QLatin1Char('0'));
    edit->setFixedWidth(perChar * chars + 14);
    return edit;
}

SpeedButton* MakePickButton(const QString& hint, QWidget* parent) {
    auto* b = new SpeedButton(QStringLiteral("..."), parent);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

QLabel* MakeLabel(const QString& text, QWidget* parent, const QString& widest) {
    auto* label = new QLabel(text, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, InkColour(Ink::Navy));
    label->setPalette(p);
    if (!widest.isEmpty()) label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 4);
    return label;
}

void ShowBox(QLineEdit* edit, const EditBox& box) {
    const QString text = forms::ToQt(box.text);
    if (edit->text() != text) edit->setText(text);
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, InkColour(box.ink));
    edit->setPalette(p);
    edit->setEnabled(box.enabled);
    QFont f = edit->font();
    if (f.bold() != box.emphasised || f.underline() != box.emphasised) {
        f.setBold(box.emphasised);
        f.setUnderline(box.emphasised);
        edit->setFont(f);
    }
}

void ShowLabel(QLabel* label, const TextLabel& text) {
    const QString t = forms::ToQt(text.text);
    if (label->text() != t) label->setText(t);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, InkColour(text.ink));
    label->setPalette(p);
    label->setVisible(text.visible);
}

void ShowPreview(forms::PictureBox* box, const PreviewImage& image, uint32_t& drawnVersion) {
    // The caller keeps one drawnVersion per picture box. It is brought up to date even while the
    // image is hidden, because the next Show raises the version again and so still gets its
    // picture converted.
    if (drawnVersion != image.version) {
        drawnVersion = image.version;
        if (image.visible) box->SetPicture(forms::ImageFromBmp(image.picture.bmp));
    }
    box->setVisible(image.visible);
}

} // namespace oobeditor
