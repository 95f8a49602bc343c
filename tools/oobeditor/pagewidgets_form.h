// The widgets the editor's pages are made of, and how they show the page models (pagemodel.h): an
// edit box sized by the characters it accepts, captions, the "..." pick buttons and the speed buttons
// that also report a right-button press, the up-down of the icon boxes, and the drawing of a box's,
// label's or picture's state.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include "platform/forms/pictures_form.h"
#include "tools/oobeditor/pagemodel.h"

namespace oobeditor {

QColor InkColour(Ink ink);

// A tool button that reports the right button too (the navigation buttons step ten with it, the
// formation slot buttons pick a formation).
class SpeedButton : public QToolButton {
    Q_OBJECT
  public:
    explicit SpeedButton(const QString& text, QWidget* parent = nullptr);
  signals:
    void rightPressed();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Two arrow buttons beside an icon box.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    explicit UpDown(QWidget* parent = nullptr);
  signals:
    void stepped(int delta);
};

// An edit box named and limited by its spec, wide enough for its characters.
QLineEdit* MakeEdit(const BoxSpec& spec, QWidget* parent);
// A "..." pick button with its hint.
SpeedButton* MakePickButton(const QString& hint, QWidget* parent);
// A navy label at least wide enough for the text given.
QLabel* MakeLabel(const QString& text, QWidget* parent, const QString& widest = QString());

// Draw a model's state: text (only when it differs, so the cursor of a box being typed into stays),
// ink, enabled state, emphasis and visibility.
void ShowBox(QLineEdit* edit, const EditBox& box);
void ShowLabel(QLabel* label, const TextLabel& text);
// A picture is converted only when its version changed since it was drawn last.
void ShowPreview(forms::PictureBox* box, const PreviewImage& image, uint32_t& drawnVersion);

} // namespace oobeditor
