// The Weapons page of the main window: the weapon list, the boxes of the weapon page model
// (weaponpage.h) with their notes, and the class pick button.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "tools/oobeditor/weaponpage.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace oobeditor {

class SpeedButton;

class TWeaponsPage : public QWidget {
    Q_OBJECT
  public:
    TWeaponsPage(std::function<void()> changed, QWidget* parent = nullptr);
    void Render();

    QListWidget* wpnlistbox;
    std::array<QLineEdit*, kWeaponBoxes> edits{};
    std::array<QLabel*, kWeaponLabels> labels{};
    SpeedButton* WpnClassPickbtn;

  private:
    std::function<void()> changed_;
};

} // namespace oobeditor
