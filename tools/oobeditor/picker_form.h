// The shared modal pick list ("Pick List : ..."): the lines of one kind (picklist.h), the first
// selected; OK or a double click takes the selected line, Cancel or Escape takes none.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;

namespace oobeditor {

class TPickForm : public QDialog {
    Q_OBJECT
  public:
    explicit TPickForm(QWidget* parent = nullptr);

    // Fills the list, shows it modally and gives the index of the line chosen, -1 for a cancel.
    int PickLine(int kind, const std::string& title, const std::vector<std::string>& lines);
    // Makes this form the pick list of Pick (picklist.h) while it lives.
    void Install();
    ~TPickForm() override;

    QListWidget* ListBox1;
    QPushButton *OKBtn, *CancelBtn;
    QStatusBar* StatusBar1;
    int kind = 0;
    int result = -1;

  public slots:
    void OKBtnClick();
    void ListBox1DblClick(QListWidgetItem* item);
    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FillList(const std::string& title, const std::vector<std::string>& lines);
    void TakeSelection();
    bool installed_ = false;
};

} // namespace oobeditor
