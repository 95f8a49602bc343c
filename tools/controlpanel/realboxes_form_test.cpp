// The control panel's questions answered through the real boxes, by clicks on their buttons: the
// factory reset (Cancel writes nothing, OK writes the defaults), and the OOB set manager's Restore
// and Install (No copies nothing, Yes copies and reports in a box of its own); the Game Manual
// button's box when the desktop has no opener.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/forms/boxes_form.h"
#include "platform/forms/dialogs_form.h"
#include "platform/winsys/files.h"
#include "testkit/testkit.h"
#include "tools/controlpanel/gamepanel_form.h"
#include "tools/controlpanel/oobmanager_form.h"

namespace {

using namespace controlpanel;
using Button = QMessageBox::StandardButton;
namespace fs = std::filesystem;

// Refuses every request, so a test that passes it to the window starts no program of the desktop,
// whichever button is clicked.
struct NoOpener : Opener {
    bool StartProgram(const std::string&, const std::string&) override { return false; }
    forms::OpenResult OpenLocal(const std::string&) override { return forms::OpenResult::Failed; }
    forms::OpenResult OpenAddress(const std::string&) override { return forms::OpenResult::Failed; }
};

// Gives each test its own copy of the sample game folder, so what one test writes into the
// settings file or the OOB sets is not there for the next.
class RealBoxes : public testing::Test {
  protected:
    void SetUp() override {
        game = folder.Path() + "/game";
        fs::copy(VASK_SAMPLE_FOLDER, game, fs::copy_options::recursive);
        // Any width but 640 makes CheckDesktop640 return at once; at 640 its information box could
        // add entries to the clicker's log and upset the counts below.
        facts.primaryScreenWidth = 1920;
    }
    // Reads the file itself and not the window, so a check sees what a game started now would
    // read. A key that is absent comes back as "missing", which no numeric setting can equal.
    std::string Key(const char* section, const char* key) const {
        return winsys::GetPrivateProfileString(section, key, "missing", game + "/game data/Vaskgame.ini");
    }

    testkit::TempGameFolder folder;
    forms::BoxClicker clicker;
    NoOpener opener;
    SystemFacts facts;
    std::string game;
};

TEST_F(RealBoxes, TheFactoryResetWritesOnlyOnOk) {
    TFormGCP w(game, folder.Path() + "/bin", facts, &opener);
    w.show();
    w.EditScrollSpeed->setText(QStringLiteral("300"));
    // Typing alone has already stored the value, with no OK or Apply. This is the precondition of
    // the test: 300 differs from the factory value 250, so a reset can be told from no reset.
    ASSERT_EQ(Key("game", "ScrollSpeed"), "300");
    // The answer has to be queued before the click, because the box opens and is answered inside
    // ClickWidget.
    clicker.Click(Button::Cancel);
    forms::ClickWidget(w.ButtonSetDefaults1);
    EXPECT_EQ(Key("game", "ScrollSpeed"), "300");
    clicker.Click(Button::Ok);
    forms::ClickWidget(w.ButtonSetDefaults2);
    // 250 and 800 are the factory column of kSettingKeys. The width tells that column from the
    // value for a missing key, which is 640.
    EXPECT_EQ(Key("game", "ScrollSpeed"), "250");
    EXPECT_EQ(Key("Screen", "ScreenWidth"), "800");
    // The reset reads everything back through EditChanged, which is how the edit box gets its new
    // text.
    EXPECT_EQ(w.EditScrollSpeed->text(), QStringLiteral("250"));
    // Two questions and nothing else: a failed write would have added a third box.
    ASSERT_EQ(clicker.Boxes().size(), 2u);
    EXPECT_EQ(clicker.Log()[0], "Reset: Do you want to apply the Factory Default Settings?");
    EXPECT_EQ(clicker.Boxes()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
}

TEST_F(RealBoxes, TheOobManagerCopiesOnlyOnYes) {
    const std::string oobs = game + "/game data/oobs";
    // One repeated letter makes a file that cannot be mistaken for one of the sample's, so
    // comparing contents tells which file was copied.
    const std::string mine(191080, 'm');
    ASSERT_TRUE(folder.Write("game/game data/oobs/obat004.obf", mine));
    ASSERT_TRUE(folder.Write("game/game data/oobs/custom oobs/set/obat007.obf", mine));
    forms::ScriptedFileDialogs dialogs;
    dialogs.Answer(oobs + "/custom oobs/set/obat007.obf");
    TFormGCP w(game, folder.Path() + "/bin", facts, &opener);
    w.show();
    TFormOOBManager* m = w.FormOOBManager;
    const auto inManager = [&](std::function<void()> steps) {
        // The steps are posted before the click that opens the manager, since that click is
        // expected to return only after the manager closes; the zero timer runs them in the event
        // loop in between. For the same reason they may capture locals by reference.
        QTimer::singleShot(0, m, steps);
        forms::ClickWidget(w.SpeedButton7);
    };
    // Restore: No keeps the nation's file, Yes brings the default set back and says so.
    inManager([&] {
        clicker.Click(Button::No);
        forms::ClickWidget(m->BitBtnRestore);
        EXPECT_TRUE(folder.Read("game/game data/oobs/obat004.obf") == mine);
        clicker.Click(Button::Yes);
        clicker.Click(Button::Ok);
        forms::ClickWidget(m->BitBtnRestore);
    });
    // No step closes the manager, so this expects Restore to have closed it. The install steps
    // therefore open it again through inManager.
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(folder.Read("game/game data/oobs/obat004.obf") ==
                folder.Read("game/game data/oobs/default oobs/obat004.obf"));
    // Install a picked set: No, then Yes.
    inManager([&] {
        // This button takes the scripted dialog answer; without a picked file there would be no
        // set for Install to copy.
        forms::ClickWidget(m->BitBtn1);
        clicker.Click(Button::No);
        forms::ClickWidget(m->BitBtnInstall);
        EXPECT_FALSE(folder.Read("game/game data/oobs/obat007.obf") == mine);
        clicker.Click(Button::Yes);
        clicker.Click(Button::Ok);
        forms::ClickWidget(m->BitBtnInstall);
    });
    EXPECT_TRUE(folder.Read("game/game data/oobs/obat007.obf") == mine);
    const std::vector<std::string> log = clicker.Log();
    // Three boxes for each half: the question answered No, the question answered Yes, then the
    // report. Restore has entries 0 to 2 and Install has 3 to 5.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], "Restore: Restore the default OOB set?");
    // Restore copies every file of the sample's default set.
    size_t defaults = 0;
    for (const auto& e : fs::directory_iterator(oobs + "/default oobs"))
        defaults += e.path().extension() == ".obf";
    ASSERT_GT(defaults, 0u);
    // Finding the text at position 0 is a prefix test; the rest of the message, after "copied to",
    // is left unchecked.
    EXPECT_EQ(log[2].rfind("Files Copied: " + std::to_string(defaults) + " Files copied to ", 0), 0u)
        << log[2];
    EXPECT_EQ(log[3], "Install: Install these Custom OOBs?");
    EXPECT_EQ(log[5].rfind("Files Copied: 1 Files copied to ", 0), 0u) << log[5];
    EXPECT_EQ(clicker.Boxes()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(clicker.Boxes()[2].clicked, QMessageBox::Ok);
}

TEST_F(RealBoxes, WritesOntoAFullDiskAreToldAndTheFilesKeepWhatTheyHad) {
    TFormGCP w(game, folder.Path() + "/bin", facts, &opener);
    w.show();
    // Taken after the window is up, because the start-up reads every setting and writes most of
    // them back, which may change the file before any click.
    const std::string settings = folder.Read("game/game data/Vaskgame.ini");
    const std::string oob = folder.Read("game/game data/oobs/obat004.obf");
    // Restore tries every file of the sample's default set.
    size_t defaults = 0;
    for (const auto& e : fs::directory_iterator(game + "/game data/oobs/default oobs"))
        defaults += e.path().extension() == ".obf";
    ASSERT_GT(defaults, 0u);
    {
        // Writes fail while this object lives, so the inner scope covers the reset, the two
        // switches and the restore.
        testkit::FailingWrites full; // every file
        clicker.Click(Button::Ok);   // apply the factory defaults
        clicker.Click(Button::Ok);   // the failure
        // ReadAllSettings writes many keys after the failed reset, and those writes fail too, yet
        // one OK is enough: batch_ keeps them to the first message.
        forms::ClickWidget(w.ButtonSetDefaults1);
        EXPECT_EQ(folder.Read("game/game data/Vaskgame.ini"), settings) << "no default half written";
        // Each later change that is not stored is told: its button shows what the file lacks.
        clicker.Click(Button::Ok);
        forms::ClickWidget(w.SpeedButtonVideoOnOff);
        clicker.Click(Button::Ok);
        forms::ClickWidget(w.SpeedButtonVideoOnOff);
        EXPECT_EQ(folder.Read("game/game data/Vaskgame.ini"), settings);
        ASSERT_EQ(clicker.Boxes().size(), 4u);
        EXPECT_EQ(clicker.Boxes()[3].clicked, QMessageBox::Ok);

        TFormOOBManager* m = w.FormOOBManager;
        QTimer::singleShot(0, m, [&] {
            clicker.Click(Button::Yes);
            // With three files in the set this queues four OKs: three for the failures and one for
            // the closing count.
            for (size_t i = 0; i < defaults + 1; ++i)
                clicker.Click(Button::Ok); // each file of the set, then the count
            forms::ClickWidget(m->BitBtnRestore);
        });
        forms::ClickWidget(w.SpeedButton7);
    }
    EXPECT_TRUE(folder.Read("game/game data/oobs/obat004.obf") == oob);
    const std::string ini = winsys::PathIn(game, kSettingsFile), full = std::strerror(ENOSPC);
    const std::vector<std::string> log = clicker.Log();
    // The smallest possible log is 7 entries: five up to the Restore question, one failed file and
    // the count. Stopping here keeps the indexing below within bounds.
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(log[1], std::string(kPanelTitle) + ": Unable to write the settings file " + ini + "\n" + full +
                          "\nThe factory defaults are not applied.");
    EXPECT_EQ(log[2], std::string(kPanelTitle) + ": Unable to write the settings file " + ini + "\n" + full +
                          "\nThe file keeps the settings it had.");
    EXPECT_EQ(log[3], log[2]);
    EXPECT_EQ(log[4], "Restore: Restore the default OOB set?");
    EXPECT_EQ(log[5].rfind("ERROR!: Error copying ", 0), 0u) << log[5];
    EXPECT_EQ(log.back().rfind("Files Copied: 0 Files copied to ", 0), 0u) << log.back();
    EXPECT_EQ(log.size(), 5 + defaults + 1) << "one failure box for each file of the set";
}

} // namespace

// The Game Manual button through the desktop's own opener (xdg-open on a search path of the test's).
class ManualButton : public RealBoxes {
  protected:
    void SetUp() override {
        RealBoxes::SetUp();
        if (const char* p = std::getenv("PATH")) oldPath_ = p;
        // The search path becomes a single folder that does not exist until a test writes into it,
        // so an xdg-open installed on the machine is not found.
        setenv("PATH", (folder.Path() + "/opener").c_str(), 1);
    }
    // The environment belongs to the whole process, so a path left behind would reach the tests
    // that run later.
    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
    std::string oldPath_;
};

TEST_F(ManualButton, WithoutAnOpenerABoxSaysWhatWasToBeOpened) {
    // No opener is passed, so the window uses its own way of opening pages, which is what these
    // tests are about.
    TFormGCP w(game, folder.Path() + "/bin", facts);
    w.show();
    clicker.Click(Button::Ok);
    forms::ClickWidget(w.SpeedButtonGG);
    const std::string guide = winsys::PathIn(game, "game notes/kftrvguide.htm");
    ASSERT_EQ(clicker.Boxes().size(), 1u);
    EXPECT_EQ(clicker.Log()[0], "Game Manual: " + forms::DesktopOpenError(forms::OpenResult::NoOpener, guide));
    EXPECT_EQ(clicker.Boxes()[0].clicked, QMessageBox::Ok);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ManualButton, TheOpenerGetsThePageAndTheWindowIsNotHeld) {
    ASSERT_TRUE(folder.Write("opener/xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > '" + folder.Path() +
                                                    "/opened'\nsleep 2\n"));
    // A file just written need not be executable, and the opener must be run as a program.
    fs::permissions(folder.Path() + "/opener/xdg-open", fs::perms::owner_all);
    TFormGCP w(game, folder.Path() + "/bin", facts);
    w.show();
    const auto start = std::chrono::steady_clock::now();
    forms::ClickWidget(w.SpeedButtonGG);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    std::string opened;
    // The opener is a process of its own, so its file may appear after the click has returned. The
    // loop looks up to 100 times, 20 ms apart, about two seconds in all.
    for (int i = 0; i < 100 && (opened = folder.Read("opened")).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The "|1" proves that the path arrived as one argument although "game notes" contains a
    // space; split at the space it would end in "|2".
    EXPECT_EQ(opened, winsys::PathIn(game, "game notes/kftrvguide.htm") + "|1");
    EXPECT_TRUE(clicker.Boxes().empty());
    EXPECT_TRUE(w.isVisible());
}
