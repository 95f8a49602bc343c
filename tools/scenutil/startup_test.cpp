// The utility's start on the game data keeps the game's resource checks and exit codes: a folder
// that is no game folder, or one whose fonts are missing, ends the program with the game's message,
// shown in the program's own box, and the game's exit code.
#include "tools/scenutil/startup.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "game/common/resources.h"
#include "platform/forms/messages.h"
#include "testkit/testkit.h"

namespace scenutil {
namespace {

// The boxes go to standard error, where the death test reads them.
void StartWithBoxesOnStandardError() {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest& r) {
        std::fprintf(stderr, "BOX %s | %s\n", r.caption.c_str(), r.text.c_str());
        return forms::BoxAnswer::Ok;
    });
    StartGameData();
}

TEST(StartUpDeathTest, AFolderWithoutGameDataEndsWithTheGamesCode) {
    testkit::TempGameFolder folder;
    EXPECT_EXIT(StartWithBoxesOnStandardError(), ::testing::ExitedWithCode(kExitNoFont),
                "BOX Fatal Error \\| .* is not a game folder: it has no \"game data\" folder.\nStart "
                "MissionwrightTRV from inside a game folder \\(the folder that holds \"game data\"\\)\\.\n");
}

TEST(StartUpDeathTest, AMissingFontEndsWithTheGamesCode) {
    testkit::TempGameFolder folder;
    std::filesystem::create_directories(folder.Path() + "/game data/fonts");
    EXPECT_EXIT(StartWithBoxesOnStandardError(), ::testing::ExitedWithCode(kExitNoFont),
                "BOX Fatal Error \\| The font \"game data/fonts/font1.dat\" in .* is missing");
}

} // namespace
} // namespace scenutil
