/*
 * Shows a modal list of text lines and returns the index of the one chosen, or -1. Once installed,
 * the form serves as the handler behind Pick, so one form handles every kind of list. Each call
 * refills the list, runs the dialog and reads the current row only after it was accepted.
 */
#include "tools/oobeditor/picker_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/forms/application_form.h"
#include "platform/forms/text_form.h"
#include "tools/oobeditor/picklist.h"

namespace oobeditor {

TPickForm::TPickForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pick List"));
    // No border icons: the list is left with OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(400, 520);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* inside = new QVBoxLayout(panel);
    ListBox1 = new QListWidget(panel);
    inside->addWidget(ListBox1);
    layout->addWidget(panel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    connect(OKBtn, &QPushButton::clicked, this, &TPickForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TPickForm::ListBox1DblClick);
}

// The installed handler holds this form's address, so it is removed with the form. A form that was
// never installed leaves the current handler alone.
TPickForm::~TPickForm() {
    if (installed_) SetPickHandler(nullptr);
}

void TPickForm::Install() {
    installed_ = true;
    SetPickHandler([this](int k, const std::string& title, const std::vector<std::string>& lines) {
        return PickLine(k, title, lines);
    });
}

// Replaces the lines of the previous call and selects the first, so that OK has a line to take at
// once; an empty list gets no selection.
void TPickForm::FillList(const std::string& title, const std::vector<std::string>& lines) {
    ListBox1->clear();
    setWindowTitle(forms::ToQt(title));
    for (const std::string& line : lines)
        ListBox1->addItem(forms::ToQt(line));
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
}

// The result is reset first, so a cancel cannot leave the index of an earlier choice behind.
int TPickForm::PickLine(int k, const std::string& title, const std::vector<std::string>& lines) {
    kind = k;
    result = -1;
    FillList(title, lines);
    if (exec() != QDialog::Accepted) return -1;
    // Closing the dialog only hides it, so the list and its current row can still be read.
    TakeSelection();
    return result;
}

// Qt gives row -1 when no line is current, which callers see as a cancel.
void TPickForm::TakeSelection() {
    result = ListBox1->currentRow();
}

// Only accepts; PickLine reads the row after exec returns, for OK and double click alike.
void TPickForm::OKBtnClick() {
    accept();
}

void TPickForm::ListBox1DblClick(QListWidgetItem* item) {
    if (item) accept();
}

// Runs FormShow at every showing, after Qt's own handling of the event.
void TPickForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TPickForm::FormShow() {
    forms::SetHints(forms::HintsOn(), forms::HintPause());
    // With the focus on the list the arrow keys move the selection at once, while Enter still
    // reaches the default OK button.
    ListBox1->setFocus();
    if (ListBox1->currentItem()) ListBox1->scrollToItem(ListBox1->currentItem());
}

} // namespace oobeditor
