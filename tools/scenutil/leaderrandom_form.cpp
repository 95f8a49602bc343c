/*
 * Builds the ratings dialog from a table of six rows and, on OK, gathers the widgets' state into a
 * RatingsDialog for ApplyRatings. The label table, the widget rows and the rows of that structure
 * are matched by index alone, so all three must keep the same order. Cancel is wired straight to
 * reject, so it applies nothing.
 */
#include "tools/scenutil/leaderrandom_form.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/forms/text_form.h"

namespace scenutil {

namespace {

// One line of the dialog: the maximum bounds both the low and the high edit.
struct RowText {
    const char* check;
    const char* range;
    int maximum;
};
// A row's position here decides which entry of the RatingsDialog it fills, so reordering the
// labels alone would send values to the wrong rating.
constexpr RowText kRows[6] = {
    {"Unit Morale", "Use Morale Range?", 95},
    {"Unit Experience", "Use Experience Range?", 140},
    {"Leader Rally", "Use Rally Range?", 100},
    {"Leader Infantry Command", "Use Inf Command Range?", 100},
    {"Leader Armour Command", "Use Arm Command Range?", 100},
    {"Leader Artillery Command", "Use Art Command Range?", 100},
};

} // namespace

TFormLeaderRandom::TFormLeaderRandom(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Adjust Leader Ratings"));
    auto* grid = new QGridLayout(this);
    EditNatOne = new UpDownEdit(0, 99, this);
    EditNatOne->SetText("0");
    grid->addWidget(new QLabel(QStringLiteral("Change Nation"), this), 0, 0);
    grid->addWidget(EditNatOne, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("low"), this), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("high"), this), 1, 2);
    for (size_t r = 0; r < rows.size(); ++r) {
        Row& row = rows[r];
        row.on = new QCheckBox(QString::fromLatin1(kRows[r].check), this);
        row.low = new UpDownEdit(0, kRows[r].maximum, this);
        row.high = new UpDownEdit(0, kRows[r].maximum, this);
        row.range = new QCheckBox(QString::fromLatin1(kRows[r].range), this);
        row.range->setToolTip(QStringLiteral("If Unchecked, the low value is used as a fixed value"));
        row.on->setChecked(true);
        row.range->setChecked(true);
        // The starting range 50 to 65 fits below the smallest maximum of the table, 95.
        row.low->SetText("50");
        row.high->SetText("65");
        // Grid rows 0 and 1 hold the nation and the low/high headings. The last row, r = 5,
        // therefore lands on 7, and the buttons below take row 8.
        const int y = int(r) + 2;
        grid->addWidget(row.on, y, 0);
        grid->addWidget(row.low, y, 1);
        grid->addWidget(row.high, y, 2);
        grid->addWidget(row.range, y, 3);
    }
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    grid->addWidget(ButtonOK, 8, 1);
    grid->addWidget(ButtonCancel, 8, 2);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormLeaderRandom::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormLeaderRandom::ButtonOKClick() {
    RatingsDialog d;
    d.nation = EditNatOne->Text();
    for (size_t r = 0; r < rows.size(); ++r)
        d.rows[r] = {rows[r].on->isChecked(), rows[r].low->Text(), rows[r].high->Text(),
                     rows[r].range->isChecked()};
    // The high values and range flags are read from d again after this call and put back into the
    // widgets; the low values and the row check boxes are not.
    ApplyRatings(d);
    for (size_t r = 0; r < rows.size(); ++r) {
        rows[r].high->SetText(d.rows[r].high);
        rows[r].range->setChecked(d.rows[r].range);
    }
    // The dialog closes with OK, also after a message.
    accept();
}

} // namespace scenutil
