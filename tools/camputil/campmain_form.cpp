/*
 * Builds the campaign utility's window in code and joins its buttons to the convert, renumber and
 * extract routines. Showing the window reads the two folders from the settings file into read-only
 * edits, and from then on those edits hold the folders in use: the list fillers and the work
 * buttons read them back from there. The renumber and extract tabs share one folder, so choosing
 * it again refills three lists. The work buttons hand the chosen rows or checks to a routine, and
 * renumber and extract also pass a callback that adds lines to a memo.
 */
#include "tools/camputil/campmain_form.h"

#include <cerrno>
#include <cstring>

#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "tools/camputil/convert.h"
#include "tools/camputil/extract.h"
#include "tools/camputil/renumber.h"
#include "tools/camputil/selectdir_form.h"
#include "tools/camputil/slots.h"

namespace camputil {

namespace {

// Child widgets stand at absolute coordinates within this size. Only the top panel and the tab
// control are computed from it, the latter being 482 - 30 = 452 high.
constexpr int kClientWidth = 569, kClientHeight = 482;

QPushButton* Button(const char* caption, QWidget* parent, int x, int y, int w = 120) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setGeometry(x, y, w, 25);
    return b;
}

QLabel* Label(const char* text, QWidget* parent, int x, int y, int w) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setGeometry(x, y, w, 16);
    return l;
}

// The text of such an edit is set by code alone, so a folder comes from the settings or the folder
// dialog and is not typed.
QLineEdit* ReadOnlyEdit(QWidget* parent, int x, int y, int w) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setGeometry(x, y, w, 22);
    return e;
}

QPlainTextEdit* Memo(QWidget* parent, int x, int y, int w, int h) {
    auto* m = new QPlainTextEdit(parent);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setGeometry(x, y, w, h);
    return m;
}

void FillSlotList(QListWidget* list, const std::vector<std::string>& rows) {
    list->clear();
    for (const std::string& row : rows)
        list->addItem(forms::ToQt(row));
    // Leaves no row current or selected, so Chosen reports row -1 until the user picks one from
    // the new rows.
    list->setCurrentRow(-1);
    list->clearSelection();
}

// The selected row of a list and its text; row -1 when none is selected.
SlotChoice Chosen(QListWidget* list) {
    // Asks for the selection and not the current row, since a Qt list can have a current item that
    // is not selected. The lists keep the default single selection, so the front item is the only
    // one.
    SlotChoice c;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return c;
    c.row = list->row(selected.front());
    c.text = forms::FromQt(selected.front()->text());
    return c;
}

std::string FolderOf(QLineEdit* edit) {
    return forms::PathFromQt(edit->text());
}

} // namespace

// Locks the inner line edit and not the spin box itself, because a read-only spin box would stop
// its arrows from stepping as well.
TUpDown::TUpDown(QWidget* parent) : QSpinBox(parent) {
    lineEdit()->setReadOnly(true);
}

// Creates and places the widgets but reads no settings and fills no list; that waits for FormShow.
// The widgets have Qt parents, which delete them with the window, so the raw pointers need no
// delete.
TFormcampUtils::TFormcampUtils(const std::string& iniPath, QWidget* parent)
    : QWidget(parent), iniPath_(iniPath) {
    setWindowTitle(QStringLiteral("Marchwright (TRV) v1.01"));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(0, 0, kClientWidth, 30);
    SpeedButtonClose = new QToolButton(Panel1);
    SpeedButtonClose->setAutoRaise(true);
    SpeedButtonClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    SpeedButtonClose->setToolTip(QStringLiteral("Close"));
    SpeedButtonClose->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    SpeedButtonClose->setGeometry(4, 3, 24, 24);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 30, kClientWidth, kClientHeight - 30);
    // The pages start without a parent; addTab below gives them to the tab control, which then
    // owns them and what stands on them.
    TabSheetConvert = new QWidget;
    TabSheetRenumber = new QWidget;
    TabSheetExtract = new QWidget;
    PageControl1->addTab(TabSheetConvert, QStringLiteral("Convert DOS Campaigns"));
    PageControl1->addTab(TabSheetRenumber, QStringLiteral("Renumber Campaigns"));
    PageControl1->addTab(TabSheetExtract, QStringLiteral("Extract Scenarios"));

    BitBtnSelectSourceDir = Button("Source Directory", TabSheetConvert, 8, 8);
    EditSourceDir = ReadOnlyEdit(TabSheetConvert, 136, 9, 417);
    CheckListBoxCampsToConvert = new QListWidget(TabSheetConvert);
    CheckListBoxCampsToConvert->setGeometry(8, 42, 200, 330);
    BitBtnConvert = Button("Convert", TabSheetConvert, 220, 42, 100);
    Label1 = new QLabel(
        QStringLiteral("Ensure the KFTRV DOS user campaigns to be converted are in a separate folder "
                       "from any WinKFTRV ones!"),
        TabSheetConvert);
    Label1->setWordWrap(true);
    Label1->setGeometry(8, 380, 545, 34);

    BitBtnConvertSourceDir = Button("Source Directory", TabSheetRenumber, 8, 8);
    EditRenumberSourceDir = ReadOnlyEdit(TabSheetRenumber, 136, 9, 417);
    Label2 = Label("Select Campaign to Renumber", TabSheetRenumber, 8, 40, 200);
    ListBoxRenumberSource = new QListWidget(TabSheetRenumber);
    ListBoxRenumberSource->setGeometry(8, 58, 200, 200);
    BitBtnRenumber = Button("Renumber", TabSheetRenumber, 222, 140, 110);
    Label3 = Label("Select Campaign Slot to Renumber to", TabSheetRenumber, 346, 40, 207);
    ListBoxTarget = new QListWidget(TabSheetRenumber);
    ListBoxTarget->setGeometry(346, 58, 200, 200);
    MemoRenumber = Memo(TabSheetRenumber, 8, 266, 545, 150);

    Label4 = Label("(Source dir will be as set on the Renumber Campaigns tab)", TabSheetExtract, 8, 8, 545);
    Label5 = Label("Select Campaign to Extract Scenarios from", TabSheetExtract, 8, 32, 260);
    ListBoxCampsToExtract = new QListWidget(TabSheetExtract);
    ListBoxCampsToExtract->setGeometry(8, 50, 200, 208);
    BitBtnExtract = Button("Extract", TabSheetExtract, 222, 50, 110);
    Label6 = Label("Extract Starting at Scenario", TabSheetExtract, 222, 92, 200);
    UpDown1 = new TUpDown(TabSheetExtract);
    // The range must come before the value: with the default range of 0 to 99, setValue(800) would
    // be cut to 99, and the later range would raise that to 500.
    UpDown1->setRange(500, 900);
    UpDown1->setSingleStep(10);
    UpDown1->setWrapping(false);
    UpDown1->setValue(800);
    UpDown1->setGeometry(222, 110, 80, 22);
    // This is the spin box's own line edit and not a second widget, so it shows the same number
    // and belongs to the spin box.
    Edit1 = UpDown1->Edit();
    Label7 = Label("(500-900)", TabSheetExtract, 310, 113, 80);
    MemoExtract = Memo(TabSheetExtract, 8, 266, 545, 150);

    FormSelectDir = new TFormSelectDir(this);

    connect(SpeedButtonClose, &QToolButton::clicked, this, &TFormcampUtils::SpeedButtonCloseClick);
    connect(BitBtnSelectSourceDir, &QPushButton::clicked, this, &TFormcampUtils::BitBtnSelectSourceDirClick);
    connect(BitBtnConvertSourceDir, &QPushButton::clicked, this,
            &TFormcampUtils::BitBtnConvertSourceDirClick);
    connect(BitBtnConvert, &QPushButton::clicked, this, &TFormcampUtils::BitBtnConvertClick);
    connect(BitBtnRenumber, &QPushButton::clicked, this, &TFormcampUtils::BitBtnRenumberClick);
    connect(BitBtnExtract, &QPushButton::clicked, this, &TFormcampUtils::BitBtnExtractClick);
}

TFormcampUtils::~TFormcampUtils() = default;

void TFormcampUtils::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising. Running
    // FormShow then would refill the lists, lose the user's checks and selections and switch the
    // tab.
    if (!event->spontaneous()) FormShow();
}

void TFormcampUtils::FormShow() {
    // Comes first because the settings calls below, and KeepFolderSetting later, name the file
    // through UtilIni.
    UtilIni = iniPath_;
    const std::string convert = ReadFolderSetting(UtilIni, kConvertFolderKey);
    EditSourceDir->setText(forms::PathToQt(convert));
    FillConvertList();
    const std::string renumber = ReadFolderSetting(UtilIni, kRenumberFolderKey);
    EditRenumberSourceDir->setText(forms::PathToQt(renumber));
    WriteFolderSetting(UtilIni, kRenumberFolderKey, renumber);
    FillRenumberLists();
    FillExtractList();
    PageControl1->setCurrentWidget(TabSheetRenumber);
}

void TFormcampUtils::SpeedButtonCloseClick() {
    close();
}

// Gives a row only to campaign numbers that have a file, so a row number is not a campaign number.
// With files 3 and 12, row 0 maps to 3 and row 1 to 12. The map has 1000 entries, which
// kCampaignSlots must not exceed.
void TFormcampUtils::FillConvertList() {
    CheckListBoxCampsToConvert->clear();
    ConvertSlotMap.fill(0);
    const std::vector<bool> present = CampaignFilesIn(FolderOf(EditSourceDir));
    for (int n = 0; n < kCampaignSlots; ++n) {
        if (!present[size_t(n)]) continue;
        // Must come before the item is made: the item's constructor adds it to the list and raises
        // count(), which here is still the index of the new row.
        ConvertSlotMap[size_t(CheckListBoxCampsToConvert->count())] = n;
        auto* item = new QListWidgetItem(forms::ToQt(ListedCampaignName(n)), CheckListBoxCampsToConvert);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TFormcampUtils::FillRenumberLists() {
    const std::vector<std::string> rows = SlotRows(FolderOf(EditRenumberSourceDir));
    FillSlotList(ListBoxRenumberSource, rows);
    FillSlotList(ListBoxTarget, rows);
}

// Works from the renumber tab's folder, having none of its own. It is kept apart from
// FillRenumberLists, so a renumber leaves this list as it was.
void TFormcampUtils::FillExtractList() {
    FillSlotList(ListBoxCampsToExtract, SlotRows(FolderOf(EditRenumberSourceDir)));
}

void TFormcampUtils::KeepFolderSetting(const char* key, const std::string& folder) {
    if (WriteFolderSetting(UtilIni, key, folder)) return;
    // Copied at once, since building the message can change errno before strerror reads it.
    const int error = errno;
    forms::WarningBox("The folder chosen is used now, but it could not be kept for the next start: " +
                          UtilIni + ": " + std::strerror(error),
                      kAppTitle);
}

void TFormcampUtils::BitBtnSelectSourceDirClick() {
    if (FormSelectDir->exec() != TFormSelectDir::kOk) return;
    const std::string folder = FormSelectDir->SelectedDir + "\\";
    // Set before the refill, because FillConvertList takes the folder from the edit. The choice
    // also holds for this run when KeepFolderSetting can only warn.
    EditSourceDir->setText(forms::PathToQt(folder));
    KeepFolderSetting(kConvertFolderKey, folder);
    FillConvertList();
}

void TFormcampUtils::BitBtnConvertSourceDirClick() {
    if (FormSelectDir->exec() != TFormSelectDir::kOk) return;
    const std::string folder = FormSelectDir->SelectedDir + "\\";
    EditRenumberSourceDir->setText(forms::PathToQt(folder));
    KeepFolderSetting(kRenumberFolderKey, folder);
    FillRenumberLists();
    FillExtractList();
}

void TFormcampUtils::BitBtnConvertClick() {
    // Unchecked rows are passed too, so that index i means the same row in the list, in
    // ConvertSlotMap and in the result.
    std::vector<ConvertRow> rows;
    for (int i = 0; i < CheckListBoxCampsToConvert->count(); ++i)
        rows.push_back(
            {ConvertSlotMap[size_t(i)], CheckListBoxCampsToConvert->item(i)->checkState() == Qt::Checked});
    const std::vector<bool> converted = ConvertCheckedCampaigns(FolderOf(EditSourceDir), rows);
    // Unchecks what was converted, so a second press leaves it out, while rows that did not
    // convert keep their check for another try.
    for (size_t i = 0; i < converted.size(); ++i)
        if (converted[i]) CheckListBoxCampsToConvert->item(int(i))->setCheckState(Qt::Unchecked);
}

void TFormcampUtils::BitBtnRenumberClick() {
    MemoRenumber->clear();
    const bool rebuild = RenumberCampaign(
        FolderOf(EditRenumberSourceDir), Chosen(ListBoxRenumberSource), Chosen(ListBoxTarget),
        [this](const std::string& line) { MemoRenumber->appendPlainText(forms::ToQt(line)); });
    // The lists are read again only when the routine asks for it; otherwise both selections stay
    // as the user made them.
    if (rebuild) FillRenumberLists();
}

void TFormcampUtils::BitBtnExtractClick() {
    MemoExtract->clear();
    ExtractCampaign(FolderOf(EditRenumberSourceDir), Chosen(ListBoxCampsToExtract), UpDown1->Position(),
                    [this](const std::string& line) { MemoExtract->appendPlainText(forms::ToQt(line)); });
    // Runs whatever the outcome and drops the selection, so the campaign must be picked again
    // before the next extract.
    FillExtractList();
}

} // namespace camputil
