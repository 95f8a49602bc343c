// The dialogs of the bulk edits and of search and replace: "Renationalise", "Reclassify", the
// delete dialog and "Search And Replace". Each draws its model of bulkedits.h and hands its
// buttons to it; the main window shows them through the handlers it installs.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace oobeditor {

class TRenatDlg : public QDialog {
    Q_OBJECT
  public:
    explicit TRenatDlg(QWidget* parent = nullptr);
    void Refresh();
    QLabel *CurrentKobLabel, *FromName, *ToName, *Progress;
    QLineEdit *FromEdit, *ToEdit;
    QToolButton *FromPick, *ToPick;
    QPushButton *BitBtn1, *CloseBtn;
};

class TFormReclassify : public QDialog {
    Q_OBJECT
  public:
    explicit TFormReclassify(QWidget* parent = nullptr);
    void Refresh();
    QLabel *FromName, *ToName;
    QLineEdit *FromEdit, *ToEdit;
    QToolButton *FromPick, *ToPick;
    QPushButton *BitBtn1, *CloseBtn;
    QStatusBar* StatusBar1;
};

class TFormDeleteAll : public QDialog {
    Q_OBJECT
  public:
    explicit TFormDeleteAll(QWidget* parent = nullptr);
    void Refresh();
    QLabel* NationName;
    QLineEdit* NationEdit;
    QToolButton* NationPick;
    QCheckBox *DeleteUnits, *DeleteFormations;
    QPushButton *BitBtn1, *QuitBtn;
};

class TFormSandR : public QDialog {
    Q_OBJECT
  public:
    explicit TFormSandR(QWidget* parent = nullptr);
    QLineEdit *EditsearchString, *EditReplace;
    QPushButton *OKBtn, *CancelBtn;

  protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace oobeditor
