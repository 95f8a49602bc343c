// The paste dialog "Copy/Paste Dialogue": the six paste options, the list of the kind's bank in a
// fixed-pitch font, OK, Cancel, All and Clear. It draws the dialog model of paste.h and hands its
// buttons to it; the main window shows it through the paster handler it installs.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace oobeditor {

class TPasterDlg : public QDialog {
    Q_OBJECT
  public:
    // The dialog's result codes besides Accepted (OK) and Rejected (Cancel).
    enum : int { kAllResult = 2, kClearResult = 3 };

    explicit TPasterDlg(QWidget* parent = nullptr);
    // Installs this dialog as the paster handler: every opening refills it and shows it modally.
    void Install();
    // Draws the model: options, status and list.
    void Refresh();

    QLabel* LabelStatus;
    QCheckBox *CheckBoxPasteArmour, *CheckBoxPasteAsnation, *CheckBoxKeepdates, *CheckBoxKeepWeapons,
        *CheckBoxKeepIcons, *CheckBoxKeepUnitClass;
    QListWidget* ListBox1;
    QPushButton *OKBtn, *CancelBtn, *CopyAllBtn, *BitBtnclrPaste;
    QStatusBar* StatusBar1;

  public slots:
    void OKBtnClick();
    void CopyAllBtnClick();
    void BitBtnclrPasteClick();
};

} // namespace oobeditor
