// "Change Nation Number": the nation to change and the nation to change it to, and whether id tags
// and victory hexes change with it.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include "tools/scenutil/bulkedits.h"
#include "tools/scenutil/updown_form.h"

namespace scenutil {

class TFormRenationalise : public QDialog {
    Q_OBJECT
  public:
    explicit TFormRenationalise(QWidget* parent = nullptr);
    // The values kept by the last OK.
    RenationaliseChoice Choice() const { return choice_; }

    UpDownEdit* EditNatOne;
    UpDownEdit* EditNatTwo;
    QCheckBox* CheckBoxIDTag;
    QCheckBox* CheckBoxChangeVictoryHexes;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

  public slots:
    void ButtonOKClick();
    void ButtonCancelClick();

  private:
    RenationaliseChoice choice_;
};

} // namespace scenutil
