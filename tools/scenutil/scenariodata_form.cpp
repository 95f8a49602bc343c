/*
 * Shows the scenario record and the briefing file in one window and stores them by two separate
 * paths. Each showing reloads the controls through ReadScenarioData, so edits dropped by Cancel
 * are gone at the next opening. OK gathers the controls into a ScenarioData and lets
 * CloseScenarioDataWithOk decide whether the window may close. The briefing reaches its file only
 * through its own save button. The slot is read from the fixer at each use, so the fixer must
 * outlive the form.
 */
#include "tools/scenutil/scenariodata_form.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/forms/text_form.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/scenariodata.h"

namespace scenutil {

TFormScenarioData::TFormScenarioData(Fixer& fixer, QWidget* parent) : QDialog(parent), fixer_(fixer) {
    setWindowTitle(QStringLiteral("Scenario Data"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(560, 480);
    auto* grid = new QGridLayout(this);
    EditScenLocName = new QLineEdit(this);
    // More can be typed than is stored: the record takes the first 15 bytes at OK.
    EditScenLocName->setMaxLength(30);
    EditEndTurn = new QLineEdit(this);
    EditP1MapSide = new UpDownEdit(0, 1, this);
    EditP2MapSide = new UpDownEdit(0, 1, this);
    EditScenMonth = new UpDownEdit(1, 12, this);
    EditscenYear = new UpDownEdit(46, 120, this);
    EditScenVis = new UpDownEdit(0, 255, this);
    // The end turn is not in this list, as it is free text that is parsed only at OK.
    for (UpDownEdit* e : {EditP1MapSide, EditP2MapSide, EditScenMonth, EditscenYear, EditScenVis})
        e->SetReadOnly(true);
    MemoScenText = new QPlainTextEdit(this);
    MemoScenText->setLineWrapMode(QPlainTextEdit::NoWrap);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnsaveScenText = new QPushButton(QStringLiteral("Save Scen Text"), this);
    grid->addWidget(new QLabel(QStringLiteral("Scenario Location Name"), this), 0, 0);
    grid->addWidget(EditScenLocName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("End Turn (Length)"), this), 1, 0);
    grid->addWidget(EditEndTurn, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Map Sides"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("P1"), this), 2, 1);
    grid->addWidget(EditP1MapSide, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("0 = Left"), this), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("P2"), this), 3, 1);
    grid->addWidget(EditP2MapSide, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 4, 0);
    grid->addWidget(EditScenMonth, 4, 1);
    grid->addWidget(EditscenYear, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("Visibility"), this), 5, 0);
    grid->addWidget(EditScenVis, 5, 1);
    grid->addWidget(MemoScenText, 6, 0, 1, 4);
    grid->addWidget(BitBtnsaveScenText, 7, 0);
    grid->addWidget(ButtonOK, 7, 2);
    grid->addWidget(ButtonCancel, 7, 3);
    grid->setRowStretch(6, 1);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormScenarioData::ButtonOKClick);
    // Cancel needs no undo, because the controls write nothing to the record before OK. A briefing
    // already saved with its button stays saved.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnsaveScenText, &QPushButton::clicked, this, &TFormScenarioData::BitBtnsaveScenTextClick);
}

void TFormScenarioData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFormScenarioData::FormShow() {
    const ScenarioData d = ReadScenarioData(fixer_.loadedSlot);
    EditScenLocName->setText(forms::ToQt(d.locationName));
    EditEndTurn->setText(forms::ToQt(d.endTurn));
    EditP1MapSide->SetValue(d.mapSide[0]);
    EditP2MapSide->SetValue(d.mapSide[1]);
    EditScenMonth->SetValue(d.month);
    const YearRange years = ScenarioYearRange(d.year);
    // The limits go first so that a loaded year such as 140 lies inside them when it is set. They
    // are set anew at each opening, so a range widened for one scenario does not stay for the
    // next.
    EditscenYear->SetLimits(years.low, years.high);
    EditscenYear->SetValue(d.year);
    EditScenVis->SetValue(d.visibility);
    MemoScenText->setPlainText(forms::ToQt(d.briefing));
}

void TFormScenarioData::ButtonOKClick() {
    // The briefing member stays empty here; CloseScenarioDataWithOk does not read it.
    ScenarioData d;
    d.locationName = forms::FromQt(EditScenLocName->text());
    d.endTurn = forms::FromQt(EditEndTurn->text());
    d.mapSide[0] = EditP1MapSide->Value();
    d.mapSide[1] = EditP2MapSide->Value();
    d.month = EditScenMonth->Value();
    d.year = EditscenYear->Value();
    d.visibility = EditScenVis->Value();
    // On a refusal the window stays open with everything typed still in it.
    if (CloseScenarioDataWithOk(d)) accept();
}

void TFormScenarioData::BitBtnsaveScenTextClick() {
    // The result is not needed: SaveBriefing shows its own error box, and the dialog stays open
    // either way.
    SaveBriefing(fixer_.loadedSlot, forms::FromQt(MemoScenText->toPlainText()));
}

} // namespace scenutil
