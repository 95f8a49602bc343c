#include "tools/scenutil/changeunit_form.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/forms/text_form.h"
#include "tools/scenutil/scenutilmain_form.h"

namespace scenutil {

TFormCUD::TFormCUD(TFormScenutilMain& main, QWidget* parent)
    : QWidget(parent, Qt::Window), window(std::make_unique<ChangeUnitWindow>(*main.fixer)), main_(main) {
    setWindowTitle(QStringLiteral("Change Unit Data"));
    resize(860, 520);
    auto* grid = new QGridLayout(this);
    ComboBoxNatSel = new QComboBox(this);
    ComboBoxNatSel->addItems({QStringLiteral("Player 0"), QStringLiteral("Player 1")});
    CheckListBoxUnit = new QListWidget(this);
    CheckBoxShowProblemUnits = new QCheckBox(QStringLiteral("Show Only Problem Units"), this);
    CheckBoxShowProblemUnits->setToolTip(
        QStringLiteral("Show only units of this nation marked as possible problem units"));
    ListBoxTargetTypes = new QListWidget(this);
    CheckBoxShowOnlyProblemClasses = new QCheckBox(QStringLiteral("Show Only Problem Unit Classes"), this);
    CheckBoxKeepUnitNames = new QCheckBox(QStringLiteral("Keep Existing Unit Names"), this);
    CheckBoxKeepUnitNames->setToolTip(
        QStringLiteral("Keep the existing scenario name (do not replace with OOB unit name)"));
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setToolTip(QStringLiteral("Execute changes"));
    BitBtnClose = new QPushButton(QStringLiteral("Close"), this);
    BitBtnClose->setToolTip(QStringLiteral("Close this form"));

    auto* unitDetails = new QVBoxLayout;
    LabelName1 = new QLabel(this);
    Labelclass1 = new QLabel(this);
    unitDetails->addWidget(LabelName1);
    unitDetails->addWidget(Labelclass1);
    for (QLabel*& l : Labelweapona) {
        l = new QLabel(this);
        unitDetails->addWidget(l);
    }
    Labelcrew1 = new QLabel(this);
    LabelCost1 = new QLabel(this);
    unitDetails->addWidget(Labelcrew1);
    unitDetails->addWidget(LabelCost1);
    unitDetails->addStretch();
    auto* typeDetails = new QVBoxLayout;
    LabelName = new QLabel(this);
    Labelclass = new QLabel(this);
    typeDetails->addWidget(LabelName);
    typeDetails->addWidget(Labelclass);
    for (QLabel*& l : Labelweapon) {
        l = new QLabel(this);
        typeDetails->addWidget(l);
    }
    Labelcrew = new QLabel(this);
    LabelCost = new QLabel(this);
    LabelOOBSlot = new QLabel(this);
    typeDetails->addWidget(Labelcrew);
    typeDetails->addWidget(LabelCost);
    typeDetails->addWidget(LabelOOBSlot);
    typeDetails->addStretch();

    grid->addWidget(ComboBoxNatSel, 0, 0);
    grid->addWidget(CheckBoxShowProblemUnits, 0, 1);
    grid->addWidget(CheckBoxShowOnlyProblemClasses, 0, 2);
    grid->addWidget(CheckBoxKeepUnitNames, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Select Unit(s) to change"), this), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Select Unit Type to change to:"), this), 1, 2, 1, 2);
    grid->addWidget(CheckListBoxUnit, 2, 0, 1, 2);
    grid->addWidget(ListBoxTargetTypes, 2, 2, 1, 2);
    grid->addLayout(unitDetails, 3, 0, 1, 2);
    grid->addLayout(typeDetails, 3, 2, 1, 2);
    grid->addWidget(BitBtnOK, 4, 2);
    grid->addWidget(BitBtnClose, 4, 3);
    grid->setRowStretch(2, 1);

    connect(ComboBoxNatSel, &QComboBox::currentIndexChanged, this, &TFormCUD::ComboBoxNatSelChange);
    connect(CheckBoxShowProblemUnits, &QCheckBox::clicked, this, &TFormCUD::CheckBoxShowProblemUnitsClick);
    connect(CheckBoxShowOnlyProblemClasses, &QCheckBox::clicked, this,
            &TFormCUD::CheckBoxShowOnlyProblemClassesClick);
    connect(CheckListBoxUnit, &QListWidget::itemClicked, this, &TFormCUD::CheckListBoxUnitClick);
    connect(CheckListBoxUnit, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int n = CheckListBoxUnit->row(item);
        if (n >= 0 && n < int(window->ticked.size()))
            window->ticked[size_t(n)] = item->checkState() == Qt::Checked;
    });
    connect(ListBoxTargetTypes, &QListWidget::itemClicked, this, &TFormCUD::ListBoxTargetTypesClick);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormCUD::BitBtnOKClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TFormCUD::BitBtnCloseClick);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFormCUD::~TFormCUD() = default;

void TFormCUD::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TFormCUD::FormShow() {
    FillUnitLists();
}

void TFormCUD::FillUnitLists() {
    window->side = ComboBoxNatSel->currentIndex() == 1 ? 1 : 0;
    window->showProblemUnits = CheckBoxShowProblemUnits->isChecked();
    window->showProblemClasses = CheckBoxShowOnlyProblemClasses->isChecked();
    window->FillUnitLists();
    ShowLists();
}

void TFormCUD::ShowLists() {
    {
        const QSignalBlocker block(CheckListBoxUnit);
        CheckListBoxUnit->clear();
        for (size_t n = 0; n < window->unitLines.size(); ++n) {
            auto* item = new QListWidgetItem(forms::ToQt(window->unitLines[n]), CheckListBoxUnit);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(window->ticked[n] ? Qt::Checked : Qt::Unchecked);
        }
        CheckListBoxUnit->setCurrentRow(window->selectedUnit);
    }
    ListBoxTargetTypes->clear();
    for (const std::string& l : window->typeLines)
        ListBoxTargetTypes->addItem(forms::ToQt(l));
    ListBoxTargetTypes->setCurrentRow(window->selectedType);
    ShowUnitDetails();
    ShowTypeDetails();
}

void TFormCUD::ShowUnitDetails() {
    const UnitDetails& d = window->unitDetails;
    LabelName1->setText(forms::ToQt(d.name));
    Labelclass1->setText(forms::ToQt(d.unitClass));
    for (size_t k = 0; k < 4; ++k)
        Labelweapona[k]->setText(forms::ToQt(d.weapons[k]));
    Labelcrew1->setText(forms::ToQt(d.men));
    LabelCost1->setText(forms::ToQt(d.cost));
}

void TFormCUD::ShowTypeDetails() {
    const TypeDetails& d = window->typeDetails;
    const bool any = window->selectedType >= 0;
    LabelName->setText(any ? forms::ToQt(d.name) : QString());
    Labelclass->setText(any ? forms::ToQt(d.unitClass) : QString());
    for (size_t k = 0; k < 4; ++k)
        Labelweapon[k]->setText(any ? forms::ToQt(d.weapons[k]) : QString());
    Labelcrew->setText(any ? forms::ToQt(d.men) : QString());
    LabelCost->setText(any ? forms::ToQt(d.cost) : QString());
    LabelOOBSlot->setText(any ? forms::ToQt(d.oobSlot) : QString());
}

void TFormCUD::ComboBoxNatSelChange() {
    FillUnitLists();
}

void TFormCUD::CheckBoxShowProblemUnitsClick() {
    FillUnitLists();
}

void TFormCUD::CheckBoxShowOnlyProblemClassesClick() {
    // Problem classes come from the problem units: any click, ticking or unticking, shows only those.
    CheckBoxShowProblemUnits->setChecked(true);
    FillUnitLists();
}

void TFormCUD::CheckListBoxUnitClick() {
    window->UnitClick(CheckListBoxUnit->currentRow());
    ShowUnitDetails();
}

void TFormCUD::ListBoxTargetTypesClick() {
    window->TypeClick(ListBoxTargetTypes->currentRow());
    ShowTypeDetails();
}

void TFormCUD::BitBtnOKClick() {
    window->keepNames = CheckBoxKeepUnitNames->isChecked();
    window->OkClick();
    ShowLists();
    main_.RefreshGrid();
}

void TFormCUD::BitBtnCloseClick() {
    close();
}

} // namespace scenutil
