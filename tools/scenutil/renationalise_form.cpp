/*
 * Builds the modal dialog that collects two nation numbers and two switches and keeps them as one
 * value for the caller. The constructor lays out the controls and wires both buttons. OK copies
 * the controls into choice_ before it accepts, so a caller that gets Accepted from exec can read
 * Choice(); Cancel leaves the earlier choice in place.
 */
#include "tools/scenutil/renationalise_form.h"

#include <QGridLayout>
#include <QLabel>

namespace scenutil {

TFormRenationalise::TFormRenationalise(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Change Nation Number"));
    auto* grid = new QGridLayout(this);
    // These starting values show at the first opening. The main window keeps one form and runs it
    // again, so later openings show what was last entered.
    EditNatOne = new UpDownEdit(0, 99, this);
    EditNatOne->SetText("0");
    EditNatTwo = new UpDownEdit(0, 99, this);
    EditNatTwo->SetText("16");
    CheckBoxIDTag = new QCheckBox(QStringLiteral("Change ID Tag"), this);
    CheckBoxChangeVictoryHexes = new QCheckBox(QStringLiteral("Change Victory Hexes"), this);
    CheckBoxIDTag->setChecked(true);
    CheckBoxChangeVictoryHexes->setChecked(true);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    grid->addWidget(new QLabel(QStringLiteral("Change Nation"), this), 0, 0);
    grid->addWidget(EditNatOne, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 0, 2);
    grid->addWidget(EditNatTwo, 0, 3);
    grid->addWidget(CheckBoxIDTag, 1, 0, 1, 2);
    grid->addWidget(CheckBoxChangeVictoryHexes, 1, 2, 1, 2);
    grid->addWidget(ButtonOK, 2, 1);
    grid->addWidget(ButtonCancel, 2, 3);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormRenationalise::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormRenationalise::ButtonCancelClick);
}

void TFormRenationalise::ButtonOKClick() {
    choice_ = ReadRenationalise(EditNatOne->Text(), EditNatTwo->Text(), CheckBoxIDTag->isChecked(),
                                CheckBoxChangeVictoryHexes->isChecked());
    accept();
}

void TFormRenationalise::ButtonCancelClick() {
    reject();
}

} // namespace scenutil
