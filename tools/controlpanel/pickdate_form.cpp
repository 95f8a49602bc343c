/*
 * Offers a month and a year in two drop-down lists with OK and Cancel. It keeps no result of its
 * own: a caller sets and reads the current index of the two public boxes, and the dialog only
 * reports accepted or rejected.
 */
#include "tools/controlpanel/pickdate_form.h"

#include <QComboBox>
#include <QPushButton>

#include "tools/controlpanel/settings.h"

namespace controlpanel {

TFormPickDate::TFormPickDate(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Select Battle Date"));
    setFixedSize(260, 100);
    ComboBoxMonth = new QComboBox(this);
    ComboBoxMonth->setGeometry(12, 14, 130, 24);
    for (const char* m : kMonthNames)
        ComboBoxMonth->addItem(QString::fromLatin1(m));
    ComboBoxYear = new QComboBox(this);
    ComboBoxYear->setGeometry(152, 14, 96, 24);
    // Years count from 1900, so 41 would show as 1941, and the entry at index i stands for
    // kFirstYear + i.
    for (int y = kFirstYear; y <= kLastYear; ++y)
        ComboBoxYear->addItem(QString::number(1900 + y));
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setGeometry(64, 60, 88, 28);
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setGeometry(160, 60, 88, 28);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace controlpanel
