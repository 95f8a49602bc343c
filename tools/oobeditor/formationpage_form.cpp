/*
 * Builds the Qt widgets for the formation page model and passes user input to it. Typing goes to
 * SetFormationBox and a click to the matching pick function; both then call the changed_ callback.
 * Render copies the model's boxes and labels back into the widgets. Nothing here calls Render, so
 * the owner of the page has to do so once the model has changed.
 */
#include "tools/oobeditor/formationpage_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/forms/text_form.h"
#include "tools/oobeditor/pagewidgets_form.h"

namespace oobeditor {

// The edits are created first because the rows below take them from the array, whereas labels are
// created as they are laid out. The callback must hold a callable, since the handlers call it
// without a test and an empty std::function throws.
TFormationsPage::TFormationsPage(std::function<void()> changed, QWidget* parent)
    : QWidget(parent), changed_(std::move(changed)) {
    auto* layout = new QHBoxLayout(this);
    FormationListBox = new QListWidget(this);
    FormationListBox->setObjectName(QStringLiteral("FormationListBox"));
    FormationListBox->setFixedWidth(FormationListBox->fontMetrics().averageCharWidth() * 22 + 30);
    layout->addWidget(FormationListBox);

    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    for (int b = 0; b < kFormationBoxes; ++b) {
        edits[size_t(b)] = MakeEdit(kFormationBoxSpecs[size_t(b)], area);
        // textEdited is emitted for the user's typing but not for setText, so a text set by the
        // program does not come back as an edit.
        connect(edits[size_t(b)], &QLineEdit::textEdited, this, [this, b](const QString& text) {
            // The model may store something other than what was typed, such as "5" for "05" in the
            // page box.
            SetFormationBox(b, forms::FromQt(text));
            changed_();
        });
    }
    // These two boxes need more than their text changes: the type box acts on losing the focus,
    // slot 1 on a key release. See eventFilter.
    edits[FormType]->installEventFilter(this);
    edits[FormSlot1]->installEventFilter(this);
    edits[FormAvail]->setToolTip(QStringLiteral(
        "(if there is a 100 before the number, the formation is made unavailable - to the AI)"));
    edits[FormSlot1]->setToolTip(QStringLiteral("MUST be a unit"));
    edits[FormSlot1 + 1]->setToolTip(QStringLiteral("Formation = 1000 + subformation number"));
    auto caption = [&](int box) {
        return MakeLabel(QString::fromLatin1(kFormationBoxSpecs[size_t(box)].caption), area);
    };
    auto label = [&](int l, const QString& text, const QString& widest) {
        labels[size_t(l)] = MakeLabel(text, area, widest);
        return labels[size_t(l)];
    };
    auto pick = [&](const QString& hint, std::function<void()> click) {
        SpeedButton* b = MakePickButton(hint, area);
        // click is captured by copy because the connection outlives this constructor, while the
        // helper lambdas that capture by reference are used only inside it.
        connect(b, &QToolButton::clicked, this, [this, click] {
            click();
            changed_();
        });
        return b;
    };
    const QString widestName = QStringLiteral("Guerrilla Hvy Inf Squad WW");

    auto* top = new QHBoxLayout;
    QLabel* number = label(FormNamelabel, QStringLiteral("Formation 001"), QString());
    QFont bold = number->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    number->setFont(bold);
    number->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("Formation 0000")));
    top->addWidget(number);
    top->addWidget(edits[FormName]);
    top->addStretch(1);
    column->addLayout(top);

    auto* fields = new QGridLayout;
    // Shared by namedRow and the loops below; each must move it on after filling a row, or the
    // next row would land in the same cells.
    int row = 0;
    FormPickNationBtn = pick(QStringLiteral("Choose which nation"), FormPickNationBtnClick);
    FormCatPickBtn =
        pick(QStringLiteral("The Default page lets the game choose the page by the type of the unit "
                            "in slot 1"),
             FormCatPickBtnClick);
    FormTypePickBtn = pick(QString(), FormTypePickBtnClick);
    // Box, pick button and name label of a row. The rows are added one by one, not in a loop,
    // because the two date rows go between the nation and the purchase page.
    const std::tuple<int, SpeedButton*, int> named[] = {{FormNation, FormPickNationBtn, FormNationLabel},
                                                        {FormPage, FormCatPickBtn, FormCatLabel},
                                                        {FormType, FormTypePickBtn, FormTypeLabel}};
    auto namedRow = [&](const std::tuple<int, SpeedButton*, int>& n) {
        const auto [box, button, l] = n;
        fields->addWidget(caption(box), row, 0);
        fields->addWidget(edits[size_t(box)], row, 1);
        fields->addWidget(button, row, 2);
        fields->addWidget(label(l, QString(), widestName), row, 3, 1, 2);
        ++row;
    };
    namedRow(named[0]);
    // Month and year share a row under the month box's caption; the year boxes have an empty
    // caption in kFormationBoxSpecs.
    for (auto [month, year] : {std::pair{FormMonthAvail, FormAvail}, {FormMonthUnAvail, FormUntil}}) {
        fields->addWidget(caption(month), row, 0);
        fields->addWidget(edits[size_t(month)], row, 1);
        fields->addWidget(edits[size_t(year)], row, 2, 1, 2, Qt::AlignLeft);
        ++row;
    }
    namedRow(named[1]);
    namedRow(named[2]);
    for (int box : {FormExpMod, FormMoraleMod}) {
        fields->addWidget(caption(box), row, 0);
        fields->addWidget(edits[size_t(box)], row, 1);
        ++row;
    }
    // Matches the bounds of the year boxes: 0 to 120 stands for 1900 to 2020.
    fields->addWidget(
        MakeLabel(QStringLiteral("NB - Year Fields index 0=>1900 50=>1950 100=>2000 120=>2020"), area), row++,
        0, 1, 5);
    fields->setColumnStretch(4, 1);
    column->addLayout(fields);
    column->addWidget(label(LabelCo, QString(),
                            QStringLiteral("Company type formation (is allowed sub-formations of platoons or "
                                           "sections) W")));
    column->addSpacing(6);

    auto* slotGrid = new QGridLayout;
    for (int s = 0; s < 10; ++s) {
        slotGrid->addWidget(caption(FormSlot1 + s), s, 0);
        slotGrid->addWidget(edits[size_t(FormSlot1 + s)], s, 1);
        // The slot functions count from 1, while the grid rows and label offsets count from 0. The
        // handlers copy this number, as the loop is long over when a button is pressed.
        const int slot = s + 1;
        SpeedButton* b = pick(s == 0 ? QStringLiteral("slot 1 MUST be a unit - NOT a formation")
                                     : QStringLiteral("Right click to pick formation"),
                              [slot] { FormSlotPickBtnClick(slot, false); });
        // Slot 6 breaks the pattern: its button is FormSlot6Btn, while slot 5 has
        // FormSlot5PickBtn. A lookup by object name has to allow for that.
        b->setObjectName(slot == 6 ? QStringLiteral("FormSlot6Btn")
                                   : QStringLiteral("FormSlot%1PickBtn").arg(slot));
        // The pick helper connects the left click only, so this handler has to call changed_
        // itself. Slot 1 is connected too, but FormSlotPickBtnClick returns at once for its right
        // button.
        connect(b, &SpeedButton::rightPressed, this, [this, slot] {
            FormSlotPickBtnClick(slot, true);
            changed_();
        });
        slotPickButtons[size_t(s)] = b;
        slotGrid->addWidget(b, s, 2);
        slotGrid->addWidget(label(Formslot1Label + s, QString(), QStringLiteral("155mm Howitzers")), s, 3);
        // Starts with the same "Unit" that ResetFormationPage puts into the model.
        slotGrid->addWidget(
            label(Form01TypeLabel + s, QStringLiteral("Unit"), QStringLiteral("ERROR - form in plt! W")), s,
            4);
        slotGrid->addWidget(
            label(Form01DateLabel + s, QString(), QStringLiteral("ERROR - form in slot 1! W")), s, 5);
    }
    slotGrid->setColumnStretch(6, 1);
    column->addLayout(slotGrid);

    auto* totals = new QHBoxLayout;
    totals->addWidget(MakeLabel(QStringLiteral("Total units : "), area));
    totals->addWidget(label(TotalCount, QStringLiteral("0"), QStringLiteral("0000")));
    totals->addSpacing(24);
    totals->addWidget(MakeLabel(QStringLiteral("Template men : "), area));
    totals->addWidget(label(LabelTotalCrew, QStringLiteral("0"), QStringLiteral("000000")));
    totals->addStretch(1);
    column->addLayout(totals);
    column->addStretch(1);
    layout->addWidget(area, 1);
}

// Runs before the edit itself sees the event. The base class result is returned so that the event
// still reaches the edit; returning true would swallow it, and the edit would miss its own focus
// loss. By the time a key is released, the text typed on the press has already gone to the model
// through textEdited.
bool TFormationsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edits[FormType] && event->type() == QEvent::FocusOut) {
        FormTypeEditExit();
        changed_();
    } else if (watched == edits[FormSlot1] && event->type() == QEvent::KeyRelease) {
        FormSlot1EditKeyUp();
        changed_();
    }
    return QWidget::eventFilter(watched, event);
}

// Goes through both arrays from end to end without testing for null, so a new FormationBox or
// FormationLabel needs its widget made in the constructor.
void TFormationsPage::Render() {
    for (int b = 0; b < kFormationBoxes; ++b)
        ShowBox(edits[size_t(b)], formationPage.boxes[size_t(b)]);
    for (int l = 0; l < kFormationLabels; ++l)
        ShowLabel(labels[size_t(l)], formationPage.labels[size_t(l)]);
}

} // namespace oobeditor
