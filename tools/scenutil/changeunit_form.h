// "Change Unit Data": the chosen side's units to tick, the OOB unit types to change them into, the
// details of both, and OK. Not modal: it stays open beside the main window.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <memory>

#include "tools/scenutil/changeunit.h"

namespace scenutil {

class TFormScenutilMain;

class TFormCUD : public QWidget {
    Q_OBJECT
  public:
    TFormCUD(TFormScenutilMain& main, QWidget* parent = nullptr);
    ~TFormCUD() override;

    std::unique_ptr<ChangeUnitWindow> window;
    QComboBox* ComboBoxNatSel;
    QListWidget* CheckListBoxUnit;
    QCheckBox* CheckBoxShowProblemUnits;
    QListWidget* ListBoxTargetTypes;
    QCheckBox* CheckBoxShowOnlyProblemClasses;
    QCheckBox* CheckBoxKeepUnitNames;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnClose;
    QLabel* LabelName1;
    QLabel* Labelclass1;
    std::array<QLabel*, 4> Labelweapona; // Labelweapon1a .. Labelweapon4a
    QLabel* Labelcrew1;
    QLabel* LabelCost1;
    QLabel* LabelName;
    QLabel* Labelclass;
    std::array<QLabel*, 4> Labelweapon; // Labelweapon1, LabelWeapon2 .. LabelWeapon4
    QLabel* Labelcrew;
    QLabel* LabelCost;
    QLabel* LabelOOBSlot;

  public slots:
    void FormShow();
    void ComboBoxNatSelChange();
    void CheckBoxShowProblemUnitsClick();
    void CheckBoxShowOnlyProblemClassesClick();
    void CheckListBoxUnitClick();
    void ListBoxTargetTypesClick();
    void BitBtnOKClick();
    void BitBtnCloseClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FillUnitLists();
    void ShowLists();
    void ShowUnitDetails();
    void ShowTypeDetails();
    TFormScenutilMain& main_;
};

} // namespace scenutil
