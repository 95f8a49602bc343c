/*
 * Builds the editor's main window and keeps it in step with the editor's shared state, chiefly
 * mainWindow, windowRequests and currentPage. A click goes to a handler, which mostly passes it on
 * to an editor function of the same name; that function changes the shared state, and Refresh then
 * redraws the window from it. The constructor builds the widgets, starts the editor and draws
 * once; CreateDialogs has to follow before the commands that need a dialog can work. While
 * drawing, the signals of the lists and tabs being set are blocked, so that the redraw is not
 * taken for a choice by the user.
 */
#include "tools/oobeditor/sdimain_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/forms/application_form.h"
#include "platform/forms/dialogs_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "tools/oobeditor/about_form.h"
#include "tools/oobeditor/bulkedits.h"
#include "tools/oobeditor/bulkedits_form.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/formationpage_form.h"
#include "tools/oobeditor/formsearch_form.h"
#include "tools/oobeditor/lbmbrowser_form.h"
#include "tools/oobeditor/links.h"
#include "tools/oobeditor/mainactions.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/pagewidgets_form.h"
#include "tools/oobeditor/paste.h"
#include "tools/oobeditor/paster_form.h"
#include "tools/oobeditor/picker_form.h"
#include "tools/oobeditor/unitcolour_form.h"
#include "tools/oobeditor/unitpage.h"
#include "tools/oobeditor/unitpage_form.h"
#include "tools/oobeditor/weaponpage.h"
#include "tools/oobeditor/weaponpage_form.h"

namespace oobeditor {

namespace {

// Tabs in order: Units, Weapons, Formations, Info, Load/Save.
constexpr int kTabPages[5] = {kUnitsPage, kWeaponsPage, kFormationsPage, kInfoPage, kLoadPage};

} // namespace

// A tab outside 0 to 4, such as the -1 a tab widget reports when it has no current tab, gives page
// 0 instead of a read outside the table.
int TSDIAppForm::PageOfTab(int tab) {
    return tab >= 0 && tab < 5 ? kTabPages[tab] : 0;
}

// A page without a tab falls back to 4, Load/Save, the one tab that Refresh never hides.
int TSDIAppForm::TabOfPage(int page) {
    for (int t = 0; t < 5; ++t)
        if (kTabPages[t] == page) return t;
    return 4;
}

TSDIAppForm::TSDIAppForm(const std::string& programFolder, const std::string& currentFolder, QWidget* parent)
    : QMainWindow(parent) {
    FormCreate(programFolder, currentFolder);
}

// The application outlives the window, so its filter is taken off before the base class destroys
// the child widgets that eventFilter looks at.
TSDIAppForm::~TSDIAppForm() {
    qApp->removeEventFilter(this);
}

// The order matters: Refresh touches the toolbar, the menu and every page, so all of them exist
// before the first call, and StartEditor has set up the state it draws from.
void TSDIAppForm::FormCreate(const std::string& programFolder, const std::string& currentFolder) {
    BuildToolbar();
    BuildMenu();
    // Handed to the three record pages, so that a page can ask for a redraw of the whole window
    // and not just of itself.
    auto refresh = [this] { Refresh(); };
    Viewer = new QTabWidget(this);
    Viewer->setObjectName(QStringLiteral("Viewer"));
    Units = new TUnitsPage(refresh, Viewer);
    Weapons = new TWeaponsPage(refresh, Viewer);
    Formations = new TFormationsPage(refresh, Viewer);
    Info = BuildInfoPage();
    Load = BuildLoadPage();
    Viewer->addTab(Units, QStringLiteral("Units"));
    Viewer->addTab(Weapons, QStringLiteral("Weapons"));
    Viewer->addTab(Formations, QStringLiteral("Formations"));
    Viewer->addTab(Info, QStringLiteral("Info"));
    Viewer->addTab(Load, QStringLiteral("Load/Save"));
    setCentralWidget(Viewer);
    StatusText = new QLabel(this);
    statusBar()->addWidget(StatusText, 1);
    for (int page : {kUnitsPage, kWeaponsPage, kFormationsPage}) {
        QListWidget* list = RecordList(page);
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
            // The list reports row -1 when it has no current row; that would otherwise select
            // record 0, which has no line in the list.
            if (row < 0) return;
            SelectRecord(row + 1);
            Refresh();
        });
        // Double-clicking the line that is already current changes no row and so gives no
        // currentRowChanged; this selects the record in that case too.
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem* item) {
            SelectRecord(list->row(item) + 1);
            Refresh();
        });
    }
    // Connected only after the tabs are added: the first tab becomes current as it is added, and
    // the signal would reach a half-built window.
    connect(Viewer, &QTabWidget::currentChanged, this, &TSDIAppForm::ViewerChange);

    // Hints are on, in yellow, after 3 seconds, unless the settings file says otherwise.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, QColor(255, 255, 0));
    hints.setColor(QPalette::ToolTipText, QColor(0, 0, 0));
    QToolTip::setPalette(hints);
    // StartEditor runs before the hints are set, so that values it takes from the settings file
    // are the ones applied.
    StartEditor(programFolder, currentFolder);
    forms::SetHints(showHints, hintPauseMs);
    Refresh();
    // Each dimension takes the larger value on its own: a hint of 1200 by 600 gives a window of
    // 1200 by 700.
    resize(sizeHint().expandedTo(QSize(1000, 700)));
    // The size at creation is the smallest the window may become.
    setMinimumSize(size());
    KobListBox->setFocus();
    // Installed last, because from here on eventFilter sees the events of the whole application
    // and uses KobListBox without a check.
    qApp->installEventFilter(this);
}

// Kept apart from the constructor, so a window can exist without its dialogs. Handlers such as
// About1Click test the dialog's pointer first and do nothing without it. The Install calls put the
// pick and paste dialogs behind the editor functions that ask for them.
void TSDIAppForm::CreateDialogs() {
    AboutBox = new TmyAboutBox(this);
    PickForm = new TPickForm(this);
    PickForm->Install();
    LBMBrowseForm = new TLBMBrowseForm(this);
    Units->pickPicture = [this] {
        int picture = 0;
        // The box holds free text. If it cannot be converted, the user is told and the browser
        // does not open.
        try {
            picture = ClampValue(0, 99999, unitPage.boxes[UnitLBM].text);
        } catch (const ConversionError& e) {
            forms::ErrorBox(e.what(), kApplicationTitle);
            return;
        }
        // The box may hold up to 99999 but the browser takes 16 bits; without the limit, 70000
        // would wrap round to 4464.
        LBMBrowseForm->InitialPicture = uint16_t(std::min(picture, 65535));
        if (LBMBrowseForm->exec() == QDialog::Accepted)
            SetUnitBox(UnitLBM, std::to_string(LBMBrowseForm->GetSelectedPicture()));
    };
    FormColour = new TFormColour(
        [this] {
            // The transparent colour is applied as a shape file is read, so the unit has to be
            // shown again for a new colour to appear; without a loaded file there is no unit to
            // show.
            if (fileLoaded) ShowUnit();
            Refresh();
        },
        this);
    PasterDlg = new TPasterDlg(this);
    PasterDlg->Install();
    RenatDlg = new TRenatDlg(this);
    FormReclassify = new TFormReclassify(this);
    FormDeleteAll = new TFormDeleteAll(this);
    FormSandR = new TFormSandR(this);
    // The three callbacks have the same form, so a swap would still compile: the order is
    // renationalise, reclassify, delete all. Each brings its dialog up to date before showing it,
    // and answers true only when it was accepted.
    SetBulkEditDialogs(
        [this] {
            RenatDlg->Refresh();
            return RenatDlg->exec() == QDialog::Accepted;
        },
        [this] {
            FormReclassify->Refresh();
            return FormReclassify->exec() == QDialog::Accepted;
        },
        [this] {
            FormDeleteAll->Refresh();
            return FormDeleteAll->exec() == QDialog::Accepted;
        });
    FormFormSearch = new TFormFormSearch([this] { Refresh(); }, this);
}

void TSDIAppForm::BuildToolbar() {
    QToolBar* bar = addToolBar(QStringLiteral("SpeedBar"));
    bar->setMovable(false);
    // Creates the button, stores it in the member passed by reference and ends each click with
    // Refresh, so the click handlers need not redraw for themselves. The handler pointer is
    // captured by value because the connection outlives this function.
    auto button = [&](SpeedButton*& b, const char* text, const char* hint, void (TSDIAppForm::*click)()) {
        b = new SpeedButton(QString::fromLatin1(text), bar);
        b->setToolTip(QString::fromLatin1(hint));
        connect(b, &QToolButton::clicked, this, [this, click] {
            (this->*click)();
            Refresh();
        });
        bar->addWidget(b);
    };
    button(EraseButton, "Clear", "Clear this form", &TSDIAppForm::EraseButtonClick);
    button(CopyButton, "Copy", "Copy to Paste Buffer", &TSDIAppForm::CopyButtonClick);
    button(PasteButton, "Paste", "Paste from Buffer", &TSDIAppForm::PasteButtonClick);
    button(SpeedButton_Move, "Move", "Move this item to another slot number",
           &TSDIAppForm::SpeedButton_MoveClick);
    bar->addSeparator();
    button(Back1Btn, "<", "Right click << 10 ", &TSDIAppForm::Back1BtnClick);
    button(Fwd1Btn, ">", "Right click >> 10", &TSDIAppForm::Fwd1BtnClick);
    // The right button has its own signal, outside the helper above, so these two handlers must
    // call Refresh themselves. They step 10 records where a left click steps 1.
    connect(Back1Btn, &SpeedButton::rightPressed, this, [this] {
        PreviousRecord(10);
        Refresh();
    });
    connect(Fwd1Btn, &SpeedButton::rightPressed, this, [this] {
        NextRecord(10);
        Refresh();
    });
    bar->addSeparator();
    button(RestoreButton, "Restore", "Restore to last Commit action [F9]", &TSDIAppForm::RestoreButtonClick);
    button(CommitButton, "Commit", "Commit your changes [F12]", &TSDIAppForm::CommitButtonClick);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Find: "), bar));
    EditFind = new QComboBox(bar);
    EditFind->setEditable(true);
    EditFind->setMaxVisibleItems(24);
    EditFind->setMinimumWidth(180);
    EditFind->setToolTip(QStringLiteral("Enter search text or select a previously entered search string"));
    // The history is the editor's: Enter runs Find instead of adding an item.
    EditFind->setInsertPolicy(QComboBox::NoInsert);
    connect(EditFind->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        SpeedButtonFindClick();
        Refresh();
    });
    bar->addWidget(EditFind);
    button(SpeedButtonFind, "Find", "[F11,F3] Find next item containing search sub-string",
           &TSDIAppForm::SpeedButtonFindClick);
    button(SpeedButtonSandR, "Replace", "Search and replce Names", &TSDIAppForm::SpeedButtonSandRClick);
}

void TSDIAppForm::BuildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // A Qt menu does not show the tool tips of its actions unless told to, and the hints given
    // below would stay unseen.
    file->setToolTipsVisible(true);
    auto item = [&](QMenu* menu, const char* text, void (TSDIAppForm::*click)(), const char* hint = nullptr) {
        QAction* a = menu->addAction(QString::fromLatin1(text));
        if (hint) a->setToolTip(QString::fromLatin1(hint));
        connect(a, &QAction::triggered, this, [this, click] {
            (this->*click)();
            Refresh();
        });
        return a;
    };
    SaveCurrentFile1 = item(file, "&Save Current File", &TSDIAppForm::SaveBtnClick,
                            "Save current file, witout going to Load/Save page");
    // The shortcut belongs to the action, so it works from any page, but not while Refresh has the
    // action disabled for want of mainWindow.fileCommands.
    SaveCurrentFile1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    WriteCSVFiles1 =
        item(file, "Write CSV Files", &TSDIAppForm::ExportBtnClick, "Write comma separated data file");
    Reclassify1 = item(file, "Reclassify", &TSDIAppForm::Reclassify1Click);
    Renationalise1 = item(file, "Renationalise (Renumber units, formations to another nation's ID)",
                          &TSDIAppForm::Renationalise1Click);
    ResetAllIcons1 = item(file, "Reset All Icons", &TSDIAppForm::ResetAllIcons1Click,
                          "Initialise all Winter and Desert Icons");
    SaveFileAs1 = item(file, "Save File As..", &TSDIAppForm::SaveAsBtnClick);
    ChangeTransparentColour1 =
        item(file, "Change Transparent Colour", &TSDIAppForm::ChangeTransparentColour1Click);
    Findform =
        item(file, "Database Check Utilities", &TSDIAppForm::FindformClick, "Tools to check formations");
    DeleteAllMarked1 = item(file, "Delete All Marked", &TSDIAppForm::DeleteAllMarked1Click);
    // The key is only named in the text here; FunctionKey acts on it, as it does for the keys
    // named in the toolbar's hints.
    DumpIconBitmapsF51 = item(file, "Dump Icon Bitmaps [F5]", &TSDIAppForm::DumpIconBitmapsF51Click);
    file->addSeparator();
    Exit1 = item(file, "E&xit", &TSDIAppForm::ExitButtonClick);
    Exit1->setShortcut(QKeySequence(QStringLiteral("Alt+X")));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1 = item(help, "Help", &TSDIAppForm::Button1Click);
    About1 = item(help, "&About...", &TSDIAppForm::About1Click);
}

QWidget* TSDIAppForm::BuildInfoPage() {
    auto* page = new QWidget(Viewer);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        MakeLabel(QStringLiteral("OB file comment - for ownership and version notes of this file"), page));
    OobCommentEdit = new QLineEdit(page);
    OobCommentEdit->setObjectName(QStringLiteral("OobCommentEdit"));
    OobCommentEdit->setMaxLength(kCommentChars);
    OobCommentEdit->setMinimumWidth(OobCommentEdit->fontMetrics().averageCharWidth() * 82 + 16);
    // textEdited comes from the user's typing alone, so text that Refresh puts into the box does
    // not come back here as an edit.
    connect(OobCommentEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        SetInfoComment(forms::FromQt(text));
        Refresh();
    });
    layout->addWidget(OobCommentEdit, 0, Qt::AlignLeft);
    layout->addWidget(MakeLabel(
        QStringLiteral("(This string appears at the foot of the Encyclopaedia page for the ob)"), page));
    layout->addStretch(1);
    return page;
}

QWidget* TSDIAppForm::BuildLoadPage() {
    auto* page = new QWidget(Viewer);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    KobListBox = new QListWidget(page);
    KobListBox->setObjectName(QStringLiteral("KobListBox"));
    // Three columns of nations, more to the right.
    KobListBox->setFlow(QListView::TopToBottom);
    KobListBox->setWrapping(true);
    KobListBox->setResizeMode(QListView::Adjust);
    KobListBox->setUniformItemSizes(true);
    KobListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    KobListBox->setMinimumWidth(KobListBox->fontMetrics().averageCharWidth() * 3 * 30 + 30);
    // The viewport is watched and not the list, because its width is what remains for the columns;
    // eventFilter sets the size of the cells from it.
    KobListBox->viewport()->installEventFilter(this);
    // Keeps the shared state in step with the list; RefreshLists later puts the row back from this
    // same value.
    connect(KobListBox, &QListWidget::currentRowChanged, this, [](int row) { mainWindow.nationLine = row; });
    connect(KobListBox, &QListWidget::itemActivated, this,
            [this](QListWidgetItem*) { KobListBoxDblClick(); });
    top->addWidget(KobListBox, 1);

    auto* folders = new QVBoxLayout;
    DriveComboBox1 = new QComboBox(page);
    for (const QFileInfo& drive : QDir::drives())
        DriveComboBox1->addItem(drive.absolutePath());
    // activated is sent for a choice by the user even when the same drive is chosen again, which
    // leads from a deep folder back to the drive's root.
    connect(DriveComboBox1, &QComboBox::activated, this, [this](int index) {
        DirectoryListChange(forms::PathFromQt(DriveComboBox1->itemText(index)));
        Refresh();
    });
    folders->addWidget(DriveComboBox1);
    DirectoryLabel = new QLabel(page);
    DirectoryLabel->setWordWrap(true);
    folders->addWidget(DirectoryLabel);
    DirectoryListBox1 = new QListWidget(page);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setFixedWidth(DirectoryListBox1->fontMetrics().averageCharWidth() * 32 + 30);
    // The full path is in the item's data, because the text shows only an indented folder name.
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        DirectoryListChange(forms::PathFromQt(item->data(Qt::UserRole).toString()));
        Refresh();
    });
    folders->addWidget(DirectoryListBox1, 1);
    DirectoryLabel->setFixedWidth(DirectoryListBox1->width());
    top->addLayout(folders);
    layout->addLayout(top, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* text, const char* hint, void (TSDIAppForm::*click)()) {
        b = new QPushButton(QString::fromLatin1(text), page);
        b->setToolTip(QString::fromLatin1(hint));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, click] {
            (this->*click)();
            Refresh();
        });
        buttons->addWidget(b);
    };
    button(OpenBtn, "Open", "Open the OOB file of the selected nation", &TSDIAppForm::KobListBoxDblClick);
    OpenBtn->setDefault(true);
    button(SaveBtn, "Save", "Save the loaded OOB file", &TSDIAppForm::SaveBtnClick);
    button(ExportBtn, "Dump CSV", "Write comma separated data file", &TSDIAppForm::ExportBtnClick);
    button(SaveAsBtn, "Save As..", "Save the loaded OOB file under another name",
           &TSDIAppForm::SaveAsBtnClick);
    button(Button1, "Help", "Open the help page", &TSDIAppForm::Button1Click);
    button(ExitButton, "Exit", "Leave the program", &TSDIAppForm::ExitButtonClick);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

// The Info and Load/Save pages have no record list and give null, so a caller that passes
// currentPage has to test the result.
QListWidget* TSDIAppForm::RecordList(int page) const {
    switch (page) {
    case kUnitsPage:
        return Units->UnitListBox;
    case kWeaponsPage:
        return Weapons->wpnlistbox;
    case kFormationsPage:
        return Formations->FormationListBox;
    default:
        return nullptr;
    }
}

void TSDIAppForm::SetButtons(bool enabled) {
    for (SpeedButton* b : {Back1Btn, Fwd1Btn, EraseButton, CopyButton, PasteButton, RestoreButton,
                           CommitButton, SpeedButton_Move})
        b->setEnabled(enabled);
}

// Reads the disk only when oobFolder differs from the folder last listed, since Refresh comes here
// after every action; the user's place in the list is kept meanwhile.
void TSDIAppForm::ShowDirectory() {
    if (listedFolder_ == oobFolder) return;
    listedFolder_ = oobFolder;
    DirectoryListBox1->clear();
    const QString folder = forms::PathToQt(oobFolder);
    DirectoryLabel->setText(folder);
    QDir dir(folder);
    // A folder that does not exist still shows its path in the label, above an empty list.
    if (!dir.exists()) return;
    // The folder's ancestors from the root down, then its own folders, each line indented by depth.
    QStringList chain;
    // Walks up from the folder, putting each parent in front. For /games/oob the chain is /,
    // /games, /games/oob, indented by 0, 2 and 4 spaces, and the subfolders below get 6.
    for (QDir d = dir; !d.isRoot(); d.cdUp())
        chain.prepend(d.absolutePath());
    chain.prepend(QDir::rootPath());
    int depth = 0;
    for (const QString& path : chain) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) +
                                         (depth == 0 ? path : QDir(path).dirName()));
        item->setData(Qt::UserRole, path);
        DirectoryListBox1->addItem(item);
        ++depth;
    }
    // Done before the subfolders are added, while the last line is still the folder itself.
    DirectoryListBox1->setCurrentRow(DirectoryListBox1->count() - 1);
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub);
        item->setData(Qt::UserRole, dir.absoluteFilePath(sub));
        DirectoryListBox1->addItem(item);
    }
}

// Serves what the editor asked for in windowRequests and clears each request once handled, so that
// the next redraw does not repeat it. Whole lists come first, then single lines, then the
// selection and the focus, which need the lines in place.
void TSDIAppForm::RefreshLists() {
    for (int page : {kUnitsPage, kWeaponsPage, kFormationsPage}) {
        QListWidget* list = RecordList(page);
        if (windowRequests.rebuildList[size_t(page)]) {
            windowRequests.rebuildList[size_t(page)] = false;
            // Emptying and filling the list moves its current row; unblocked, that would select
            // another record in the editor.
            const QSignalBlocker block(list);
            list->clear();
            for (const std::string& line : RecordListLines(page))
                list->addItem(forms::ToQt(line));
        }
    }
    // Slot n is row n - 1. item() gives null for a row outside the list, so a slot with no line is
    // passed over.
    for (const auto& [page, slot] : windowRequests.listLine)
        if (QListWidget* list = RecordList(page))
            if (QListWidgetItem* item = list->item(slot - 1))
                item->setText(forms::ToQt(RecordListLine(page, slot)));
    windowRequests.listLine.clear();
    if (QListWidget* list = RecordList(currentPage)) {
        // The row follows the editor's current slot here; without the block the change would come
        // back through SelectRecord and start another redraw.
        const QSignalBlocker block(list);
        const int row = CurrentSlot() - 1;
        if (row >= 0 && row < list->count() && list->currentRow() != row) list->setCurrentRow(row);
        if (list->currentItem()) list->scrollToItem(list->currentItem());
        if (windowRequests.focusList) list->setFocus();
    }
    // Cleared even when the current page has no list, so an unmet focus request is dropped and
    // does not take the focus on a later page.
    windowRequests.focusList = false;
    if (windowRequests.focusComment && currentPage == kInfoPage) OobCommentEdit->setFocus();
    windowRequests.focusComment = false;

    QStringList nations;
    for (const std::string& line : mainWindow.nationLines)
        nations.append(forms::ToQt(line));
    // Unblocked, clear() would report row -1, and the handler from BuildLoadPage would write that
    // into mainWindow.nationLine just before it is read below.
    const QSignalBlocker block(KobListBox);
    // The lines are compared first and replaced only when one differs, which keeps the scroll
    // position through ordinary redraws.
    bool same = KobListBox->count() == nations.size();
    for (int i = 0; same && i < nations.size(); ++i)
        same = KobListBox->item(i)->text() == nations[i];
    if (!same) {
        KobListBox->clear();
        KobListBox->addItems(nations);
    }
    if (KobListBox->currentRow() != mainWindow.nationLine) KobListBox->setCurrentRow(mainWindow.nationLine);
}

// Draws the whole window from the shared state and may be called after any change. A call made
// while it is already drawing returns at once, so the state has to be complete before the first
// call.
void TSDIAppForm::Refresh() {
    // Drawing may move the focus, whose handlers come back here.
    if (refreshing_) return;
    refreshing_ = true;
    setWindowTitle(forms::ToQt(mainWindow.caption));
    StatusText->setText(forms::ToQt(mainWindow.status));
    SetButtons(mainWindow.recordButtons);
    for (QWidget* w : std::initializer_list<QWidget*>{EditFind, SpeedButtonFind, SpeedButtonSandR})
        w->setEnabled(mainWindow.findEnabled);
    for (QAction* a : {SaveCurrentFile1, WriteCSVFiles1, Reclassify1, Renationalise1, SaveFileAs1,
                       ChangeTransparentColour1})
        a->setEnabled(mainWindow.fileCommands);
    for (QPushButton* b : {SaveBtn, SaveAsBtn, ExportBtn})
        b->setEnabled(mainWindow.fileCommands);
    // The command is off while its window is open; FindformClick makes the same test.
    Findform->setEnabled(mainWindow.databaseCheck && !mainWindow.checkWindowOpen);
    {
        // Hiding the current tab makes the widget move to another one, which would otherwise be
        // taken for the user changing the page.
        const QSignalBlocker block(Viewer);
        for (int t = 0; t < 4; ++t)
            Viewer->setTabVisible(t, mainWindow.recordTabs);
        const int tab = TabOfPage(currentPage);
        if (Viewer->currentIndex() != tab) Viewer->setCurrentIndex(tab);
    }
    // The lists are brought up to date before the pages draw, so that the current line and the
    // page contents agree.
    ShowDirectory();
    RefreshLists();
    Units->Render();
    Weapons->Render();
    Formations->Render();
    ShowBox(OobCommentEdit, infoPage.comment);
    refreshing_ = false;
}

// The editor decides which page is current, and Refresh then sets the tab to match currentPage,
// whichever tab was clicked. The focus is set last, when the page is visible.
void TSDIAppForm::ViewerChange(int tab) {
    oobeditor::ViewerChange(PageOfTab(tab));
    Refresh();
    if (currentPage == kLoadPage) KobListBox->setFocus();
}

void TSDIAppForm::KobListBoxDblClick() {
    // The qualifier is needed in this and the handlers like it: the bare name would find the
    // member itself, which would then call itself without end.
    oobeditor::KobListBoxDblClick();
    Refresh();
}

void TSDIAppForm::SaveBtnClick() {
    oobeditor::SaveBtnClick();
}

void TSDIAppForm::CommitButtonClick() {
    oobeditor::CommitButtonClick();
}

void TSDIAppForm::RestoreButtonClick() {
    oobeditor::RestoreButtonClick();
}

void TSDIAppForm::Back1BtnClick() {
    PreviousRecord(1);
}

void TSDIAppForm::Fwd1BtnClick() {
    NextRecord(1);
}

void TSDIAppForm::ChangeTransparentColour1Click() {
    if (FormColour) FormColour->exec();
}

void TSDIAppForm::About1Click() {
    if (AboutBox) AboutBox->exec();
}

void TSDIAppForm::Button1Click() {
    OpenHelp();
}

// Goes through close() so that closeEvent puts the same question as the window's own close button.
void TSDIAppForm::ExitButtonClick() {
    close();
}

void TSDIAppForm::EraseButtonClick() {
    oobeditor::EraseButtonClick();
}

void TSDIAppForm::CopyButtonClick() {
    oobeditor::CopyButtonClick();
}

void TSDIAppForm::PasteButtonClick() {
    oobeditor::PasteButtonClick();
}

void TSDIAppForm::SpeedButton_MoveClick() {
    oobeditor::SpeedButton_MoveClick();
}

void TSDIAppForm::SpeedButtonFindClick() {
    mainWindow.findText = forms::FromQt(EditFind->currentText());
    oobeditor::SpeedButtonFindClick();
    // Saved before the history is rebuilt, because clear() also empties the edit field; the text
    // is put back at the end so that Find can be repeated.
    const QString text = EditFind->currentText();
    const QSignalBlocker block(EditFind);
    EditFind->clear();
    for (const std::string& item : mainWindow.findHistory)
        EditFind->addItem(forms::ToQt(item));
    EditFind->setEditText(text);
}

// The dialog is reused, so both fields are emptied before it opens. Their text is read after exec
// returns, which hides the dialog but leaves its fields as the user filled them.
void TSDIAppForm::SpeedButtonSandRClick() {
    if (!FormSandR) return;
    FormSandR->EditsearchString->clear();
    FormSandR->EditReplace->clear();
    if (FormSandR->exec() != QDialog::Accepted) return;
    SearchAndReplace(forms::FromQt(FormSandR->EditsearchString->text()),
                     forms::FromQt(FormSandR->EditReplace->text()));
}

// Passes a callback with which the dump can show its progress while it keeps the event loop
// waiting.
void TSDIAppForm::ExportBtnClick() {
    oobeditor::ExportBtnClick([this] {
        StatusText->setText(forms::ToQt(mainWindow.status));
        // Lets the status line paint during the dump. User input is held back, so no click or key
        // can start another command in the middle of it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

// The check comes before the file dialog, so no name is asked for when saving is not allowed. An
// empty path means the dialog was cancelled.
void TSDIAppForm::SaveAsBtnClick() {
    if (!SaveAsAllowed()) return;
    const std::string path =
        forms::ChooseSaveFile(this, "Save As", oobFolder, "obat Files (obat*.obf);;All Files (*)");
    if (!path.empty()) SaveAsPath(path);
}

void TSDIAppForm::Reclassify1Click() {
    oobeditor::Reclassify1Click();
}

void TSDIAppForm::Renationalise1Click() {
    oobeditor::Renationalise1Click();
}

void TSDIAppForm::ResetAllIcons1Click() {
    oobeditor::ResetAllIcons1Click();
}

// Opened with show and not exec, so the main window can still be used beside it.
void TSDIAppForm::FindformClick() {
    if (!FormFormSearch || mainWindow.checkWindowOpen) return;
    FormFormSearch->show();
    FormFormSearch->raise();
}

void TSDIAppForm::DeleteAllMarked1Click() {
    oobeditor::DeleteAllMarked1Click();
}

void TSDIAppForm::DumpIconBitmapsF51Click() {
    DumpIconBitmaps(oobFolder);
}

bool TSDIAppForm::FormCloseQuery() {
    return oobeditor::FormCloseQuery();
}

// Ignoring the event is what keeps a Qt window open; every way of closing it comes through here.
void TSDIAppForm::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// True means that the key belongs to the window, not that something was done: F3 with Find
// disabled still gives true, and eventFilter then redraws.
bool TSDIAppForm::FunctionKey(int key) {
    switch (key) {
    case Qt::Key_F12:
        CommitButtonClick();
        return true;
    case Qt::Key_F11:
    case Qt::Key_F3:
        // A key does not pass through the button, so its disabled state has to be checked here.
        if (mainWindow.findEnabled) SpeedButtonFindClick();
        return true;
    case Qt::Key_F9:
        RestoreButtonClick();
        return true;
    case Qt::Key_F5:
        DumpIconBitmapsF51Click();
        return true;
    case Qt::Key_F1:
        Button1Click();
        return true;
    default:
        return false;
    }
}

bool TSDIAppForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The window sees its function keys before the focused control, once per key: only as
        // they reach their first receiver.
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // The window test keeps keys typed in a dialog from running commands of the main window
        // behind it. An unaccepted key travels on to the parent widgets, and without the test for
        // the first receiver one press of F9 could restore several times.
        if (w && w == first && w->window() == this && FunctionKey(static_cast<QKeyEvent*>(event)->key()))
            Refresh();
    } else if (watched == KobListBox->viewport() && event->type() == QEvent::Resize) {
        // A third of the width for each column, but at least 60: with no spacing, a viewport of
        // 660 gives 220, and one of 150 gives 60 instead of 50.
        const int width = std::max(60, KobListBox->viewport()->width() / 3 - KobListBox->spacing() * 2);
        KobListBox->setGridSize(QSize(width, KobListBox->fontMetrics().height() + 4));
    }
    // The event is passed on even when a function key was handled, so the focused control receives
    // it as well.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace oobeditor
