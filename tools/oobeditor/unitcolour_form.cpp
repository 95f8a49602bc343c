/*
 * Lets the user try transparent colours live: a change of the spin box writes the shared
 * transparentColour and calls showUnit_ to redraw. Showing the dialog runs FormShow, which notes
 * the colour in force at that moment. OK keeps the spin box's value, while Cancel writes the noted
 * colour back and redraws.
 */
#include "tools/oobeditor/unitcolour_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "tools/oobeditor/names.h"

namespace oobeditor {

TFormColour::TFormColour(std::function<void()> showUnit, QWidget* parent)
    : QDialog(parent), showUnit_(std::move(showUnit)) {
    setWindowTitle(QStringLiteral("16 Bit Monitor Transparency Colour setup"));
    auto* layout = new QVBoxLayout(this);
    for (const char* line : {"(For 32 bit True Colour and 256 Colour, 240 is best)",
                             "If you run in 16 bit High colour - you may need to change the value",
                             "use this utility to find a colour value your 16 bit colour display likes, then "
                             "change the value in the "
                             "ini file manually"})
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));
    auto* row = new QHBoxLayout;
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setRange(0, 255);
    SpinEdit1->setValue(0);
    row->addWidget(SpinEdit1);
    row->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    row->addWidget(Button1);
    row->addWidget(Button2);
    layout->addLayout(row);
    setFixedSize(sizeHint());
    // Connected after the range and start value are set, so building the dialog cannot touch
    // transparentColour.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TFormColour::SpinEdit1Change);
    connect(Button1, &QPushButton::clicked, this, &TFormColour::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormColour::Button2Click);
}

void TFormColour::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    FormShow();
}

void TFormColour::FormShow() {
    // Taken when the dialog is shown rather than when it is built, so a dialog used again returns
    // to the colour of its latest showing.
    rememberedColour = transparentColour;
}

void TFormColour::SpinEdit1Change(int value) {
    transparentColour = value;
    // Calling an empty std::function throws, so a dialog built without a callback only sets the
    // colour.
    if (showUnit_) showUnit_();
}

void TFormColour::Button1Click() {
    transparentColour = SpinEdit1->value();
    accept();
}

void TFormColour::Button2Click() {
    // The colour goes back before the redraw, since the callback draws with whatever
    // transparentColour holds.
    transparentColour = rememberedColour;
    if (showUnit_) showUnit_();
    reject();
}

} // namespace oobeditor
