// The campaign utility's questions answered through the real boxes, by clicks on their buttons:
// Renumber's "Proceed?" (Cancel renumbers nothing, OK moves the campaign) and Extract's overwrite
// question (No skips the occupied slot, Yes replaces it).
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "camputil_fixture.h"
#include "platform/forms/boxes_form.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"
#include "testkit/testkit.h"
#include "tools/camputil/campmain_form.h"
#include "tools/camputil/selectdir_form.h"

namespace {

using camputil::TFormcampUtils;
using Button = QMessageBox::StandardButton;
namespace fs = std::filesystem;

class RealBoxes : public camputil_test::GameFolder {
  protected:
    void SetUp() override {
        GameFolder::SetUp();
        const fs::path sample = VASK_SAMPLE_FOLDER;
        for (const char* part : {"game data/oobs", "game data/VASKGAME.INI", "campaigns", "scenarios"})
            fs::copy(sample / part, fs::path(folder.Path()) / part,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_TRUE(
            winsys::WritePrivateProfileString("Form", "CampaignsRenumberSourceDir", Campaigns(), Ini()));
    }
    std::string Ini() const { return folder.Path() + "/MarchwrightTRV.INI"; }
    bool Header(int c) const {
        char name[32];
        std::snprintf(name, sizeof name, "/campaigns/ucamp%3.3d.dat", c);
        return winsys::FileExists(folder.Path() + name);
    }
};

TEST_F(RealBoxes, RenumberAndExtractAskThroughTheirBoxes) {
    forms::BoxClicker clicker;
    TFormcampUtils w(Ini());
    w.show();
    w.ListBoxRenumberSource->setCurrentRow(0);
    w.ListBoxTarget->setCurrentRow(12);
    clicker.Click(Button::Cancel);
    forms::ClickWidget(w.BitBtnRenumber);
    EXPECT_TRUE(Header(0));
    EXPECT_FALSE(Header(12));
    w.ListBoxRenumberSource->setCurrentRow(0); // a finished question lists the slots anew
    w.ListBoxTarget->setCurrentRow(12);
    clicker.Click(Button::Ok);
    forms::ClickWidget(w.BitBtnRenumber);
    EXPECT_FALSE(Header(0));
    EXPECT_TRUE(Header(12));
    ASSERT_EQ(clicker.Boxes().size(), 2u);
    EXPECT_EQ(clicker.Log()[0], "Proceed?: Renumber Campaign \n000 UCAMP000.DAT\nto slot 12 ? ");
    EXPECT_EQ(clicker.Boxes()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);

    // Extract campaign 12 to the slots from 800 on, the first of them taken by another scenario (the
    // extract list is rebuilt first: a renumber leaves it).
    w.FillExtractList();
    ASSERT_TRUE(winsys::CopyFile(folder.Path() + "/scenarios/kfscn000.dat",
                                 folder.Path() + "/scenarios/kfscn800.dat", false));
    const std::string taken = folder.Read("scenarios/kfscn800.dat");
    w.ListBoxCampsToExtract->setCurrentRow(12);
    clicker.Click(Button::No);
    forms::ClickWidget(w.BitBtnExtract);
    EXPECT_TRUE(folder.Read("scenarios/kfscn800.dat") == taken);
    EXPECT_TRUE(winsys::FileExists(folder.Path() + "/scenarios/kfscn801.dat"));
    w.ListBoxCampsToExtract->setCurrentRow(12);
    clicker.Click(Button::Yes);
    forms::ClickWidget(w.BitBtnExtract);
    EXPECT_FALSE(folder.Read("scenarios/kfscn800.dat") == taken);
    ASSERT_EQ(clicker.Boxes().size(), 4u);
    EXPECT_EQ(clicker.Boxes()[2].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(clicker.Boxes()[2].title, QStringLiteral("Marchwright - WinKFTRV"));
}

TEST_F(RealBoxes, ARenumberOntoAFullDiskIsToldAndTheCampaignStaysWhereItWas) {
    forms::BoxClicker clicker;
    TFormcampUtils w(Ini());
    w.show();
    const std::string header = folder.Read("campaigns/ucamp000.dat");
    w.ListBoxRenumberSource->setCurrentRow(0);
    w.ListBoxTarget->setCurrentRow(12);
    {
        testkit::FailingWrites full("ucamp012.dat");
        clicker.Click(Button::Ok); // proceed
        clicker.Click(Button::Ok); // the failure
        forms::ClickWidget(w.BitBtnRenumber);
    }
    EXPECT_TRUE(folder.Read("campaigns/ucamp000.dat") == header);
    EXPECT_FALSE(Header(12));
    ASSERT_EQ(clicker.Boxes().size(), 2u);
    EXPECT_EQ(clicker.Log()[1],
              std::string("Marchwright - WinKFTRV: File header Write Error!\n") + std::strerror(ENOSPC));
    EXPECT_EQ(clicker.Boxes()[1].clicked, QMessageBox::Ok);
}

TEST_F(RealBoxes, AChosenFolderThatCannotBeKeptIsUsedAndToldInItsBox) {
    forms::BoxClicker clicker;
    TFormcampUtils w(Ini());
    w.show();
    const std::string settings = folder.Read("MarchwrightTRV.INI");
    {
        testkit::FailingWrites full("MarchwrightTRV.INI");
        QTimer::singleShot(0, w.FormSelectDir, [&w, this] {
            w.FormSelectDir->SetDirectory(folder.Path() + "/scenarios");
            w.FormSelectDir->SpeedButtonOK->click();
        });
        clicker.Click(Button::Ok);
        forms::ClickWidget(w.BitBtnConvertSourceDir);
    }
    EXPECT_EQ(forms::FromQt(w.EditRenumberSourceDir->text()), folder.Path() + "/scenarios\\") << "used now";
    EXPECT_EQ(folder.Read("MarchwrightTRV.INI"), settings);
    ASSERT_EQ(clicker.Boxes().size(), 1u);
    EXPECT_EQ(clicker.Log()[0],
              "Marchwright - WinKFTRV: The folder chosen is used now, but it could not be kept "
              "for the next start: " +
                  Ini() + ": " + std::strerror(ENOSPC));
}

} // namespace
