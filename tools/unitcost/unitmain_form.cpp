/*
 * Builds the calculator's window and carries data between its controls and calc, which does the
 * reading, calculating and saving. A button's handler first gets its path or its confirmation, if
 * it needs one, and returns with nothing changed when there is none; then it calls calc and ends
 * with ShowState. ShowState copies calc's texts and switches into the controls and resets the
 * three grid models, so a change in calc is not seen until it runs. The models keep references to
 * calc's grids, which sets the order of destruction.
 */
#include "tools/unitcost/unitmain_form.h"

#include <QApplication>
#include <QBrush>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"

namespace unitcost {

namespace {

// The patterns are spelled in three cases for file systems where case matters. The next two
// constants repeat the two halves of this list word for word, and BitBtnLoadOBClick passes one of
// them along with it, so a change here has to be made there too.
constexpr char kObFilter[] = "TRV OB Files (obat*.obf Obat*.obf OBAT*.OBF);;"
                             "Brenno OB Files (kfob*.obf Kfob*.obf KFOB*.OBF)";
constexpr char kModernFilter[] = "TRV OB Files (obat*.obf Obat*.obf OBAT*.OBF)";
constexpr char kOlderFilter[] = "Brenno OB Files (kfob*.obf Kfob*.obf KFOB*.OBF)";
constexpr char kScaleOpenFilter[] = "Scale Files (*.sss);;Text Files (*.Txt *.txt);;All Files (*)";
constexpr char kScaleSaveFilter[] = "Scale Files (*.sss);;Text Files (*.txt);;All Files (*)";

QTableView* GridView(QWidget* parent, TextGridModel* model, std::initializer_list<int> widths,
                     bool readOnly) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->verticalHeader()->hide();
    // Cells are cut at their edge, as a string grid shows them, rather than shortened with dots.
    view->setTextElideMode(Qt::ElideNone);
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setHighlightSections(false);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    if (readOnly) view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column as wide as given, or as its caption needs where that is more, so no caption is cut;
    // the captions come with the first run, and a reset of the model gives every column its default
    // width again.
    const std::vector<int> given(widths);
    // Captures the widths by value because it runs again long after GridView has returned. With 64
    // given and a caption that needs 90, the column becomes 90; columns beyond the list keep the
    // default width.
    auto setWidths = [view, given] {
        for (size_t c = 0; c < given.size(); ++c)
            view->setColumnWidth(int(c),
                                 std::max(given[c], view->horizontalHeader()->sectionSizeHint(int(c))));
    };
    setWidths();
    // Connected after setModel, so on a reset it runs after the view's own handling, Qt calling
    // slots in the order of their connection. With view as the context, the connection ends when
    // the view is deleted.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, setWidths);
    return view;
}

// A default-sized path for a dialog's answer: no answer, no file.
std::string WithDefaultExtension(std::string path, const char* extension) {
    // An empty path stays empty; with the extension added, a cancelled dialog would look like a
    // file named ".sss".
    if (path.empty()) return path;
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // A dot counts only in the file name, not in a folder: "/a.b/set" has its last slash at 4 and
    // its last dot at 2, so it becomes "/a.b/set.sss", while "/a/set.txt" is kept.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += extension;
    return path;
}

} // namespace

TextGridModel::TextGridModel(const TextGrid& grid, int fixedRows, int fixedColumns, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), fixedRows_(fixedRows), fixedColumns_(fixedColumns) {}

// The setter is given the row of the grid, fixed rows included, not the row of the view. There is
// one editable column, and a second call replaces the first.
void TextGridModel::SetEditable(int column, Setter setter) {
    editableColumn_ = column;
    setter_ = std::move(setter);
}

// Nothing happens between the two calls because the grid has already changed by now. The reset
// makes the views read everything again, the row count included, and costs them their selection.
void TextGridModel::Refresh() {
    beginResetModel();
    endResetModel();
}

int TextGridModel::rowCount(const QModelIndex& parent) const {
    // Qt asks for the children of a cell through a valid parent; a flat table has none. The fixed
    // rows are left out of the count, as they are not shown among the data rows.
    return parent.isValid() ? 0 : grid_.Rows() - fixedRows_;
}

int TextGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.Columns();
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // With one fixed row, row 0 of the view is row 1 of the grid. setData makes the same shift,
    // and the two must agree, or an edit would land in another row than the one shown.
    const int row = index.row() + fixedRows_;
    if (role == Qt::DisplayRole || role == Qt::EditRole) return forms::ToQt(grid_.Cell(row, index.column()));
    // The fixed columns look like the header, as the class library draws fixed cells.
    if (role == Qt::BackgroundRole && index.column() < fixedColumns_)
        return QBrush(QApplication::palette().color(QPalette::Button));
    return {};
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // Captions start at the left of their cells, as a string grid draws its fixed row.
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // Captions come from grid row 0 alone. A model without fixed rows has no captions, as row 0 is
    // then a data row.
    return fixedRows_ > 0 ? forms::ToQt(grid_.Cell(0, section)) : QVariant();
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // editableColumn_ is -1 until SetEditable is called, which matches no valid column, so a grid
    // is read-only by default.
    if (index.isValid() && index.column() == editableColumn_) f |= Qt::ItemIsEditable;
    return f;
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != editableColumn_ || !setter_) return false;
    // The model never writes to the grid itself, it holds it as const; storing the text is the
    // setter's work. When the setter refuses, no change is signalled and the view goes on showing
    // the grid's text.
    if (!setter_(index.row() + fixedRows_, forms::FromQt(value.toString()))) return false;
    emit dataChanged(index, index);
    return true;
}

TFormMain::TFormMain(const std::string& iniPath, const std::string& programFolder,
                     const std::string& workFolder, QWidget* parent)
    : QMainWindow(parent), iniPath_(iniPath) {
    setWindowTitle(kWindowCaption);
    resize(930, 600);
    // Both folders are set before FormCreate, at the end of this constructor, reads the settings.
    calc.programFolder = programFolder;
    calc.workFolder = workFolder;

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PanelTop = new QFrame(central);
    PanelTop->setFrameShape(QFrame::StyledPanel);
    PanelTop->setFixedHeight(69);
    auto* top = new QHBoxLayout(PanelTop);
    auto* fileColumn = new QVBoxLayout;
    Label1 = new QLabel(QStringLiteral("Currently loaded OB File :"), PanelTop);
    EditOBFileName = new QLineEdit(PanelTop);
    EditOBFileName->setReadOnly(true);
    EditOBInfo = new QLineEdit(PanelTop);
    EditOBInfo->setReadOnly(true);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label1);
    nameRow->addWidget(EditOBFileName, 1);
    fileColumn->addLayout(nameRow);
    fileColumn->addWidget(EditOBInfo);
    top->addLayout(fileColumn, 1);
    // Adds each button at the right end of the row, so the order of the calls below is the order
    // on screen.
    auto button = [&](const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), PanelTop);
        b->setMinimumHeight(40);
        top->addWidget(b);
        return b;
    };
    BitBtnReCalc = button("Recalculate");
    BitBtnWriteOOB = button("SAVE OOB");
    BitBtnLoadOB = button("Load OB");
    BitBtnLoadOB->setDefault(true);
    BitBtnBatchCalc = button("Batch Calc");
    BitBtnExit = button("Exit");
    BitBtnExit->setShortcut(QKeySequence(Qt::Key_Escape));
    column->addWidget(PanelTop);

    PageControl1 = new QTabWidget(central);
    PageControl1->setDocumentMode(true);
    // The numbers are the fixed rows and columns. The cost and weapon grids give up row 0 as
    // captions; the scale grid has no caption row, so its rows are the same in view and grid, and
    // its header is hidden further down.
    costModel_ = new TextGridModel(calc.costs, 1, 2, this);
    weaponModel_ = new TextGridModel(calc.weapons, 1, 2, this);
    scaleModel_ = new TextGridModel(calc.scales, 0, 2, this);
    scaleModel_->SetEditable(kScaleValue,
                             [this](int row, const std::string& text) { return calc.SetScale(row, text); });

    TabSheetCosts = new QWidget;
    auto* costsLayout = new QVBoxLayout(TabSheetCosts);
    costsLayout->setContentsMargins(0, 0, 0, 0);
    StringGridCosts =
        GridView(TabSheetCosts, costModel_, {80, 110, 80, 80, 80, 80, 80, 80, 80, 100, 80}, true);
    costsLayout->addWidget(StringGridCosts);
    TabSheetWpns = new QWidget;
    auto* wpnsLayout = new QVBoxLayout(TabSheetWpns);
    wpnsLayout->setContentsMargins(0, 0, 0, 0);
    StringGridWpns = GridView(TabSheetWpns, weaponModel_, {64, 168, 102, 80, 76, 74, 82, 80, 64}, true);
    wpnsLayout->addWidget(StringGridWpns);

    TabSheetScales = new QWidget;
    auto* scalesLayout = new QVBoxLayout(TabSheetScales);
    auto* scaleHead = new QHBoxLayout;
    LabelClassId = new QLabel(QStringLiteral("Class ID"), TabSheetScales);
    LabelClassName = new QLabel(QStringLiteral("Class Name"), TabSheetScales);
    scaleHead->addWidget(LabelClassId);
    scaleHead->addWidget(LabelClassName, 1);
    scalesLayout->addLayout(scaleHead);
    StringGridScales = GridView(TabSheetScales, scaleModel_, {64, 114, 154}, false);
    StringGridScales->horizontalHeader()->hide();
    // Typing on a cell starts an edit as well, but the model's flags let this happen only in the
    // kScaleValue column.
    StringGridScales->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
    scalesLayout->addWidget(StringGridScales, 1);
    auto* scaleFoot = new QHBoxLayout;
    BitBtnLoadScales = new QPushButton(QStringLiteral("Load Scaleset"), TabSheetScales);
    BitBtnsavescales = new QPushButton(QStringLiteral("Save Scaleset"), TabSheetScales);
    LabelMultiplier = new QLabel(QStringLiteral("Overall Multiplier"), TabSheetScales);
    // This text lasts only until FormCreate, where ShowState replaces it with calc.multiplierText.
    EditMultiplier = new QLineEdit(QStringLiteral("1.0"), TabSheetScales);
    scaleFoot->addWidget(BitBtnLoadScales);
    scaleFoot->addWidget(BitBtnsavescales);
    scaleFoot->addWidget(LabelMultiplier);
    scaleFoot->addWidget(EditMultiplier);
    scaleFoot->addStretch(1);
    scalesLayout->addLayout(scaleFoot);

    // The order of these calls gives the pages their indexes: Scalings becomes 2, and it is hidden
    // by that number below.
    PageControl1->addTab(TabSheetCosts, QStringLiteral("Calculated Cost"));
    PageControl1->addTab(TabSheetWpns, QStringLiteral("Weapons Values"));
    PageControl1->addTab(TabSheetScales, QStringLiteral("Scalings"));
    // The scale page is built but never offered, so scales stay 40 and the multiplier 1.0.
    PageControl1->setTabVisible(2, false);
    column->addWidget(PageControl1, 1);

    StatusText = new QLabel(this);
    statusBar()->addWidget(StatusText, 1);
    setCentralWidget(central);

    connect(BitBtnLoadOB, &QPushButton::clicked, this, &TFormMain::BitBtnLoadOBClick);
    connect(BitBtnReCalc, &QPushButton::clicked, this, &TFormMain::BitBtnReCalcClick);
    connect(BitBtnWriteOOB, &QPushButton::clicked, this, &TFormMain::BitBtnWriteOOBClick);
    connect(BitBtnBatchCalc, &QPushButton::clicked, this, &TFormMain::BitBtnBatchCalcClick);
    connect(BitBtnExit, &QPushButton::clicked, this, &TFormMain::BitBtnExitClick);
    connect(BitBtnLoadScales, &QPushButton::clicked, this, &TFormMain::BitBtnLoadScalesClick);
    connect(BitBtnsavescales, &QPushButton::clicked, this, &TFormMain::BitBtnsavescalesClick);

    // Comes last because it fills the controls and resets the models, all of which must exist by
    // then.
    FormCreate();
}

TFormMain::~TFormMain() {
    // The views go first, then the models they show, while calc is still alive: members are
    // destroyed only after this body. Left to their Qt parent, views and models would be deleted
    // in the base class destructor, after calc. Deleting them here also takes them off the
    // parent's list, so they are not deleted twice.
    delete takeCentralWidget();
    delete costModel_;
    delete weaponModel_;
    delete scaleModel_;
}

void TFormMain::FormCreate() {
    calc.ReadSettings(iniPath_);
    PageControl1->setCurrentWidget(TabSheetCosts);
    // Without a screen the window keeps the size and place it has.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Leaves 80 pixels of the screen's height free but never goes below 200: a height of 1080
        // gives 1000, one of 250 gives 200 rather than 170. The resize comes before the move,
        // which needs the final size to centre the window.
        resize(width(), std::max(200, screen->geometry().height() - 80));
        move(area.center() - rect().center());
    }
    // Cleared after ReadSettings, so the window starts without an OOB folder whatever the settings
    // have put there.
    calc.oobFolder.clear();
    ShowState();
}

// Goes one way, from calc to the controls, and so overwrites what stands in the multiplier edit. A
// handler that is to use the typed multiplier has to call TakeMultiplier before this.
void TFormMain::ShowState() {
    EditOBFileName->setText(forms::ToQt(calc.fileNameText));
    EditOBInfo->setText(forms::ToQt(calc.infoText));
    StatusText->setText(forms::ToQt(calc.statusText));
    BitBtnReCalc->setVisible(calc.fileButtonsShown);
    BitBtnWriteOOB->setVisible(calc.fileButtonsShown);
    BitBtnLoadScales->setVisible(calc.fileButtonsShown);
    BitBtnsavescales->setVisible(calc.fileButtonsShown);
    BitBtnBatchCalc->setVisible(calc.batchShown);
    BitBtnBatchCalc->setEnabled(calc.batchShown);
    EditMultiplier->setText(forms::ToQt(calc.multiplierText));
    // The resets also bring back the column widths, through the slot GridView connected, now
    // fitted to the captions the grids hold.
    costModel_->Refresh();
    weaponModel_->Refresh();
    scaleModel_->Refresh();
}

void TFormMain::TakeMultiplier() {
    // Takes the text as typed; nothing is checked or converted here.
    calc.multiplierText = forms::FromQt(EditMultiplier->text());
}

void TFormMain::BitBtnLoadOBClick() {
    const std::string path = forms::ChooseOpenFile(this, "Select an OB File:", calc.programFolder, kObFilter,
                                                   calc.fileMode ? kModernFilter : kOlderFilter);
    if (path.empty()) return;
    // Taken before LoadOb, so calc has the typed multiplier during the load, but after the check
    // for an empty path, so a cancelled dialog leaves calc untouched.
    TakeMultiplier();
    calc.LoadOb(path);
    ShowState();
}

void TFormMain::BitBtnReCalcClick() {
    TakeMultiplier();
    calc.Recalculate();
    ShowState();
}

void TFormMain::BitBtnWriteOOBClick() {
    if (!forms::ConfirmYesNo("Overwrite this OOB?", "Confirm")) return;
    calc.SaveOob();
    ShowState();
}

void TFormMain::BitBtnBatchCalcClick() {
    if (!forms::ConfirmYesNo(calc.BatchQuestion(), "Confirm")) return;
    TakeMultiplier();
    // Override cursors are stacked in Qt, so this call needs exactly one restoreOverrideCursor
    // after the batch.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Buttons stay off while the batch runs, so a click between files cannot start a second run.
    PanelTop->setEnabled(false);
    // The batch runs inside this handler, so the window is repainted only when the callback lets
    // events through, and that lets clicks through too. ShowState may enable BitBtnBatchCalc at
    // each step, but Qt keeps a child disabled as long as its parent is, which is why the whole
    // panel is switched off and not the single button.
    calc.BatchCalc([this] {
        ShowState();
        QApplication::processEvents();
    });
    PanelTop->setEnabled(true);
    QApplication::restoreOverrideCursor();
    // Shows the final state, including what calc changed after the last callback.
    ShowState();
}

void TFormMain::BitBtnExitClick() {
    close();
}

void TFormMain::BitBtnLoadScalesClick() {
    const std::string path =
        forms::ChooseOpenFile(this, "Select a ScaleSet file", calc.WorkFolder(), kScaleOpenFilter);
    if (path.empty()) return;
    calc.LoadScaleSet(path);
    ShowState();
}

void TFormMain::BitBtnsavescalesClick() {
    // The extension is added before the check for a cancelled dialog, which works because
    // WithDefaultExtension returns an empty path unchanged.
    const std::string path = WithDefaultExtension(
        forms::ChooseSaveFile(this, "Save ScaleSet file", calc.WorkFolder(), kScaleSaveFilter), ".sss");
    if (path.empty()) return;
    calc.SaveScaleSet(path);
    ShowState();
}

} // namespace unitcost
