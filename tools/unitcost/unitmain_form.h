// The cost calculator's window: the loaded file, the buttons, the Calculated Cost and Weapons
// Values grids, the Scalings page (not offered as a tab) and the status bar, over the cost engine.
#pragma once

#include <QAbstractTableModel>
#include <QMainWindow>
#include <string>

#include "tools/unitcost/costengine.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace unitcost {

inline constexpr char kAppTitle[] = "Vask Varozuvo Points Calculator";
inline constexpr char kWindowCaption[] = "The Vask Ravizevur OOB Cost Calculator V8.00";

// One of the engine's text grids shown in a table view: with a fixed row, that row is the header;
// the fixed columns are drawn as headers are. An editable column hands its edits to a setter that
// may refuse them.
class TextGridModel : public QAbstractTableModel {
  public:
    using Setter = std::function<bool(int row, const std::string& text)>;
    TextGridModel(const TextGrid& grid, int fixedRows, int fixedColumns, QObject* parent = nullptr);
    void SetEditable(int column, Setter setter);
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    const TextGrid& grid_;
    int fixedRows_, fixedColumns_;
    int editableColumn_ = -1;
    Setter setter_;
};

class TFormMain : public QMainWindow {
    Q_OBJECT
  public:
    // iniPath: the settings file; programFolder: the folder of the program (the file dialog starts
    // there); workFolder: the user's folder of the debug log and the scale sets (empty: the program's).
    TFormMain(const std::string& iniPath, const std::string& programFolder,
              const std::string& workFolder = {}, QWidget* parent = nullptr);
    // The views read the calculator's grids, so they go before it does.
    ~TFormMain() override;

    CostCalculator calc;

    QFrame* PanelTop;
    QLabel* Label1;
    QLineEdit *EditOBFileName, *EditOBInfo;
    QPushButton *BitBtnReCalc, *BitBtnWriteOOB, *BitBtnLoadOB, *BitBtnBatchCalc, *BitBtnExit;
    QTabWidget* PageControl1;
    QWidget *TabSheetCosts, *TabSheetWpns, *TabSheetScales;
    QTableView *StringGridCosts, *StringGridWpns, *StringGridScales;
    QLabel *LabelClassId, *LabelClassName, *LabelMultiplier;
    QPushButton *BitBtnLoadScales, *BitBtnsavescales;
    QLineEdit* EditMultiplier;
    QLabel* StatusText;

  public slots:
    void FormCreate();
    void BitBtnLoadOBClick();
    void BitBtnReCalcClick();
    void BitBtnWriteOOBClick();
    void BitBtnBatchCalcClick();
    void BitBtnExitClick();
    void BitBtnLoadScalesClick();
    void BitBtnsavescalesClick();

  private:
    // The engine's texts, switches and grids into the controls, and the multiplier edit back.
    void ShowState();
    void TakeMultiplier();

    std::string iniPath_;
    TextGridModel *costModel_, *weaponModel_, *scaleModel_;
};

} // namespace unitcost
