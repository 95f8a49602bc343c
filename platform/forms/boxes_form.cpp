#include "platform/forms/boxes_form.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"

namespace forms {

void InstallQtMessageBoxes() {
    SetMessageBoxHandler([](const MessageBoxRequest& r) {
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
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        switch (r.buttons) {
        case BoxButtons::Ok:
            break;
        case BoxButtons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case BoxButtons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case BoxButtons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        }
        box.setStandardButtons(buttons);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return BoxAnswer::Yes;
        case QMessageBox::No:
            return BoxAnswer::No;
        case QMessageBox::Cancel:
            return BoxAnswer::Cancel;
        default:
            // Closing a box without a choice is its escape button: Cancel where there is one.
            return r.buttons == BoxButtons::OkCancel || r.buttons == BoxButtons::YesNoCancel
                       ? BoxAnswer::Cancel
                   : r.buttons == BoxButtons::YesNo ? BoxAnswer::No
                                                    : BoxAnswer::Ok;
        }
    });
}

} // namespace forms
