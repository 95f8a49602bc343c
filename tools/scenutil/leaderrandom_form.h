// "Adjust Leader Ratings": morale and experience of one nation's units and the ratings of its
// leaders, each a fixed value or a random range.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <array>

#include "tools/scenutil/bulkedits.h"
#include "tools/scenutil/updown_form.h"

namespace scenutil {

class TFormLeaderRandom : public QDialog {
    Q_OBJECT
  public:
    explicit TFormLeaderRandom(QWidget* parent = nullptr);

    struct Row {
        QCheckBox* on;
        UpDownEdit* low;
        UpDownEdit* high;
        QCheckBox* range;
    };
    UpDownEdit* EditNatOne;
    std::array<Row, 6> rows;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

  public slots:
    void ButtonOKClick();
};

} // namespace scenutil
