// The campaign utility's main window: three tabs to convert DOS user campaigns, renumber a campaign
// and extract a campaign's battles to scenario slots, with the two folders kept in the settings file.
#pragma once

#include <QSpinBox>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace camputil {

class TFormSelectDir;

// An up-down control bound to a read-only edit: its arrows step the number, typing does not.
class TUpDown : public QSpinBox {
    Q_OBJECT
  public:
    explicit TUpDown(QWidget* parent = nullptr);
    QLineEdit* Edit() const { return lineEdit(); }
    int Position() const { return value(); }
};

class TFormcampUtils : public QWidget {
    Q_OBJECT
  public:
    // iniPath: the settings file (the user's, in the configuration folder, unless a test names another).
    explicit TFormcampUtils(const std::string& iniPath, QWidget* parent = nullptr);
    ~TFormcampUtils() override;

    QFrame* Panel1;
    QToolButton* SpeedButtonClose;
    QTabWidget* PageControl1;
    QWidget *TabSheetConvert, *TabSheetRenumber, *TabSheetExtract;
    // Convert tab.
    QPushButton* BitBtnSelectSourceDir;
    QLineEdit* EditSourceDir;
    QListWidget* CheckListBoxCampsToConvert;
    QPushButton* BitBtnConvert;
    QLabel* Label1;
    // Renumber tab.
    QPushButton* BitBtnConvertSourceDir;
    QLineEdit* EditRenumberSourceDir;
    QLabel *Label2, *Label3;
    QListWidget *ListBoxRenumberSource, *ListBoxTarget;
    QPushButton* BitBtnRenumber;
    QPlainTextEdit* MemoRenumber;
    // Extract tab.
    QLabel *Label4, *Label5, *Label6, *Label7;
    QListWidget* ListBoxCampsToExtract;
    QPushButton* BitBtnExtract;
    QLineEdit* Edit1;
    TUpDown* UpDown1;
    QPlainTextEdit* MemoExtract;

    TFormSelectDir* FormSelectDir;
    // The campaign number of each row of the convert list.
    std::array<int32_t, 1000> ConvertSlotMap{};
    std::string UtilIni; // the settings file, named once the window is shown

    void FillConvertList();
    void FillRenumberLists();
    void FillExtractList();

  public slots:
    void FormShow();
    void SpeedButtonCloseClick();
    void BitBtnSelectSourceDirClick();
    void BitBtnConvertSourceDirClick();
    void BitBtnConvertClick();
    void BitBtnRenumberClick();
    void BitBtnExtractClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Writes a folder the user chose into the settings, telling him when it cannot be kept.
    void KeepFolderSetting(const char* key, const std::string& folder);
    std::string iniPath_;
};

} // namespace camputil
