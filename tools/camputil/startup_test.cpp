// The utility's start on the game's resources keeps the game's checks and exit codes: a folder that
// is no game folder, or one whose fonts are missing, ends the program with the game's message, in
// the program's own box and naming the program; a game folder gives the loaders and tables the
// save-file code and the campaign battles rely on.
#include "tools/camputil/startup.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "camputil_fixture.h"
#include "game/common/resources.h"
#include "game/forces/formations.h"
#include "game/shell/writefail.h"
#include "platform/forms/messages.h"
#include "testkit/testkit.h"

namespace {

// The boxes go to standard error, where the death test reads them.
void StartWithBoxesOnStandardError() {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest& r) {
        std::fprintf(stderr, "BOX %s | %s\n", r.caption.c_str(), r.text.c_str());
        return forms::BoxAnswer::Ok;
    });
    camputil::StartGameData();
}

TEST(CampaignUtilityStartDeathTest, AFolderWithoutGameDataEndsWithTheGamesCodeAndNamesTheProgram) {
    testkit::TempGameFolder folder;
    EXPECT_EXIT(StartWithBoxesOnStandardError(), ::testing::ExitedWithCode(kExitNoFont),
                "BOX Fatal Error \\| .* is not a game folder: it has no \"game data\" folder.\nStart "
                "MarchwrightTRV from inside a game folder \\(the folder that holds \"game data\"\\)\\.\n");
}

TEST(CampaignUtilityStartDeathTest, AMissingFontEndsWithTheGamesCode) {
    testkit::TempGameFolder folder;
    std::filesystem::create_directories(folder.Path() + "/game data/fonts");
    EXPECT_EXIT(StartWithBoxesOnStandardError(), ::testing::ExitedWithCode(kExitNoFont),
                "BOX Fatal Error \\| The font \"game data/fonts/font1.dat\" in .* is missing");
}

class CampaignUtilityStart : public camputil_test::GameFolder {};

TEST_F(CampaignUtilityStart, LoadsTheGamesResourcesAndNamesItselfInWriteFailures) {
    EXPECT_NE(gFont1, nullptr);
    EXPECT_NE(gKfFont4, nullptr);
    EXPECT_STREQ(RankTitle(12, 3), "Sgt");
    EXPECT_STRNE(gLeaderNames[12][0], "");
    testing::internal::CaptureStderr();
    ReportWriteFailure("campaigns/ucamp012.dat", 28);
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind(
                  "MarchwrightTRV: cannot write \"campaigns/ucamp012.dat\"", 0),
              0u);
}

} // namespace
