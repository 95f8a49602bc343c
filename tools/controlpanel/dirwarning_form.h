// The advice shown when the game lies under the system's program folder.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace controlpanel {

class TFormVistaDirectoryWarning : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVistaDirectoryWarning(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* ButtonOK;
};

} // namespace controlpanel
