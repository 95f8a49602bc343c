// The OOB set manager's window: the set listed, "Restore Default OOBS", "Pick Custom OOB Set" and
// "Install", on the manager of oobsets.h.
#pragma once

#include <QDialog>
#include <string>

#include "tools/controlpanel/oobsets.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace controlpanel {

class TFormOOBManager : public QDialog {
    Q_OBJECT
  public:
    explicit TFormOOBManager(const std::string& gameFolder, QWidget* parent = nullptr);

    QPushButton *BitBtnRestore, *BitBtn1, *BitBtnInstall, *BitBtnCancel;
    QListWidget* ListBoxFiles;
    QLineEdit* EditSource;
    OobSetManager manager;

  public slots:
    void FormShow();
    void ActionPickFolderExecute();
    void BitBtnInstallClick();
    void ActionRestoreDefaultOOBSExecute();
    void BitBtnCancelClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowState();
};

} // namespace controlpanel
