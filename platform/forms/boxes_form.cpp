/*
 * Turns message box requests into modal QMessageBoxes and can answer such boxes by itself. The
 * installed handler builds a box, blocks in exec and maps the result back to a BoxAnswer. While
 * exec runs its nested event loop, the timer of a living BoxClicker still fires: Poll finds the
 * open box, records it and schedules a click or an Escape key, which ends exec.
 */
#include "platform/forms/boxes_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"

namespace forms {

namespace {

QMessageBox::StandardButtons ButtonsOf(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok:
        return QMessageBox::Ok;
    case BoxButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Closing a box without a choice is its escape button: Cancel where there is one, else No, else OK.
BoxAnswer EscapeAnswer(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::OkCancel:
    case BoxButtons::YesNoCancel:
        return BoxAnswer::Cancel;
    case BoxButtons::YesNo:
        return BoxAnswer::No;
    case BoxButtons::Ok:
        break;
    }
    return BoxAnswer::Ok;
}

} // namespace

MessageBoxHandler InstallQtMessageBoxes() {
    return SetMessageBoxHandler([](const MessageBoxRequest& r) {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(ToQt(r.caption));
        box.setText(ToQt(r.text));
        switch (r.icon) {
        case BoxIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case BoxIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case BoxIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case BoxIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case BoxIcon::None:
            break;
        }
        box.setStandardButtons(ButtonsOf(r.buttons));
        switch (box.exec()) {
        case QMessageBox::Ok:
            return BoxAnswer::Ok;
        case QMessageBox::Yes:
            return BoxAnswer::Yes;
        case QMessageBox::No:
            return BoxAnswer::No;
        case QMessageBox::Cancel:
            return BoxAnswer::Cancel;
        default:
            return EscapeAnswer(r.buttons);
        }
    });
}

void ClickWidget(QWidget* widget) {
    // The centre is taken in floating point: a widget of 80 by 24 is clicked at (40, 12).
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The buttons argument is the state after the event, so the release names the left button as
    // its cause but holds none down.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

BoxClicker::BoxClicker() : timer_(new QTimer(this)), previous_(InstallQtMessageBoxes()) {
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &BoxClicker::Poll);
    timer_->start();
}

BoxClicker::~BoxClicker() {
    // Puts back the handler saved at construction, so clickers that overlap must be destroyed in
    // reverse order of creation.
    SetMessageBoxHandler(std::move(previous_));
}

void BoxClicker::Click(QMessageBox::StandardButton button) {
    queue_.push_back(button);
}

std::vector<std::string> BoxClicker::Log() const {
    std::vector<std::string> log;
    for (const Shown& s : shown_)
        log.push_back((s.title + QStringLiteral(": ") + s.text).toStdString());
    return log;
}

void BoxClicker::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The timer fires again every 10 ms while a box stays open, so the box already being answered
    // is skipped. Since answering_ turns null when its box is destroyed, a later box at the same
    // address still counts as new.
    if (!box || box == answering_ || !box->isVisible()) return;
    answering_ = box;
    Shown s{box->windowTitle(), box->text(), box->standardButtons()};
    // The queue entry is used up even if the box lacks that button. With Yes queued and a box
    // offering only OK, Yes is consumed, clicked stays NoButton and the box gets Escape; the next
    // box takes the next entry.
    const QMessageBox::StandardButton asked = next_ < queue_.size() ? queue_[next_++] : QMessageBox::NoButton;
    if (asked != QMessageBox::NoButton && box->button(asked)) s.clicked = asked;
    shown_.push_back(s);
    // The click lands after the box has shown itself, as a user's would.
    QPointer<QMessageBox> target(box);
    const QMessageBox::StandardButton which = s.clicked;
    // With the box as context, the call is dropped if the box is destroyed before the event loop
    // reaches it.
    QTimer::singleShot(0, box, [target, which] {
        if (!target) return;
        if (QAbstractButton* button = which == QMessageBox::NoButton ? nullptr : target->button(which)) {
            ClickWidget(button);
            return;
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &escape);
    });
}

} // namespace forms
