/*
 * Shows the transfer script as an editable grid and runs it. The grid's items are where the window
 * keeps the script: Script() reads them out before a run, a save or a load, and SetScript writes a
 * loaded script back. The buttons reach their slots through clicked signals, while copying and
 * pasting a cell goes through an event filter on the grid. SourcePalette is passed along with each
 * run, which uses it only when the box for two palettes is checked.
 */
#include "tools/shapeeditor/transfer_form.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <cerrno>
#include <filesystem>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"

namespace shapeeditor {

namespace {

constexpr const char* kFileError = "File Error";

} // namespace

TTransForm::TTransForm(const std::string& folder, EditorSettings* settings, const WindowPlace* place,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), settings_(settings) {
    setWindowTitle(QStringLiteral("Shp Transfer"));
    setFixedSize(560, 420);
    TransGrid = new QTableWidget(kScriptRows, 5, this);
    // The filter sees key presses before the grid does, so the window can take Ctrl+C and Ctrl+V
    // without a subclass of QTableWidget.
    TransGrid->installEventFilter(this);
    TransBtn = new QPushButton(QStringLiteral("Transfer"), this);
    TransBtn->setGeometry(455, 10, 95, 26);
    AutoCB = new QCheckBox(QStringLiteral("Auto Mode"), this);
    AutoCB->setGeometry(455, 44, 100, 22);
    PaletteCB = new QCheckBox(QStringLiteral("Use 2 Palettes"), this);
    PaletteCB->setGeometry(455, 70, 105, 22);
    PaletteBtn = new QPushButton(QStringLiteral("Load Pal"), this);
    PaletteBtn->setGeometry(455, 100, 95, 26);
    PaletteBtn->setToolTip(QStringLiteral("Load Source Palette"));
    PaletteLbl = new QLabel(QStringLiteral("No 2nd Palette"), this);
    PaletteLbl->setGeometry(455, 130, 100, 20);
    LoadScriptBtn = new QPushButton(QStringLiteral("Load Script"), this);
    LoadScriptBtn->setGeometry(455, 170, 95, 26);
    SaveScriptBtn = new QPushButton(QStringLiteral("Save Script"), this);
    SaveScriptBtn->setGeometry(455, 204, 95, 26);
    FromLbl = new QLabel(QStringLiteral("From:"), this);
    FromLbl->setGeometry(10, 370, 540, 20);
    ToLbl = new QLabel(QStringLiteral("To:"), this);
    ToLbl->setGeometry(10, 392, 540, 20);
    connect(TransBtn, &QPushButton::clicked, this, &TTransForm::TransBtnClick);
    connect(PaletteBtn, &QPushButton::clicked, this, &TTransForm::PaletteBtnClick);
    connect(LoadScriptBtn, &QPushButton::clicked, this, &TTransForm::LoadScriptBtnClick);
    connect(SaveScriptBtn, &QPushButton::clicked, this, &TTransForm::SaveScriptBtnClick);
    // FormCreate sizes the grid, so it must come after the grid is made.
    FormCreate(place);
}

void TTransForm::FormCreate(const WindowPlace* place) {
    if (place)
        move(place->left, place->top);
    else
        move(0, 0);
    // The five columns add up to 400 and the row header takes 27, which gives 427; 20 more pixels
    // are left beside the cells.
    TransGrid->setGeometry(10, 10, 427 + 20, 350);
    const int widths[5] = {120, 100, 40, 100, 40};
    for (int c = 0; c < 5; ++c)
        TransGrid->setColumnWidth(c, widths[c]);
    TransGrid->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Dest File"),
                                          QStringLiteral("D. I#"), QStringLiteral("Src File"),
                                          QStringLiteral("Src I#")});
    TransGrid->verticalHeader()->setDefaultSectionSize(20);
    TransGrid->verticalHeader()->setFixedWidth(27);
}

TransferScript TTransForm::Script() const {
    TransferScript s;
    for (int r = 0; r < kScriptRows; ++r)
        for (int c = 0; c < 5; ++c) {
            // item is null for a cell that was never filled, which counts as empty text. Grid row
            // r goes to script row r + 1, so script row 0 stays empty.
            const QTableWidgetItem* item = TransGrid->item(r, c);
            s[size_t(r) + 1][size_t(c)] = item ? forms::FromQt(item->text()) : std::string();
        }
    return s;
}

// The grid owns the items given to setItem and deletes those they replace.
void TTransForm::SetScript(const TransferScript& script) {
    for (int r = 0; r < kScriptRows; ++r)
        for (int c = 0; c < 5; ++c)
            TransGrid->setItem(r, c, new QTableWidgetItem(forms::ToQt(script[size_t(r) + 1][size_t(c)])));
}

void TTransForm::TransBtnClick() {
    TransferSettings s;
    s.folder = folder_;
    s.twoPalettes = PaletteCB->isChecked();
    s.palette = SourcePalette;
    // Starting from the shown texts keeps a label as it is when a row fails before TransferImage
    // sets it.
    TransferLabels labels{forms::FromQt(FromLbl->text()), forms::FromQt(ToLbl->text())};
    // currentRow() is -1 when no cell is current; adding 1 makes that 0, for which RunTransfer
    // does nothing unless auto mode is on. The slot holds up the event loop until the run ends, so
    // the callback repaints at once after each row.
    RunTransfer(Script(), TransGrid->currentRow() + 1, AutoCB->isChecked(), s, labels, [&] {
        FromLbl->setText(forms::ToQt(labels.from));
        ToLbl->setText(forms::ToQt(labels.to));
        repaint();
    });
}

void TTransForm::PaletteBtnClick() {
    const std::string path = forms::ChooseOpenFile(this, "Load Source Palette", folder_,
                                                   "Paintshop pal (*.pal *.PAL);;All files (*)");
    if (path.empty()) return;
    if (!ReadPaletteText(path, SourcePalette)) {
        forms::ErrorBox("Could not open file " + path + ".", "Sorry, an error!");
        return;
    }
    // The label and the stored name change only after a successful read. Loading a palette does
    // not check the box that puts it to use.
    const std::string name = BareFileName(path);
    PaletteLbl->setText(forms::ToQt(name));
    if (settings_) settings_->secondPalette = name;
}

void TTransForm::LoadScriptBtnClick() {
    const std::string path =
        forms::ChooseOpenFile(this, "Load Script", folder_, "Comma Separated (*.csv *.CSV);;All files (*)");
    if (path.empty()) return;
    // LoadScript changes only the rows it fills or clears. Starting from an empty script instead
    // would make SetScript wipe the rows that are meant to stay.
    TransferScript s = Script();
    if (!LoadScript(path, s)) {
        forms::ErrorBox("Could not open " + path + ". Aborting.", kFileError);
        return;
    }
    SetScript(s);
}

void TTransForm::SaveScriptBtnClick() {
    std::string path =
        forms::ChooseSaveFile(this, "Save Script", folder_, "Standard (*.csv *.CSV);;All files (*)");
    if (path.empty()) return;
    // Any extension is kept: run1 becomes run1.csv, run.v1 stays.
    if (std::filesystem::path(path).extension().empty()) path += ".csv";
    if (!SaveScript(path, Script()))
        forms::ErrorBox(forms::WithReason("Could not open " + path + ". Aborting.", errno), kFileError);
}

void TTransForm::TransGridKeyDown(QKeyEvent* key, bool& handled) {
    handled = false;
    if (!(key->modifiers() & Qt::ControlModifier)) return;
    const int r = TransGrid->currentRow(), c = TransGrid->currentColumn();
    if (r < 0 || c < 0) return;
    if (key->key() == Qt::Key_C) {
        const QTableWidgetItem* item = TransGrid->item(r, c);
        // The text goes to a member and not to the system clipboard. Copying an unfilled cell
        // makes the next paste empty its target.
        cellClipboard = item ? forms::FromQt(item->text()) : std::string();
        handled = true;
    } else if (key->key() == Qt::Key_V) {
        TransGrid->setItem(r, c, new QTableWidgetItem(forms::ToQt(cellClipboard)));
        handled = true;
    }
}

bool TTransForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TransGrid && event->type() == QEvent::KeyPress) {
        bool handled = false;
        TransGridKeyDown(static_cast<QKeyEvent*>(event), handled);
        // Returning true ends the event here, so the grid does not act on the same keys.
        if (handled) return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace shapeeditor
