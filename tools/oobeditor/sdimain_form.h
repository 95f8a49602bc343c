// The editor's one window: toolbar, menu, the five pages (Units, Weapons, Formations, Info,
// Load/Save) and the status bar. It draws the editor model (editor.h and the page models) and hands
// every command to it; the keys F12, F11, F3, F9, F5 and F1 are seen before the focused control.
#pragma once

#include <QMainWindow>
#include <array>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace oobeditor {

class SpeedButton;
class TFormColour;
class TFormDeleteAll;
class TFormFormSearch;
class TFormReclassify;
class TFormSandR;
class TFormationsPage;
class TLBMBrowseForm;
class TPasterDlg;
class TPickForm;
class TRenatDlg;
class TUnitsPage;
class TWeaponsPage;
class TmyAboutBox;

class TSDIAppForm : public QMainWindow {
    Q_OBJECT
  public:
    // The editor starts in currentFolder (its game folder is found from it) with its settings file
    // beside programFolder or in the game folder's editor folder.
    TSDIAppForm(const std::string& programFolder, const std::string& currentFolder,
                QWidget* parent = nullptr);
    ~TSDIAppForm() override;

    // The dialogs the window opens, made after it: the about box, the pick list, the LBM browser,
    // the transparent colour dialog, the paste and bulk edit dialogs, search and replace, and the
    // database checking window.
    void CreateDialogs();

    // Draws the whole model: caption, status, commands, tabs, lists and pages.
    void Refresh();

    // The page control's tabs in order and the pages they show.
    static int PageOfTab(int tab);
    static int TabOfPage(int page);
    QListWidget* RecordList(int page) const;

    QTabWidget* Viewer;
    TUnitsPage* Units;
    TWeaponsPage* Weapons;
    TFormationsPage* Formations;
    QWidget *Info, *Load;
    QLineEdit* OobCommentEdit;
    QListWidget* KobListBox;
    QComboBox* DriveComboBox1;
    QListWidget* DirectoryListBox1;
    QLabel* DirectoryLabel;
    QPushButton *OpenBtn, *SaveBtn, *ExportBtn, *SaveAsBtn, *Button1, *ExitButton;
    SpeedButton *EraseButton, *CopyButton, *PasteButton, *SpeedButton_Move, *Back1Btn, *Fwd1Btn,
        *RestoreButton, *CommitButton, *SpeedButtonFind, *SpeedButtonSandR;
    QComboBox* EditFind;
    QLabel* StatusText;
    QAction *SaveCurrentFile1, *WriteCSVFiles1, *Reclassify1, *Renationalise1, *ResetAllIcons1, *SaveFileAs1,
        *ChangeTransparentColour1, *Findform, *DeleteAllMarked1, *DumpIconBitmapsF51, *Exit1, *Help1, *About1;

    TmyAboutBox* AboutBox = nullptr;
    TPickForm* PickForm = nullptr;
    TLBMBrowseForm* LBMBrowseForm = nullptr;
    TFormColour* FormColour = nullptr;
    TPasterDlg* PasterDlg = nullptr;
    TRenatDlg* RenatDlg = nullptr;
    TFormReclassify* FormReclassify = nullptr;
    TFormDeleteAll* FormDeleteAll = nullptr;
    TFormSandR* FormSandR = nullptr;
    TFormFormSearch* FormFormSearch = nullptr;

  public slots:
    void KobListBoxDblClick();
    void SaveBtnClick();
    void CommitButtonClick();
    void RestoreButtonClick();
    void ViewerChange(int tab);
    void Back1BtnClick();
    void Fwd1BtnClick();
    void ChangeTransparentColour1Click();
    void About1Click();
    void Button1Click(); // help
    void ExitButtonClick();
    void EraseButtonClick();
    void CopyButtonClick();
    void PasteButtonClick();
    void SpeedButton_MoveClick();
    void SpeedButtonFindClick();
    void SpeedButtonSandRClick();
    void ExportBtnClick();
    void SaveAsBtnClick();
    void Reclassify1Click();
    void Renationalise1Click();
    void ResetAllIcons1Click();
    void FindformClick();
    void DeleteAllMarked1Click();
    void DumpIconBitmapsF51Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Whether the window may close; asked before closing.
    virtual bool FormCloseQuery();

  private:
    void BuildToolbar();
    void BuildMenu();
    QWidget* BuildInfoPage();
    QWidget* BuildLoadPage();
    void FormCreate(const std::string& programFolder, const std::string& currentFolder);
    void SetButtons(bool enabled);
    void ShowDirectory();
    void RefreshLists();
    bool FunctionKey(int key);

    bool refreshing_ = false;
    std::string listedFolder_;
};

} // namespace oobeditor
