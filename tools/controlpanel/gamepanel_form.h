// The control panel's main window "WinKFTRV Game Options": the game's settings on the Main and
// Misc tabs, the programs, folders and OOB sets on the Utilities tab, the pages and web sites on
// the Help tab.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "tools/controlpanel/launch.h"
#include "tools/controlpanel/settings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace controlpanel {

class TFormChooseResolution;
class TFormNationPick;
class TFormOOBManager;
class TFormPickDate;
class TFormVistaDirectoryWarning;

// Starts programs as detached processes and hands folders, pages and addresses to the desktop.
class DesktopOpener : public Opener {
  public:
    bool StartProgram(const std::string& program, const std::string& workingFolder) override;
    forms::OpenResult OpenLocal(const std::string& path) override;
    forms::OpenResult OpenAddress(const std::string& address) override;
};

class TFormGCP : public QWidget {
    Q_OBJECT
  public:
    // gameFolder: the folder the panel works on; panelFolder: the folder of the panel's program,
    // where it finds the others. Without an opener the desktop's is used.
    TFormGCP(const std::string& gameFolder, const std::string& panelFolder, const SystemFacts& facts,
             Opener* opener = nullptr, QWidget* parent = nullptr);
    ~TFormGCP() override;

    QTabWidget* PageControl1;
    QWidget *TabSheetMain, *TabSheetDetail, *TabSheetUtilities, *TabSheetHelp;
    std::array<QLabel*, 4> TabPictures; // Main, Misc, Utilities, Help
    // Main.
    QPushButton *SpeedButtonVideoOnOff, *SpeedButtonLaunchMode, *SpeedButtonUseGDI, *SpeedButtonScreenWidth;
    QPushButton *SpeedButtonPlayerOne, *SpeedButtonPlayerTwo, *SpeedButtonYrMonth;
    QPushButton *SpeedButtonPlay, *SpeedButtonExit;
    QLabel* LabelVista;
    // Misc.
    QLineEdit *EditScrollSensitivity, *EditScrollSpeed, *EditShotgun, *EditGraphdelay, *EditUnitMoveDelay;
    QPushButton *SpeedButtonKFVShowIDNos, *SpeedButtonKFVRangeCode, *SpeedButtonInterfaceClick;
    QPushButton *ButtonSetDefaults1, *ButtonSetDefaults2;
    // Utilities.
    QPushButton *SpeedButtonOobsmith, *SpeedButtonmapviewer, *SpeedButtonMapEditor, *SpeedButton8,
        *SpeedButton9;
    QPushButton *SpeedButton5, *SpeedButton6, *SpeedButton7;
    // Help.
    QPushButton *SpeedButtonGG, *SpeedButtonOobsmithHelp, *SpeedButton4, *SpeedButton1, *SpeedButton3;
    QLabel* LabelVersion;

    TFormNationPick* FormNationPick;
    TFormPickDate* FormPickDate;
    TFormOOBManager* FormOOBManager;
    TFormVistaDirectoryWarning* FormVistaDirectoryWarning;

    GameOptions options;

    // The button of each launch action.
    QPushButton* LaunchButton(const LaunchAction& action) const;

  public slots:
    void FormShow();
    void SpeedButtonVideoOnOffClick();
    void SpeedButtonLaunchModeClick();
    void SpeedButtonUseGDIClick();
    void SpeedButtonKFVShowIDNosClick();
    void SpeedButtonInterfaceClickClick();
    void SpeedButtonKFVRangeCodeClick();
    void SpeedButtonScreenWidthClick();
    void SpeedButtonPlayerOneClick();
    void SpeedButtonPlayerTwoClick();
    void SpeedButtonYrMonthClick();
    void ActionSetDefaultsExecute();
    void ActionExitExecute();
    void ActionManageCustomOOBSetsExecute();
    void LaunchExecute(const LaunchAction& action);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QLineEdit* Edit(EditBox box) const;
    void EditChange(EditBox box);
    // Every caption, number and date as the settings now are.
    void ShowSettings();
    void LoadTabPictures();

    std::string gameFolder_, panelFolder_;
    std::unique_ptr<DesktopOpener> desktop_;
    Opener* opener_;
    std::array<std::pair<const LaunchAction*, QPushButton*>, 13> launchButtons_{};
};

} // namespace controlpanel
