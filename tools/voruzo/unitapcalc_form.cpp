/*
 * Builds the calculator's window and runs its penetration trials. Choosing a nation sets nation_
 * and refills the weapon list. Clicking a weapon line passes that nation and the line's row, as
 * the weapon slot, to RunPenetrationTrials, which fills grid_. ShowGrid then copies grid_ into the
 * table. The constructor must have built the widgets and connected the signals before FormCreate
 * loads the nations, and updating_ keeps the combo's handler quiet until that loading is done.
 */
#include "tools/voruzo/unitapcalc_form.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "game/shell/random.h"
#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"

namespace voruzo {

TFormVoRuzo::TFormVoRuzo(const std::string& outputFolder, QWidget* parent)
    : QMainWindow(parent), outputFolder_(outputFolder) {
    setWindowTitle(kWindowCaption);
    resize(801, 556);
    // Overwrites a seed set earlier, so a caller that needs repeatable results has to call
    // SeedRandom after the window is constructed.
    ReseedFromClock();

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PanelTop = new QFrame(central);
    PanelTop->setFrameShape(QFrame::StyledPanel);
    PanelTop->setFixedHeight(57);
    auto* top = new QHBoxLayout(PanelTop);
    QFont bold = font();
    bold.setBold(true);
    Label1 = new QLabel(QStringLiteral("Select OOB"), PanelTop);
    Label1->setFont(bold);
    ComboBoxOOB = new QComboBox(PanelTop);
    ComboBoxOOB->setMinimumWidth(200);
    Label2 = new QLabel(QStringLiteral("Select Weapon"), PanelTop);
    Label2->setFont(bold);
    BitBtn1 = new QPushButton(QStringLiteral("Exit"), PanelTop);
    BitBtn1->setShortcut(QKeySequence(Qt::Key_Escape));
    top->addWidget(Label1);
    top->addWidget(ComboBoxOOB);
    top->addSpacing(40);
    top->addWidget(Label2);
    top->addStretch(1);
    top->addWidget(BitBtn1);
    column->addWidget(PanelTop);

    Splitter1 = new QSplitter(Qt::Vertical, central);
    PanelList = new QFrame(Splitter1);
    auto* listLayout = new QVBoxLayout(PanelList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    ListBoxWPNS = new QListWidget(PanelList);
    // Four columns of lines, filled top to bottom.
    ListBoxWPNS->setFlow(QListView::TopToBottom);
    ListBoxWPNS->setWrapping(true);
    ListBoxWPNS->setResizeMode(QListView::Adjust);
    ListBoxWPNS->setUniformItemSizes(true);
    ListBoxWPNS->setGridSize(QSize(195, 16));
    // The list's width changes reach this window only through the filter. ListBoxWPNS must already
    // be assigned here, because eventFilter reads it on every call.
    ListBoxWPNS->viewport()->installEventFilter(this);
    listLayout->addWidget(ListBoxWPNS);
    PanelList->resize(801, 216);

    StringGridResults = new QTableWidget(kGridRows, kGridColumns, Splitter1);
    StringGridResults->horizontalHeader()->hide();
    StringGridResults->verticalHeader()->hide();
    StringGridResults->verticalHeader()->setDefaultSectionSize(22);
    StringGridResults->horizontalHeader()->setDefaultSectionSize(64);
    StringGridResults->setColumnWidth(0, 80);
    StringGridResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both panes already have the splitter as parent; adding them again in this sequence fixes the
    // list above the table, the order setSizes counts on.
    Splitter1->addWidget(PanelList);
    Splitter1->addWidget(StringGridResults);
    // The table gets what the 57 pixel top panel and the 216 pixel list leave of the window's
    // height: 556 - 57 - 216 = 283.
    Splitter1->setSizes({216, 556 - 57 - 216});
    column->addWidget(Splitter1, 1);
    setCentralWidget(central);
    // Creates the table's items and shows the headings that grid_ holds before a run.
    ShowGrid();

    connect(ComboBoxOOB, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormVoRuzo::ComboBoxOOBChange);
    connect(ListBoxWPNS, &QListWidget::itemClicked, this, &TFormVoRuzo::ListBoxWPNSClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormVoRuzo::BitBtn1Click);
    FormCreate();
}

std::string TFormVoRuzo::DumpPath() const {
    return winsys::PathIn(outputFolder_, kHeatDumpName);
}

// Runs once, as the constructor's last step. It sets nation_ and fills the list directly instead
// of relying on the combo's signal.
void TFormVoRuzo::FormCreate() {
    // QRect centres are whole pixels. With a free area of 1920 by 1040 at the origin, the centre
    // (959, 519) less the window's own (400, 277) puts the corner at (559, 242).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    nations_.clear();
    for (const std::string& entry : NationEntries()) {
        // The first item added to an empty combo becomes current and emits currentIndexChanged;
        // ComboBoxOOBChange ignores it because updating_ is still true.
        ComboBoxOOB->addItem(forms::ToQt(entry));
        // Numbers follow the entries' order from 1, so combo index 11 stands for nation 12.
        nations_.push_back(int16_t(nations_.size() + 1));
    }
    ComboBoxOOB->setCurrentIndex(0);
    // Needs at least one entry from NationEntries.
    nation_ = nations_[0];
    FillApWeaponList();
    updating_ = false;
}

void TFormVoRuzo::ComboBoxOOBChange(int index) {
    // An index of -1 means that the combo has no selection.
    if (updating_ || index < 0 || index >= int(nations_.size())) return;
    nation_ = nations_[size_t(index)];
    FillApWeaponList();
}

// Reads nation_, so callers set that first. Lines go in unsorted and unfiltered, because
// ListBoxWPNSClick takes a line's row as its weapon slot.
void TFormVoRuzo::FillApWeaponList() {
    bool readable = false;
    const std::vector<std::string> lines = WeaponListLines(nation_, readable);
    ListBoxWPNS->clear();
    for (const std::string& line : lines)
        ListBoxWPNS->addItem(forms::ToQt(line));
    // The empty tip clears the message left by a nation whose file could not be read.
    ListBoxWPNS->setToolTip(readable ? QString() : forms::ToQt("Could not read " + NationFilePath(nation_)));
}

void TFormVoRuzo::ListBoxWPNSClick(QListWidgetItem* item) {
    const int slot = ListBoxWPNS->row(item);
    // row() gives -1 for an item that is not in this list.
    if (slot < 0 || slot >= kWeaponLines) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string message;
    // A false result means that nothing was calculated, and message says why. A true result can
    // still carry a message, as when the dump could not be written but the results stand.
    const bool ran = RunPenetrationTrials(nation_, int16_t(slot), DumpPath(), grid_, message);
    // Override cursors stack, so each one set needs one restore. Doing it here gives the normal
    // pointer back before a box asks for a click.
    QApplication::restoreOverrideCursor();
    ShowGrid();
    if (!ran)
        forms::ErrorBox(message, "Error");
    else if (!message.empty())
        forms::WarningBox(message, "Warning");
}

// A viewport 784 wide gives cells of (784 - 4) / 4 = 195, together 780, so the fourth column still
// fits. At 200 wide the sum gives 49 and the floor of 60 applies, which leaves room for fewer
// columns.
bool TFormVoRuzo::eventFilter(QObject* watched, QEvent* event) {
    // Four columns of weapon lines across the list's width.
    if (watched == ListBoxWPNS->viewport() && event->type() == QEvent::Resize)
        ListBoxWPNS->setGridSize(QSize(std::max(60, (ListBoxWPNS->viewport()->width() - 4) / 4), 16));
    // The resize is passed on, not consumed, so the list still lays itself out.
    return QMainWindow::eventFilter(watched, event);
}

void TFormVoRuzo::BitBtn1Click() {
    close();
}

// Items are created on the first call and owned by the table; later calls change only their text.
// The table addresses cells by row and column, grid_ by column and row.
void TFormVoRuzo::ShowGrid() {
    const QBrush fixed(QApplication::palette().color(QPalette::Button));
    for (int c = 0; c < kGridColumns; ++c) {
        for (int r = 0; r < kGridRows; ++r) {
            QTableWidgetItem* cell = StringGridResults->item(r, c);
            if (!cell) {
                cell = new QTableWidgetItem;
                // Row 0 and column 0 hold the headings, shaded like buttons because the table's
                // real headers are hidden.
                if (r == 0 || c == 0) cell->setBackground(fixed);
                StringGridResults->setItem(r, c, cell);
            }
            cell->setText(forms::ToQt(grid_.Cell(c, r)));
        }
    }
}

} // namespace voruzo
