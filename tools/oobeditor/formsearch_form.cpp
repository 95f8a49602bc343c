/*
 * Builds a tabbed window of database reports and a scratch text editor, and routes clicks and tab
 * changes to the report functions. The constructor makes the controls and only then connects them;
 * each slot turns a list row into a number or starts a run, and passes the returned lines to a
 * text box through Show. Showing the window refills the lists, and some tab changes refill or
 * rerun their own tab. Slots find their target by tab index or row number, so tab order and list
 * order are part of the logic. Long runs report back through the callback made by Progress.
 */
#include "tools/oobeditor/formsearch_form.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/printing_form.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/pagemodel.h"

namespace oobeditor {

namespace {

// Lines are not wrapped, so a report line stays one line on screen and long ones scroll sideways.
// The parent owns the box; the caller still has to place it in a layout.
QPlainTextEdit* ReportBox(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette grey = memo->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    memo->setPalette(grey);
    return memo;
}

// Replaces all lines and leaves the list with no current row, so currentRow() is -1 until a row is
// set or clicked. The blocker keeps the list's own signals quiet while it is emptied and filled,
// and lifts on return.
void Fill(QListWidget* list, const std::vector<std::string>& lines) {
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& line : lines)
        list->addItem(forms::ToQt(line));
}

// Copies the texts in row order, so an index found in the result can be used directly as a list
// row.
std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i)
        items.push_back(forms::FromQt(list->item(i)->text()));
    return items;
}

// A tab holding its controls above a report box that takes the rest of the tab.
struct Tab {
    // Both pointers are borrowed: the tab control owns the page and the page owns its layout, so a
    // Tab can be passed by value and dropped.
    QWidget* page;
    QVBoxLayout* layout;
};
// Tabs are numbered in the order of these calls, and the change slots switch on those numbers.
// Inserting a tab in the middle means renumbering the cases of the matching slot.
Tab AddTab(QTabWidget* control, const char* caption) {
    auto* page = new QWidget(control);
    auto* layout = new QVBoxLayout(page);
    control->addTab(page, QString::fromLatin1(caption));
    return {page, layout};
}
// Word wrap lets a long note fold instead of forcing the window to the width of its text.
QLabel* Label(const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setWordWrap(true);
    return l;
}

// A list with its search box and button on the left of the report box.
QHBoxLayout* ListAndReport(Tab tab, QListWidget*& list, QPlainTextEdit*& memo, QLineEdit** edit = nullptr,
                           QPushButton** find = nullptr, const char* findCaption = nullptr) {
    // The list and memo pointers are filled in for the caller. edit, find and findCaption belong
    // together: only edit is tested, so a caller giving it must give the other two as well.
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    list = new QListWidget(tab.page);
    // The minimum follows the font, with room for about 36 average characters, rather than being a
    // fixed number of pixels.
    list->setMinimumWidth(list->fontMetrics().averageCharWidth() * 36);
    left->addWidget(list, 1);
    if (edit) {
        auto* search = new QHBoxLayout;
        *edit = new QLineEdit(tab.page);
        *find = new QPushButton(QString::fromLatin1(findCaption), tab.page);
        search->addWidget(*edit, 1);
        search->addWidget(*find);
        left->addLayout(search);
    }
    // The left column has no stretch while the report has 2, so extra width goes to the report.
    row->addLayout(left);
    memo = ReportBox(tab.page);
    row->addWidget(memo, 2);
    tab.layout->addLayout(row, 1);
    return row;
}

// The button goes in at the current end of the tab's layout, so this must be called before the
// report box is added for the button to stand above it. The trailing stretch keeps it at its
// natural width on the left.
QPushButton* RunButton(Tab tab, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), tab.page);
    auto* row = new QHBoxLayout;
    row->addWidget(b);
    row->addStretch(1);
    tab.layout->addLayout(row);
    return b;
}

} // namespace

// Qt::Window makes this a window of its own even when it has a parent, which then still owns it.
// All control pointers are set in this body, so no slot may run before the controls are built.
TFormFormSearch::TFormFormSearch(std::function<void()> openChanged, QWidget* parent)
    : QWidget(parent, Qt::Window), openChanged_(std::move(openChanged)) {
    setWindowTitle(QStringLiteral("Database Checking Utilities"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    top->addWidget(Button1);
    top->addWidget(new QLabel(
        QStringLiteral("Grey list panels are read-only memo components - right click for actions"), this));
    top->addStretch(1);
    outer->addLayout(top);
    PageControlMain = new QTabWidget(this);
    PageControlMain->setDocumentMode(true);
    outer->addWidget(PageControlMain, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(StatusBar1);

    // Formation checks.
    {
        Tab main = AddTab(PageControlMain, "Formation Checks");
        PageControl1 = new QTabWidget(main.page);
        main.layout->addWidget(PageControl1);
        // These calls fix the indexes used by PageControl1Change: this tab is 0, "Broken Links" is
        // 1, and so on to "Platoon In Platoon" at 7.
        ListAndReport(AddTab(PageControl1, "Check Unit Class"), ListBox1, Memo2, &EditFindUnitClass,
                      &BitBtnFindUC, "Find UC");
        Tab links = AddTab(PageControl1, "Broken Links");
        BitBtn1 = RunButton(links, "Run Search");
        Memo3 = ReportBox(links.page);
        links.layout->addWidget(Memo3, 1);
        ListAndReport(AddTab(PageControl1, "Template Unit Finder"), ListBoxUnits, Memo4);
        ListAndReport(AddTab(PageControl1, "Platoon Finder"), ListBoxPlatoons, Memo1);
        ListAndReport(AddTab(PageControl1, "Company Finder"), ListBoxCompanies, Memo5);
        Tab x3 = AddTab(PageControl1, "X3 Dates Check");
        x3.layout->addWidget(
            Label("Any formation which uses a template unit with an X3 radio code where that "
                  "tempalte unit is not available ",
                  x3.page));
        x3.layout->addWidget(
            Label("100% of the formation's lifespan will cause severe problems - any formation "
                  "listed here has such a problem",
                  x3.page));
        BitBtn2 = RunButton(x3, "Run Search");
        Memo7 = ReportBox(x3.page);
        x3.layout->addWidget(Memo7, 1);
        Tab dates = AddTab(PageControl1, "Formation Date Check");
        dates.layout->addWidget(
            Label("Check all formations for gaps (no unit available at date)", dates.page));
        dates.layout->addWidget(
            Label("This reports only highlight possible problems  -  eg a formation may be "
                  "designed to only use infantry SAM when available",
                  dates.page));
        Button2 = RunButton(dates, "Run Check");
        Memo10 = ReportBox(dates.page);
        dates.layout->addWidget(Memo10, 1);
        Tab plpl = AddTab(PageControl1, "Platoon In Platoon");
        plpl.layout->addWidget(
            Label("Check for any platoons containing platoons (which should be Companies)", plpl.page));
        ButtonPlCheck = RunButton(plpl, "Run Check");
        Memo11 = ReportBox(plpl.page);
        plpl.layout->addWidget(Memo11, 1);
    }
    // Unit checks.
    {
        Tab main = AddTab(PageControlMain, "Unit Checks");
        PageControlUnits = new QTabWidget(main.page);
        main.layout->addWidget(PageControlUnits);
        // Index 0 for PageControlUnitsChange; foreign units, orphans and bad ammo follow as 1, 2
        // and 3. Those three have no run button, because selecting the tab runs the report.
        ListAndReport(AddTab(PageControlUnits, "Find Units"), ListBoxIndUnitFind, MemoFoundUnits,
                      &EditFindUCInUC, &BitBtn3, "Find UC");
        Tab foreign = AddTab(PageControlUnits, "Find Foreign Units");
        Memo6 = ReportBox(foreign.page);
        foreign.layout->addWidget(Memo6, 1);
        Tab orphans = AddTab(PageControlUnits, "Find Orphan Unit Classes");
        orphans.layout->addWidget(
            Label("NB - Crew and assault boat are always \"orphans\" - these 2 must never "
                  "be in a formation. Barge may be (if only present as a generated unit "
                  "from a barge carrier)",
                  orphans.page));
        Memo12 = ReportBox(orphans.page);
        orphans.layout->addWidget(Memo12, 1);
        Tab ammo = AddTab(PageControlUnits, "Bad Ammo");
        ammo.layout->addWidget(
            Label("Find Units with bad ammo loads (AP ammo with no effect etc)", ammo.page));
        Memo14 = ReportBox(ammo.page);
        ammo.layout->addWidget(Memo14, 1);
    }
    // Weapon checks.
    {
        Tab main = AddTab(PageControlMain, "Weapons Check");
        PageControlwpns = new QTabWidget(main.page);
        main.layout->addWidget(PageControlwpns);
        // Index 0 for PageControlwpnsChange, followed by the classes at 1 and the unused weapons
        // at 2.
        ListAndReport(AddTab(PageControlwpns, "Find Weapon Users"), ListBoxWpns1, Memo8, &EditWpnName,
                      &BitBtn4, "Find Wpn");
        ListAndReport(AddTab(PageControlwpns, "Weapons by Class"), ListBoxWpnsClasses, Memo9);
        Tab unused = AddTab(PageControlwpns, "Find Unused Weapons");
        BitBtnUnusedWeponDelete = RunButton(unused, "Clear Unused Weapons?");
        Memo13 = ReportBox(unused.page);
        unused.layout->addWidget(Memo13, 1);
    }
    // Scratchpad.
    {
        // The fourth main page, so index 3, which PageControlMainChange tests for.
        Tab pad = AddTab(PageControlMain, "Scratchpad");
        auto* buttons = new QHBoxLayout;
        // Takes the member pointer by reference, so each call both creates the button and stores
        // it in the class.
        auto button = [&](QToolButton*& b, const char* caption) {
            b = new QToolButton(pad.page);
            b->setText(QString::fromLatin1(caption));
            buttons->addWidget(b);
        };
        button(SpeedButtonload, "Load");
        button(SpeedButtonSave, "Save");
        button(SpeedButtonPrint, "Print");
        button(SpeedButtonprinterfont, "Printer Font");
        buttons->addStretch(1);
        pad.layout->addLayout(buttons);
        // Unlike the report boxes this one stays editable and keeps the default line wrapping.
        MemoScratch = new QPlainTextEdit(pad.page);
        MemoScratch->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        MemoScratch->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QPalette white = MemoScratch->palette();
        white.setColor(QPalette::Base, Qt::white);
        MemoScratch->setPalette(white);
        pad.layout->addWidget(MemoScratch, 1);
    }

    // The window does not ask to be deleted on close, so close() only hides it; hideEvent then
    // does the bookkeeping and the texts survive until the next showing.
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    // Connected after the tabs exist, because adding the first tab to a control makes it current
    // and emits currentChanged, which would otherwise reach these slots in the middle of building.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormFormSearch::PageControl1Change);
    connect(PageControlUnits, &QTabWidget::currentChanged, this, &TFormFormSearch::PageControlUnitsChange);
    connect(PageControlwpns, &QTabWidget::currentChanged, this, &TFormFormSearch::PageControlwpnsChange);
    connect(PageControlMain, &QTabWidget::currentChanged, this, &TFormFormSearch::PageControlMainChange);
    // The lists are connected by itemClicked, which setCurrentRow does not emit. Code that moves
    // the selection must therefore call the click slot itself if it wants the report.
    connect(ListBox1, &QListWidget::itemClicked, this, &TFormFormSearch::ListBox1Click);
    connect(BitBtnFindUC, &QPushButton::clicked, this, &TFormFormSearch::BitBtnFindUCClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormFormSearch::BitBtn1Click);
    connect(ListBoxUnits, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxUnitsClick);
    connect(ListBoxPlatoons, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxPlatoonsClick);
    connect(ListBoxCompanies, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxCompaniesClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormFormSearch::BitBtn2Click);
    connect(Button2, &QPushButton::clicked, this, &TFormFormSearch::Button2Click);
    connect(ButtonPlCheck, &QPushButton::clicked, this, &TFormFormSearch::ButtonPlCheckClick);
    connect(ListBoxIndUnitFind, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxIndUnitFindClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormFormSearch::BitBtn3Click);
    connect(ListBoxWpns1, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxWpns1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormFormSearch::BitBtn4Click);
    connect(ListBoxWpnsClasses, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxWpnsClassesClick);
    connect(BitBtnUnusedWeponDelete, &QPushButton::clicked, this,
            &TFormFormSearch::BitBtnUnusedWeponDeleteClick);
    connect(SpeedButtonload, &QToolButton::clicked, this, &TFormFormSearch::SpeedButtonloadClick);
    connect(SpeedButtonSave, &QToolButton::clicked, this, &TFormFormSearch::SpeedButtonSaveClick);
    connect(SpeedButtonPrint, &QToolButton::clicked, this, &TFormFormSearch::SpeedButtonPrintClick);
    connect(SpeedButtonprinterfont, &QToolButton::clicked, this,
            &TFormFormSearch::SpeedButtonprinterfontClick);

    // The default chooser writes to font only when the dialog is accepted and returns whether it
    // was, so a replacement should keep both halves of that contract.
    chooseFont = [this](QFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this);
        if (ok) font = chosen;
        return ok;
    };
    // The first tab of every page, "Check Unit Class" with its status text.
    PageControlMain->setCurrentIndex(0);
    // Index 0 is already current after building, so these calls emit no change and run no report.
    // That is why the status text is set by hand below.
    PageControl1->setCurrentIndex(0);
    PageControlUnits->setCurrentIndex(0);
    PageControlwpns->setCurrentIndex(0);
    Status("Find formations using a particular unit class");
    move(16, 16);
    // Wide enough for the eight formation tabs, where the screen allows.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The 32 pixels are the 16 of the window's offset on the left and as much on the right: a 1024
    // pixel wide screen gives 992, a 1920 one stays at 1120. Without a primary screen the full
    // width is used.
    const int width = screen ? std::min(1120, screen->availableGeometry().width() - 32) : 1120;
    resize(width, 660);
    // Has to come after the tool buttons are made, since it also writes the caption of the font
    // button.
    SetPrinterFont(MemoScratch->font());
}

// No timeout is given, so the message stays until another one replaces it.
void TFormFormSearch::Status(const std::string& text) {
    StatusBar1->showMessage(forms::ToQt(text));
}

// Each call gives a callback with its own clock. The clock is held by a shared pointer so that the
// callback can be copied and all copies still keep to one common interval.
CheckProgress TFormFormSearch::Progress() {
    // The long runs report very often: the status and a repaint at most every 50 ms.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [this, timer](const std::string& status) {
        // Early reports are dropped, not queued. With reports at 10, 60, 90 and 120 ms, those at
        // 60 and 120 are shown: 90 comes only 30 ms after the restart. The last report of a run
        // may be dropped too, so the bar can end on an older progress text.
        if (timer->elapsed() < 50) return;
        timer->restart();
        Status(status);
        // Lets the window repaint during a run that holds the event loop. User input is held back
        // until later, so a click cannot start a second report or close the window inside the
        // first.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// Replaces the whole text, so an earlier report in the same box is gone; an empty report leaves
// the box empty.
void TFormFormSearch::Show(QPlainTextEdit* memo, const ReportLines& lines) {
    memo->setPlainText(forms::ToQt(JoinLines(lines)));
}

// The flag is set before the callback, so whoever redraws the menu there already reads the new
// state. The callback may be empty. Lists are rebuilt on each showing because the tables can have
// changed while the window was hidden.
void TFormFormSearch::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    mainWindow.checkWindowOpen = true;
    if (openChanged_) openChanged_();
    RefreshLists();
}

// Mirrors showEvent: the flag changes first, then the callback runs. A spontaneous hide comes from
// the window system and leaves the window counted as open.
void TFormFormSearch::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return; // minimised, not closed
    mainWindow.checkWindowOpen = false;
    if (openChanged_) openChanged_();
}

// Filling clears the selections, so the two class lists get row 0 back while the others are left
// with none. Nothing here emits itemClicked, so selecting those rows starts no report.
void TFormFormSearch::RefreshLists() {
    const std::vector<std::string> classes = UnitClassListLines();
    Fill(ListBox1, classes);
    Fill(ListBoxIndUnitFind, classes);
    ListBox1->setCurrentRow(0);
    ListBoxIndUnitFind->setCurrentRow(0);
    // Emptied because its report belonged to the previous selection. Apart from this box and
    // Memo6, the report boxes keep their old text.
    Memo2->clear();
    SelectedClass = 0;
    Fill(ListBoxUnits, FillTemplateUnitList());
    Fill(ListBoxPlatoons, FillPlatoonList());
    Fill(ListBoxCompanies, FillCompanyList());
    Show(Memo6, ListForeignUnits());
    Fill(ListBoxWpns1, FillWeaponList());
    Fill(ListBoxWpnsClasses, FillWeaponClassList());
}

// Refilling on tabs 2 to 4 picks up changed names but drops the selected row. Tab 0 is not
// refilled, so its row stays as it was. Quick lookups wait for a row, and of the whole-database
// checks only the X3 one starts by itself; the rest wait for their buttons.
void TFormFormSearch::PageControl1Change(int tab) {
    switch (tab) {
    case 0:
        Status("Find formations using a particular unit class");
        break;
    case 1:
        Status("Find Formations with broken links (unit or sub-formation)");
        break;
    case 2:
        Status("Find any Formations which use the specified unit as a template unit");
        Fill(ListBoxUnits, FillTemplateUnitList());
        break;
    case 3:
        Status("Find any Coy type Formations which use the specified platoon as a subordinate formation");
        Fill(ListBoxPlatoons, FillPlatoonList());
        break;
    case 4:
        Status("Find All Coys and list subordinate platoons");
        Fill(ListBoxCompanies, FillCompanyList());
        break;
    case 5:
        Status("Find all formations with an X3 template unit where dates conflict");
        // Calls the button's slot directly, so opening the tab and pressing "Run Search" give the
        // same result.
        BitBtn2Click();
        break;
    default:
        break;
    }
}

void TFormFormSearch::PageControlUnitsChange(int tab) {
    switch (tab) {
    case 0:
        Status("Find all units of this class in the Unit database");
        break;
    case 1:
        Status("list all units which are not assigned to the current nationality");
        // Run again on each visit, although RefreshLists has already filled it, so the box follows
        // changes made while the window is open.
        Show(Memo6, ListForeignUnits());
        break;
    case 2:
        Status("list all unit classes which are not assigned to any formation (orphans)");
        Show(Memo12, FindOrphanUnitClasses(Progress()));
        // The progress reports have overwritten the description during the run, so it is put back
        // once the result is shown.
        Status("list all unit classes which are not assigned to any formation (orphans)");
        break;
    case 3:
        Status("list all units with bad ammo loads (innefective HEAT etc)");
        Show(Memo14, FindBadAmmo());
        break;
    default:
        break;
    }
}

// Tabs 0 and 1 only refill their lists, which clears the selection; tab 2 runs the full search on
// each visit, which is also how its text is renewed after a deletion.
void TFormFormSearch::PageControlwpnsChange(int tab) {
    switch (tab) {
    case 0:
        Status("Find all users of a particular weapon ID");
        Fill(ListBoxWpns1, FillWeaponList());
        break;
    case 1:
        Status("Find all Weapons of a specified Weapon Class in the weapons D/B");
        Fill(ListBoxWpnsClasses, FillWeaponClassList());
        break;
    case 2:
        Status("Find all Weapons which are unused");
        Show(Memo13, ListUnusedWeapons(Progress()));
        // Restores the description that the progress texts replaced.
        Status("Find all Weapons which are unused");
        break;
    default:
        break;
    }
}

// Only the Scratchpad sets a text. Going to another main page keeps the last message, since the
// inner tab control there has not changed.
void TFormFormSearch::PageControlMainChange(int tab) {
    if (tab == 3) Status("Use as you like - e.g. for a to-do list");
}

void TFormFormSearch::ListBox1Click() {
    // The row is the class number itself, counted from 0, unlike the unit and weapon lists, which
    // count from 1. With no current row, currentRow() is -1 and class 0 is used.
    SelectedClass = std::max(0, ListBox1->currentRow());
    Show(Memo2, ListFormationsUsingClass(SelectedClass));
}

// The search works on a copy of the list texts and is also given the current row. A negative
// result means no match and leaves the selection and the report as they are.
void TFormFormSearch::BitBtnFindUCClick() {
    const int row =
        FindInList(Items(ListBox1), ListBox1->currentRow(), forms::FromQt(EditFindUnitClass->text()));
    if (row < 0) return;
    ListBox1->setCurrentRow(row);
    // Called by hand because setting the row emits no click; it also brings SelectedClass into
    // step with the new row.
    ListBox1Click();
}

void TFormFormSearch::BitBtn1Click() {
    // The time is formatted here, in the user's system locale, and handed on as finished text for
    // the report.
    const QString now = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    Show(Memo3, RunBrokenLinkSearch(forms::FromQt(now)));
}

void TFormFormSearch::ListBoxUnitsClick() {
    // Units are numbered from 1, so row 0 is unit 1 and row 9 is unit 10. With no current row this
    // gives 0. The list must stay in table order: sorting it would report on the wrong unit.
    const int unit = ListBoxUnits->currentRow() + 1;
    if (IsNamedUnit(unit)) Show(Memo4, ShowTemplateUnitUse(unit));
}

void TFormFormSearch::ListBoxPlatoonsClick() {
    // After a refill there may be no current item, so the pointer is tested before its text is
    // read. Lines marked invalid are skipped, but they still occupy a row and so keep the
    // numbering right for the lines after them.
    const QListWidgetItem* item = ListBoxPlatoons->currentItem();
    if (!item || IsInvalidListLine(forms::FromQt(item->text()))) return;
    Show(Memo1, ShowPlatoonUse(ListBoxPlatoons->currentRow() + 1));
}

void TFormFormSearch::ListBoxCompaniesClick() {
    const QListWidgetItem* item = ListBoxCompanies->currentItem();
    if (!item || IsInvalidListLine(forms::FromQt(item->text()))) return;
    // The row plus 1 is the company's number in this list, so row 4 asks for number 5.
    Show(Memo5, ShowCompanyMembers(ListBoxCompanies->currentRow() + 1));
}

// Reached from the button and from PageControl1Change when its tab is opened.
void TFormFormSearch::BitBtn2Click() {
    Show(Memo7, CheckX3Dates());
}

void TFormFormSearch::Button2Click() {
    // The report is complete before Show runs, so the old text stays visible during the run while
    // only the status bar moves.
    Show(Memo10, FormationDateCheck(Progress()));
}

void TFormFormSearch::ButtonPlCheckClick() {
    Show(Memo11, PlatoonInPlatoonCheck(Progress()));
}

void TFormFormSearch::ListBoxIndUnitFindClick() {
    // Uses the same count from 0 and the same fallback to class 0 as ListBox1Click, but leaves
    // SelectedClass alone: the two class lists have separate selections.
    Show(MemoFoundUnits, ListUnitsOfClass(std::max(0, ListBoxIndUnitFind->currentRow())));
}

void TFormFormSearch::BitBtn3Click() {
    // Searches this tab's own list and box, independently of the "Check Unit Class" tab. No match
    // changes nothing.
    const int row = FindInList(Items(ListBoxIndUnitFind), ListBoxIndUnitFind->currentRow(),
                               forms::FromQt(EditFindUCInUC->text()));
    if (row < 0) return;
    ListBoxIndUnitFind->setCurrentRow(row);
    ListBoxIndUnitFindClick();
}

void TFormFormSearch::ListBoxWpns1Click() {
    // Weapon numbers start at 1, so the top row is weapon 1. IsNamedWeapon decides whether there
    // is anything to report; if not, the previous report stays.
    const int weapon = ListBoxWpns1->currentRow() + 1;
    if (IsNamedWeapon(weapon)) Show(Memo8, ListWeaponUsers(weapon));
}

void TFormFormSearch::BitBtn4Click() {
    const int row =
        FindInList(Items(ListBoxWpns1), ListBoxWpns1->currentRow(), forms::FromQt(EditWpnName->text()));
    if (row < 0) return;
    ListBoxWpns1->setCurrentRow(row);
    // Goes through the click slot, so a weapon found by search passes the same name test as a
    // clicked one.
    ListBoxWpns1Click();
}

void TFormFormSearch::ListBoxWpnsClassesClick() {
    // Weapon classes are counted from 1 here, whereas unit classes are counted from 0: the first
    // row asks for class 1.
    Show(Memo9, ListWeaponsOfClass(ListBoxWpnsClasses->currentRow() + 1));
}

void TFormFormSearch::BitBtnUnusedWeponDeleteClick() {
    const ReportLines lines = DeleteUnusedWeapons();
    // Appended rather than shown with Show, so the outcome stands below the list of unused weapons
    // it refers to.
    for (const std::string& line : lines)
        Memo13->appendPlainText(forms::ToQt(line));
}

void TFormFormSearch::SpeedButtonloadClick() {
    const std::string path = forms::ChooseOpenFile(
        this, "Load text File", userFolder.empty() ? programFolder : userFolder, "Text Files (*.txt)");
    // An empty path means the dialog was cancelled; the scratch text and the remembered path are
    // left alone.
    if (path.empty()) return;
    // Remembered as the place where the Save dialog starts.
    lastOpened_ = path;
    MemoScratch->clear();
    QFile file(forms::PathToQt(path));
    if (!file.open(QIODevice::ReadOnly)) {
        forms::ErrorBox("Cannot open file \"" + path + "\".", kApplicationTitle);
        return;
    }
    // Each byte becomes one character under Latin-1, so no file content can fail to decode. The
    // box takes CR LF pairs as single line breaks.
    MemoScratch->setPlainText(QString::fromLatin1(file.readAll()));
}

void TFormFormSearch::SpeedButtonSaveClick() {
    // The starting point is the last loaded file, else the user folder, else the program folder.
    // Saving does not update it.
    const std::string start = !lastOpened_.empty() ? lastOpened_
                              : userFolder.empty() ? programFolder
                                                   : userFolder;
    std::string path = forms::ChooseSaveFile(this, "SaveText File", start, "Text Files (*.txt)");
    if (path.empty()) return;
    const size_t slash = path.find_last_of('/');
    if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".txt";
    std::string text;
    // Each block is one line without its line break, and each gets CR LF, the last one included:
    // lines "a" and "b" are written as "a", CR LF, "b", CR LF. An empty pad still has one block
    // and gives a single CR LF.
    for (QTextBlock b = MemoScratch->document()->begin(); b.isValid(); b = b.next())
        text += forms::FromQt(b.text()) + "\r\n";
    if (!winsys::WriteFileAtomic(path, text.data(), text.size())) {
        forms::ErrorBox(forms::WithReason("Cannot create file \"" + path + "\".", errno), kApplicationTitle);
        return;
    }
    Status("Text file saved");
}

void TFormFormSearch::SpeedButtonPrintClick() {
    QString text = MemoScratch->toPlainText();
    const QTextCursor cursor = MemoScratch->textCursor();
    // The question is asked only when there is a selection; answering no prints the whole text.
    if (cursor.hasSelection() && forms::ConfirmYesNo("Print Selected text Only?", "Print Selection")) {
        text = cursor.selectedText();
        // Qt separates the lines of selected text with the Unicode paragraph separator, not a
        // newline, so without this step the selection would not have the plain line breaks of
        // toPlainText.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    // The print dialog's cancel prints nothing; the document wraps long lines at the page's width.
    forms::PrintPlainText(this, text, printerFont_);
}

void TFormFormSearch::SpeedButtonprinterfontClick() {
    // The chooser works on a copy, so a cancelled dialog leaves the printer font and the caption
    // untouched.
    QFont font = printerFont_;
    if (chooseFont && chooseFont(font)) SetPrinterFont(font);
}

// The single place where the font changes, which keeps the button caption true to it. A bold 10
// point Courier reads "Printer Font Courier 10 pt Bold". For a font sized in pixels, Qt gives a
// point size of -1, and the caption shows that.
void TFormFormSearch::SetPrinterFont(const QFont& font) {
    printerFont_ = font;
    std::string caption =
        "Printer Font " + forms::FromQt(font.family()) + " " + std::to_string(font.pointSize()) + " pt";
    if (font.bold()) caption += " Bold";
    if (font.italic()) caption += " Italic";
    SpeedButtonprinterfont->setText(forms::ToQt(caption));
}

} // namespace oobeditor
