// The screen size picker: one radio button per width the game offers.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QPushButton;
class QRadioButton;

namespace controlpanel {

class TFormChooseResolution : public QDialog {
    Q_OBJECT
  public:
    explicit TFormChooseResolution(QWidget* parent = nullptr);

    std::array<QRadioButton*, 7> RadioButtons; // RadioButton1..RadioButton7
    QPushButton* ButtonOK;
    int32_t chosenWidth = 640;

    // Checks the button of the width and chooses it; any other width checks and chooses 640.
    void SelectWidth(int32_t width);
};

} // namespace controlpanel
