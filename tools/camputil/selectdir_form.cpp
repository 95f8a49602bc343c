/*
 * Lets the user walk the folder tree and hands back one folder. A choice in the drive box and a
 * click in the list both end in SetDirectory, which checks and tidies the path, stores it in
 * directory_, picks the matching drive and has FillDirectoryList rebuild the list and the label
 * from that field. OK copies directory_ to SelectedDir, while Cancel empties SelectedDir and
 * leaves directory_ alone. The two results end the dialog with kOk or kCancel.
 */
#include "tools/camputil/selectdir_form.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"

namespace camputil {

namespace {
// Each row keeps its full path under this role, because its visible text is only an indented
// folder name.
constexpr int kPathRole = Qt::UserRole;
}

TFormSelectDir::TFormSelectDir(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Directory"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(440, 338);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QFrame(this);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setFixedHeight(32);
    auto* top = new QHBoxLayout(Panel2);
    top->setContentsMargins(4, 2, 4, 2);
    DriveComboBox1 = new QComboBox(Panel2);
    DriveComboBox1->setMinimumWidth(160);
    for (const QFileInfo& drive : QDir::drives())
        DriveComboBox1->addItem(drive.absoluteFilePath());
    top->addWidget(DriveComboBox1);
    top->addStretch(1);
    auto* buttons = new QFrame(Panel2);
    buttons->setFrameStyle(QFrame::NoFrame);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    SpeedButtonOK = new QToolButton(buttons);
    SpeedButtonOK->setAutoRaise(true);
    SpeedButtonOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    SpeedButtonOK->setToolTip(QStringLiteral("OK"));
    SpeedButtoncancel = new QToolButton(buttons);
    SpeedButtoncancel->setAutoRaise(true);
    SpeedButtoncancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    SpeedButtoncancel->setToolTip(QStringLiteral("Cancel"));
    row->addWidget(SpeedButtonOK);
    row->addWidget(SpeedButtoncancel);
    top->addWidget(buttons);
    layout->addWidget(Panel2);

    DirectoryListBox1 = new QListWidget(this);
    layout->addWidget(DirectoryListBox1, 1);

    Panel3 = new QFrame(this);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setFixedHeight(24);
    auto* bottom = new QHBoxLayout(Panel3);
    bottom->setContentsMargins(6, 2, 6, 2);
    Labeldir = new QLabel(Panel3);
    bottom->addWidget(Labeldir);
    layout->addWidget(Panel3);

    connect(SpeedButtonOK, &QToolButton::clicked, this, &TFormSelectDir::SpeedButtonOKClick);
    connect(SpeedButtoncancel, &QToolButton::clicked, this, &TFormSelectDir::SpeedButtoncancelClick);
    // activated is sent when the user picks an entry, even the one already shown, so picking the
    // current drive again goes back to its root.
    connect(DriveComboBox1, &QComboBox::activated, this, &TFormSelectDir::DriveComboBox1Change);
    connect(DirectoryListBox1, &QListWidget::itemClicked, this, &TFormSelectDir::DirectoryListBox1Click);

    // Must stay last: SetDirectory uses the drive box, the list and the label, which all have to
    // exist by then.
    SetDirectory(winsys::GetCurrentDirectory());
}

// A relative folder is resolved against the working folder. When that fails or the result is no
// directory, the method returns before changing anything, so the list, the label and directory_
// still agree.
void TFormSelectDir::SetDirectory(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(folder, ec);
    if (ec || !std::filesystem::is_directory(p, ec)) return;
    // Works on the text alone: "/a/b/../c/" becomes "/a/c/", without following links.
    p = p.lexically_normal();
    std::string text = p.string();
    // With its final slash, "/a/c/" would have "/a/c" as its parent, and the folder would appear
    // twice in the chain of the list. The length test keeps the root "/" whole.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    directory_ = text;
    // The drive whose root holds the folder.
    int best = -1;
    size_t longest = 0;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const std::string root = forms::PathFromQt(DriveComboBox1->itemText(i));
        // More than one root can begin the path: "/" and "/data" both begin "/data/x". The longest
        // one wins, here "/data" with 5 characters.
        if (directory_.compare(0, root.size(), root) == 0 && root.size() >= longest) {
            best = i;
            longest = root.size();
        }
    }
    if (best >= 0) {
        // The index merely follows the folder here, so the box's signals are held back and nothing
        // takes the move for a new choice of drive.
        const QSignalBlocker block(DriveComboBox1);
        DriveComboBox1->setCurrentIndex(best);
    }
    FillDirectoryList();
}

// Rebuilds the rows from directory_. For "/home/docs" the rows are "/", "home" and "docs" at
// levels 0, 1 and 2, then the subfolders of "docs" at level 3.
void TFormSelectDir::FillDirectoryList() {
    DirectoryListBox1->clear();
    const std::filesystem::path current(directory_);
    // The folders from the root down to the current one, then its subfolders, one level deeper.
    std::vector<std::filesystem::path> chain;
    // The root is its own parent, which ends the walk after the root itself has been pushed. The
    // chain therefore has at least one entry.
    for (std::filesystem::path p = current;; p = p.parent_path()) {
        chain.push_back(p);
        if (p == p.parent_path() || p.empty()) break;
    }
    std::reverse(chain.begin(), chain.end());
    int depth = 0;
    auto add = [&](const std::filesystem::path& p, int level, bool open) {
        // A root such as "/" has no file name part, so its whole path is shown instead of an empty
        // row.
        const std::string name = p.has_filename() ? p.filename().string() : p.string();
        auto* item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + forms::PathToQt(name));
        item->setData(kPathRole, forms::PathToQt(p.string()));
        item->setIcon(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
        DirectoryListBox1->addItem(item);
        return item;
    };
    QListWidgetItem* here = nullptr;
    for (const auto& p : chain)
        here = add(p, depth++, true);
    std::vector<std::filesystem::path> children;
    std::error_code ec;
    // The error_code forms do not throw on file system errors: an unreadable folder just shows no
    // subfolders, and an error midway keeps those already found.
    for (std::filesystem::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code per entry, so that one entry that cannot be examined is skipped
        // without ending the loop. Links to directories count as directories.
        std::error_code dirEc;
        if (it->is_directory(dirEc)) children.push_back(it->path());
    }
    // A directory is read in no particular order, so the names are sorted here, without regard to
    // case.
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        return QString::compare(forms::PathToQt(a.filename().string()),
                                forms::PathToQt(b.filename().string()), Qt::CaseInsensitive) < 0;
    });
    for (const auto& c : children)
        add(c, depth, false);
    // After the chain loop, here is the row of the current folder, the last of the open ones.
    DirectoryListBox1->setCurrentItem(here);
    Labeldir->setText(forms::PathToQt(directory_));
}

void TFormSelectDir::SpeedButtonOKClick() {
    SelectedDir = directory_;
    done(kOk);
}

void TFormSelectDir::SpeedButtoncancelClick() {
    SelectedDir.clear();
    done(kCancel);
}

// QDialog's own reject would end with 0, which is neither kOk nor kCancel, and would leave an
// earlier choice in SelectedDir.
void TFormSelectDir::reject() {
    SpeedButtoncancelClick();
}

void TFormSelectDir::DriveComboBox1Change(int index) {
    // An index of -1 stands for no entry and is ignored.
    if (index >= 0) SetDirectory(forms::PathFromQt(DriveComboBox1->itemText(index)));
}

void TFormSelectDir::DirectoryListBox1Click(QListWidgetItem* item) {
    if (!item) return;
    // Entering a folder refills the list, which must wait until the list's own click is over.
    const std::string path = forms::PathFromQt(item->data(kPathRole).toString());
    // The path is copied into the lambda because the refill deletes the clicked item. With this as
    // the context object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this, path] { SetDirectory(path); });
}

} // namespace camputil
