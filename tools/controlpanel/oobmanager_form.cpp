/*
 * Wraps an OobSetManager in a window: the buttons call its actions, and ShowState then copies its
 * text, file list and Install flag into the widgets. The manager holds all state, so the widgets
 * are only written to, never read back. A program-driven show starts it afresh through FormShow.
 * Install and Restore close the dialog as accepted once the user has confirmed and the copy has
 * run, even if some files failed.
 */
#include "tools/controlpanel/oobmanager_form.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/text_form.h"

namespace controlpanel {

namespace {

constexpr int kListWidth = 520, kColumns = 5;

// The parent widget owns the button and deletes it, so callers keep a plain pointer. Both texts
// are read as Latin-1.
QPushButton* Button(const char* caption, const char* hint, QWidget* parent, int x, int y) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setToolTip(QString::fromLatin1(hint));
    b->setGeometry(x, y, 160, 30);
    return b;
}

} // namespace

TFormOOBManager::TFormOOBManager(const std::string& gameFolder, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      manager(gameFolder) {
    setWindowTitle(QStringLiteral("OOB Manager"));
    setFixedSize(kListWidth + 16, 330);
    BitBtnRestore = Button("Restore Default OOBS", "Restore the OOB set to the factory default", this, 8, 8);
    BitBtn1 = Button("Pick Custom OOB Set", "Select the custom OOB folder", this, 188, 8);
    BitBtnInstall =
        Button("Install", "INSTALL the selected custom OOB set to the game OOB folder", this, 8, 290);
    // Right-aligned with the list: x is 520 + 8 - 160 = 368, so the button ends at 528, as the
    // list does.
    BitBtnCancel = Button("Cancel", "Exit the OOB Manager", this, kListWidth + 8 - 160, 290);
    EditSource = new QLineEdit(this);
    EditSource->setReadOnly(true);
    EditSource->setGeometry(8, 46, kListWidth, 22);
    ListBoxFiles = new QListWidget(this);
    ListBoxFiles->setGeometry(8, 74, kListWidth, 206);
    // Five columns, filled top to bottom.
    ListBoxFiles->setFlow(QListView::TopToBottom);
    ListBoxFiles->setWrapping(true);
    ListBoxFiles->setUniformItemSizes(true);
    // With the values above a cell is (520 - 4) / 5 = 103 pixels wide.
    ListBoxFiles->setGridSize(QSize((kListWidth - 4) / kColumns, 18));

    // Copying runs inside the button's slot on the GUI thread, so without processEvents the line
    // would not repaint until the copy ended. Capturing this is fine for lifetime, as the manager
    // is a member of the window.
    manager.onProgress = [this](const std::string& line) {
        EditSource->setText(forms::PathToQt(line));
        QCoreApplication::processEvents();
    };
    connect(BitBtnRestore, &QPushButton::clicked, this, &TFormOOBManager::ActionRestoreDefaultOOBSExecute);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormOOBManager::ActionPickFolderExecute);
    connect(BitBtnInstall, &QPushButton::clicked, this, &TFormOOBManager::BitBtnInstallClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFormOOBManager::BitBtnCancelClick);
}

void TFormOOBManager::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// To be called after any manager action that leaves the window open; the widgets don't follow the
// manager by themselves.
void TFormOOBManager::ShowState() {
    ListBoxFiles->clear();
    for (const std::string& name : manager.files)
        ListBoxFiles->addItem(forms::PathToQt(name));
    EditSource->setText(forms::PathToQt(manager.sourceText));
    EditSource->setToolTip(forms::PathToQt(manager.sourceText));
    BitBtnInstall->setEnabled(manager.installEnabled);
}

void TFormOOBManager::FormShow() {
    manager.FormShow();
    ShowState();
}

void TFormOOBManager::ActionPickFolderExecute() {
    // Must come before the file dialog, which opens at the dialogFolder set here. A cancelled
    // dialog hands on an empty path, and the state is shown again either way.
    manager.BeginPickFolder();
    manager.PickedFile(
        forms::ChooseOpenFile(this, "Select OOB Set", manager.dialogFolder, "OOB Files (*.obf)"));
    ShowState();
}

void TFormOOBManager::BitBtnInstallClick() {
    // A "No" changes nothing in the manager, so there is nothing to show again.
    if (manager.BitBtnInstallClick()) accept();
}

void TFormOOBManager::ActionRestoreDefaultOOBSExecute() {
    const bool copied = manager.ActionRestoreDefaultOOBS();
    // Restoring switches the manager to the default set, so the list and source line are refreshed
    // before the window closes.
    ShowState();
    if (copied) accept();
}

void TFormOOBManager::BitBtnCancelClick() {
    reject();
}

} // namespace controlpanel
