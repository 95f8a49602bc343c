// The "LBM Browser": nine numbered unit pictures of the pictures folder around the one in the edit
// box, a scroll bar and the folder's file list; the user pages through them and picks one.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollBar;

namespace forms {
class PictureBox;
}

namespace oobeditor {

class TLBMBrowseForm : public QDialog {
    Q_OBJECT
  public:
    explicit TLBMBrowseForm(QWidget* parent = nullptr);

    // Set by the caller before showing: the picture to start at (0 = none, which starts at 5).
    uint16_t InitialPicture = 0;
    uint16_t GetSelectedPicture() const { return SelectedPicture; }

    // The picture boxes, top row first, left to right; [4] is the centre one.
    forms::PictureBox *LBMImageMinus4, *LBMImageMinus3, *LBMImageMinus2, *LBMImageMinus1, *TheLBMImage,
        *LBMImagePlus1, *LBMImagePlus2, *LBMImagePlus3, *LBMImagePlus4;
    QScrollBar* ScrollBar1;
    QLineEdit* LBMIDEdit;
    QListWidget* FileListBox1;
    QLabel* DirectoryLabel;
    QPushButton *OKButton, *CancelButton;
    // The picture number each box showed last (-1 before any).
    std::array<int, 9> boxPicture{};

  public slots:
    void FormCreate();
    void FormShow();
    void LBMIDEditChange();
    void ScrollBar1Change();
    void TheLBMImageClick();
    void LBMImageMinus1Click() { NeighbourClick(-1); }
    void LBMImageMinus2Click() { NeighbourClick(-2); }
    void LBMImageMinus3Click() { NeighbourClick(-3); }
    void LBMImageMinus4Click() { NeighbourClick(-4); }
    void LBMImagePlus1Click() { NeighbourClick(1); }
    void LBMImagePlus2Click() { NeighbourClick(2); }
    void LBMImagePlus3Click() { NeighbourClick(3); }
    void LBMImagePlus4Click() { NeighbourClick(4); }
    void FileListBox1Click(QListWidgetItem* item);
    void OKButtonClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The edit box's number, 0..99999.
    int EditNumber() const;
    void Select(int picture);
    void NeighbourClick(int step);
    void ShowPictures();
    // False when the picture's file could not be read (its box then stays hidden and the error was
    // shown).
    bool LoadPictureBox(int picture, int box);
    std::array<forms::PictureBox*, 9> Boxes() const;

    uint16_t SelectedPicture = 5;
    bool showing_ = false;
};

} // namespace oobeditor
