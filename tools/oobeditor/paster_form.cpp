/*
 * Builds the paste dialog's widgets and joins them to the global paster model and pasteOptions. At
 * each opening the installed handler redraws the widgets from the model, runs the dialog modally
 * and turns its result code into a PasterResult. The check boxes write straight into the options
 * as they are clicked, while the buttons pass the work to the model and then close the dialog. The
 * list's selection lives in the widget until OK copies it to the model.
 */
#include "tools/oobeditor/paster_form.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/forms/text_form.h"
#include "tools/oobeditor/paste.h"

namespace oobeditor {

// The widgets are children of the dialog, directly or through its layouts, so Qt deletes them with
// it.
TPasterDlg::TPasterDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Copy/Paste Dialogue"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    LabelStatus = new QLabel(this);
    top->addWidget(LabelStatus, 0, 0, 1, 3);
    // Makes one option box and ties it to a member of pasteOptions. The inner lambda copies the
    // member pointer, because the constructor's locals are gone by the time a click arrives.
    auto box = [&](QCheckBox*& b, const char* caption, const char* hint, bool PasteOptions::*flag, int row,
                   int column) {
        b = new QCheckBox(QString::fromLatin1(caption), this);
        if (hint) b->setToolTip(QString::fromLatin1(hint));
        // Qt sends clicked for a user's action but not for setChecked, so Refresh can set the
        // boxes without writing back to the options.
        connect(b, &QCheckBox::clicked, this, [flag](bool on) { pasteOptions.*flag = on; });
        top->addWidget(b, row, column);
    };
    box(CheckBoxPasteArmour, "Paste Armour Suite Only",
        "For single pastes, paste only the armour to the target unit", &PasteOptions::armourOnly, 1, 0);
    box(CheckBoxPasteAsnation, "Paste As Target Nation", nullptr, &PasteOptions::asTargetNation, 1, 1);
    box(CheckBoxKeepdates, "Keep Target Unit Dates", nullptr, &PasteOptions::keepDates, 1, 2);
    box(CheckBoxKeepWeapons, "Keep Tgt Weapons", nullptr, &PasteOptions::keepWeapons, 2, 0);
    box(CheckBoxKeepIcons, "Keep Target Icons", nullptr, &PasteOptions::keepIcons, 2, 1);
    box(CheckBoxKeepUnitClass, "Keep Tgt Unitclass", nullptr, &PasteOptions::keepUnitClass, 2, 2);
    outer->addLayout(top);

    auto* middle = new QHBoxLayout;
    ListBox1 = new QListWidget(this);
    // The lines are padded with blanks, so their columns line up only in a fixed-pitch font.
    ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListBox1->setMinimumSize(ListBox1->fontMetrics().averageCharWidth() * 52, 320);
    // The signal carries the item, but the slot needs only the current row, so a double click runs
    // the same code as OK.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TPasterDlg::OKBtnClick);
    middle->addWidget(ListBox1, 1);
    auto* buttons = new QVBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CopyAllBtn = new QPushButton(QStringLiteral("All"), this);
    CopyAllBtn->setToolTip(
        QStringLiteral("Copy all to paste buffer OR Paste all from paste buffer (overwrites)"));
    BitBtnclrPaste = new QPushButton(QStringLiteral("Clear"), this);
    BitBtnclrPaste->setToolTip(QStringLiteral("Clear all Paste Buffers"));
    for (QPushButton* b : {OKBtn, CancelBtn, CopyAllBtn, BitBtnclrPaste})
        buttons->addWidget(b);
    buttons->addStretch(1);
    middle->addLayout(buttons);
    outer->addLayout(middle, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(StatusBar1);
    connect(OKBtn, &QPushButton::clicked, this, &TPasterDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CopyAllBtn, &QPushButton::clicked, this, &TPasterDlg::CopyAllBtnClick);
    connect(BitBtnclrPaste, &QPushButton::clicked, this, &TPasterDlg::BitBtnclrPasteClick);
}

// Refresh must come before exec, since the model's kind, status and lines may have changed since
// the last opening. Escape and the window's close button end in the default case, as Cancel does.
void TPasterDlg::Install() {
    SetPasterHandler([this](PasterDialog&) {
        Refresh();
        switch (exec()) {
        case Accepted:
            return PasterResult::Ok;
        case kAllResult:
            return PasterResult::All;
        case kClearResult:
            return PasterResult::Cleared;
        default:
            return PasterResult::Cancel;
        }
    });
}

// Copies the model into the widgets; nothing is read back from them here.
void TPasterDlg::Refresh() {
    const PasteOptions& o = pasteOptions;
    CheckBoxPasteArmour->setChecked(o.armourOnly);
    CheckBoxPasteAsnation->setChecked(o.asTargetNation);
    CheckBoxKeepdates->setChecked(o.keepDates);
    CheckBoxKeepWeapons->setChecked(o.keepWeapons);
    CheckBoxKeepIcons->setChecked(o.keepIcons);
    CheckBoxKeepUnitClass->setChecked(o.keepUnitClass);
    LabelStatus->setText(forms::ToQt(paster.status));
    // Holds back the list's own signals while its lines are replaced and the row is set.
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    for (const std::string& line : paster.lines)
        ListBox1->addItem(forms::ToQt(line));
    // Row -1, the model's value for no selection, leaves the list without a current line.
    ListBox1->setCurrentRow(paster.selected);
}

// The row has to reach the model before its handler runs, as the handler works on the slot of that
// line: row 0 stands for slot 1.
void TPasterDlg::OKBtnClick() {
    paster.selected = ListBox1->currentRow();
    paster.OKBtnClick();
    accept();
}

// A paste that is declined or refused returns false, and the dialog stays open for another choice.
void TPasterDlg::CopyAllBtnClick() {
    if (paster.CopyAllBtnClick()) done(kAllResult);
}

// Closes with the Clear result even when the question was answered No, so the model alone knows
// whether the banks were emptied.
void TPasterDlg::BitBtnclrPasteClick() {
    paster.BitBtnclrPasteClick();
    done(kClearResult);
}

} // namespace oobeditor
