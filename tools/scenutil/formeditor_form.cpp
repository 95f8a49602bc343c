/*
 * Builds a two-tab dialog over a FormationEditor, which holds the rules and the results while the
 * widgets only show them. A slot passes the widget's text or row to the editor, lets it work on
 * the records, then copies the editor's fields back into the widgets. The leader grid takes a
 * shorter path: its model writes typed text straight into the editor's cells, so saving has
 * nothing to collect first. After the editor refills that grid, the model must be refreshed or the
 * view keeps old text. The editor's step therefore comes before the widgets' step in each slot
 * that has both.
 */
#include "tools/scenutil/formeditor_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/forms/text_form.h"
#include "tools/scenutil/gridview_form.h"
#include "tools/scenutil/leaderrandom_form.h"
#include "tools/scenutil/renationalise_form.h"
#include "tools/scenutil/scenutilmain_form.h"

namespace scenutil {

namespace {

// The field refuses typing but still takes setText from code, which is how ShowFormationDetails
// fills it. The parent owns it.
QLineEdit* ReadOnly(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// One width in pixels per leader column, in column order. They are lower bounds: MakeGridView
// widens a column whose title needs more, so a 45 under a title that needs 60 becomes 60.
constexpr int kLeaderWidths[kLeaderColumns] = {60, 50, 110, 45, 90, 45, 45, 55, 55, 55, 45, 50, 110, 70, 60};

} // namespace

// main.fixer is dereferenced in the initialiser list, so it must be set before this dialog is
// built. The editor must also exist before the body runs, because leaderModel keeps a reference to
// its leaders grid.
TFormFormeditor::TFormFormeditor(TFormScenutilMain& main, QWidget* parent)
    : QDialog(parent), editor(std::make_unique<FormationEditor>(*main.fixer)), main_(main) {
    setWindowTitle(QStringLiteral("Formations Editor"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(820, 560);
    auto* top = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    top->addWidget(PageControl1);

    // The page starts without a parent; addTab hands it to PageControl1, which then owns it and
    // the widgets on it.
    auto* forms = new QWidget;
    auto* fgrid = new QGridLayout(forms);
    CheckListBoxforms = new QListWidget(forms);
    PanelFormname = new QLabel(forms);
    PanelFormname->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ListBoxSubUnits = new QListWidget(forms);
    // The leader's name and rank are shown here only; they are edited on the Leaders tab.
    EditShowleaderID = ReadOnly(forms);
    EditShowleadername = ReadOnly(forms);
    EditShowleadername->setMaxLength(16);
    EditShowleaderrank = ReadOnly(forms);
    EditShowleaderrankString = ReadOnly(forms);
    EditFormName = new QLineEdit(forms);
    // The editor keeps 15 characters of a formation name, so "The Very Long Platoon Name" would be
    // stored as "The Very Long P". The limit stops the typing at the same point.
    EditFormName->setMaxLength(15);
    EditCmdUnitID = ReadOnly(forms);
    EditCmdUnitName = ReadOnly(forms);
    ComboBoxFormLevel = new QComboBox(forms);
    // The slots pass on the index of the chosen item, never its text, so the order of kLevelItems
    // is what gives each item its level.
    for (const char* item : kLevelItems)
        ComboBoxFormLevel->addItem(QString::fromLatin1(item));
    BitBtnChecked = new QPushButton(QStringLiteral("Update Checked to level"), forms);
    BitBtnChecked->setToolTip(QStringLiteral("Update all CHECKED formations to the above level"));
    SpeedButton1 = new QPushButton(QStringLiteral("Save leader data"), forms);
    SpeedButton1->setToolTip(QStringLiteral("Save leader data"));
    SpeedButtonSetFormationname = new QPushButton(QStringLiteral("Store name and level"), forms);
    SpeedButtonSetFormationname->setToolTip(QStringLiteral("Save leader data"));
    ButtonOK = new QPushButton(QStringLiteral("OK"), forms);
    fgrid->addWidget(CheckListBoxforms, 0, 0, 10, 1);
    fgrid->addWidget(PanelFormname, 0, 1, 1, 3);
    fgrid->addWidget(ListBoxSubUnits, 1, 1, 1, 3);
    fgrid->addWidget(new QLabel(QStringLiteral("Leader ID"), forms), 2, 1);
    fgrid->addWidget(EditShowleaderID, 2, 2);
    fgrid->addWidget(new QLabel(QStringLiteral("Name"), forms), 3, 1);
    fgrid->addWidget(EditShowleadername, 3, 2, 1, 2);
    fgrid->addWidget(new QLabel(QStringLiteral("Rank"), forms), 4, 1);
    fgrid->addWidget(EditShowleaderrank, 4, 2);
    fgrid->addWidget(EditShowleaderrankString, 4, 3);
    fgrid->addWidget(new QLabel(QStringLiteral("Formation Name"), forms), 5, 1);
    fgrid->addWidget(EditFormName, 5, 2, 1, 2);
    fgrid->addWidget(new QLabel(QStringLiteral("Command Unit"), forms), 6, 1);
    fgrid->addWidget(EditCmdUnitID, 6, 2);
    fgrid->addWidget(EditCmdUnitName, 6, 3);
    fgrid->addWidget(new QLabel(QStringLiteral("Formation Level"), forms), 7, 1);
    fgrid->addWidget(ComboBoxFormLevel, 7, 2, 1, 2);
    fgrid->addWidget(BitBtnChecked, 8, 1);
    fgrid->addWidget(SpeedButtonSetFormationname, 8, 2);
    fgrid->addWidget(SpeedButton1, 8, 3);
    fgrid->addWidget(ButtonOK, 9, 3);
    fgrid->setColumnStretch(0, 2);
    fgrid->setColumnStretch(3, 1);
    fgrid->setRowStretch(1, 1);
    PageControl1->addTab(forms, QStringLiteral("Formations"));

    auto* leaders = new QWidget;
    auto* lbox = new QVBoxLayout(leaders);
    auto* tools = new QHBoxLayout;
    SpeedButtonSaveLeader = new QPushButton(QStringLiteral("Save leader data"), leaders);
    SpeedButtoncancelleader =
        new QPushButton(QStringLiteral("Reset leader changes to last saved values"), leaders);
    SpeedButtonRenat = new QPushButton(QStringLiteral("Renationalise"), leaders);
    SpeedButtonRenat->setToolTip(QStringLiteral("Block change nation ID to new nationality"));
    SpeedButtonRandomLeaders = new QPushButton(QStringLiteral("Ratings"), leaders);
    SpeedButtonLeaderSearch = new QPushButton(QStringLiteral("Find Leader"), leaders);
    EditLeaderFind = new QLineEdit(leaders);
    // The list's type is spelled out because push buttons and a line edit in plain braces have no
    // common type to deduce.
    for (QWidget* w :
         std::initializer_list<QWidget*>{SpeedButtonSaveLeader, SpeedButtoncancelleader, SpeedButtonRenat,
                                         SpeedButtonRandomLeaders, SpeedButtonLeaderSearch, EditLeaderFind})
        tools->addWidget(w);
    lbox->addLayout(tools);
    // The model holds a reference to this grid, not a copy, so it must not be used once the editor
    // is gone.
    leaderModel = new GridModel(editor->leaders, this);
    StringGridLeaders =
        MakeGridView(leaders, leaderModel,
                     std::vector<int>(std::begin(kLeaderWidths), std::end(kLeaderWidths)), [](int column) {
                         // Only the name column has a length limit. The other columns accept free
                         // text, and numbers are parsed and held in range when the leaders are
                         // saved.
                         return column == kLeaderColName ? ColumnEditor{15, {}} : ColumnEditor{};
                     });
    lbox->addWidget(StringGridLeaders, 1);
    PageControl1->addTab(leaders, QStringLiteral("Leaders"));

    connect(CheckListBoxforms, &QListWidget::itemClicked, this, &TFormFormeditor::CheckListBoxformsClick);
    // Carries a tick into editor->checked, which is what UpdateCheckedToLevel works from. The
    // signal also fires for changes made by code, so FillFormationList has to block it. row()
    // gives -1 for an item that is not in the list, hence the lower bound.
    connect(CheckListBoxforms, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int f = CheckListBoxforms->row(item);
        if (f >= 0 && f < kEditorFormations) editor->checked[size_t(f)] = item->checkState() == Qt::Checked;
    });
    connect(SpeedButtonSetFormationname, &QPushButton::clicked, this,
            &TFormFormeditor::SpeedButtonSetFormationnameClick);
    connect(BitBtnChecked, &QPushButton::clicked, this, &TFormFormeditor::BitBtnCheckedClick);
    connect(ListBoxSubUnits, &QListWidget::itemDoubleClicked, this,
            &TFormFormeditor::ListBoxSubUnitsDblClick);
    // This button sits on the Formations tab but shares the slot of the Leaders tab: it saves the
    // leader grid, not the read-only fields next to it.
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormFormeditor::SpeedButtonSaveLeaderClick);
    connect(SpeedButtonSaveLeader, &QPushButton::clicked, this, &TFormFormeditor::SpeedButtonSaveLeaderClick);
    connect(SpeedButtoncancelleader, &QPushButton::clicked, this,
            &TFormFormeditor::SpeedButtoncancelleaderClick);
    connect(SpeedButtonRenat, &QPushButton::clicked, this, &TFormFormeditor::SpeedButtonRenatClick);
    connect(SpeedButtonRandomLeaders, &QPushButton::clicked, this,
            &TFormFormeditor::SpeedButtonRandomLeadersClick);
    connect(SpeedButtonLeaderSearch, &QPushButton::clicked, this,
            &TFormFormeditor::SpeedButtonLeaderSearchClick);
    // Accepting only closes the dialog. Name and level are stored by their own button, and leader
    // cells by either save button.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Members are destroyed before the QDialog base deletes its children, so without these deletes the
// view and the model would outlive the grid they refer to. The view goes before its model.
// Deleting a child takes it off its parent's list, so the base does not delete it again.
TFormFormeditor::~TFormFormeditor() {
    // The leader view reads the editor's grid while it goes: it goes first.
    delete PageControl1;
    delete leaderModel;
}

void TFormFormeditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The editor goes first, because the formation lines and leader cells that the next two steps
// display come from it.
void TFormFormeditor::FormShow() {
    editor->Show();
    FillFormationList();
    leaderModel->Refresh();
}

// Rebuilds the list from the editor's lines, ticks and selection. It also empties the unit list
// and the name panel, so a caller that wants details shown must call ShowFormationDetails
// afterwards, not before.
void TFormFormeditor::FillFormationList() {
    // Each item is in the list from its construction, so setFlags would already emit itemChanged
    // while the item is still unticked. The handler would then write false into editor->checked
    // just before that value is read for setCheckState, and the ticks would be lost.
    const QSignalBlocker block(CheckListBoxforms);
    const int row = editor->selectedFormation;
    CheckListBoxforms->clear();
    for (size_t f = 0; f < editor->formationLines.size(); ++f) {
        auto* item = new QListWidgetItem(forms::ToQt(editor->formationLines[f]), CheckListBoxforms);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(editor->checked[f] ? Qt::Checked : Qt::Unchecked);
    }
    // A negative row means no formation is selected. Setting the current row emits no itemClicked,
    // so this does not fill the details.
    if (row >= 0) CheckListBoxforms->setCurrentRow(row);
    ListBoxSubUnits->clear();
    PanelFormname->clear();
}

// Copies what the editor last worked out and computes nothing itself. The editor's own
// ShowFormationDetails, or a change that updates the same fields, must have run before.
void TFormFormeditor::ShowFormationDetails() {
    ListBoxSubUnits->clear();
    for (const std::string& l : editor->subUnitLines)
        ListBoxSubUnits->addItem(forms::ToQt(l));
    PanelFormname->setText(forms::ToQt(editor->panelFormname));
    EditShowleaderID->setText(forms::ToQt(editor->leaderId));
    EditShowleadername->setText(forms::ToQt(editor->leaderName));
    EditShowleaderrank->setText(forms::ToQt(editor->leaderRank));
    EditShowleaderrankString->setText(forms::ToQt(editor->leaderRankText));
    EditFormName->setText(forms::ToQt(editor->formName));
    EditCmdUnitID->setText(forms::ToQt(editor->commandUnitId));
    EditCmdUnitName->setText(forms::ToQt(editor->commandUnitName));
    ComboBoxFormLevel->setCurrentIndex(editor->levelItem);
}

// The list has one line per formation in number order, so the row is the formation number.
void TFormFormeditor::CheckListBoxformsClick() {
    editor->ShowFormationDetails(CheckListBoxforms->currentRow());
    ShowFormationDetails();
}

// Does nothing until a formation is selected both in the editor and in the list. The list is
// refilled first because that clears the panel and unit list, which the details then fill again
// with the stored, possibly shortened, name.
void TFormFormeditor::SpeedButtonSetFormationnameClick() {
    if (editor->selectedFormation < 0 || CheckListBoxforms->currentRow() < 0) return;
    editor->SetFormationNameAndLevel(forms::FromQt(EditFormName->text()), ComboBoxFormLevel->currentIndex());
    FillFormationList();
    ShowFormationDetails();
}

// Applies the level chosen in the combo box to each ticked formation, whether or not it is the
// selected one. The selected one may be among them, so its details are shown again; with no
// selection there are none to show.
void TFormFormeditor::BitBtnCheckedClick() {
    editor->UpdateCheckedToLevel(ComboBoxFormLevel->currentIndex());
    FillFormationList();
    if (editor->selectedFormation >= 0) ShowFormationDetails();
}

// The editor decides whether the unit on that line has a leader row to go to. For a unit with
// leader number 4000, currentTab stays 0 and the dialog stays on this tab.
void TFormFormeditor::ListBoxSubUnitsDblClick() {
    editor->SubUnitDoubleClick(ListBoxSubUnits->currentRow());
    if (editor->currentTab != 1) return;
    PageControl1->setCurrentIndex(1);
    ShowLeaderCell();
}

// leaderCurrentRow counts the title row, while model rows start at the first record. Leader 1 is
// thus grid row 2 and model row 1.
void TFormFormeditor::ShowLeaderCell() {
    const QModelIndex cell = leaderModel->index(editor->leaderCurrentRow - 1, editor->leaderCurrentColumn);
    StringGridLeaders->setCurrentIndex(cell);
    StringGridLeaders->scrollTo(cell, QAbstractItemView::PositionAtTop);
    StringGridLeaders->setFocus();
}

void TFormFormeditor::SpeedButtonSaveLeaderClick() {
    editor->SaveLeaderData();
}

// Refilling from the records drops typed text that was not saved: a rank typed as 3 over a stored
// 10 reads 10 again.
void TFormFormeditor::SpeedButtoncancelleaderClick() {
    editor->FillLeaderGrid();
    leaderModel->Refresh();
}

// Borrows the main form's dialog and switches off two of its options while it is open. Only the
// leaders are changed from here; units keep their nation.
void TFormFormeditor::SpeedButtonRenatClick() {
    TFormRenationalise& nation = *main_.FormRenationalise;
    nation.CheckBoxIDTag->setEnabled(false);
    nation.CheckBoxChangeVictoryHexes->setEnabled(false);
    if (nation.exec() == QDialog::Accepted) {
        editor->RenationaliseLeaders(nation.Choice());
        leaderModel->Refresh();
    }
    // Runs after a cancel as well, because the dialog belongs to main_ and would otherwise keep
    // the options disabled for its next use.
    nation.CheckBoxIDTag->setEnabled(true);
    nation.CheckBoxChangeVictoryHexes->setEnabled(true);
}

// After a cancel nothing is touched. Otherwise the editor catches up first, then the leader view
// is reset, and the main form's grid is redrawn too.
void TFormFormeditor::SpeedButtonRandomLeadersClick() {
    if (main_.FormLeaderRandom->exec() != QDialog::Accepted) return;
    editor->AfterRatings();
    leaderModel->Refresh();
    main_.RefreshGrid();
}

// Each click goes on from the previous hit and wraps round to leader 0 after the last one. With no
// match the view stays where it is.
void TFormFormeditor::SpeedButtonLeaderSearchClick() {
    if (editor->LeaderSearch(forms::FromQt(EditLeaderFind->text()))) ShowLeaderCell();
}

} // namespace scenutil
