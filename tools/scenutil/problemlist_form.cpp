/*
 * Shows the fixer's problem units in a text window and saves that text on request. Showing the
 * window rebuilds the list from the fixer's label, grid and checks. Save takes its lines from the
 * memo, not from the fixer, so text edited by hand is saved as it stands.
 */
#include "tools/scenutil/problemlist_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <cerrno>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/startup.h"

namespace scenutil {

// Qt::Window keeps this a window of its own even with a parent. The fixer is held by reference and
// must outlive it.
TFormListProblemUnits::TFormListProblemUnits(Fixer& fixer, QWidget* parent)
    : QWidget(parent, Qt::Window), fixer_(fixer) {
    setWindowTitle(QStringLiteral("Problem Units List"));
    resize(640, 420);
    auto* box = new QVBoxLayout(this);
    MemoListProblem = new QPlainTextEdit(this);
    MemoListProblem->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->addWidget(MemoListProblem);
    auto* row = new QHBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("Save"), this);
    BitBtn2->setToolTip(QStringLiteral("save List To TXT file"));
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    row->addStretch();
    row->addWidget(BitBtn2);
    row->addWidget(BitBtn1);
    box->addLayout(row);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormListProblemUnits::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormListProblemUnits::BitBtn1Click);
    // There may be no primary screen; the window then keeps its default place. On a 1920 x 1080
    // area starting at 0,0 the centres 959,539 and 319,209 put the corner at 640,330.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Filling here rather than in the constructor makes a reopened window show the fixer's present
// state.
void TFormListProblemUnits::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TFormListProblemUnits::FormShow() {
    MemoListProblem->clear();
    for (const std::string& line : ProblemListLines(fixer_.labelLoaded, fixer_.grid, fixer_.checks))
        MemoListProblem->appendPlainText(forms::ToQt(line));
}

void TFormListProblemUnits::BitBtn2Click() {
    std::string path =
        forms::ChooseSaveFile(this, "Save Results", gameFolder + "/ProblemList", "Text Files (*.txt)");
    // An empty path ends the save with nothing written.
    if (path.empty()) return;
    // The dialog's default extension.
    const size_t slash = path.find_last_of('/');
    // The dot is searched from the last slash on, so one in a folder name does not count:
    // "/a.b/List" becomes "/a.b/List.txt", while "/a/List.log" stays.
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += ".txt";
    std::vector<std::string> lines;
    // An empty memo still splits into one empty line, so the file then holds a single line end.
    for (const QString& l : MemoListProblem->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(forms::FromQt(l));
    if (!WriteTextLines(path, lines))
        forms::ErrorBox(forms::WithReason("Cannot create file \"" + path + "\".", errno), kAppTitle);
}

void TFormListProblemUnits::BitBtn1Click() {
    close();
}

} // namespace scenutil
