// The briefing and outcome pages of a user campaign node, driven as a player would.
#include <filesystem>
#include <functional>
#include <string>

#include "game/campaign/campaignscreen_fixture.h"
#include "game/campaign/usercampaign.h"
#include "game/campaign/userdriver.h"

namespace {

// The page's button ids as the screen numbers them; the Exit button goes by kEscapeId instead.
constexpr int16_t kBack = 1, kForward = 2, kMain = 3;

class NodeTextTest : public CampaignScreen {};

// Lines "L1" .. "Ln", one a line.
std::string Lines(int n) {
    // A star ends a line in these texts, so Lines(2) gives "L1*L2*" and the double star after a
    // heading leaves a blank line.
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "L" + std::to_string(i) + "*";
    return text;
}

TEST_F(NodeTextTest, TheBriefingPagesOnAndBackAndStartOrExitAnswer) {
    // 150 lines are enough to need a second page, which the forward button depends on.
    ASSERT_TRUE(folder.Write(CampaignNodeTextPath(4, 12, 5), "HOLD THE BRIDGE**" + Lines(150)));
    EXPECT_EQ(CampaignNodeTextPath(4, 12, 5), "campaigns/U004i012.txt");
    bool result = false;
    Then([] {
        EXPECT_TRUE(DrewPart("HOLD"));
        EXPECT_FALSE(Offered(kBack)) << "nothing to go back to on the first page";
        EXPECT_TRUE(Offered(kForward));
        EXPECT_EQ(LabelOf(kMain), "Start");
        EXPECT_EQ(LabelOf(kEscapeId), "Exit");
        EXPECT_FALSE(testkit::SaveLastFrame("node_briefing_page1").empty());
        // Emptying the record of drawn texts makes the next DrewPart answer for the next page
        // alone.
        gTexts.clear();
    });
    ThenClick(kForward);
    ThenWaitFor(kBack);
    Then([] {
        EXPECT_FALSE(DrewPart("HOLD"));
        EXPECT_TRUE(DrewPart("L"));
        gTexts.clear();
    });
    ThenClick(kBack);
    // An empty step lets a turn pass after the click, so that the first page is drawn again before
    // the next step looks for it.
    Then([] {});
    Then([] { EXPECT_TRUE(DrewPart("HOLD")) << "back on the first page"; });
    ThenClick(kMain);
    RunSession([&result] { result = ShowNodeText(4, 12, 5, "Start", true); }, kMain);
    EXPECT_TRUE(result);

    // The same page is opened a second time, because either answer ends it: Start gave true and
    // Exit must give false.
    ThenClick(kEscapeId);
    RunSession([&result] { result = ShowNodeText(4, 12, 5, "Start", true); }, kMain);
    EXPECT_FALSE(result) << "Exit";

    // Without Exit nothing but the main button ends the page; Escape counts as going on.
    Then([] {
        EXPECT_FALSE(Offered(kEscapeId));
        EXPECT_EQ(LabelOf(kMain), "Go On");
        sc::Key(winsys::VK_ESCAPE);
    });
    RunSession([&result] { result = ShowNodeText(4, 12, 5, "Go On", false); }, kMain);
    EXPECT_TRUE(result);
}

TEST_F(NodeTextTest, ALongTextCanBeReadToItsLastPage) {
    ASSERT_TRUE(folder.Write(CampaignNodeTextPath(0, 0, 4), Lines(2500) + "THE END*"));
    int pages = 1;
    bool endShown = false;
    // Page on while the forward button is offered, each click waiting for the new page; on the last
    // page go on.
    std::function<void()> pageOn;
    // The step queues itself again for each page and captures itself by reference, so the variable
    // has to live until RunSession returns.
    pageOn = [&pages, &endShown, &pageOn] {
        // The limit of 200 ends the session even if the forward button were offered for ever; the
        // count would then be 201 and fail the check below.
        if (!Offered(kForward) || pages > 200) {
            endShown = DrewPart("THE END");
            ClickButton(kMain);
            return;
        }
        ++pages;
        gTexts.clear();
        ClickButton(kForward);
        // A step that returns false is tried again. The record was emptied before the click, so
        // any text in it belongs to the new page.
        gSteps.push_back([] { return !gTexts.empty(); });
        Then(pageOn);
    };
    Then(pageOn);
    RunSession([] { ShowNodeText(0, 0, 4, "Go On", false); }, kMain);
    EXPECT_GT(pages, 30);
    EXPECT_LT(pages, 200);
    EXPECT_TRUE(endShown) << "the last page reached";
}

TEST_F(NodeTextTest, AMissingOutcomeFallsBackToTheSharedTextAndAMissingBriefingShowsNothing) {
    // The index in both arrays is the outcome's kind, so kind 3 pairs "scenarios/scenmv.txt" with
    // "GAINED".
    const char* const shared[5] = {"scenarios/scendd.txt", "scenarios/scenmd.txt", "scenarios/scendrw.txt",
                                   "scenarios/scenmv.txt", "scenarios/scendv.txt"};
    const char* const words[5] = {"CRUSHED", "REPULSED", "STALEMATE", "GAINED", "ROUTED"};
    for (int k = 0; k < 5; ++k)
        ASSERT_TRUE(folder.Write(shared[k], std::string(words[k]) + "*"));
    // Only kind 3 has a text of its own, which must win over "GAINED". The file for kind 1 exists
    // but is empty, and that counts as missing, so "REPULSED" is expected.
    ASSERT_TRUE(folder.Write(CampaignNodeTextPath(2, 7, 3), std::string("OWN TEXT*")));
    ASSERT_TRUE(folder.Write(CampaignNodeTextPath(2, 7, 1), std::string()));
    struct Case {
        int16_t kind;
        const char* shown;
    };
    // The last case shows that a negative kind is treated as kind 0.
    const Case cases[] = {{0, "CRUSHED"}, {1, "REPULSED"}, {2, "STALEMATE"},
                          {3, "OWN"},     {4, "ROUTED"},   {-4, "CRUSHED"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gTexts.clear();
        const std::string want = c.shown;
        Then([want] { EXPECT_TRUE(DrewPart(want)); });
        ThenClick(kMain);
        bool result = false;
        RunSession([&result, &c] { result = ShowNodeText(2, 7, c.kind, "Go On", false); }, kMain);
        EXPECT_TRUE(result);
    }
    // No briefing, and kinds above 5 are the briefing: nothing is shown and the campaign goes on.
    for (int16_t kind : {5, 9}) {
        gTexts.clear();
        // Called without a session or queued steps, as there should be no page waiting for a
        // click. True means the campaign goes on, even though Exit would have been offered.
        EXPECT_TRUE(ShowNodeText(2, 7, kind, "Start", true));
        EXPECT_FALSE(MenuIsActive(&gScreenMenu));
    }
    // Without the shared text an outcome shows nothing either.
    std::filesystem::remove("scenarios/scendv.txt");
    // Kind 4 has no text of its own at this node, so removing the shared one leaves nothing to
    // show.
    EXPECT_TRUE(ShowNodeText(2, 7, 4, "Go On", false));
}

} // namespace
