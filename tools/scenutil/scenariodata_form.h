// "Scenario Data": location name, length, map sides, date and visibility of the loaded scenario, and
// its briefing text. OK stores the values (refused while both map sides are equal); Cancel and the
// close box leave the scenario as it was.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "tools/scenutil/updown_form.h"

namespace scenutil {

class Fixer;

class TFormScenarioData : public QDialog {
    Q_OBJECT
  public:
    TFormScenarioData(Fixer& fixer, QWidget* parent = nullptr);

    QLineEdit* EditScenLocName;
    QLineEdit* EditEndTurn;
    UpDownEdit* EditP1MapSide;
    UpDownEdit* EditP2MapSide;
    UpDownEdit* EditScenMonth;
    UpDownEdit* EditscenYear;
    UpDownEdit* EditScenVis;
    QPlainTextEdit* MemoScenText;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QPushButton* BitBtnsaveScenText;

  public slots:
    void FormShow();
    void ButtonOKClick();
    void BitBtnsaveScenTextClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Fixer& fixer_;
};

} // namespace scenutil
