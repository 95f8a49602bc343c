// "16 Bit Monitor Transparency Colour setup": a spin box that sets the palette index drawn for the
// transparent pixels of unit icons while it moves; Cancel puts back the colour in force before.
// The setting is not written to the settings file.
#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class QSpinBox;

namespace oobeditor {

class TFormColour : public QDialog {
    Q_OBJECT
  public:
    // showUnit redraws the current unit, so its icon previews take the new colour.
    explicit TFormColour(std::function<void()> showUnit, QWidget* parent = nullptr);

    QSpinBox* SpinEdit1;
    QPushButton *Button1, *Button2; // OK, Cancel
    int rememberedColour = 240;

  public slots:
    void FormShow();
    void SpinEdit1Change(int value);
    void Button1Click();
    void Button2Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::function<void()> showUnit_;
};

} // namespace oobeditor
