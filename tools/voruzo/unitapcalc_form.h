// The armour penetration calculator's window: the nation combo, the weapon list and the result grid.
#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "tools/voruzo/apcalc.h"

// Declarations are enough for the pointers below, which keeps the widget headers out of files that
// include this one.
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QEvent;
class QSplitter;
class QTableWidget;

namespace voruzo {

inline constexpr char kAppTitle[] = "TRVVORuzo";
inline constexpr char kWindowCaption[] = "WinKFTRV Armour Penetration Calculator";

class TFormVoRuzo : public QMainWindow {
    Q_OBJECT
  public:
    // outputFolder: where HEATDUMP.DAT is written.
    explicit TFormVoRuzo(const std::string& outputFolder, QWidget* parent = nullptr);

    // Owned through Qt's parent tree, so they are not deleted by hand. They are public, and the
    // tests drive the window through them.
    QFrame* PanelTop;
    QLabel *Label1, *Label2;
    QComboBox* ComboBoxOOB;
    QPushButton* BitBtn1;
    QFrame* PanelList;
    QListWidget* ListBoxWPNS;
    QSplitter* Splitter1;
    QTableWidget* StringGridResults;

    int16_t Nation() const { return nation_; }
    std::string DumpPath() const;
    // Refers to the live grid, which the next run overwrites; copy it to compare two runs.
    const ResultGrid& Results() const { return grid_; }

  public slots:
    void FormCreate();
    void ComboBoxOOBChange(int index);
    void ListBoxWPNSClick(QListWidgetItem* item);
    void BitBtn1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillApWeaponList();
    void ShowGrid();

    // Stays -1 until FormCreate selects the first nation.
    int16_t nation_ = -1;
    // True while the combo is being filled, which makes ComboBoxOOBChange return early.
    bool updating_ = true;
    // Nation numbers by combo index.
    std::vector<int16_t> nations_;
    std::string outputFolder_;
    ResultGrid grid_;
};

} // namespace voruzo
