/*
 * Asks for a unit name to look for and the name to put in its place; it changes no unit itself,
 * and the entered texts stay in the two edits after OK or Cancel has closed the dialog.
 */
#include "tools/scenutil/renameunits_form.h"

#include <QGridLayout>
#include <QLabel>

namespace scenutil {

TFormScenRenameUnits::TFormScenRenameUnits(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Rename Units"));
    auto* grid = new QGridLayout(this);
    EditTargetName = new QLineEdit(this);
    EditNewName = new QLineEdit(this);
    // Both names are held to 15 characters, for typed and pasted text alike.
    EditTargetName->setMaxLength(15);
    EditNewName->setMaxLength(15);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    grid->addWidget(new QLabel(QStringLiteral("Change any"), this), 0, 0);
    grid->addWidget(EditTargetName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("(case Ignored)"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    grid->addWidget(EditNewName, 1, 1);
    grid->addWidget(ButtonOK, 2, 1);
    grid->addWidget(ButtonCancel, 2, 2);
    // OK accepts at once, without looking at the names, so either may be empty.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace scenutil
