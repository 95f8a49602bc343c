// "Scenario Errors List": the lines of the test run over all slots.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

namespace scenutil {

class TFormScenErrorList : public QWidget {
    Q_OBJECT
  public:
    explicit TFormScenErrorList(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;
};

} // namespace scenutil
