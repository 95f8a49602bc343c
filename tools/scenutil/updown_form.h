// An edit box with up and down buttons beside it: the buttons step the number in the box within
// its limits, while typing is free (so a typed value may lie outside them, or be no number).
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <string>

namespace scenutil {

class UpDownEdit : public QWidget {
    Q_OBJECT
  public:
    UpDownEdit(int minimum, int maximum, QWidget* parent = nullptr);
    void SetLimits(int minimum, int maximum);
    // A read-only box changes only through the buttons.
    void SetReadOnly(bool readOnly);
    std::string Text() const;
    void SetText(const std::string& text);
    // The box's number; the lower limit when it holds none.
    int Value() const;
    void SetValue(int value);

    QLineEdit* edit;
    QToolButton* up;
    QToolButton* down;

  private:
    void Step(int by);
    int minimum_, maximum_;
};

} // namespace scenutil
