#include "tools/controlpanel/gamepanel_form.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"
#include "testkit/testkit.h"
#include "tools/controlpanel/chooseresolution_form.h"
#include "tools/controlpanel/nationpick_form.h"
#include "tools/controlpanel/oobmanager_form.h"
#include "tools/controlpanel/pickdate_form.h"

namespace {

using namespace controlpanel;
namespace fs = std::filesystem;

struct RecordingOpener : Opener {
    std::vector<std::string> calls;
    bool StartProgram(const std::string& program, const std::string& workingFolder) override {
        calls.push_back(program + " in " + workingFolder);
        return true;
    }
    forms::OpenResult OpenLocal(const std::string& path) override {
        calls.push_back(path);
        return forms::OpenResult::Opened;
    }
    forms::OpenResult OpenAddress(const std::string& address) override {
        calls.push_back(address);
        return forms::OpenResult::Opened;
    }
};

std::string Text(const QPushButton* b) {
    return forms::FromQt(b->text());
}

void Shot(QWidget* w, const std::string& name) {
    w->grab().save(forms::PathToQt(testkit::FramesDir() + "/ControlPanel." + name + ".png"));
}

// A copy of the sample game folder with programs to start beside a stand-in panel folder.
class PanelWindow : public testing::Test {
  protected:
    void SetUp() override {
        game = folder.Path() + "/game";
        fs::copy(VASK_SAMPLE_FOLDER, game, fs::copy_options::recursive);
        panel = folder.Path() + "/bin";
        for (const char* p : {"winKFTRV", "OobsmithTRV", "MarchwrightTRV"}) {
            ASSERT_TRUE(folder.Write(std::string("bin/") + p, ""));
            fs::permissions(panel + "/" + p, fs::perms::owner_all);
        }
    }
    std::string Key(const char* section, const char* key) const {
        return winsys::GetPrivateProfileString(section, key, "missing", game + "/game data/Vaskgame.ini");
    }
    SystemFacts Facts(int screenWidth = 1920) const {
        SystemFacts f;
        f.primaryScreenWidth = screenWidth;
        return f;
    }

    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
    RecordingOpener opener;
    std::string game, panel;
};

TEST_F(PanelWindow, ShowsTheSettingsOnItsFourTabs) {
    ASSERT_TRUE(
        winsys::WritePrivateProfileString("Screen", "ScreenWidth", "1024", game + "/game data/Vaskgame.ini"));
    ASSERT_TRUE(
        winsys::WritePrivateProfileString("game", "KFVRangeCode", "7", game + "/game data/Vaskgame.ini"));
    ASSERT_TRUE(winsys::WritePrivateProfileString("Screen", "LaunchInFullScreen", "1",
                                                  game + "/game data/Vaskgame.ini"));
    TFormGCP w(game, panel, Facts(), &opener);
    w.show();
    EXPECT_EQ(forms::FromQt(w.windowTitle()), "WinKFTRV Game Options");
    ASSERT_EQ(w.PageControl1->count(), 4);
    std::vector<std::string> tabs;
    for (int i = 0; i < 4; ++i)
        tabs.push_back(forms::FromQt(w.PageControl1->tabText(i)));
    EXPECT_EQ(tabs, (std::vector<std::string>{"Main", "Misc", "Utilities", "Help"}));
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheetMain);
    EXPECT_EQ(Text(w.SpeedButtonScreenWidth), "1024 x 768");
    EXPECT_EQ(Text(w.SpeedButtonKFVRangeCode), "Hexes");
    EXPECT_EQ(forms::FromQt(w.LabelVista->text()), "Windows XP or earlier");
    EXPECT_TRUE(w.SpeedButtonUseGDI->isEnabled());
    EXPECT_EQ(Text(w.SpeedButtonYrMonth), w.options.BattleDateCaption());
    EXPECT_EQ(forms::FromQt(w.FormPickDate->ComboBoxYear->itemText(0)), "1946");
    EXPECT_EQ(w.FormPickDate->ComboBoxYear->count(), 75);
    EXPECT_EQ(forms::FromQt(w.LabelVersion->text()), "Version : 26th Feb 2011");
    for (QLabel* picture : w.TabPictures)
        EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(forms::FromQt(w.EditScrollSpeed->text()), Key("game", "ScrollSpeed"));
    const char* names[] = {"MainTab", "MiscTab", "UtilitiesTab", "HelpTab"};
    for (int i = 0; i < 4; ++i) {
        w.PageControl1->setCurrentIndex(i);
        Shot(&w, names[i]);
    }
    // The buttons as a player clicks them.
    w.SpeedButtonKFVRangeCode->click();
    EXPECT_EQ(Text(w.SpeedButtonKFVRangeCode), "Yards");
    EXPECT_EQ(Key("game", "KFVRangeCode"), "0");
    w.SpeedButtonLaunchMode->click();
    EXPECT_EQ(Text(w.SpeedButtonLaunchMode), "Windowed");
    EXPECT_EQ(Key("Screen", "LaunchInFullScreen"), "0");
    w.EditScrollSpeed->setText(QStringLiteral("300"));
    w.EditScrollSpeed->setText(QStringLiteral("300x"));
    EXPECT_EQ(forms::FromQt(w.EditScrollSpeed->text()), "300");
    w.EditScrollSpeed->setText(QStringLiteral("40000"));
    EXPECT_EQ(forms::FromQt(w.EditScrollSpeed->text()), "32000");
    EXPECT_EQ(Key("game", "ScrollSpeed"), "32000");
}

TEST_F(PanelWindow, AMissingOrBrokenPictureLeavesItsTabPlainAndTheSettingsRead) {
    ASSERT_TRUE(folder.Write("game/game data/pictures/interface/MCPPic.jpg", "no picture"));
    fs::remove(game + "/game data/pictures/interface/MCPPic1.jpg");
    ASSERT_TRUE(
        winsys::WritePrivateProfileString("game", "KFVRangeCode", "2", game + "/game data/Vaskgame.ini"));
    TFormGCP w(game, panel, Facts(), &opener);
    w.show();
    EXPECT_TRUE(w.TabPictures[0]->pixmap().isNull());
    EXPECT_TRUE(w.TabPictures[1]->pixmap().isNull());
    EXPECT_FALSE(w.TabPictures[2]->pixmap().isNull());
    EXPECT_EQ(Text(w.SpeedButtonKFVRangeCode), "Hexes");
    EXPECT_EQ(Text(w.SpeedButtonScreenWidth), "640 x 480");
    EXPECT_TRUE(boxes.Shown().empty());
    Shot(&w, "MainTabWithoutPicture");
}

TEST_F(PanelWindow, PlayStartsTheGameAndClosesOtherButtonsLeaveItOpen) {
    TFormGCP w(game, panel, Facts(), &opener);
    w.show();
    w.SpeedButtonOobsmith->click();
    w.SpeedButton9->click();
    EXPECT_TRUE(w.isVisible());
    w.SpeedButton8->click(); // not built here
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Missionwright Scenario Utility");
    w.SpeedButton5->click();
    w.SpeedButton4->click();
    EXPECT_TRUE(w.isVisible());
    w.SpeedButtonPlay->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(opener.calls,
              (std::vector<std::string>{panel + "/OobsmithTRV in " + game,
                                        panel + "/MarchwrightTRV in " + game, game + "/PBEM Games",
                                        std::string(launch::kMakersHome), panel + "/winKFTRV in " + game}));
}

// The newer system generation: its label and key, DirectX in windows forced off with its button
// disabled, the folder warning under the program folder, and Play through the command file in full
// screen; on the older generation none of it.
TEST_F(PanelWindow, TheNewerSystemGenerationChangesTheLabelDirectXTheWarningAndPlay) {
    struct Case {
        int generation;
        bool fullScreen, commandFile, underProgramFiles;
        const char* label;
        const char* generationKey;
        const char* dxKey;
        bool gdiEnabled, warning;
        const char* play; // what Play starts or opens, from the game folder or the panel's
        bool closes;
    };
    const std::vector<Case> cases = {
        {1, true, true, true, "Windows XP or earlier", "0", "1", true, false, "bin/winKFTRV", true},
        {1, false, true, false, "Windows XP or earlier", "0", "1", true, false, "bin/winKFTRV", true},
        {2, false, true, false, "Windows Vista or greater", "1", "0", false, false, "bin/winKFTRV", true},
        {2, true, true, false, "Windows Vista or greater", "1", "0", false, false, "game/Win7KFTRV.cmd",
         true},
        {2, true, true, true, "Windows Vista or greater", "1", "0", false, true, "game/Win7KFTRV.cmd", true},
        // Without its command file the game cannot be played so: said, and the panel stays.
        {2, true, false, false, "Windows Vista or greater", "1", "0", false, false, "", false},
    };
    const std::string ini = game + "/game data/Vaskgame.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.generation) + (c.fullScreen ? " full screen" : " windowed") +
                     (c.commandFile ? "" : " without the command file"));
        ASSERT_TRUE(winsys::WritePrivateProfileString("Screen", "UseDXInWindows", "1", ini));
        ASSERT_TRUE(
            winsys::WritePrivateProfileString("Screen", "LaunchInFullScreen", c.fullScreen ? "1" : "0", ini));
        fs::remove(game + "/Win7KFTRV.cmd");
        if (c.commandFile) {
            ASSERT_TRUE(folder.Write("game/Win7KFTRV.cmd", "winKFTRV.exe\r\n"));
        }
        SystemFacts facts = Facts();
        facts.windowsGeneration = c.generation;
        facts.programFiles = c.underProgramFiles ? folder.Path() : "/Program Files";
        opener.calls.clear();
        const size_t shown = boxes.Shown().size();
        TFormGCP w(game, panel, facts, &opener);
        std::string warned;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                warned = forms::FromQt(modal->windowTitle());
                modal->close();
            }
        });
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(warned, c.warning ? "Directory Warning" : "");
        EXPECT_EQ(forms::FromQt(w.LabelVista->text()), c.label);
        EXPECT_EQ(Key("Screen", "WindowsVistaOrHigher"), c.generationKey);
        EXPECT_EQ(Key("Screen", "UseDXInWindows"), c.dxKey);
        EXPECT_EQ(w.SpeedButtonUseGDI->isEnabled(), c.gdiEnabled);
        w.SpeedButtonPlay->click();
        if (*c.play) {
            const std::string target = folder.Path() + "/" + c.play;
            ASSERT_EQ(opener.calls.size(), 1u);
            EXPECT_EQ(opener.calls[0], c.commandFile && std::string(c.play).rfind("game/", 0) == 0
                                           ? target
                                           : target + " in " + game);
            EXPECT_EQ(boxes.Shown().size(), shown);
        } else {
            EXPECT_TRUE(opener.calls.empty());
            ASSERT_EQ(boxes.Shown().size(), shown + 1);
            EXPECT_EQ(boxes.Shown().back().caption, "Play WinKFTRV");
        }
        EXPECT_EQ(w.isVisible(), !c.closes);
    }
}

TEST_F(PanelWindow, ThePickersSetWidthNationAndDate) {
    ASSERT_TRUE(folder.Write("game/oobsmith/ostrv.ini", "[NationNames]\nobat3=Canada\nobat4=Britain\n"));
    TFormGCP w(game, panel, Facts(), &opener);
    w.show();
    // The screen size picker closed with its window button still takes the width last clicked.
    QTimer::singleShot(0, &w, [&w] {
        auto* picker = qobject_cast<TFormChooseResolution*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(forms::FromQt(picker->windowTitle()), "Choose Resolution");
        picker->RadioButtons[2]->click();
        Shot(picker, "ScreenSizePicker");
        picker->close();
    });
    w.SpeedButtonScreenWidth->click();
    EXPECT_EQ(Text(w.SpeedButtonScreenWidth), "1024 x 768");
    EXPECT_EQ(Key("Screen", "ScreenWidth"), "1024");

    // The nation picker: names sorted, one clicked and taken with OK; Cancel changes nothing.
    QTimer::singleShot(0, &w, [&w] {
        QListWidget* list = w.FormNationPick->ListView1;
        ASSERT_GE(list->count(), 92);
        EXPECT_EQ(forms::FromQt(list->item(0)->text()), "Britain");
        EXPECT_EQ(forms::FromQt(list->item(1)->text()), "Canada");
        Shot(w.FormNationPick, "NationPicker");
        list->itemClicked(list->item(1));
        w.FormNationPick->ButtonOK->click();
    });
    w.SpeedButtonPlayerTwo->click();
    EXPECT_EQ(Text(w.SpeedButtonPlayerTwo), "Canada");
    EXPECT_EQ(Key("game", "KFVPlayer1"), "3");
    QTimer::singleShot(0, &w, [&w] {
        w.FormNationPick->ListView1->itemClicked(w.FormNationPick->ListView1->item(0));
        w.FormNationPick->ButtonCancel->click();
    });
    w.SpeedButtonPlayerTwo->click();
    EXPECT_EQ(Key("game", "KFVPlayer1"), "3");

    // The date picker: OK stores, Cancel puts the lists back.
    QTimer::singleShot(0, &w, [&w] {
        w.FormPickDate->ComboBoxMonth->setCurrentIndex(10);
        w.FormPickDate->ComboBoxYear->setCurrentIndex(2001 - 1946);
        Shot(w.FormPickDate, "DatePicker");
        w.FormPickDate->ButtonOK->click();
    });
    w.SpeedButtonYrMonth->click();
    EXPECT_EQ(Text(w.SpeedButtonYrMonth), "November 2001");
    EXPECT_EQ(Key("game", "KFVScenarioMonth"), "11");
    EXPECT_EQ(Key("game", "KFVScenarioYear"), "101");
    QTimer::singleShot(0, &w, [&w] {
        w.FormPickDate->ComboBoxMonth->setCurrentIndex(0);
        w.FormPickDate->ButtonCancel->click();
    });
    w.SpeedButtonYrMonth->click();
    EXPECT_EQ(Text(w.SpeedButtonYrMonth), "November 2001");
    EXPECT_EQ(w.FormPickDate->ComboBoxMonth->currentIndex(), 10);
    EXPECT_EQ(Key("game", "KFVScenarioMonth"), "11");
}

TEST_F(PanelWindow, TheOobManagerInstallsAPickedSet) {
    const std::string one(191080, 'c');
    ASSERT_TRUE(folder.Write("game/game data/oobs/custom oobs/mine/obat004.obf", one));
    ASSERT_TRUE(folder.Write("game/game data/oobs/custom oobs/mine/readme.txt", "x"));
    forms::ScriptedFileDialogs dialogs;
    dialogs.Answer(game + "/game data/oobs/custom oobs/mine/obat004.obf");
    TFormGCP w(game, panel, Facts(), &opener);
    w.show();
    QTimer::singleShot(0, &w, [&w] {
        TFormOOBManager* m = w.FormOOBManager;
        EXPECT_FALSE(m->BitBtnInstall->isEnabled());
        m->BitBtn1->click();
        EXPECT_TRUE(m->BitBtnInstall->isEnabled());
        ASSERT_EQ(m->ListBoxFiles->count(), 1);
        EXPECT_EQ(forms::FromQt(m->ListBoxFiles->item(0)->text()), "obat004.obf");
        Shot(m, "OobManager");
        m->BitBtnInstall->click(); // the scripted boxes answer Yes
    });
    w.SpeedButton7->click();
    EXPECT_FALSE(w.FormOOBManager->isVisible());
    EXPECT_EQ(folder.Read("game/game data/oobs/obat004.obf"), one);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].caption, "Select OOB Set");
    EXPECT_EQ(boxes.Log().back().rfind("Files Copied: 1 Files copied to ", 0), 0u);
}

} // namespace
