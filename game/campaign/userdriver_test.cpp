// The user campaign driver's refusals, as the player meets them: a slot without a campaign and a
// node whose battle file is missing each name the file and wait for a key.
#include "game/campaign/userdriver.h"

#include <cstring>
#include <filesystem>

#include "game/campaign/campaignscreen_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/usercampaign.h"
#include "game/files/pbem.h"

namespace {

class UserDriverTest : public CampaignScreen {
  protected:
    // Runs the driver with the steps queued, the first once the box with the text is drawn.
    static void RunUntilBox(const char* text) {
        gSteps.insert(gSteps.begin(), [text] { return DrewPart(text); });
        ++gSession;
        gNextStep = 0;
        QueueNextStep();
        RunUserCampaign(9);
        EXPECT_EQ(gNextStep, gSteps.size()) << "the driver returned before the box";
        gSteps.clear();
    }
};

TEST_F(UserDriverTest, ASlotWithoutACampaignOrABattleFileIsNamedAndTheMenuComesBack) {
    std::filesystem::create_directories("campaigns");
    Then([] { sc::Key(winsys::VK_SPACE); });
    RunUntilBox("Error loading campaigns/ucamp009.dat [enter]!");
    EXPECT_NE(int(gCampNum), kModeUserCampaign);

    // A fixed-core campaign whose node 0 has no battle file: no briefing, no purchase, the message.
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    UcSetName("No battles");
    UcSet(kUcNation, 7);
    UcSet(kUcCoreType, 1);
    UcSet(kUcLinked, 0, 0, 1);
    UcSet(kUcYear, 0, 0, 84);
    UcSet(kUcMonth, 0, 0, 10);
    UcSet(kUcEnemyNation, 0, 0, 11);
    UcSet(kUcLength, 0, 0, 12);
    for (int k = 0; k < 5; ++k)
        UcSet(kUcNext, 0, k, 1000);
    ASSERT_TRUE(WriteUserCampaignFile(9));
    gTexts.clear();
    Then([] { sc::Key(winsys::VK_SPACE); });
    RunUntilBox("Error loading campaigns/C009s000.dat [enter]!");
    EXPECT_EQ(int(gCampNum), kModeUserCampaign);
    EXPECT_EQ(int(gScenario.setupDone), 1) << "the campaign had begun";
    EXPECT_EQ(int(gScenario.phase), 0) << "and waits at its first battle";
    EXPECT_EQ(int(gScenario.nation[1]), 11);
}

} // namespace
