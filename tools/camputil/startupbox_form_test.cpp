// The utility started in a game folder it cannot write: the game's start-up write of its
// preferences fails, and a box, answered by its OK button, names the file with the system's reason.
#include <QMessageBox>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/forms/boxes_form.h"
#include "testkit/testkit.h"
#include "tools/camputil/slots.h"
#include "tools/camputil/startup.h"

namespace {

namespace fs = std::filesystem;

TEST(CampaignUtilityStart, WritesThatFailAtTheStartAreToldInABox) {
    testkit::TempGameFolder folder; // the current folder, as the program is started in it
    fs::copy(VASK_SAMPLE_FOLDER, folder.Path(), fs::copy_options::recursive);
    forms::BoxClicker clicker;
    clicker.Click(QMessageBox::Ok);
    {
        testkit::FailingWrites full("", ENOSPC);
        camputil::StartGameData(); // the program's first step
    }
    ASSERT_EQ(clicker.Boxes().size(), 1u);
    const forms::BoxClicker::Shown& box = clicker.Boxes()[0];
    EXPECT_EQ(box.title.toStdString(), camputil::kAppTitle);
    EXPECT_EQ(box.clicked, QMessageBox::Ok);
    EXPECT_NE(box.text.toStdString().find("Unable to write the file " + folder.Path() +
                                          "/game data/Game Preferences.ini\n" + std::strerror(ENOSPC)),
              std::string::npos)
        << box.text.toStdString();
    camputil::StopGameData();
}

} // namespace
