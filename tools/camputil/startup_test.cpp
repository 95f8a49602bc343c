#include "tools/camputil/startup.h"

#include <gtest/gtest.h>

#include "game/common/resources.h"
#include "testkit/testkit.h"

namespace {

TEST(CampaignUtilityStart, RefusesAFolderWithoutGameData) {
    testkit::TempGameFolder folder;
    const camputil::StartUpResult r = camputil::StartGameData();
    EXPECT_EQ(r.exitCode, kExitNoFont);
    EXPECT_NE(r.text.find("is not a game folder"), std::string::npos);
}

TEST(CampaignUtilityStart, WritesThePreferencesBackInTheGameFolder) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(folder.Write("game data/.keep", ""));
    const camputil::StartUpResult r = camputil::StartGameData();
    EXPECT_EQ(r.exitCode, 0) << r.text;
    EXPECT_FALSE(folder.Read("game data/Game Preferences.ini").empty());
    camputil::StopGameData();
}

} // namespace
