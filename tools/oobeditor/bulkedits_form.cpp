/*
 * Builds four dialogs from Qt widgets. Three of them edit global models: typing or a button calls
 * the model, and Refresh then copies the model's texts into the widgets, so a name or count the
 * model works out shows at once. The renationalise and reclassify constructors leave their texts
 * blank, so init or FormShow and then Refresh must run before such a dialog is shown; the delete
 * dialog does both itself. The search and replace dialog has no model: it leaves its two texts in
 * its edits and reports OK or Cancel through the dialog result.
 */
#include "tools/oobeditor/bulkedits_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/forms/text_form.h"
#include "tools/oobeditor/bulkedits.h"

namespace oobeditor {

namespace {

// The limit also cuts text set by code, not just typed text. No validator is set, so letters reach
// the model as typed. The width leaves room for two characters more than the limit plus 12 pixels:
// with 2 characters of 8 pixels on average it is 8 * 4 + 12 = 44.
QLineEdit* NumberEdit(int chars, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(chars);
    e->setFixedWidth(e->fontMetrics().averageCharWidth() * (chars + 2) + 12);
    return e;
}

QToolButton* PickButton(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    return b;
}

// Room for about 30 average characters is held even while the label is empty, so the dialog does
// not jump in width when a shorter name appears. A longer name can still widen it.
QLabel* NameLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 30);
    return l;
}

// Puts text into an edit when it differs, so the cursor stays where the user types.
void Show(QLineEdit* e, const std::string& text) {
    const QString t = forms::ToQt(text);
    // setText moves the cursor to the end, which would spoil typing in the middle of a number. It
    // emits no textEdited, so a Refresh does not set off the handlers below again.
    if (e->text() != t) e->setText(t);
}

} // namespace

// Lays out four columns for caption, edit, pick button and name; the top label, the progress text
// and the buttons span the whole width. The dialog is the parent of its widgets and deletes them.
TRenatDlg::TRenatDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Renationalise"));
    auto* layout = new QGridLayout(this);
    CurrentKobLabel = new QLabel(this);
    layout->addWidget(CurrentKobLabel, 0, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Change any"), this), 1, 0);
    FromEdit = NumberEdit(2, this);
    FromPick = PickButton(this);
    FromName = NameLabel(this);
    layout->addWidget(FromEdit, 1, 1);
    layout->addWidget(FromPick, 1, 2);
    layout->addWidget(FromName, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("To"), this), 2, 0);
    ToEdit = NumberEdit(2, this);
    ToPick = PickButton(this);
    ToName = NameLabel(this);
    layout->addWidget(ToEdit, 2, 1);
    layout->addWidget(ToPick, 2, 2);
    layout->addWidget(ToName, 2, 3);
    Progress = new QLabel(this);
    layout->addWidget(Progress, 3, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Renumber"), this);
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setToolTip(QStringLiteral("Finished Renaionalising"));
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(CloseBtn);
    layout->addLayout(buttons, 4, 0, 1, 4);
    // Wraps a model call so that the widgets are refreshed after it. The inner lambda holds its
    // own copy of f, since the parameter of act is gone by the time a button is clicked.
    auto act = [this](auto f) {
        return [this, f] {
            f();
            Refresh();
        };
    };
    // The comma runs the model first and Refresh second; the other way round the name would lag
    // one keystroke behind. Typing 34 passes first "3" and then "34", so the model also gets the
    // half-typed number.
    connect(FromEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { renatDialog.SetFromBox(forms::FromQt(t)), Refresh(); });
    connect(ToEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { renatDialog.SetToBox(forms::FromQt(t)), Refresh(); });
    connect(FromPick, &QToolButton::clicked, this, act([] { renatDialog.PickFrom(); }));
    connect(ToPick, &QToolButton::clicked, this, act([] { renatDialog.PickTo(); }));
    connect(BitBtn1, &QPushButton::clicked, this, act([] { renatDialog.BitBtn1Click(); }));
    // Close accepts rather than rejects: Renumber has already changed the tables by then, so there
    // is nothing left to cancel.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Has to be called after a change made to the model from elsewhere, such as init, since the model
// sends no signal. The edits go through Show to keep the cursor; labels have none and are set
// outright.
void TRenatDlg::Refresh() {
    CurrentKobLabel->setText(forms::ToQt(renatDialog.currentKob));
    Show(FromEdit, renatDialog.fromBox.text);
    Show(ToEdit, renatDialog.toBox.text);
    FromName->setText(forms::ToQt(renatDialog.fromName));
    ToName->setText(forms::ToQt(renatDialog.toName));
    Progress->setText(forms::ToQt(renatDialog.progress));
}

// Built like the renationalise dialog, but its boxes take three characters, as a class number such
// as 216 needs. An outer column holds the grid, so that the status bar can sit below the buttons.
TFormReclassify::TFormReclassify(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Reclassify"));
    auto* outer = new QVBoxLayout(this);
    auto* layout = new QGridLayout;
    layout->addWidget(new QLabel(QStringLiteral("From Class Number"), this), 0, 0);
    FromEdit = NumberEdit(3, this);
    FromPick = PickButton(this);
    FromName = NameLabel(this);
    layout->addWidget(FromEdit, 0, 1);
    layout->addWidget(FromPick, 0, 2);
    layout->addWidget(FromName, 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("To New Class Number"), this), 1, 0);
    ToEdit = NumberEdit(3, this);
    ToPick = PickButton(this);
    ToName = NameLabel(this);
    layout->addWidget(ToEdit, 1, 1);
    layout->addWidget(ToPick, 1, 2);
    layout->addWidget(ToName, 1, 3);
    // The grid was made without a parent; adding it here gives it to the outer layout, which then
    // owns and places it.
    outer->addLayout(layout);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Reclassify"), this);
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setToolTip(QStringLiteral("Finished Reclassifying"));
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(CloseBtn);
    outer->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(StatusBar1);
    auto act = [this](auto f) {
        return [this, f] {
            f();
            Refresh();
        };
    };
    connect(FromEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { reclassifyDialog.SetFromBox(forms::FromQt(t)), Refresh(); });
    connect(ToEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { reclassifyDialog.SetToBox(forms::FromQt(t)), Refresh(); });
    connect(FromPick, &QToolButton::clicked, this, act([] { reclassifyDialog.PickFrom(); }));
    connect(ToPick, &QToolButton::clicked, this, act([] { reclassifyDialog.PickTo(); }));
    connect(BitBtn1, &QPushButton::clicked, this, act([] { reclassifyDialog.BitBtn1Click(); }));
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormReclassify::Refresh() {
    Show(FromEdit, reclassifyDialog.fromBox.text);
    Show(ToEdit, reclassifyDialog.toBox.text);
    FromName->setText(forms::ToQt(reclassifyDialog.fromName));
    ToName->setText(forms::ToQt(reclassifyDialog.toName));
    // Without a timeout the message stays until another replaces it, and an empty status clears
    // the bar.
    StatusBar1->showMessage(forms::ToQt(reclassifyDialog.status));
}

// Unlike the other two dialogs with a model, this one fills itself in when made. It runs
// FormCreate on the shared model, so making another one repeats that set-up on the choices already
// held there.
TFormDeleteAll::TFormDeleteAll(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Delete All Marked"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Delete any"), this), 0, 0);
    NationEdit = NumberEdit(2, this);
    NationPick = PickButton(this);
    NationName = NameLabel(this);
    layout->addWidget(NationEdit, 0, 1);
    layout->addWidget(NationPick, 0, 2);
    layout->addWidget(NationName, 0, 3);
    DeleteUnits = new QCheckBox(QStringLiteral("Delete Units"), this);
    DeleteFormations = new QCheckBox(QStringLiteral("Delete Formations"), this);
    layout->addWidget(DeleteUnits, 1, 0, 1, 2);
    layout->addWidget(DeleteFormations, 1, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Delete"), this);
    // Enter in the nation box presses Delete; the model's question comes before anything is
    // deleted.
    BitBtn1->setDefault(true);
    QuitBtn = new QPushButton(QStringLiteral("Quit"), this);
    QuitBtn->setToolTip(QStringLiteral("Quit without deleting"));
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(QuitBtn);
    layout->addLayout(buttons, 2, 0, 1, 4);
    connect(NationEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { deleteAllDialog.SetNationBox(forms::FromQt(t)), Refresh(); });
    connect(NationPick, &QToolButton::clicked, this, [this] {
        deleteAllDialog.PickNation();
        Refresh();
    });
    // setChecked in Refresh does not emit clicked, as it could toggled, so the model is written on
    // a click and not on a redraw. The box already shows its new state and needs no Refresh.
    connect(DeleteUnits, &QCheckBox::clicked, this, [](bool on) { deleteAllDialog.deleteUnits = on; });
    connect(DeleteFormations, &QCheckBox::clicked, this,
            [](bool on) { deleteAllDialog.deleteFormations = on; });
    // When the model returns false the dialog stays open with its entries as they are, for another
    // try or Quit.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (deleteAllDialog.BitBtn1Click()) accept();
    });
    connect(QuitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Made once at start, after the name lists are read: nation 0 with its name, both boxes ticked.
    deleteAllDialog.FormCreate();
    // The widgets are still blank and unticked here; this brings them to the model's state before
    // the first show.
    Refresh();
}

void TFormDeleteAll::Refresh() {
    Show(NationEdit, deleteAllDialog.nationBox.text);
    NationName->setText(forms::ToQt(deleteAllDialog.nationName));
    DeleteUnits->setChecked(deleteAllDialog.deleteUnits);
    DeleteFormations->setChecked(deleteAllDialog.deleteFormations);
}

// Collects two texts of at most 15 characters each, which can be read from the public edits after
// OK. Cancel does not clear them, so they are still there when the same dialog is shown again.
TFormSandR::TFormSandR(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Search And Replace"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Replace"), this), 0, 0);
    EditsearchString = new QLineEdit(this);
    EditsearchString->setMaxLength(15);
    layout->addWidget(EditsearchString, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("With"), this), 1, 0);
    EditReplace = new QLineEdit(this);
    EditReplace->setMaxLength(15);
    layout->addWidget(EditReplace, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("(Case Insensitive)"), this), 2, 1);
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons, 3, 0, 1, 2);
    // Taken after the last widget is added, as an earlier hint would be too small. The user cannot
    // resize the window.
    setFixedSize(sizeHint());
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Centres the dialog on the primary screen at each show, so a place it was dragged to is not kept.
// The corner is the screen's centre less the dialog's own: on a screen of 1920 by 1080 a dialog of
// 300 by 120 goes to 959 - 149 = 810 and 539 - 59 = 480.
void TFormSandR::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace oobeditor
