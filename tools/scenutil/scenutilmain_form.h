// The scenario utility's main window: the "Renumber" tab (move, copy and delete of slot file sets)
// and the "Scenario Fixer" tab (one scenario in the unit grid, with the buttons that open the
// bulk edits, scenario data, formations editor and change unit windows).
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QWidget>
#include <memory>

#include "tools/scenutil/fixer.h"
#include "tools/scenutil/slots.h"

namespace scenutil {

class FixedColumnView;
class GridModel;
class TFormRenationalise;
class TFormScenRenameUnits;
class TFormScenarioData;
class TFormFormeditor;
class TFormSearchIcon;
class TFormLeaderRandom;
class TFormListProblemUnits;
class TFormCUD;
class TFormScenErrorList;

class TFormScenutilMain : public QWidget {
    Q_OBJECT
  public:
    TFormScenutilMain();
    ~TFormScenutilMain() override;

    // The fixer grid shown again after its model changed.
    void RefreshGrid();
    void FillScenarioNames();
    void FillSlotLists();

    std::unique_ptr<Fixer> fixer;
    std::unique_ptr<RenumberTab> renumber;

    QTabWidget* PageControl1;
    QWidget* TabSheetRenumber;
    QWidget* TabSheetFixer;
    // Renumber tab.
    QTreeWidget* ListViewMoveSource;
    QTreeWidget* ListViewMoveTarget;
    QLabel* PanelSourceScenario;
    QLabel* PaneltargetSlot;
    QPushButton* SpeedButtonDeleteScenario;
    QPushButton* SpeedButtonMoveScen;
    QPushButton* SpeedButtonCopyScen;
    // Fixer tab.
    QListWidget* ListBoxScennames;
    QPushButton* ButtonTest;
    QLabel* LabelSelected;
    QLabel* LabelLoaded;
    QLabel* LabelNat1Name;
    QLabel* LabelNat2Name;
    QLabel* LabelBattleDate;
    QLabel* LabelLength;
    QLineEdit* EditScenarioName;
    QLineEdit* EditNameSearch;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButtonEdit;
    QPushButton* SpeedButtonRename;
    QPushButton* SpeedButtonScenariodata;
    QPushButton* SpeedButtonScenFormationEdit;
    QPushButton* SpeedButtonIconSearch;
    QPushButton* SpeedButtonRandomLeaders;
    QPushButton* SpeedButtonCUD;
    QPushButton* SpeedButtonSave;
    QLabel* LabelProblem;
    QPushButton* SpeedButtonproblemList;
    QPushButton* BitBtnClose;
    FixedColumnView* StringGridReport;
    GridModel* reportModel;

    // The windows of the program, made after the main window in this order.
    std::unique_ptr<TFormRenationalise> FormRenationalise;
    std::unique_ptr<TFormScenRenameUnits> FormScenRenameUnits;
    std::unique_ptr<TFormScenarioData> FormScenarioData;
    std::unique_ptr<TFormFormeditor> FormFormeditor;
    std::unique_ptr<TFormSearchIcon> FormSearchIcon;
    std::unique_ptr<TFormLeaderRandom> FormLeaderRandom;
    std::unique_ptr<TFormListProblemUnits> FormListProblemUnits;
    std::unique_ptr<TFormCUD> FormCUD;
    std::unique_ptr<TFormScenErrorList> FormScenErrorList;

  public slots:
    void FormShow();
    void ListViewMoveSourceClick();
    void ListViewMoveTargetClick();
    void SpeedButtonDeleteScenarioClick();
    void SpeedButtonMoveScenClick();
    void SpeedButtonCopyScenClick();
    void BitBtnCloseClick();
    void ListBoxScennamesClick();
    void ListBoxScennamesDblClick();
    void ButtonTestClick();
    void SpeedButtonSaveClick();
    void SpeedButton1Click();
    void SpeedButtonEditClick();
    void SpeedButtonRenameClick();
    void SpeedButtonScenariodataClick();
    void SpeedButtonScenFormationEditClick();
    void SpeedButtonIconSearchClick();
    void SpeedButtonRandomLeadersClick();
    void SpeedButtonCUDClick();
    void SpeedButtonproblemListClick();
    void TestAllScenarios();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildRenumberTab();
    void BuildFixerTab();
    // Labels, buttons and grid from the fixer's state.
    void ShowFixerState();
    void SetFixerButtonsEnabled(bool on);
    int altLetter_ = 0; // the letter pressed with Alt, until it is released
};

} // namespace scenutil
