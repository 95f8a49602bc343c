// The Formations page: formations[currentFormation] with its ten member slots, what each slot names
// and whether it may hold it, and the totals of units and men the formation stands for. A commit
// first checks the formation's structure against its type.
#pragma once

#include <array>
#include <string>

#include "tools/oobeditor/pagemodel.h"

namespace oobeditor {

enum FormationBox : int {
    FormName,
    FormNation,
    FormMonthAvail,
    FormAvail, // from year
    FormMonthUnAvail,
    FormUntil, // until year
    FormPage,
    FormType,
    FormExpMod,
    FormMoraleMod,
    FormSlot1, // .. FormSlot1 + 9
    kFormationBoxes = FormSlot1 + 10
};

enum FormationLabel : int {
    FormNamelabel,
    FormNationLabel,
    FormCatLabel,
    FormTypeLabel,
    Formslot1Label,                         // .. + 9: what the slot names
    Form01TypeLabel = Formslot1Label + 10,  // .. + 9: unit, the sub-formation's type, or an error marker
    Form01DateLabel = Form01TypeLabel + 10, // .. + 9: a sub-formation's availability
    TotalCount = Form01DateLabel + 10,
    LabelTotalCrew,
    LabelCo, // what the formation type may hold
    kFormationLabels
};

extern const std::array<BoxSpec, kFormationBoxes> kFormationBoxSpecs;

struct FormationPage {
    std::array<EditBox, kFormationBoxes> boxes;
    std::array<TextLabel, kFormationLabels> labels;
};
extern FormationPage formationPage;

// The kind of the formation being edited: it may hold sub-formations (Company, Combat Group, Bn
// HQ), and a combat group may hold sections only.
extern bool IsCompanyType;
extern bool IsCombatGroup;
// Set while the page is filled from the table, so the type box's change does not count as an edit.
extern bool ShowingFormation;

void ResetFormationPage();

void ShowFormation();
// Reads every box, then stores them all and shows the formation again; false, with the conversion
// error shown and nothing stored, when a box holds no number.
bool SaveFormation();
void ShowSlot(int slot); // 1..10

// What a member stands for: units (0, 1, or the number of non-zero members of a sub-formation) and
// men (a unit's crew, or the crews of a sub-formation's units). Values that name no record count 0.
int Totalise(int member);
int MemberCrew(int member);

void SetFormationBox(int box, const std::string& text);
// Leaving the type box, and its change outside ShowFormation: the type's name, the kind and, when
// the type changed, every slot's labels.
void FormTypeEditExit();
// A key released in slot 1: its text becomes a unit number 0..999.
void FormSlot1EditKeyUp();
void UpdateFormationKind();
void UpdateSlotLabels(int slot);
// Whether the slot's box may stay as it is in the formation being edited (an empty or unreadable
// box becomes "0").
bool SlotAllowed(int slot);
// The type of the formation a slot value of 1000 or more names; -1 when it names none.
int FormationTypeOfSlot(int value);
// The structure rules before a commit; false, after showing the errors, when the formation may not
// be stored.
bool CheckFormation();

// The pick buttons; a slot button's right button picks a formation while the type allows them.
void FormPickNationBtnClick();
void FormCatPickBtnClick();
void FormTypePickBtnClick();
void FormSlotPickBtnClick(int slot, bool rightButton);

} // namespace oobeditor
