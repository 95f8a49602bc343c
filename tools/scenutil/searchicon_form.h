// "Search For Icon": lists the units that use an icon number, and replaces one icon number by
// another in the checked kinds of icon. It stays open beside the main window.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace scenutil {

class TFormScenutilMain;

class TFormSearchIcon : public QWidget {
    Q_OBJECT
  public:
    TFormSearchIcon(TFormScenutilMain& main, QWidget* parent = nullptr);
    QTabWidget* PageControl1;
    QLineEdit* EditFindIcon;
    QPushButton* BitBtnGo;
    QLineEdit* EditTargetIcon;
    QLineEdit* EditNewIcon;
    QCheckBox* CheckBoxStandard;
    QCheckBox* CheckBoxDesert;
    QCheckBox* CheckBoxWinter;
    QPushButton* BitBtnReplace;
    QPlainTextEdit* Memo1;

  public slots:
    void FormShow();
    void BitBtnGoClick();
    void BitBtnReplaceClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TFormScenutilMain& main_;
};

} // namespace scenutil
