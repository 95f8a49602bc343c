// The scenario utility's main window.
#include "tools/scenutil/scenutilmain_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/forms/application_form.h"
#include "platform/forms/text_form.h"
#include "tools/scenutil/bulkedits.h"
#include "tools/scenutil/changeunit_form.h"
#include "tools/scenutil/errorlist_form.h"
#include "tools/scenutil/formeditor_form.h"
#include "tools/scenutil/gridview_form.h"
#include "tools/scenutil/leaderrandom_form.h"
#include "tools/scenutil/problemlist_form.h"
#include "tools/scenutil/renameunits_form.h"
#include "tools/scenutil/renationalise_form.h"
#include "tools/scenutil/scenariodata_form.h"
#include "tools/scenutil/searchicon_form.h"
#include "tools/scenutil/startup.h"

namespace scenutil {

namespace {

// The parent owns the button and deletes it. Without a hint the button has no tool tip.
QPushButton* Button(QWidget* parent, const char* caption, const char* hint = nullptr) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    if (hint) b->setToolTip(QString::fromLatin1(hint));
    return b;
}

QLabel* Bold(QWidget* parent, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* Panel(QWidget* parent, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumHeight(24);
    return l;
}

// A flat list of one column whose texts cannot be edited in place; FillList gives it its rows.
QTreeWidget* SlotList(QWidget* parent, const char* title) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(1);
    list->setHeaderLabels({QString::fromLatin1(title)});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

// Replaces all rows while the list is hidden and its updates are off, and adds the new items in
// one batch, so a long list is not redrawn row by row. The rebuild drops the current row.
void FillList(QTreeWidget* list, const std::vector<std::string>& texts) {
    list->setUpdatesEnabled(false);
    list->hide();
    list->clear();
    QList<QTreeWidgetItem*> items;
    for (size_t i = 0; i < texts.size(); ++i) {
        auto* item = new QTreeWidgetItem(QStringList{forms::ToQt(texts[i])});
        // The row's index in the texts travels with the item; the click handlers hand it to the
        // renumber object to say which slot was meant.
        item->setData(0, Qt::UserRole, int(i));
        items.push_back(item);
    }
    list->addTopLevelItems(items);
    list->show();
    list->setUpdatesEnabled(true);
}

// The grid's in-place editors, chosen by the column's title: the name up to 15 characters of any
// kind, the nation up to two digits, the id tag up to three.
ColumnEditor FixerColumnEditor(int column) {
    // The editor is chosen by title, so columns may change places, but a changed title must be
    // changed here too or the column falls back to the default editor. The column must be a valid
    // index into the titles, as it is not checked.
    const std::string title = kFixerTitles[size_t(column)];
    if (title == "Name*") return {15, {}};
    if (title == "OOB*") return {0, QStringLiteral("00")};
    if (title == "id tag*") return {0, QStringLiteral("000")};
    return {};
}

} // namespace

TFormScenutilMain::TFormScenutilMain() {
    setWindowTitle(QStringLiteral("Missionwright Scenario Utility for WinKFTRV V1.21"));
    resize(872, 669);
    // FormCreate: hints, the game's data, the key preview, the fixer's lists and grid.
    forms::SetHints(true, 500);
    // The fixer and the slot lists work on the game's data, so it is started before either object
    // is made.
    StartGameData();
    // Installed on the application, since a filter on the window alone would not see keys that go
    // to its child widgets. The destructor takes it off again.
    qApp->installEventFilter(this);
    fixer = std::make_unique<Fixer>();
    renumber = std::make_unique<RenumberTab>();

    auto* top = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    top->addWidget(PageControl1);
    // The pages are made without a parent because addTab hands them to the tab widget, which
    // deletes them with everything on them.
    TabSheetRenumber = new QWidget;
    TabSheetFixer = new QWidget;
    PageControl1->addTab(TabSheetRenumber, QStringLiteral("Renumber"));
    PageControl1->addTab(TabSheetFixer, QStringLiteral("Scenario Fixer"));
    BuildRenumberTab();
    // The grid's model is bound to the fixer's grid here, so the fixer must already exist.
    BuildFixerTab();
    PageControl1->setCurrentWidget(TabSheetFixer);

    FillScenarioNames();
    SetFixerButtonsEnabled(false);
    // Load stays off until a click in the slot list lets ListBoxScennamesClick ask the fixer
    // whether it may be used.
    ButtonTest->setEnabled(false);
    FillSlotLists();
    ShowFixerState();

    // The dialogs are made once and reused, so they can keep their contents between openings. They
    // have this window as parent as well as a smart pointer; the pointers are members and go
    // before the base class deletes its children, so each dialog is deleted once.
    FormRenationalise = std::make_unique<TFormRenationalise>(this);
    FormScenRenameUnits = std::make_unique<TFormScenRenameUnits>(this);
    FormScenarioData = std::make_unique<TFormScenarioData>(*fixer, this);
    FormFormeditor = std::make_unique<TFormFormeditor>(*this, this);
    FormSearchIcon = std::make_unique<TFormSearchIcon>(*this, this);
    FormLeaderRandom = std::make_unique<TFormLeaderRandom>(this);
    FormListProblemUnits = std::make_unique<TFormListProblemUnits>(*fixer, this);
    FormCUD = std::make_unique<TFormCUD>(*this, this);
    FormScenErrorList = std::make_unique<TFormScenErrorList>(this);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFormScenutilMain::~TFormScenutilMain() {
    // Taken off first, so no key reaches the filter while the things it acts on are being removed.
    qApp->removeEventFilter(this);
    // The views read the fixer's grid while they go: they go first.
    FormFormeditor.reset();
    FormCUD.reset();
    // This deletes both pages and with them the report grid, so the view is gone before its model.
    // The model is deleted by hand because the base class would get to it only after the members,
    // and the fixer whose grid it reads is one of them.
    delete PageControl1;
    delete reportModel;
}

// Lays the tab out in three columns: source slots, action buttons, target slots. The buttons are
// never disabled here, so a click reaches the renumber object whatever has been chosen.
void TFormScenutilMain::BuildRenumberTab() {
    auto* grid = new QGridLayout(TabSheetRenumber);
    ListViewMoveSource = SlotList(TabSheetRenumber, "Scenarios");
    ListViewMoveTarget = SlotList(TabSheetRenumber, "Target Slots");
    PanelSourceScenario = Panel(TabSheetRenumber, "No source");
    PaneltargetSlot = Panel(TabSheetRenumber, "No target");
    SpeedButtonDeleteScenario = Button(TabSheetRenumber, "Delete", "DELETE the selected scenario");
    QFont bold = SpeedButtonDeleteScenario->font();
    bold.setBold(true);
    SpeedButtonDeleteScenario->setFont(bold);
    SpeedButtonMoveScen = Button(TabSheetRenumber, "Move ->", "Move Scenario to new slot");
    SpeedButtonCopyScen =
        Button(TabSheetRenumber, "Copy ->", "Make a copy of the scenario in the selected lot");
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButtonMoveScen);
    buttons->addWidget(SpeedButtonCopyScen);
    buttons->addSpacing(30);
    buttons->addWidget(SpeedButtonDeleteScenario);
    buttons->addStretch();
    grid->addWidget(PanelSourceScenario, 0, 0);
    grid->addWidget(PaneltargetSlot, 0, 2);
    grid->addWidget(ListViewMoveSource, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(ListViewMoveTarget, 1, 2);
    // itemClicked answers to the mouse; moving the current row with the arrow keys alone does not
    // change the chosen source or target.
    connect(ListViewMoveSource, &QTreeWidget::itemClicked, this, &TFormScenutilMain::ListViewMoveSourceClick);
    connect(ListViewMoveTarget, &QTreeWidget::itemClicked, this, &TFormScenutilMain::ListViewMoveTargetClick);
    connect(SpeedButtonDeleteScenario, &QPushButton::clicked, this,
            &TFormScenutilMain::SpeedButtonDeleteScenarioClick);
    connect(SpeedButtonMoveScen, &QPushButton::clicked, this, &TFormScenutilMain::SpeedButtonMoveScenClick);
    connect(SpeedButtonCopyScen, &QPushButton::clicked, this, &TFormScenutilMain::SpeedButtonCopyScenClick);
}

// Stacks the slot list and report, the row of tools and the unit grid. The grid has the stretch
// factor, so it takes the height gained when the window grows.
void TFormScenutilMain::BuildFixerTab() {
    auto* page = new QVBoxLayout(TabSheetFixer);
    auto* upper = new QHBoxLayout;
    page->addLayout(upper);

    auto* slotColumn = new QVBoxLayout;
    ListBoxScennames = new QListWidget(TabSheetFixer);
    // Three columns of slot texts, read down then across.
    ListBoxScennames->setFlow(QListView::TopToBottom);
    ListBoxScennames->setWrapping(true);
    ListBoxScennames->setResizeMode(QListView::Adjust);
    ListBoxScennames->setUniformItemSizes(true);
    ListBoxScennames->setGridSize(QSize(150, 16));
    ListBoxScennames->setMinimumSize(360, 150);
    slotColumn->addWidget(ListBoxScennames);
    auto* loadRow = new QHBoxLayout;
    ButtonTest = Button(TabSheetFixer, "Load", "Load a Scenario to Fix");
    LabelSelected = new QLabel(QStringLiteral("None Selected"), TabSheetFixer);
    loadRow->addWidget(ButtonTest);
    loadRow->addWidget(LabelSelected, 1);
    slotColumn->addLayout(loadRow);
    upper->addLayout(slotColumn, 3);

    auto* report = new QGridLayout;
    report->addWidget(Bold(TabSheetFixer, "Scenario Report"), 0, 0, 1, 2);
    LabelLoaded = new QLabel(TabSheetFixer);
    report->addWidget(LabelLoaded, 1, 0, 1, 2);
    report->addWidget(new QLabel(QStringLiteral("Nation 1"), TabSheetFixer), 2, 0);
    LabelNat1Name = new QLabel(TabSheetFixer);
    report->addWidget(LabelNat1Name, 2, 1);
    report->addWidget(new QLabel(QStringLiteral("Nation 2"), TabSheetFixer), 3, 0);
    LabelNat2Name = new QLabel(TabSheetFixer);
    report->addWidget(LabelNat2Name, 3, 1);
    report->addWidget(new QLabel(QStringLiteral("Battle Date"), TabSheetFixer), 4, 0);
    LabelBattleDate = new QLabel(TabSheetFixer);
    report->addWidget(LabelBattleDate, 4, 1);
    LabelLength = new QLabel(QStringLiteral("Length"), TabSheetFixer);
    report->addWidget(LabelLength, 5, 0, 1, 2);
    report->addWidget(Bold(TabSheetFixer, "Scenario Name"), 6, 0);
    EditScenarioName = new QLineEdit(TabSheetFixer);
    EditScenarioName->setMaxLength(33);
    report->addWidget(EditScenarioName, 6, 1);
    EditNameSearch = new QLineEdit(TabSheetFixer);
    SpeedButton1 = Button(TabSheetFixer, "Name Search", "Search for Unit Name in scenario");
    report->addWidget(EditNameSearch, 7, 0);
    report->addWidget(SpeedButton1, 7, 1);
    // The warning and its button are laid out in any case; RefreshGrid shows or hides the pair as
    // the fixer finds problems.
    LabelProblem = new QLabel(QStringLiteral("Problem Unit(s) Found"), TabSheetFixer);
    LabelProblem->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    SpeedButtonproblemList =
        Button(TabSheetFixer, "List Problem Units", "List Units that appear to have problems");
    report->addWidget(LabelProblem, 8, 0);
    report->addWidget(SpeedButtonproblemList, 8, 1);
    upper->addLayout(report, 2);

    auto* buttons = new QHBoxLayout;
    SpeedButtonEdit = Button(TabSheetFixer, "Nation", "Renationalise units, flags and victory hexes");
    SpeedButtonRename = Button(TabSheetFixer, "Rename", "Rename units (search and Replace)");
    SpeedButtonScenariodata = Button(TabSheetFixer, "Scenario", "Edit Scenario data");
    SpeedButtonScenFormationEdit = Button(TabSheetFixer, "Formations", "Edit Formation and leader data");
    SpeedButtonIconSearch = Button(TabSheetFixer, "Icon Search", "Search for and/or replace Icons");
    SpeedButtonRandomLeaders =
        Button(TabSheetFixer, "Ratings", "Adjust Morale, Experience and leader ratings");
    SpeedButtonCUD = Button(TabSheetFixer, "Change", "Change Unit Data");
    SpeedButtonSave = Button(TabSheetFixer, "Save", "Save your changes");
    for (QPushButton* b :
         {SpeedButtonEdit, SpeedButtonRename, SpeedButtonScenariodata, SpeedButtonScenFormationEdit,
          SpeedButtonIconSearch, SpeedButtonRandomLeaders, SpeedButtonCUD, SpeedButtonSave})
        buttons->addWidget(b);
    buttons->addStretch();
    // The standard close button of the forms, with its Alt+C.
    BitBtnClose = Button(TabSheetFixer, "&Close");
    buttons->addWidget(BitBtnClose);
    page->addLayout(buttons);

    // The model reads the fixer's own grid, so a change made by the fixer or a bulk edit appears
    // once RefreshGrid has run.
    reportModel = new GridModel(fixer->grid, this);
    StringGridReport =
        MakeGridView(TabSheetFixer, reportModel, std::vector<int>(kFixerWidths.begin(), kFixerWidths.end()),
                     FixerColumnEditor);
    page->addWidget(StringGridReport, 1);

    // This signal follows the keyboard as well as the mouse, and also setCurrentRow called from
    // code. That is why the places that set the row themselves block the list's signals first.
    connect(ListBoxScennames, &QListWidget::itemSelectionChanged, this,
            &TFormScenutilMain::ListBoxScennamesClick);
    connect(ListBoxScennames, &QListWidget::itemDoubleClicked, this,
            &TFormScenutilMain::ListBoxScennamesDblClick);
    connect(ButtonTest, &QPushButton::clicked, this, &TFormScenutilMain::ButtonTestClick);
    connect(SpeedButtonSave, &QPushButton::clicked, this, &TFormScenutilMain::SpeedButtonSaveClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormScenutilMain::SpeedButton1Click);
    connect(SpeedButtonEdit, &QPushButton::clicked, this, &TFormScenutilMain::SpeedButtonEditClick);
    connect(SpeedButtonRename, &QPushButton::clicked, this, &TFormScenutilMain::SpeedButtonRenameClick);
    connect(SpeedButtonScenariodata, &QPushButton::clicked, this,
            &TFormScenutilMain::SpeedButtonScenariodataClick);
    connect(SpeedButtonScenFormationEdit, &QPushButton::clicked, this,
            &TFormScenutilMain::SpeedButtonScenFormationEditClick);
    connect(SpeedButtonIconSearch, &QPushButton::clicked, this,
            &TFormScenutilMain::SpeedButtonIconSearchClick);
    connect(SpeedButtonRandomLeaders, &QPushButton::clicked, this,
            &TFormScenutilMain::SpeedButtonRandomLeadersClick);
    connect(SpeedButtonCUD, &QPushButton::clicked, this, &TFormScenutilMain::SpeedButtonCUDClick);
    connect(SpeedButtonproblemList, &QPushButton::clicked, this,
            &TFormScenutilMain::SpeedButtonproblemListClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TFormScenutilMain::BitBtnCloseClick);
}

// Switches the tools that work on a loaded scenario. The list repeats the one in BuildFixerTab, so
// a new tool button has to be added to both; Load, Name Search and Close are not governed by it.
void TFormScenutilMain::SetFixerButtonsEnabled(bool on) {
    for (QPushButton* b :
         {SpeedButtonEdit, SpeedButtonRename, SpeedButtonScenariodata, SpeedButtonScenFormationEdit,
          SpeedButtonIconSearch, SpeedButtonRandomLeaders, SpeedButtonCUD, SpeedButtonSave})
        b->setEnabled(on);
}

void TFormScenutilMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

// Starts each showing of the main window without old test results. It needs the error list form,
// which the constructor has made by the time the window can be shown.
void TFormScenutilMain::FormShow() {
    FormScenErrorList->Memo1->clear();
    FormScenErrorList->hide();
}

// Only the release that starts an action is swallowed by returning true; all other events, the key
// presses among them, go on to their widget.
bool TFormScenutilMain::eventFilter(QObject* watched, QEvent* event) {
    // The window sees every key of its widgets first: Alt+A loads, Alt+T tests all slots, when the
    // letter is released. Alt counts when it was held as the letter went down, whichever key is
    // let go first.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the events of the whole program, so objects that are no widgets and widgets
    // of other windows are passed over. Auto-repeat is skipped so that a held key cannot start an
    // action over and over.
    if (!widget || widget->window() != this || key->isAutoRepeat() ||
        (key->key() != Qt::Key_A && key->key() != Qt::Key_T))
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        // Covers Alt let go before the letter: Alt down, A down, Alt up, A up ends in a release
        // without the Alt modifier, but the A is remembered here and still loads. A press without
        // Alt clears the memory.
        altLetter_ = (key->modifiers() & Qt::AltModifier) ? key->key() : 0;
        return QWidget::eventFilter(watched, event);
    }
    const bool alt = (key->modifiers() & Qt::AltModifier) || altLetter_ == key->key();
    // Cleared before the action starts, because TestAllScenarios processes events and the filter
    // can be entered again while it runs.
    altLetter_ = 0;
    if (!alt) return QWidget::eventFilter(watched, event);
    if (key->key() == Qt::Key_A)
        ButtonTestClick();
    else
        TestAllScenarios();
    return true;
}

// Both lists are filled from the same items, so a row means the same slot on either side. The
// panels are set again too, as the renumber object may hold other texts after a change.
void TFormScenutilMain::FillSlotLists() {
    FillList(ListViewMoveSource, renumber->items);
    FillList(ListViewMoveTarget, renumber->items);
    PanelSourceScenario->setText(forms::ToQt(renumber->sourcePanel));
    PaneltargetSlot->setText(forms::ToQt(renumber->targetPanel));
}

void TFormScenutilMain::FillScenarioNames() {
    // A selection signal during the rebuild would run ListBoxScennamesClick and change the fixer's
    // selected slot, so signals stay blocked until the function returns. The list has no row
    // chosen afterwards; a caller that wants one must set it.
    const QSignalBlocker block(ListBoxScennames);
    fixer->FillScenarioNames();
    ListBoxScennames->clear();
    for (const std::string& t : fixer->scenarioNames)
        ListBoxScennames->addItem(forms::ToQt(t));
}

// Has to follow every change to the fixer's grid. It also keeps the problem warning in step with
// the fixer's flag.
void TFormScenutilMain::RefreshGrid() {
    reportModel->Refresh();
    LabelProblem->setVisible(fixer->problemFound);
    SpeedButtonproblemList->setVisible(fixer->problemFound);
}

// Copies the fixer's state into the window in one direction only. The scenario name field is
// overwritten as well, so a typed name must be stored in the fixer before this is called.
void TFormScenutilMain::ShowFixerState() {
    LabelSelected->setText(forms::ToQt(fixer->labelSelected));
    LabelLoaded->setText(forms::ToQt(fixer->labelLoaded));
    LabelNat1Name->setText(forms::ToQt(fixer->nation1Name));
    LabelNat2Name->setText(forms::ToQt(fixer->nation2Name));
    LabelBattleDate->setText(forms::ToQt(fixer->battleDate));
    LabelLength->setText(forms::ToQt(fixer->lengthText));
    EditScenarioName->setText(forms::ToQt(fixer->scenarioName));
    SetFixerButtonsEnabled(fixer->buttonsEnabled);
    RefreshGrid();
}

void TFormScenutilMain::ListViewMoveSourceClick() {
    // Without a current item nothing is chosen and the panel repeats the earlier source.
    if (QTreeWidgetItem* item = ListViewMoveSource->currentItem())
        renumber->ClickSource(item->data(0, Qt::UserRole).toInt());
    PanelSourceScenario->setText(forms::ToQt(renumber->sourcePanel));
}

void TFormScenutilMain::ListViewMoveTargetClick() {
    if (QTreeWidgetItem* item = ListViewMoveTarget->currentItem())
        renumber->ClickTarget(item->data(0, Qt::UserRole).toInt());
    PaneltargetSlot->setText(forms::ToQt(renumber->targetPanel));
}

namespace {

// After a Renumber change: both lists and the fixer's slot list rebuilt; the loaded slot stays.
void AfterSlotChange(TFormScenutilMain& w, bool changed) {
    // If nothing changed, the lists are left alone and keep their selection and scroll position.
    if (!changed) return;
    w.FillSlotLists();
    w.FillScenarioNames();
}

} // namespace

void TFormScenutilMain::SpeedButtonDeleteScenarioClick() {
    // Delete, move and copy follow one pattern: the renumber object acts on the slots clicked
    // before, and its result says whether the lists must be rebuilt.
    AfterSlotChange(*this, renumber->DeleteClick());
}

void TFormScenutilMain::SpeedButtonMoveScenClick() {
    AfterSlotChange(*this, renumber->MoveClick());
}

void TFormScenutilMain::SpeedButtonCopyScenClick() {
    AfterSlotChange(*this, renumber->CopyClick());
}

void TFormScenutilMain::BitBtnCloseClick() {
    // The change window is opened without blocking this one, so it can still be open here and is
    // closed first.
    if (FormCUD && FormCUD->isVisible()) FormCUD->close();
    close();
}

void TFormScenutilMain::ListBoxScennamesClick() {
    // The row is -1 when nothing is current and is passed on as it is; the fixer answers with the
    // label text and whether Load may be used.
    fixer->ListClick(ListBoxScennames->currentRow());
    LabelSelected->setText(forms::ToQt(fixer->labelSelected));
    ButtonTest->setEnabled(fixer->loadEnabled);
}

void TFormScenutilMain::ListBoxScennamesDblClick() {
    // The click is repeated here because a row that is already selected sends no selection signal,
    // for instance after code set it with signals blocked.
    fixer->ListClick(ListBoxScennames->currentRow());
    ButtonTestClick();
}

// Serves the Load button, the double click and Alt+A. The last two do not look at whether the
// button is enabled. The window is updated whatever the outcome of the load.
void TFormScenutilMain::ButtonTestClick() {
    fixer->Load();
    ShowFixerState();
}

void TFormScenutilMain::SpeedButtonSaveClick() {
    // Save takes the name from the fixer, so the typed text goes there first. Otherwise
    // ShowFixerState below would also put the old name back into the field.
    fixer->scenarioName = forms::FromQt(EditScenarioName->text());
    const bool saved = fixer->Save();
    if (saved) {
        FillScenarioNames();
        // The rebuild lost the selected row. It is set again with signals blocked, so that this
        // does not count as a new click on the slot.
        const QSignalBlocker block(ListBoxScennames);
        ListBoxScennames->setCurrentRow(fixer->selectedItem);
    }
    ShowFixerState();
}

void TFormScenutilMain::SpeedButton1Click() {
    // Without a match the grid keeps its current cell and the focus stays where it was.
    if (!fixer->NameSearch(forms::FromQt(EditNameSearch->text()))) return;
    // The fixer counts grid rows from 1 where the model counts from 0, so row 1 is model row 0;
    // columns are the same in both.
    const QModelIndex cell = reportModel->index(fixer->currentRow - 1, fixer->currentColumn);
    StringGridReport->setCurrentIndex(cell);
    StringGridReport->scrollTo(cell);
    StringGridReport->setFocus();
}

void TFormScenutilMain::SpeedButtonEditClick() {
    if (FormRenationalise->exec() != QDialog::Accepted) return;
    // The choice is read only after OK, since a cancelled dialog still holds the one from an
    // earlier run.
    ApplyRenationalise(FormRenationalise->Choice(), *fixer);
    RefreshGrid();
}

void TFormScenutilMain::SpeedButtonRenameClick() {
    if (FormScenRenameUnits->exec() != QDialog::Accepted) return;
    std::string from = forms::FromQt(FormScenRenameUnits->EditTargetName->text());
    std::string to = forms::FromQt(FormScenRenameUnits->EditNewName->text());
    RenameUnits(from, to, *fixer);
    // Both texts are written back after the call, so the dialog opens next time with them as
    // RenameUnits left them.
    FormScenRenameUnits->EditTargetName->setText(forms::ToQt(from));
    FormScenRenameUnits->EditNewName->setText(forms::ToQt(to));
    RefreshGrid();
}

void TFormScenutilMain::SpeedButtonScenariodataClick() {
    // The result is not looked at: on OK the dialog has already stored the values in the scenario
    // record itself.
    FormScenarioData->exec();
}

void TFormScenutilMain::SpeedButtonScenFormationEditClick() {
    FormFormeditor->exec();
}

void TFormScenutilMain::SpeedButtonIconSearchClick() {
    // Opened with show and not exec, so the main window stays usable beside it. A second click
    // only brings the open window to the front.
    if (!FormSearchIcon->isVisible()) FormSearchIcon->show();
    FormSearchIcon->raise();
}

void TFormScenutilMain::SpeedButtonRandomLeadersClick() {
    if (FormLeaderRandom->exec() != QDialog::Accepted) return;
    // The dialog is not given the fixer, so the rating columns are brought up to date here first,
    // and only then is the grid redrawn.
    fixer->RefreshRatingColumns();
    RefreshGrid();
}

void TFormScenutilMain::SpeedButtonCUDClick() {
    if (!FormCUD->isVisible()) FormCUD->show();
    FormCUD->raise();
    // Besides coming to the front, the window asks for the keyboard focus, so typing can start at
    // once.
    FormCUD->activateWindow();
}

void TFormScenutilMain::SpeedButtonproblemListClick() {
    if (!FormListProblemUnits->isVisible()) FormListProblemUnits->show();
    FormListProblemUnits->raise();
}

// Runs the fixer over the slots and follows it in this window through two callbacks: the first
// brings the list and report up to date, the second adds a line to the error list. The old lines
// are cleared first.
void TFormScenutilMain::TestAllScenarios() {
    FormScenErrorList->Memo1->clear();
    FormScenErrorList->show();
    // Each line shows as soon as it is found, and the window repaints between two slots.
    fixer->TestAllScenarios(
        [this] {
            // Setting the row would otherwise call ListClick on the fixer in the middle of its own
            // run.
            const QSignalBlocker block(ListBoxScennames);
            ListBoxScennames->setCurrentRow(fixer->selectedItem);
            ShowFixerState();
            // Lets the windows repaint while the loop is busy. Waiting input is delivered too, so
            // handlers of this window can run between two slots.
            QCoreApplication::processEvents();
        },
        [this](const std::string& line) { FormScenErrorList->Memo1->appendPlainText(forms::ToQt(line)); });
    {
        const QSignalBlocker block(ListBoxScennames);
        // Puts the list on the slot the fixer has selected at the end of the run, again without a
        // click being reported.
        ListBoxScennames->setCurrentRow(fixer->selectedItem);
    }
    ShowFixerState();
    // Shown once more because it may have been closed while events were processed during the run.
    FormScenErrorList->show();
    FormScenErrorList->raise();
}

} // namespace scenutil
