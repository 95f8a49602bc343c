// The Qt side of the message boxes of messages.h.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "platform/forms/messages.h"

class QTimer;

namespace forms {

// Shows every box of ShowMessageBox as a modal QMessageBox over the active window from now on; the
// handler it replaces is returned.
MessageBoxHandler InstallQtMessageBoxes();

// For tests of the real boxes: while it lives, each QMessageBox that opens is answered by a mouse
// click on the button of its kind next in the queue (the box's escape key once the queue is empty),
// and what it showed is kept. The Qt boxes are installed while it lives and the handler they
// replaced is put back after.
class BoxClicker : public QObject {
  public:
    struct Shown {
        QString title, text;
        QMessageBox::StandardButtons buttons;
        // The button clicked; NoButton when the box was escaped (also when it lacked the button asked).
        QMessageBox::StandardButton clicked = QMessageBox::NoButton;
    };
    BoxClicker();
    ~BoxClicker() override;
    BoxClicker(const BoxClicker&) = delete;
    BoxClicker& operator=(const BoxClicker&) = delete;

    // The button to click on the next box; NoButton presses its escape key instead.
    void Click(QMessageBox::StandardButton button);
    const std::vector<Shown>& Boxes() const { return shown_; }
    // "title: text" of every box shown, in order, in UTF-8.
    std::vector<std::string> Log() const;

  private:
    void Poll();
    QTimer* timer_;
    std::vector<QMessageBox::StandardButton> queue_;
    size_t next_ = 0;
    std::vector<Shown> shown_;
    QPointer<QMessageBox> answering_; // the box being answered; null once it is gone
    MessageBoxHandler previous_;
};

// A left mouse press and release at the centre of the widget, as a user's click.
void ClickWidget(QWidget* widget);

} // namespace forms
