#include "tools/controlpanel/dirwarning_form.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace controlpanel {

TFormVistaDirectoryWarning::TFormVistaDirectoryWarning(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Directory Warning"));
    setFixedSize(520, 220);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setGeometry(8, 8, 504, 164);
    Memo1->setPlainText(
        QStringLiteral("It appears that you have Windows Vista or later and have not installed the game \n"
                       "outside the \\program files\\ hiearchy as recomended in the installation \n"
                       "instructions!.\n"
                       "\n"
                       "You should deinstall the game and reinstall iunder a folder such as C:\\Games\\\n"
                       "\n"
                       "Otherwise Windows Vista or later will lose files (such as save games) by \n"
                       "attempting to place these in your user folders instead of the game's folders."));
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setGeometry(216, 182, 88, 28);
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace controlpanel
