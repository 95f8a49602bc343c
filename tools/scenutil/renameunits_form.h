// "Rename Units": every unit of one name (case ignored) gets another.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace scenutil {

class TFormScenRenameUnits : public QDialog {
    Q_OBJECT
  public:
    explicit TFormScenRenameUnits(QWidget* parent = nullptr);
    QLineEdit* EditTargetName;
    QLineEdit* EditNewName;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
};

} // namespace scenutil
