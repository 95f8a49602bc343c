// The nation picker of the player buttons: the nations in use, sorted by name.
#pragma once

#include <QDialog>
#include <cstdint>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace controlpanel {

class NationList;

class TFormNationPick : public QDialog {
    Q_OBJECT
  public:
    // The picker's slots; they outlive the picker.
    explicit TFormNationPick(NationList& nations, QWidget* parent = nullptr);

    QListWidget* ListView1;
    QPushButton *ButtonOK, *ButtonCancel;
    int32_t chosenNation = -1;

    // The list again from the slots in use, each item's row kept in its slot.
    void FillNationList();

  public slots:
    void ListView1Click(QListWidgetItem* item);
    void ListView1DblClick(QListWidgetItem* item);
    void ButtonCancelClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    NationList& nations_;
};

} // namespace controlpanel
