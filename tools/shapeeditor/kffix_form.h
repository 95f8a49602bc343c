// The header fixer window: the main window's current image magnified three times from its rows as
// stored, its head beside the head proposed from the measured rows, arrows that shift the box, and
// the new head written into the file in place.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>

#include "tools/shapeeditor/headfix.h"
#include "tools/shapeeditor/settings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace forms {
class PictureBox;
}

namespace shapeeditor {

class TMainForm;

class TKFFix : public QWidget {
    Q_OBJECT
  public:
    TKFFix(TMainForm* main, const WindowPlace* place);

    forms::PictureBox* MagImage;
    QImage picture; // 325 x 325
    // In the order of HeadField: X Size, Y Size, X Offs, Y Offs, Left, Top, Right, Bottom.
    std::array<QLineEdit*, 8> OldEdits{}, NewEdits{};
    QLineEdit *WidthEdit, *HeightEdit;
    // The two arrow controls: left and right, up and down, each with its position.
    QToolButton *XLeftBtn, *XRightBtn, *YUpBtn, *YDownBtn;
    int xPosition = 0, yPosition = 0; // -1000..1000
    QPushButton *MagShowBtn, *WriteBtn;
    QLabel *NumberLbl, *NameLbl;

    void FormCreate(const WindowPlace* place);
    void FormActivate();
    void DrawMagnified();
    void DrawVerticalGuide(int v);
    void EraseVerticalGuide(int v);
    void DrawHorizontalGuide(int v);
    void EraseHorizontalGuide(int v);

  public slots:
    void MagShowBtnClick();
    void XUpDownClick(bool rightArrow);
    void YUpDownClick(bool upArrow);
    void WriteBtnClick();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The New box of a field as an integer; false with the conversion error box.
    bool NewValue(HeadField field, int& value);
    TMainForm* main_;
};

} // namespace shapeeditor
