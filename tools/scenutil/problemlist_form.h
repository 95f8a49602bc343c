// "Problem Units List": the problem units of the fixer's last grid fill, savable as a text file.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace scenutil {

class Fixer;

class TFormListProblemUnits : public QWidget {
    Q_OBJECT
  public:
    TFormListProblemUnits(Fixer& fixer, QWidget* parent = nullptr);
    QPlainTextEdit* MemoListProblem;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;

  public slots:
    void FormShow();
    void BitBtn2Click();
    void BitBtn1Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Fixer& fixer_;
};

} // namespace scenutil
