// The about box: the program's name and version, its picture, and the two web pages it links to.
#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

namespace oobeditor {

class TmyAboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit TmyAboutBox(QWidget* parent = nullptr);

    QLabel *Label4, *Label5; // the links
    QToolButton* SpeedButton1;

  public slots:
    void Label4Click();
    void Label5Click();
    void SpeedButton1Click();
    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace oobeditor
