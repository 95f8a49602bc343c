#include "tools/scenutil/errorlist_form.h"

#include <QVBoxLayout>

namespace scenutil {

TFormScenErrorList::TFormScenErrorList(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Scenario Errors List"));
    resize(480, 360);
    auto* box = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    box->addWidget(Memo1);
}

} // namespace scenutil
