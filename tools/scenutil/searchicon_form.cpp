/*
 * Builds a small tool window with two tabs, one to look up an icon number and one to replace it,
 * over a shared read-only result box. A click hands the field texts to SearchIcon or ReplaceIcons,
 * writes the strings back into the fields and lists the returned lines in the box. The replace
 * path also works on the main form's fixer and refreshes its grid, so the main form must outlive
 * this window.
 */
#include "tools/scenutil/searchicon_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/text_form.h"
#include "tools/scenutil/bulkedits.h"
#include "tools/scenutil/scenutilmain_form.h"

namespace scenutil {

TFormSearchIcon::TFormSearchIcon(TFormScenutilMain& main, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), main_(main) {
    setWindowTitle(QStringLiteral("Search For Icon"));
    resize(420, 360);
    auto* box = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    box->addWidget(PageControl1);
    // The page is created without a parent; addTab below hands it to the tab widget, which then
    // owns it.
    auto* search = new QWidget;
    auto* searchGrid = new QGridLayout(search);
    EditFindIcon = new QLineEdit(search);
    BitBtnGo = new QPushButton(QStringLiteral("Search"), search);
    searchGrid->addWidget(new QLabel(QStringLiteral("Icon No."), search), 0, 0);
    searchGrid->addWidget(EditFindIcon, 0, 1);
    searchGrid->addWidget(BitBtnGo, 0, 2);
    PageControl1->addTab(search, QStringLiteral("Search for Icons"));
    auto* replace = new QWidget;
    auto* replaceGrid = new QGridLayout(replace);
    EditTargetIcon = new QLineEdit(replace);
    EditNewIcon = new QLineEdit(replace);
    CheckBoxStandard = new QCheckBox(QStringLiteral("Standard Icon"), replace);
    CheckBoxDesert = new QCheckBox(QStringLiteral("Desert Icon"), replace);
    CheckBoxWinter = new QCheckBox(QStringLiteral("Winter Icon"), replace);
    // All three kinds start checked, so an untouched form replaces the icon in each of them.
    for (QCheckBox* c : {CheckBoxStandard, CheckBoxDesert, CheckBoxWinter})
        c->setChecked(true);
    BitBtnReplace = new QPushButton(QStringLiteral("Replace"), replace);
    replaceGrid->addWidget(new QLabel(QStringLiteral("Icon No."), replace), 0, 0);
    replaceGrid->addWidget(EditTargetIcon, 0, 1);
    replaceGrid->addWidget(new QLabel(QStringLiteral("to Replace"), replace), 0, 2);
    replaceGrid->addWidget(new QLabel(QStringLiteral("With"), replace), 1, 0);
    replaceGrid->addWidget(EditNewIcon, 1, 1);
    replaceGrid->addWidget(new QLabel(QStringLiteral("Icon No."), replace), 1, 2);
    replaceGrid->addWidget(CheckBoxStandard, 2, 0);
    replaceGrid->addWidget(CheckBoxDesert, 2, 1);
    replaceGrid->addWidget(CheckBoxWinter, 2, 2);
    replaceGrid->addWidget(BitBtnReplace, 3, 2);
    PageControl1->addTab(replace, QStringLiteral("Replace Icons"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    // Only the result box has a stretch factor, so it takes the extra height when the window
    // grows.
    box->addWidget(Memo1, 1);
    connect(BitBtnGo, &QPushButton::clicked, this, &TFormSearchIcon::BitBtnGoClick);
    connect(BitBtnReplace, &QPushButton::clicked, this, &TFormSearchIcon::BitBtnReplaceClick);
}

void TFormSearchIcon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

// Runs on each show event through showEvent, so old results do not survive a reopening; the fields
// of the replace tab keep their text.
void TFormSearchIcon::FormShow() {
    Memo1->clear();
    EditFindIcon->setText(QStringLiteral("0"));
}

void TFormSearchIcon::BitBtnGoClick() {
    std::string find = forms::FromQt(EditFindIcon->text());
    const std::vector<std::string> lines = SearchIcon(find);
    // SearchIcon works on the local string, so the field is set from it afterwards to show what
    // the call left there.
    EditFindIcon->setText(forms::ToQt(find));
    Memo1->clear();
    for (const std::string& l : lines)
        Memo1->appendPlainText(forms::ToQt(l));
}

void TFormSearchIcon::BitBtnReplaceClick() {
    std::string from = forms::FromQt(EditTargetIcon->text()), to = forms::FromQt(EditNewIcon->text());
    // The three flags go in the order standard, desert, winter. The fixer is dereferenced here, so
    // the main form must have one before this button is used.
    const std::vector<std::string> lines = ReplaceIcons(
        from, to, {CheckBoxStandard->isChecked(), CheckBoxDesert->isChecked(), CheckBoxWinter->isChecked()},
        *main_.fixer);
    EditTargetIcon->setText(forms::ToQt(from));
    EditNewIcon->setText(forms::ToQt(to));
    // Both fields are already written back at this point, while the earlier results and the main
    // grid stay as they are.
    if (lines.empty()) return; // the question was cancelled
    Memo1->clear();
    for (const std::string& l : lines)
        Memo1->appendPlainText(forms::ToQt(l));
    main_.RefreshGrid();
}

} // namespace scenutil
