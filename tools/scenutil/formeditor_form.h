// "Formations Editor": the "Formations" tab (formation list with tick boxes, the chosen formation's
// units, leader, name and level) and the "Leaders" tab (the leader grid and its tools).
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <memory>

#include "tools/scenutil/formeditor.h"

namespace scenutil {

// Declarations are enough here, since the header uses these types only through pointers and a
// reference.
class FixedColumnView;
class GridModel;
class TFormScenutilMain;

// The widget pointers are not owning: Qt deletes the widgets through their parents. The editor is
// owned here, and the destructor takes down what refers to it first.
class TFormFormeditor : public QDialog {
    Q_OBJECT
  public:
    TFormFormeditor(TFormScenutilMain& main, QWidget* parent = nullptr);
    ~TFormFormeditor() override;

    // Owns the leaders grid that leaderModel refers to, so it must outlive the model.
    std::unique_ptr<FormationEditor> editor;
    QTabWidget* PageControl1;
    QListWidget* CheckListBoxforms;
    QLabel* PanelFormname;
    QListWidget* ListBoxSubUnits;
    QLineEdit* EditShowleaderID;
    QLineEdit* EditShowleadername;
    QLineEdit* EditShowleaderrank;
    QLineEdit* EditShowleaderrankString;
    QLineEdit* EditFormName;
    QLineEdit* EditCmdUnitID;
    QLineEdit* EditCmdUnitName;
    QComboBox* ComboBoxFormLevel;
    QPushButton* BitBtnChecked;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButtonSetFormationname;
    QPushButton* ButtonOK;
    FixedColumnView* StringGridLeaders;
    // Deleted by hand in the destructor, after the view that shows it.
    GridModel* leaderModel;
    QPushButton* SpeedButtonSaveLeader;
    QPushButton* SpeedButtoncancelleader;
    QPushButton* SpeedButtonRenat;
    QPushButton* SpeedButtonRandomLeaders;
    QPushButton* SpeedButtonLeaderSearch;
    QLineEdit* EditLeaderFind;

  public slots:
    void FormShow();
    void CheckListBoxformsClick();
    void SpeedButtonSetFormationnameClick();
    void BitBtnCheckedClick();
    void ListBoxSubUnitsDblClick();
    void SpeedButtonSaveLeaderClick();
    void SpeedButtoncancelleaderClick();
    void SpeedButtonRenatClick();
    void SpeedButtonRandomLeadersClick();
    void SpeedButtonLeaderSearchClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Leaves the unit list and name panel empty; follow it with ShowFormationDetails when a
    // formation is selected.
    void FillFormationList();
    void ShowFormationDetails();
    // Goes to the editor's leaderCurrentRow and leaderCurrentColumn, so the editor must have set
    // them first.
    void ShowLeaderCell();
    // Held by reference, so the main form must outlive this dialog.
    TFormScenutilMain& main_;
};

} // namespace scenutil
