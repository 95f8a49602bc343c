/*
 * Lets the user pick one nation from a sorted list and leaves its number in chosenNation, with -1
 * for no pick. The constructor builds an empty list; FillNationList loads it from the shared slots
 * and writes the sorted rows back into them. A click records the number stored in the item, and a
 * double click does the same before pressing OK. OK accepts even when nothing was clicked, so a
 * caller has to check for -1 after an accepted dialog too.
 */
#include "tools/controlpanel/nationpick_form.h"

#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "platform/forms/text_form.h"
#include "tools/controlpanel/settings.h"

namespace controlpanel {

TFormNationPick::TFormNationPick(NationList& nations, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      nations_(nations) {
    setWindowTitle(QStringLiteral("Pick Nation"));
    setFixedSize(560, 330);
    ListView1 = new QListWidget(this);
    ListView1->setGeometry(8, 8, 544, 276);
    // Names run down the columns, as a list view in list style shows them.
    ListView1->setViewMode(QListView::ListMode);
    ListView1->setFlow(QListView::TopToBottom);
    ListView1->setWrapping(true);
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setSortingEnabled(true);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setGeometry(368, 294, 88, 28);
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setGeometry(464, 294, 88, 28);
    connect(ListView1, &QListWidget::itemClicked, this, &TFormNationPick::ListView1Click);
    connect(ListView1, &QListWidget::itemDoubleClicked, this, &TFormNationPick::ListView1DblClick);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormNationPick::ButtonCancelClick);
}

void TFormNationPick::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; resetting on those would drop a pick already made.
    if (!event->spontaneous()) chosenNation = -1;
}

void TFormNationPick::FillNationList() {
    ListView1->clear();
    for (const NationDataStruct& slot : nations_.Slots()) {
        if (!slot.inUse) continue;
        auto* item = new QListWidgetItem(forms::ToQt(slot.name));
        // Sorting separates the row from the slot order, so the item carries its slot's number
        // itself.
        item->setData(Qt::UserRole, slot.number);
        ListView1->addItem(item);
    }
    // Rows are final only once the last item is in: "B" added first sits at row 0, and a later "A"
    // moves it to row 1. Hence a second pass rather than storing rows while adding.
    for (int row = 0; row < ListView1->count(); ++row)
        nations_.SetPosition(ListView1->item(row)->data(Qt::UserRole).toInt(), row);
}

void TFormNationPick::ListView1Click(QListWidgetItem* item) {
    if (item) chosenNation = item->data(Qt::UserRole).toInt();
}

void TFormNationPick::ListView1DblClick(QListWidgetItem* item) {
    if (!item) return;
    ListView1Click(item);
    ButtonOK->click();
}

void TFormNationPick::ButtonCancelClick() {
    chosenNation = -1;
    reject();
}

} // namespace controlpanel
