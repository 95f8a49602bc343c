/*
 * Drives the campaign utility's window and its folder dialog through their buttons, then checks
 * the widgets, the settings keys and the files on disk. Each window gets a settings file inside
 * the fixture's folder, and a test that needs other settings at the start writes them before the
 * window is shown. A folder button blocks while its dialog is open, so the answer is queued before
 * the click. The later tests add a copy of the sample game folder and carry one campaign from slot
 * 0 to slot 12 and on into scenario slots.
 */
#include "tools/camputil/campmain_form.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "camputil_fixture.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"
#include "tools/camputil/convert.h"
#include "tools/camputil/selectdir_form.h"

namespace {

using camputil::TFormcampUtils;
using camputil::TFormSelectDir;

std::vector<std::string> Rows(QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.push_back(forms::FromQt(list->item(i)->text()));
    return rows;
}

// An empty memo gives one empty line and not an empty vector, since QString::split keeps empty
// parts by default.
std::vector<std::string> Lines(QPlainTextEdit* memo) {
    std::vector<std::string> lines;
    for (const QString& l : memo->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(forms::FromQt(l));
    return lines;
}

class CampaignUtilityWindow : public camputil_test::GameFolder {
  protected:
    std::string Ini() const { return folder.Path() + "/MarchwrightTRV.INI"; }
    // The default "none" tells a key that was not written from one that holds a folder.
    std::string Key(const char* key) const {
        return winsys::GetPrivateProfileString("Form", key, "none", Ini());
    }
    // Answers the next folder dialog with a folder (or Cancel when it is empty) once it is open.
    static void PickFolder(TFormcampUtils& w, const std::string& dir) {
        // Call this before the click that opens the dialog: exec() does not return until the
        // dialog ends, and its event loop is what fires the zero timer. The folder is captured by
        // value because the caller's string may be gone by then, while the window must still
        // exist.
        QTimer::singleShot(0, w.FormSelectDir, [&w, dir] {
            if (dir.empty()) {
                w.FormSelectDir->SpeedButtoncancel->click();
                return;
            }
            w.FormSelectDir->SetDirectory(dir);
            w.FormSelectDir->SpeedButtonOK->click();
        });
    }
};

TEST_F(CampaignUtilityWindow, FirstStartTakesCAndWritesBothKeys) {
    struct Case {
        const char* what;
        const char* stored; // nullptr: no settings file
    };
    for (const Case c : {Case{"no settings file", nullptr}, Case{"the word Default", "Default"}}) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote, so that each case starts from its own settings.
        std::filesystem::remove(Ini());
        if (c.stored) {
            ASSERT_TRUE(
                winsys::WritePrivateProfileString("Form", "CampaignsConvertSourceDir", c.stored, Ini()));
            ASSERT_TRUE(
                winsys::WritePrivateProfileString("Form", "CampaignsRenumberSourceDir", c.stored, Ini()));
        }
        TFormcampUtils w(Ini());
        w.show();
        EXPECT_EQ(forms::FromQt(w.EditSourceDir->text()), "C:\\");
        EXPECT_EQ(forms::FromQt(w.EditRenumberSourceDir->text()), "C:\\");
        EXPECT_EQ(Key("CampaignsConvertSourceDir"), "C:\\");
        EXPECT_EQ(Key("CampaignsRenumberSourceDir"), "C:\\");
        EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheetRenumber);
        EXPECT_EQ(w.CheckListBoxCampsToConvert->count(), 0);
        for (QListWidget* list : {w.ListBoxRenumberSource, w.ListBoxTarget, w.ListBoxCampsToExtract}) {
            // The slot lists have a row for each of the 1000 slots, used or not, whereas the
            // convert list above shows only files found. This is an assertion because item(12) is
            // dereferenced next.
            ASSERT_EQ(list->count(), 1000);
            EXPECT_EQ(forms::FromQt(list->item(12)->text()), "012  - UNUSED -");
            EXPECT_TRUE(list->selectedItems().isEmpty());
        }
        EXPECT_EQ(forms::FromQt(w.Edit1->text()), "800");
        EXPECT_TRUE(w.Edit1->isReadOnly());
        // Forty steps of 10 down from 800 would reach 400, so the value stops at 500. A hundred
        // steps up would then reach 1500 and stop at 900, which also shows that it does not wrap
        // round.
        w.UpDown1->stepBy(-40);
        EXPECT_EQ(w.UpDown1->Position(), 500);
        w.UpDown1->stepBy(100);
        EXPECT_EQ(w.UpDown1->Position(), 900);
    }
}

TEST_F(CampaignUtilityWindow, PickingAFolderRefreshesItsTabsLists) {
    // The two files lie in different folders and have different numbers, so a list filled from the
    // wrong folder would show.
    WriteCampaign(12, {{0, "Ford"}});
    // Zero bytes of the DOS campaign size are enough here: the file is listed and, at the end of
    // the test, counted as converted.
    ASSERT_TRUE(folder.Write("dos/UCAMP003.DAT", std::string(camputil::kDosCampaignSize, '\0')));
    TFormcampUtils w(Ini());
    w.show();

    // Renumber tab: both of its lists and the extract list.
    PickFolder(w, folder.Path() + "/campaigns");
    w.BitBtnConvertSourceDir->click();
    EXPECT_EQ(forms::FromQt(w.EditRenumberSourceDir->text()), Campaigns());
    EXPECT_EQ(Key("CampaignsRenumberSourceDir"), Campaigns());
    for (QListWidget* list : {w.ListBoxRenumberSource, w.ListBoxTarget, w.ListBoxCampsToExtract})
        EXPECT_EQ(forms::FromQt(list->item(12)->text()), "012 UCAMP012.DAT");
    // Still empty, because the convert tab has its own folder and that is still C:\.
    EXPECT_EQ(w.CheckListBoxCampsToConvert->count(), 0);

    // Cancel changes nothing.
    const auto rows = Rows(w.ListBoxTarget);
    // An empty name makes PickFolder press Cancel. Both folder buttons are tried, as each handler
    // has its own early return.
    PickFolder(w, "");
    w.BitBtnSelectSourceDir->click();
    PickFolder(w, "");
    w.BitBtnConvertSourceDir->click();
    EXPECT_EQ(forms::FromQt(w.EditSourceDir->text()), "C:\\");
    EXPECT_EQ(Key("CampaignsConvertSourceDir"), "C:\\");
    EXPECT_EQ(forms::FromQt(w.EditRenumberSourceDir->text()), Campaigns());
    EXPECT_EQ(Rows(w.ListBoxTarget), rows);

    // Convert tab: only its own list, every row checked.
    PickFolder(w, folder.Path() + "/dos");
    w.BitBtnSelectSourceDir->click();
    EXPECT_EQ(Key("CampaignsConvertSourceDir"), folder.Path() + "/dos\\");
    ASSERT_EQ(Rows(w.CheckListBoxCampsToConvert), std::vector<std::string>{"UCAMP003.DAT"});
    EXPECT_EQ(w.CheckListBoxCampsToConvert->item(0)->checkState(), Qt::Checked);
    // Row 0 stands for campaign 3, the only file in the folder; the row's text alone is not what
    // Convert goes by.
    EXPECT_EQ(w.ConvertSlotMap[0], 3);
    EXPECT_EQ(Rows(w.ListBoxTarget), rows);

    // Convert unchecks what it converted; the list is not rebuilt.
    w.BitBtnConvert->click();
    EXPECT_EQ(boxes.Log().back(), "Result: Converted 1");
    EXPECT_EQ(w.CheckListBoxCampsToConvert->item(0)->checkState(), Qt::Unchecked);
    // The result takes the DOS file's place under the same name, so its new size shows that the
    // file was rewritten.
    EXPECT_EQ(folder.Read("dos/UCAMP003.DAT").size(), 140'905u);
}

TEST_F(CampaignUtilityWindow, TheFolderDialogEntersAFolderWithOneClick) {
    // Creates campaigns and a folder inside it, so that the list has a subfolder to show once
    // campaigns is entered.
    ASSERT_TRUE(folder.Write("campaigns/older/.keep", ""));
    TFormSelectDir d;
    EXPECT_EQ(d.Directory(), folder.Path()); // starts at the working folder
    EXPECT_EQ(forms::FromQt(d.Labeldir->text()), folder.Path());
    QListWidgetItem* campaigns = nullptr;
    // Rows are indented in the list, so the text is trimmed before it is compared.
    for (int i = 0; i < d.DirectoryListBox1->count(); ++i)
        if (d.DirectoryListBox1->item(i)->text().trimmed() == QStringLiteral("campaigns"))
            campaigns = d.DirectoryListBox1->item(i);
    ASSERT_NE(campaigns, nullptr);
    d.DirectoryListBox1Click(campaigns);
    QApplication::processEvents();
    EXPECT_EQ(d.Directory(), folder.Path() + "/campaigns");
    // The folders down to the current one, then its subfolders.
    const std::vector<std::string> rows = Rows(d.DirectoryListBox1);
    // At least one parent folder, the current folder and its subfolder; the indexing from the end
    // below needs them. Leading spaces are stripped before each comparison.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rows.size() - 2].substr(rows[rows.size() - 2].find_first_not_of(' ')), "campaigns");
    EXPECT_EQ(rows.back().substr(rows.back().find_first_not_of(' ')), "older");

    QTimer::singleShot(0, &d, [&d] { d.SpeedButtonOK->click(); });
    EXPECT_EQ(d.exec(), TFormSelectDir::kOk);
    EXPECT_EQ(d.SelectedDir, folder.Path() + "/campaigns");
    QTimer::singleShot(0, &d, [&d] { d.close(); }); // the window's own close is Cancel
    EXPECT_EQ(d.exec(), TFormSelectDir::kCancel);
    // Cancel empties SelectedDir but leaves the browsed folder alone, so a caller must check the
    // result of exec() before using SelectedDir, as the window's handlers do.
    EXPECT_TRUE(d.SelectedDir.empty());
    EXPECT_EQ(d.Directory(), folder.Path() + "/campaigns"); // kept for the next use
}

// The sample game folder's campaign, renumbered and extracted through the window's buttons.
class SampleCampaign : public CampaignUtilityWindow {
  protected:
    void SetUp() override {
        // The base SetUp comes first, since the copies below go into the folder it prepares.
        // Without overwrite_existing, a file already there would make the copy throw.
        CampaignUtilityWindow::SetUp();
        const std::filesystem::path sample = VASK_SAMPLE_FOLDER;
        for (const char* part : {"game data/oobs", "game data/VASKGAME.INI", "campaigns", "scenarios"})
            std::filesystem::copy(sample / part, std::filesystem::path(folder.Path()) / part,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        // Written before a test builds its window, so the first show already lists the sample's
        // campaigns.
        ASSERT_TRUE(
            winsys::WritePrivateProfileString("Form", "CampaignsRenumberSourceDir", Campaigns(), Ini()));
    }
};

TEST_F(SampleCampaign, RenumberedAndExtractedThroughTheButtons) {
    TFormcampUtils w(Ini());
    w.show();
    ASSERT_EQ(forms::FromQt(w.ListBoxRenumberSource->item(0)->text()), "000 UCAMP000.DAT");
    w.ListBoxRenumberSource->setCurrentRow(0);
    w.ListBoxTarget->setCurrentRow(12);
    w.BitBtnRenumber->click();
    const std::vector<std::string> memo = Lines(w.MemoRenumber);
    // Only the last three lines are compared, one for each battle of the campaign; what the
    // routine reports before them is left open.
    EXPECT_EQ(std::vector<std::string>(memo.end() - 3, memo.end()),
              (std::vector<std::string>{"Moved scenario 0", "Moved scenario 1", "Moved scenario 2"}));
    // The campaign is moved and not copied: slot 0 is free afterwards and slot 12 is taken, in
    // lists that were read again from the folder.
    EXPECT_EQ(forms::FromQt(w.ListBoxRenumberSource->item(0)->text()), "000  - UNUSED -");
    EXPECT_EQ(forms::FromQt(w.ListBoxTarget->item(12)->text()), "012 UCAMP012.DAT");
    // The extract list is not rebuilt by a renumber: campaign 12 is not offered yet.
    EXPECT_EQ(forms::FromQt(w.ListBoxCampsToExtract->item(12)->text()), "012  - UNUSED -");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/campaigns/Ucamp012.txt") ||
                std::filesystem::exists(folder.Path() + "/campaigns/ucamp012.txt"));
    // Loads battle 2 of campaign 12 from disk into gScenario, so the next check proves that the
    // new number was written inside the save and not just in its file name.
    ASSERT_TRUE(ReadSaveFile(kSaveCampaignBattle, 12, 2, nullptr));
    EXPECT_EQ(gScenario.userCampaign, 12);

    // Row 12 still reads as unused, so the extract is refused with a message. The click then
    // refills the list without a selection, which is one reason row 12 is chosen again below.
    w.ListBoxCampsToExtract->setCurrentRow(12);
    w.BitBtnExtract->click();
    EXPECT_EQ(boxes.Log().back(),
              "Marchwright - WinKFTRV: Please select a user campaign to extract scenarios from!");

    PickFolder(w, folder.Path() + "/campaigns"); // picking the folder again refreshes the extract list
    w.BitBtnConvertSourceDir->click();
    w.ListBoxCampsToExtract->setCurrentRow(12);
    // One step up from 800 gives 810, so the campaign's three battles go to slots 810, 811 and
    // 812.
    w.UpDown1->stepBy(1);
    w.BitBtnExtract->click();
    EXPECT_EQ(Lines(w.MemoExtract), (std::vector<std::string>{
                                        "Loading file header " + Campaigns() + "ucamp012.dat",
                                        "Extracted scenario 0 Advance to the Varn To Slot 810",
                                        "Extracted scenario 1 Hold the Varn bridge To Slot 811",
                                        "Extracted scenario 2 Break-out at Kessel Ridge To Slot 812",
                                    }));
    // Slot 811 holds the second battle; reading it back checks the saved scenario itself and not
    // only the memo's report.
    ASSERT_TRUE(ReadSaveFile(kSaveScenario, 811, 0, nullptr));
    EXPECT_EQ(gScenario.month, 11);
}

// The same window on a real display: scripts/xvfb-start takes its picture after a renumber and
// closes it with its close button's key.
TEST_F(SampleCampaign, OnADisplay) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The null test must come first, because building a std::string from a null pointer is
    // undefined.
    if (!platform || std::string(platform) != "xcb") GTEST_SKIP() << "needs a display";
    TFormcampUtils w(Ini());
    w.show();
    w.ListBoxRenumberSource->setCurrentRow(0);
    w.ListBoxTarget->setCurrentRow(12);
    w.BitBtnRenumber->click();
    // The renumber refilled both lists and dropped their selections, so the target row is selected
    // again.
    w.ListBoxTarget->setCurrentRow(12);
    // Ends the loop below after 60 seconds when nothing else has closed the window.
    QTimer::singleShot(60000, &w, &QWidget::close); // a safety net
    while (w.isVisible())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

} // namespace
