// The Units page of the main window: the unit list and the boxes, labels, pick buttons and previews
// of the unit page model (unitpage.h). Every typed change and button goes to the model; the main
// window then redraws the pages.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "tools/oobeditor/unitpage.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace forms {
class PictureBox;
}

namespace oobeditor {

class SpeedButton;
class UpDown;

class TUnitsPage : public QWidget {
    Q_OBJECT
  public:
    // changed runs after every command of the page, so the window redraws what it changed.
    TUnitsPage(std::function<void()> changed, QWidget* parent = nullptr);

    void Render();

    QListWidget* UnitListBox;
    std::array<QLineEdit*, kUnitBoxes> edits{};
    std::array<QLabel*, kUnitLabels> labels{};
    SpeedButton *UnitGetNationBtn, *UnitPickUCBtn, *UnitPickMCBtn, *LBMPickButton;
    std::array<SpeedButton*, 4> UnitWpnPickBtn{};
    std::array<UpDown*, 3> iconUpDowns{}; // summer, winter, desert
    forms::PictureBox *LBMImage, *HullImage, *TurretImage, *BigImage;
    // The "..." beside the LBM box: the window shows its picture browser.
    std::function<void()> pickPicture;

  public slots:
    void LBMPickButtonClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* BuildBoxes();
    std::function<void()> changed_;
    uint32_t drawnLbm_ = 0, drawnHull_ = 0, drawnTurret_ = 0, drawnBig_ = 0;
};

} // namespace oobeditor
