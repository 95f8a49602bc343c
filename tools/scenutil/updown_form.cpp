/*
 * Builds a line edit with two small arrow buttons beside it. Both buttons lead to Step, which
 * reads the number out of the text, moves it by one and writes it back, so the text is the only
 * place where the value is kept.
 */
#include "tools/scenutil/updown_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/forms/text_form.h"
#include "tools/scenutil/grid.h"

namespace scenutil {

UpDownEdit::UpDownEdit(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), edit(new QLineEdit(this)), up(new QToolButton(this)), down(new QToolButton(this)),
      minimum_(minimum), maximum_(maximum) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(16, 11);
        // Holding a button down repeats its clicked signal, so Step runs again and again.
        b->setAutoRepeat(true);
        buttons->addWidget(b);
    }
    row->addLayout(buttons);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

// The text stays as it is, even outside the new limits, until the next step clamps it.
void UpDownEdit::SetLimits(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void UpDownEdit::SetReadOnly(bool readOnly) {
    edit->setReadOnly(readOnly);
}

std::string UpDownEdit::Text() const {
    return forms::FromQt(edit->text());
}

void UpDownEdit::SetText(const std::string& text) {
    edit->setText(forms::ToQt(text));
}

int UpDownEdit::Value() const {
    int32_t v = 0;
    return ParseWholeNumber(Text(), v) ? v : minimum_;
}

void UpDownEdit::SetValue(int value) {
    SetText(std::to_string(value));
}

// With limits 0 to 10 and 50 typed in, either button gives 10. Text that is no number counts as
// the minimum, so from limits 1 to 10 the up button gives 2. The minimum must not exceed the
// maximum, as std::clamp requires.
void UpDownEdit::Step(int by) {
    SetValue(std::clamp(Value() + by, minimum_, maximum_));
}

} // namespace scenutil
