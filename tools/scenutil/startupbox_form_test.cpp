// The utility started in a game folder it cannot write: the game's start-up writes of its
// preferences and security store fail, and one box, answered by its OK button, names each file
// with the system's reason before the window is used.
#include <QMessageBox>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/forms/boxes_form.h"
#include "testkit/testkit.h"
#include "tools/scenutil/scenutilmain_form.h"
#include "tools/scenutil/startup.h"

namespace {

namespace fs = std::filesystem;

TEST(ScenarioUtilityStart, WritesThatFailAtTheStartAreToldInOneBox) {
    testkit::TempGameFolder folder; // the current folder, as the program is started in it
    fs::copy(VASK_SAMPLE_FOLDER, folder.Path(), fs::copy_options::recursive);
    forms::BoxClicker clicker;
    clicker.Click(QMessageBox::Ok);
    {
        testkit::FailingWrites readOnly("", EACCES);
        scenutil::TFormScenutilMain window; // starts the game's data as the program does
        window.show();
    }
    ASSERT_EQ(clicker.Boxes().size(), 1u);
    const forms::BoxClicker::Shown& box = clicker.Boxes()[0];
    EXPECT_EQ(box.title.toStdString(), scenutil::kAppTitle);
    EXPECT_EQ(box.clicked, QMessageBox::Ok);
    const std::string text = box.text.toStdString(), denied = std::strerror(EACCES);
    for (const char* file : {"/game data/Game Preferences.ini", "/DxScreens.dll"})
        EXPECT_NE(text.find("Unable to write the file " + folder.Path() + file + "\n" + denied),
                  std::string::npos)
            << file << " in: " << text;
}

} // namespace
