// The "Database Checking Utilities" window: the formation, unit and weapon reports of dbcheck.h
// on their tabs, each a read-only grey text box, and the Scratchpad, a free text box that is loaded
// from, saved to and printed on text files. It is not modal: it is made once, shown from the main
// window's menu and hidden when closed; while it is shown the menu item is off.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>
#include <string>

#include "tools/oobeditor/dbcheck.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace oobeditor {

class TFormFormSearch : public QWidget {
    Q_OBJECT
  public:
    // openChanged runs when the window is shown or hidden, so the main window redraws its menu.
    explicit TFormFormSearch(std::function<void()> openChanged = {}, QWidget* parent = nullptr);

    // The lists of every tab rebuilt from the tables, the class selection 0, and the foreign unit
    // and weapon lists run; no other report runs.
    void RefreshLists();
    // The printer font and the caption of its button.
    void SetPrinterFont(const QFont& font);
    const QFont& PrinterFont() const { return printerFont_; }
    // The font dialog, replaceable by tests: the font chosen, or none on cancel.
    std::function<bool(QFont& font)> chooseFont;

    QPushButton* Button1; // Close
    QTabWidget *PageControlMain, *PageControl1, *PageControlUnits, *PageControlwpns;
    QStatusBar* StatusBar1;
    // Formation checks.
    QListWidget *ListBox1, *ListBoxUnits, *ListBoxPlatoons, *ListBoxCompanies;
    QLineEdit* EditFindUnitClass;
    QPushButton *BitBtnFindUC, *BitBtn1, *BitBtn2, *Button2, *ButtonPlCheck;
    QPlainTextEdit *Memo2, *Memo3, *Memo4, *Memo1, *Memo5, *Memo7, *Memo10, *Memo11;
    // Unit checks.
    QListWidget* ListBoxIndUnitFind;
    QLineEdit* EditFindUCInUC;
    QPushButton* BitBtn3;
    QPlainTextEdit *MemoFoundUnits, *Memo6, *Memo12, *Memo14;
    // Weapon checks.
    QListWidget *ListBoxWpns1, *ListBoxWpnsClasses;
    QLineEdit* EditWpnName;
    QPushButton *BitBtn4, *BitBtnUnusedWeponDelete;
    QPlainTextEdit *Memo8, *Memo9, *Memo13;
    // Scratchpad.
    QPlainTextEdit* MemoScratch;
    QToolButton *SpeedButtonload, *SpeedButtonSave, *SpeedButtonPrint, *SpeedButtonprinterfont;
    int SelectedClass = 0;

  public slots:
    void PageControl1Change(int tab);
    void PageControlUnitsChange(int tab);
    void PageControlwpnsChange(int tab);
    void PageControlMainChange(int tab);
    void ListBox1Click();
    void BitBtnFindUCClick();
    void BitBtn1Click();
    void ListBoxUnitsClick();
    void ListBoxPlatoonsClick();
    void ListBoxCompaniesClick();
    void BitBtn2Click();
    void Button2Click();
    void ButtonPlCheckClick();
    void ListBoxIndUnitFindClick();
    void BitBtn3Click();
    void ListBoxWpns1Click();
    void BitBtn4Click();
    void ListBoxWpnsClassesClick();
    void BitBtnUnusedWeponDeleteClick();
    void SpeedButtonloadClick();
    void SpeedButtonSaveClick();
    void SpeedButtonPrintClick();
    void SpeedButtonprinterfontClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Status(const std::string& text);
    CheckProgress Progress();
    static void Show(QPlainTextEdit* memo, const ReportLines& lines);

    std::function<void()> openChanged_;
    QFont printerFont_;
    std::string lastOpened_;
};

} // namespace oobeditor
