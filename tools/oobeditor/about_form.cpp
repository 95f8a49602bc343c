/*
 * Builds the about dialog in its constructor: picture, title, description, two links and an OK
 * button, stacked in one column. A click on a link comes back as a signal, and the slot opens a
 * fixed address through OpenDocument. Each time the dialog is shown, the hint settings are applied
 * again.
 */
#include "tools/oobeditor/about_form.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/forms/application_form.h"
#include "tools/oobeditor/links.h"
#include "tools/oobeditor/pagemodel.h"

namespace oobeditor {

namespace {

// Makes a label whose whole text is one link, with the address as its tooltip. The parent passed
// in owns the label.
QLabel* Link(const QString& text, const char* address, QWidget* parent) {
    auto* label =
        new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(QString::fromLatin1(address), text), parent);
    // The label only reports the click; the address opened is the fixed one, never the label's text.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off, Qt emits linkActivated instead of opening the address itself, and the
    // constructor connects that signal to the click slots.
    label->setOpenExternalLinks(false);
    label->setToolTip(QString::fromLatin1(address));
    return label;
}

} // namespace

TmyAboutBox::TmyAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    // Fitted inside 320 x 240 with its proportions kept, so one side may come out smaller.
    picture->setPixmap(QPixmap(QStringLiteral(":/oobeditor/splash.jpg"))
                           .scaled(320, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    auto* name = new QLabel(QString::fromLatin1(kApplicationTitle), this);
    QFont bold = name->font();
    bold.setBold(true);
    // Relative to the label's own font, so the title stays three points larger whatever the
    // default size is.
    bold.setPointSize(bold.pointSize() + 3);
    name->setFont(bold);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("The unit and order of battle data editor of winTRV"), this),
                      0, Qt::AlignHCenter);
    Label4 = Link(QStringLiteral("Discussion forum"), kForumAddress, this);
    Label5 = Link(QStringLiteral("Information page"), kInformationAddress, this);
    layout->addWidget(Label4, 0, Qt::AlignHCenter);
    layout->addWidget(Label5, 0, Qt::AlignHCenter);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("OK"));
    SpeedButton1->setMinimumWidth(80);
    layout->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
    connect(Label4, &QLabel::linkActivated, this, &TmyAboutBox::Label4Click);
    connect(Label5, &QLabel::linkActivated, this, &TmyAboutBox::Label5Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TmyAboutBox::SpeedButton1Click);
    // Must come after the last widget is added, since sizeHint counts what the layout holds by
    // then. It also stops the user from resizing the dialog.
    setFixedSize(sizeHint());
}

void TmyAboutBox::Label4Click() {
    OpenDocument(kForumAddress);
}

void TmyAboutBox::Label5Click() {
    OpenDocument(kInformationAddress);
}

void TmyAboutBox::SpeedButton1Click() {
    accept();
}

// The base class handles the event first, then FormShow runs. This happens on every show event,
// not once per dialog.
void TmyAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TmyAboutBox::FormShow() {
    forms::SetHints(forms::HintsOn(), forms::HintPause());
}

} // namespace oobeditor
