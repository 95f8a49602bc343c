// The battle date picker: a month and a year of the game's years.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace controlpanel {

class TFormPickDate : public QDialog {
    Q_OBJECT
  public:
    explicit TFormPickDate(QWidget* parent = nullptr);

    QComboBox *ComboBoxMonth, *ComboBoxYear;
    QPushButton *ButtonOK, *ButtonCancel;
};

} // namespace controlpanel
