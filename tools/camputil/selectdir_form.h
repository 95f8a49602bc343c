// The "Select Directory" dialog: a drive box, the directory list of the current folder (its
// ancestors, then its subfolders; one click enters a folder) and the current path below. It keeps
// its drive and folder between uses.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace camputil {

class TFormSelectDir : public QDialog {
    Q_OBJECT
  public:
    enum Result { kOk = 1, kCancel = 2 };
    explicit TFormSelectDir(QWidget* parent = nullptr);

    // The folder chosen with OK; empty after Cancel.
    std::string SelectedDir;
    // The directory list's current folder, and a move to another one (an absent folder is ignored).
    std::string Directory() const { return directory_; }
    void SetDirectory(const std::string& folder);

    QFrame *Panel2, *Panel3;
    QComboBox* DriveComboBox1;
    QToolButton *SpeedButtonOK, *SpeedButtoncancel;
    QListWidget* DirectoryListBox1;
    QLabel* Labeldir;

  public slots:
    void SpeedButtonOKClick();
    void SpeedButtoncancelClick();
    void DriveComboBox1Change(int index);
    void DirectoryListBox1Click(QListWidgetItem* item);
    // Closing by the window's own menu or Escape is the Cancel button.
    void reject() override;

  private:
    void FillDirectoryList();
    std::string directory_;
};

} // namespace camputil
