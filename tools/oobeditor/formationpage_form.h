// The Formations page of the main window: the formation list, the boxes of the formation page model
// (formationpage.h), the labels of the ten member slots, the totals and the pick buttons.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "tools/oobeditor/formationpage.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace oobeditor {

class SpeedButton;

class TFormationsPage : public QWidget {
    Q_OBJECT
  public:
    TFormationsPage(std::function<void()> changed, QWidget* parent = nullptr);
    void Render();

    QListWidget* FormationListBox;
    std::array<QLineEdit*, kFormationBoxes> edits{};
    std::array<QLabel*, kFormationLabels> labels{};
    SpeedButton *FormPickNationBtn, *FormCatPickBtn, *FormTypePickBtn;
    std::array<SpeedButton*, 10> slotPickButtons{};

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> changed_;
};

} // namespace oobeditor
