// The transfer window: the script grid of 100 rows, its files, the second palette and the run of one
// row or of the whole script.
#pragma once

#include <QWidget>
#include <string>

#include "tools/shapeeditor/settings.h"
#include "tools/shapeeditor/transfer.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace shapeeditor {

class TTransForm : public QWidget {
    Q_OBJECT
  public:
    // folder: the editor's work folder; settings: the editor's, whose second palette name this window sets.
    TTransForm(const std::string& folder, EditorSettings* settings, const WindowPlace* place,
               QWidget* parent);

    QTableWidget* TransGrid; // rows 0..99 hold script rows 1..100
    QPushButton *TransBtn, *PaletteBtn, *LoadScriptBtn, *SaveScriptBtn;
    QCheckBox *AutoCB, *PaletteCB;
    QLabel *PaletteLbl, *FromLbl, *ToLbl;

    std::array<Rgb, 256> SourcePalette{}; // black until a palette is loaded
    std::string cellClipboard;

    TransferScript Script() const;
    void SetScript(const TransferScript& script);

    void FormCreate(const WindowPlace* place);

  public slots:
    void TransBtnClick();
    void PaletteBtnClick();
    void LoadScriptBtnClick();
    void SaveScriptBtnClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TransGridKeyDown(QKeyEvent* key, bool& handled);
    std::string folder_;
    EditorSettings* settings_;
};

} // namespace shapeeditor
