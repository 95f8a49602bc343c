#include "tools/controlpanel/chooseresolution_form.h"

#include <QPushButton>
#include <QRadioButton>

#include "tools/controlpanel/settings.h"

namespace controlpanel {

TFormChooseResolution::TFormChooseResolution(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Choose Resolution"));
    setFixedSize(200, 250);
    for (size_t i = 0; i < RadioButtons.size(); ++i) {
        QRadioButton* b = new QRadioButton(QString::fromLatin1(kScreenWidths[i].caption), this);
        b->setGeometry(20, 12 + int(i) * 26, 160, 22);
        const int32_t width = kScreenWidths[i].width;
        connect(b, &QRadioButton::clicked, this, [this, width] { chosenWidth = width; });
        RadioButtons[i] = b;
    }
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setGeometry(56, 212, 88, 28);
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormChooseResolution::SelectWidth(int32_t width) {
    const int i = ScreenWidthIndex(width);
    RadioButtons[size_t(i < 0 ? 0 : i)]->setChecked(true);
    chosenWidth = i < 0 ? 640 : width;
}

} // namespace controlpanel
