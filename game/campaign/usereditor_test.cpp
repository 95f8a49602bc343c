// The user campaign editor driven as a player would: a new campaign of three nodes linked to
// scenarios, the links, levels, budgets and sorties typed at the prompts, and SAVE, whose file is
// read back at the record's own byte offsets.
#include "game/campaign/usereditor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/battleui/deployplace.h"
#include "game/campaign/campaignscreen_fixture.h"
#include "game/campaign/usercampaign.h"
#include "game/common/mapdata.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/menus/savelists.h"
#include "game/shell/heap.h"

namespace {

constexpr int16_t kSlot = 7;

// Gives the tests a campaigns folder without a record for the slot and three prepared scenarios to
// link. A test lines up its clicks, keys and checks first, ends them with Escape, and RunSession
// then opens the editor and plays them in that order. Checks on the screen therefore belong inside
// Then, while checks on files come after RunSession.
class UserCampaignEditorTest : public CampaignScreen {
  protected:
    void SetUp() override {
        CampaignScreen::SetUp();
        std::filesystem::create_directories("campaigns");
        std::filesystem::create_directories("scenarios");
        // The result is kept because TearDown destroys the heap on the strength of it, and does so
        // before the base fixture is taken down.
        ownHeap_ = CreateBlockHeap(16'000'000);
        // Scenario slots 1 (a long comment), 2 and 3 (no comment); slot 4 holds nothing.
        WriteScenario(1, 11, kMissionAssault, kMissionDefend, 20, 30, 10, 84, 1, 0,
                      "Hold the Varn bridge against the whole motor rifle regiment", 12, 0);
        // Slots 2 and 3 differ from slot 1 in every field the record is checked for, apart from a
        // few zeros, so a node filled from the wrong slot shows up.
        WriteScenario(2, 12, kMissionAdvance, kMissionDelay, 22, 24, 1, 85, 0, 1, "Kessel Ridge", 0, 27);
        WriteScenario(3, 44, kMissionDefend, kMissionAdvance, 15, 12, 6, 90, 0, 0, nullptr);
        // Leaves the scenario globals empty, so that what the editor stores for a node has to come
        // from the slot's file and not from the last scenario written here.
        ClearScenario();
    }
    void TearDown() override {
        if (ownHeap_) DestroyBlockHeap();
        CampaignScreen::TearDown();
    }
    // Builds a scenario in the game's globals and saves it from there, so the order counts: clear,
    // fill, write. A failed ASSERT_TRUE returns from this helper alone; SetUp carries on with the
    // next scenario.
    static void WriteScenario(int16_t slot, uint8_t enemy, uint8_t m0, uint8_t m1, uint8_t length,
                              uint8_t visibility, uint8_t month, uint8_t year, uint8_t wideRiver,
                              uint8_t beach, const char* comment, uint16_t line0 = 0, uint16_t line1 = 0) {
        // Clears before the deployment lines are set, so that nothing from the scenario written
        // before is carried into this one.
        ClearScenario();
        SetDeploymentLimitColumn(0, line0);
        SetDeploymentLimitColumn(1, line1);
        gScenario.nation[0] = 7;
        gScenario.nation[1] = enemy;
        gScenario.mission[0] = m0;
        gScenario.mission[1] = m1;
        gScenario.length = length;
        gScenario.visibility = visibility;
        gScenario.month = month;
        gScenario.year = year;
        gWideRiver = wideRiver;
        gBeach = beach;
        gMaxX = 40;
        gMaxY = 30;
        gEmail = {};
        ASSERT_TRUE(WriteSaveFile(kSaveScenario, slot, 0, nullptr));
        // A null comment writes no comment file, which is the case of slot 3: its node is linked
        // but has an empty name.
        if (comment) {
            // Zeroes the whole buffer first, because strcpy stops at the terminator and a shorter
            // comment would leave the tail of the previous one behind it.
            std::memset(gScenarioComment, 0, sizeof gScenarioComment);
            std::strcpy(gScenarioComment, comment);
            ASSERT_TRUE(WriteScenarioComment(slot));
        }
    }
    // Clicks the item, types the entry (Escape when null) and waits for the table again.
    static void Enter(int16_t id, const char* entry) {
        ThenClick(id);
        // The lambda keeps the pointer, not the text, and runs later during the session, so the
        // entry has to outlive the call. String literals do.
        Then([entry] {
            // A player's pace: the line editor reads one key a pass.
            sc::Wait(30);
            if (entry) {
                for (const char* c = entry; *c; ++c) {
                    sc::TypeText(std::string(1, *c));
                    sc::Wait(20);
                }
                sc::Key(winsys::VK_RETURN);
            } else {
                sc::Key(winsys::VK_ESCAPE);
            }
        });
        // An accepted entry and an abandoned one both lead back to the table, so the next step can
        // rely on SAVE being there.
        ThenWaitFor(kUcEdSave);
    }
    bool ownHeap_ = false;
};

// The stored file read as bytes, little-endian, at the record's offsets.
struct RecordBytes {
    std::vector<uint8_t> b;
    // The at() calls throw when an offset lies beyond the end, so a short file fails the test
    // instead of being read past its end.
    int U8(size_t at) const { return b.at(at); }
    int U16(size_t at) const { return b.at(at) | b.at(at + 1) << 8; }
    int I16(size_t at) const { return int16_t(U16(at)); }
    // The halves are joined as unsigned, so the high one can reach the sign bit, and are converted
    // last: -300 is stored as FED4 then FFFF, which makes FFFFFED4 and reads as -300 again.
    int32_t I32(size_t at) const { return int32_t(uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16); }
    // Reads up to the first zero byte, so the field must be terminated inside the file; the bounds
    // check covers the first byte alone.
    std::string Text(size_t at) const { return std::string(reinterpret_cast<const char*>(&b.at(at))); }
};

// Fills three nodes by every kind of entry the table takes, then compares the saved file byte by
// byte with what was typed. Node 0 comes from scenario slot 1, node 1 from slot 3 and node 2 from
// slot 2, so node and slot numbers cannot be mixed up unnoticed.
TEST_F(UserCampaignEditorTest, ANewCampaignOfThreeLinkedNodesIsSavedInTheRecordLayout) {
    Then([this] {
        EXPECT_EQ(LabelOf(kUcEdName), "A Campaign With No Name");
        // Node 0 of a new campaign starts with 1000 build and 100 support points, while node 1
        // starts with none. The support points are left alone later, so the 100 is looked for in
        // the file as well.
        EXPECT_EQ(LabelOf(kUcEdBuildRow), "01000");
        EXPECT_EQ(LabelOf(kUcEdSupportRow), "00100");
        EXPECT_EQ(LabelOf(kUcEdBuildRow + 1), "00000");
        EXPECT_EQ(LabelOf(kUcEdFlightsRow), "00");
        EXPECT_EQ(LabelOf(kUcEdLinkLoss), "0000");
        EXPECT_EQ(LabelOf(kUcEdScenarioRow + 24), "-------------- No Scenario --------------");
        EXPECT_EQ(LabelOf(kUcEdNodeRow + 24), "024");
        EXPECT_EQ(LabelOf(kUcEdCoreType), "OPEN Core");
        EXPECT_FALSE(Offered(kUcEdPreviousPage));
        EXPECT_FALSE(Offered(kUcEdClearSelection));
        EXPECT_TRUE(Drew("Linked Scenario Array for Campaign #0007"));
        EXPECT_EQ(HelpOf(kUcEdLinkVictory), "Change the scenario link for a decisive victory result");
        EXPECT_FALSE(testkit::SaveLastFrame("usereditor_new").empty());
    });
    Enter(kUcEdName, "Varn Test");

    // Node 0 from slot 1, node 1 from slot 3 (no comment), node 2 from slot 2 after the empty slot 4
    // was refused.
    ThenClick(kUcEdScenarioRow);
    ThenWaitFor(kUcEdCancelPick);
    Then([] {
        EXPECT_TRUE(Drew("SCENARIO LIST"));
        EXPECT_EQ(LabelOf(kUcEdPickRow + 1), "Hold the Varn bridge against the whole motor rifle regiment");
        EXPECT_EQ(LabelOf(kUcEdPickRow + 4), "-- Empty Scenario --");
        EXPECT_FALSE(Offered(kUcEdPickPrevious));
        EXPECT_TRUE(Offered(kUcEdPickNext));
        EXPECT_FALSE(testkit::SaveLastFrame("usereditor_scenario_list").empty());
    });
    ThenClick(kUcEdPickRow + 1);
    ThenWaitFor(kUcEdSave);
    ThenClick(kUcEdScenarioRow + 1);
    ThenClick(kUcEdPickRow + 3);
    ThenWaitFor(kUcEdSave);
    ThenClick(kUcEdScenarioRow + 2);
    ThenClick(kUcEdPickRow + 4);
    Then([] { EXPECT_TRUE(Offered(kUcEdCancelPick)) << "a slot without a file keeps the list open"; });
    ThenClick(kUcEdPickRow + 2);
    ThenWaitFor(kUcEdSave);
    Then([] {
        // The table shows the first 31 characters of the comment; with its terminator that fills
        // the 32 bytes a name has in the record.
        EXPECT_EQ(LabelOf(kUcEdScenarioRow), "Hold the Varn bridge against th");
        EXPECT_EQ(LabelOf(kUcEdScenarioRow + 1), "") << "linked, with an empty name";
        EXPECT_EQ(LabelOf(kUcEdScenarioRow + 2), "Kessel Ridge");
    });

    // Links: with node 2 selected two clicks set it; with 1000 selected a click ends the campaign;
    // then prompts, one beyond the limit.
    ThenClick(kUcEdNodeRow + 2);
    // With a node selected, a click on a link cell stores that number at once and opens no prompt,
    // hence ThenClick here and Enter further down.
    ThenClick(kUcEdLinkLoss);
    ThenClick(kUcEdLinkMarginalLoss);
    ThenClick(kUcEdEndCampaign);
    Then([] { EXPECT_EQ(LabelOf(kUcEdClearSelection), "Clear Selection (1000)"); });
    // Row 2's draw link takes the selected 1000, the value that ends the campaign.
    ThenClick(kUcEdLinkDraw + 2);
    // The selection has to go before the next entries: while it stands, a click would store 1000
    // and no prompt would come up for the typed number.
    ThenClick(kUcEdClearSelection);
    Enter(kUcEdLinkMarginalVictory, "1");
    // 5000 lies beyond the nodes and is stored as 1000, so a decisive victory at node 0 ends the
    // campaign.
    Enter(kUcEdLinkVictory, "5000");
    Enter(kUcEdLinkVictory + 1, "2");
    Enter(kUcEdLinkVictory + 1, nullptr); // Escape keeps 2

    // Levels, divisor, budgets and sorties at their limits; Escape keeps what was there.
    Enter(kUcEdLevelFirst, "12000");
    Enter(kUcEdLevelFirst + 1, "-5");
    Enter(kUcEdLevelFirst + 2, "6");
    Enter(kUcEdLevelFirst + 3, "8");
    Enter(kUcEdLevelFirst + 3, nullptr);
    Enter(kUcEdBprDivisor, "20000");
    Enter(kUcEdBuildRow, "70000");
    Enter(kUcEdSupportRow + 1, "-300");
    Enter(kUcEdFlightsRow, "99");
    Enter(kUcEdFlightsRow + 1, "-7");
    Enter(kUcEdFlightsRow + 2, "3");
    Enter(kUcEdFlightsRow + 2, nullptr);
    ThenClick(kUcEdCoreType);
    Then([] {
        EXPECT_EQ(LabelOf(kUcEdCoreType), "FIXED Core");
        EXPECT_EQ(LabelOf(kUcEdLevelFirst), "9000");
        EXPECT_EQ(LabelOf(kUcEdLinkVictory), "1000");
        EXPECT_FALSE(testkit::SaveLastFrame("usereditor_filled").empty());
    });
    ThenClick(kUcEdSave);
    // SAVE leaves the editor open, so Escape is still needed to end the session.
    ThenWaitFor(kUcEdSave);
    ThenClick(kEscapeId);
    RunSession([] { UserCampaignEditorScreen(kSlot); }, kUcEdSave);

    // One battle file for each linked node, named by campaign slot and node number rather than by
    // the scenario slot it came from.
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(std::filesystem::exists("campaigns/C007s00" + std::to_string(n) + ".dat")) << n;
    std::ifstream in("campaigns/ucamp007.dat", std::ios::binary);
    RecordBytes r{std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    // The per-node arrays hold 999 entries, which gives the offsets below: the years start at 46
    // with two bytes each, so the months start at 46 + 2 * 999 = 2044. A change in the width or
    // order of a field moves everything behind it.
    ASSERT_EQ(r.b.size(), 140'905u);
    EXPECT_EQ(r.Text(1), "Varn Test");
    EXPECT_EQ(r.I16(33), 3) << "linked count";
    EXPECT_EQ(r.U8(35), 7) << "the settings' nation of player 1";
    EXPECT_EQ(r.U16(36), 9000);
    EXPECT_EQ(r.U16(38), 9000) << "-5 read as unsigned";
    EXPECT_EQ(r.U16(40), 6);
    EXPECT_EQ(r.U16(42), 8);
    EXPECT_EQ(r.U16(44), 9999);
    struct Node {
        int year, month, enemy, m0, m1, length, visibility, wideRiver, beach, line0, line1;
        const char* name;
    };
    // Rows stand in node order, so the second holds the values of scenario slot 3 and the third
    // those of slot 2.
    const Node nodes[3] = {
        {84, 10, 11, kMissionAssault, kMissionDefend, 20, 30, 1, 0, 12, 0, "Hold the Varn bridge against th"},
        {90, 6, 44, kMissionDefend, kMissionAdvance, 15, 12, 0, 0, 0, 0, ""},
        {85, 1, 12, kMissionAdvance, kMissionDelay, 22, 24, 0, 1, 0, 27, "Kessel Ridge"}};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const Node& d = nodes[n];
        EXPECT_EQ(r.U16(46 + 2 * n), d.year);
        EXPECT_EQ(r.U16(2044 + 2 * n), d.month);
        EXPECT_EQ(r.U16(4042 + 2 * n), d.enemy);
        // The two sides' missions lie next to each other within a node, four bytes a node, and so
        // do the deployment lines further down.
        EXPECT_EQ(r.U16(6040 + 4 * n), d.m0);
        EXPECT_EQ(r.U16(6040 + 4 * n + 2), d.m1);
        EXPECT_EQ(r.U16(10036 + 2 * n), d.length);
        EXPECT_EQ(r.U16(12034 + 2 * n), d.visibility);
        EXPECT_EQ(r.Text(63982 + 32 * n), d.name);
        EXPECT_EQ(r.U8(95950 + n), 1);
        EXPECT_EQ(r.U8(96949 + n), d.wideRiver);
        EXPECT_EQ(r.U8(97948 + n), d.beach);
        EXPECT_EQ(r.I16(116929 + 4 * n), d.line0) << "side 0's deployment line";
        EXPECT_EQ(r.I16(116929 + 4 * n + 2), d.line1) << "side 1's deployment line";
    }
    // Node 3 was never linked, so its flag must be clear; the flags run one byte a node.
    EXPECT_EQ(r.U8(95950 + 3), 0);
    // next: 10 bytes a node, decisive loss .. decisive victory.
    const int next[3][5] = {{2, 2, 0, 1, 1000}, {0, 0, 0, 0, 2}, {0, 0, 1000, 0, 0}};
    for (int n = 0; n < 3; ++n)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(r.U16(98947 + 10 * n + 2 * k), next[n][k]) << n << " " << k;
    // 70000 was typed and cut to 65000. Budgets take four signed bytes, as 65000 and -300 do not
    // both fit a 16-bit field.
    EXPECT_EQ(r.I32(112933), 65000) << "build points of node 0";
    EXPECT_EQ(r.I32(108937), 100) << "support points of node 0";
    EXPECT_EQ(r.I32(108937 + 4), -300);
    EXPECT_EQ(r.I16(120925), 50);
    // -7 was typed; any negative number of sorties is stored as -1.
    EXPECT_EQ(r.I16(120925 + 2), -1);
    EXPECT_EQ(r.I16(120925 + 4), 3);
    EXPECT_EQ(r.U16(122923), 1) << "fixed core";
    EXPECT_EQ(r.U16(14032), 0) << "location is never written";
    // Reports each stray byte with its offset instead of stopping at the first.
    for (size_t at = 122925; at < r.b.size(); ++at)
        if (r.b[at] != 0) ADD_FAILURE() << "reserved tail byte " << at;
}

// Starts from a record on disk, so it also covers the editor reading an existing campaign. The
// file's bytes are kept and compared at the end, which shows that clearing a node changes the
// campaign in memory alone until SAVE.
TEST_F(UserCampaignEditorTest, PagesStepByTwentyFiveToTheLastPageAndClearingANodeKeepsItsFile) {
    // A campaign with node 30 linked, read from its file.
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    UcSetName("Paging");
    UcSet(kUcNation, 11);
    UcSetScenarioName(30, "Old link");
    UcSet(kUcLinked, 30, 0, 1);
    // All five links get a value other than zero, so that the "0000" seen after clearing proves
    // they were reset.
    for (int k = 0; k < 5; ++k)
        UcSet(kUcNext, 30, k, 31);
    UcSet(kUcBuildPoints, 30, 0, 400);
    ASSERT_TRUE(WriteUserCampaignFile(kSlot));
    // The content does not matter; the file has to exist so that the test can see whether clearing
    // removes it.
    ASSERT_TRUE(folder.Write("campaigns/C007s030.dat", std::string("battle")));
    const std::vector<uint8_t> saved = [] {
        std::ifstream in("campaigns/ucamp007.dat", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();

    // The number in the first row tells which page is up.
    auto pageIs = [](const char* first) { Then([first] { EXPECT_EQ(LabelOf(kUcEdNodeRow), first); }); };
    ThenClick(kUcEdNextPage);
    pageIs("025");
    Then([] {
        // The second page starts at 25, so node 30 stands in row 5.
        EXPECT_EQ(LabelOf(kUcEdScenarioRow + 5), "Old link") << "node 30 on the second page";
        EXPECT_TRUE(Offered(kUcEdPreviousPage));
    });
    ThenClick(kUcEdNextPage);
    ThenClick(kUcEdNextPage);
    pageIs("075");
    ThenClick(kUcEdPreviousPage);
    ThenClick(kUcEdPreviousPage);
    pageIs("025");
    // R opens the scenario list for the node, any other key does nothing, C clears the node.
    ThenClick(kUcEdScenarioRow + 5);
    Then([] { sc::Key('R'); });
    // Leaving the list without a choice keeps the old link, as the label checked after the next
    // key shows.
    ThenClick(kUcEdCancelPick);
    ThenClick(kUcEdScenarioRow + 5);
    Then([] { sc::Key('X'); });
    ThenWaitFor(kUcEdSave);
    Then([] { EXPECT_EQ(LabelOf(kUcEdScenarioRow + 5), "Old link"); });
    ThenClick(kUcEdScenarioRow + 5);
    Then([] { sc::Key('C'); });
    ThenWaitFor(kUcEdSave);
    Then([] {
        EXPECT_EQ(LabelOf(kUcEdScenarioRow + 5), "-------------- No Scenario --------------");
        EXPECT_EQ(LabelOf(kUcEdLinkLoss + 5), "0000");
        EXPECT_EQ(LabelOf(kUcEdBuildRow + 5), "00400") << "the node's other fields stay";
    });
    // Pages to the end: 950 then 974, never 975; back from 974 to 949.
    for (int i = 0; i < 37; ++i)
        ThenClick(kUcEdNextPage);
    // From 25, 37 steps of 25 lead to 950. The next would be 975, whose last row would be node
    // 999, one past the end; the page stops at 974 so that row 24 shows node 998.
    pageIs("950");
    ThenClick(kUcEdNextPage);
    Then([] {
        EXPECT_EQ(LabelOf(kUcEdNodeRow), "974");
        EXPECT_EQ(LabelOf(kUcEdNodeRow + 24), "998");
    });
    ThenClick(kUcEdNextPage);
    Then([] { EXPECT_EQ(LabelOf(kUcEdNodeRow), "974"); });
    ThenClick(kUcEdPreviousPage);
    // Going back subtracts 25 from where the page stands, 974 - 25 = 949, so the pages no longer
    // start at multiples of 25.
    Then([] { EXPECT_EQ(LabelOf(kUcEdNodeRow), "949"); });
    ThenClick(kEscapeId);
    RunSession([] { UserCampaignEditorScreen(kSlot); }, kUcEdSave);

    EXPECT_TRUE(std::filesystem::exists("campaigns/C007s030.dat")) << "clearing keeps the battle file";
    std::ifstream in("campaigns/ucamp007.dat", std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::vector<uint8_t> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(after == saved) << "EXIT writes nothing";
}

// Checks the limits directly, without a session, by giving the same number to all five fields.
TEST_F(UserCampaignEditorTest, TheEntryLimitsOfEachField) {
    struct Case {
        int32_t entry;
        int level, divisor, link;
        int32_t points;
        int flights;
    };
    // 70000 checks that the limit is applied before the value is narrowed: cut to 16 bits first it
    // would be 4464 and pass as a level. The other rows stand on or beside a limit, such as 999
    // and 1000 for a link, or show that points have an upper limit of 65000 but keep negative
    // numbers.
    const Case cases[] = {
        {12000, 9000, 9999, 1000, 12000, 50},
        {-5, 9000, 9999, 1000, -5, -1},
        {9000, 9000, 9000, 1000, 9000, 50},
        {1000, 1000, 1000, 1000, 1000, 50},
        {999, 999, 999, 999, 999, 50},
        {70000, 9000, 9999, 1000, 65000, 50},
        {-1, 9000, 9999, 1000, -1, -1},
        {0, 0, 0, 0, 0, 0},
        {50, 50, 50, 50, 50, 50},
        {-300, 9000, 9999, 1000, -300, -1},
        {65000, 9000, 9999, 1000, 65000, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(EditorLevel(c.entry), c.level);
        EXPECT_EQ(EditorDivisor(c.entry), c.divisor);
        EXPECT_EQ(EditorLink(c.entry), c.link);
        EXPECT_EQ(EditorPoints(c.entry), c.points);
        EXPECT_EQ(EditorFlights(c.entry), c.flights);
    }
}

} // namespace

namespace {

// What a drawn text was and where: the pane, its place and its text.
struct Placed {
    gfx::Pane* pane;
    int16_t x, y;
    std::string text;
};
std::vector<Placed> gPlaced;
// Copies the text, so the record stays good after the caller reuses its buffer; a null text is
// kept as an empty one.
void RecordPlaced(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t*, const char* text) {
    gPlaced.push_back({pane, x, y, text ? text : ""});
}
// Clicks the button with the drawn texts recorded from then on (each step sets its own hook).
void ClickAndPlace(int16_t id) {
    gPlaced.clear();
    gTextDrawHook = RecordPlaced;
    ClickButton(id);
}
// Gives the first match in drawing order, or null. The pointer leads into gPlaced and holds until
// the list is cleared or grows.
const Placed* PlacedText(const std::string& text) {
    for (const Placed& p : gPlaced)
        if (p.text == text) return &p;
    return nullptr;
}

// The editor in the sample folder's own fonts, as a player sees it.
class UserCampaignEditorInSampleFonts : public UserCampaignEditorTest {
  protected:
    void SetUp() override {
        UserCampaignEditorTest::SetUp();
        ASSERT_TRUE(sample::RunStep(folder.Path(), "fonts"));
        // Loads each font into its global, which TearDown frees again; a missing file stops the
        // set-up with its name.
        for (auto [font, name] :
             {std::pair{&gFont1, "font1.dat"}, {&gKfFont4, "kffont4.dat"}, {&gKfFont1, "kffont1.dat"}}) {
            *font = static_cast<uint8_t*>(
                LoadWholeFile((std::string("game data/fonts/") + name).c_str(), nullptr));
            ASSERT_NE(*font, nullptr) << name;
        }
        SetFont(gKfFont4);
    }
    // The fonts are freed before the base fixture destroys the block heap, and font_ is set again
    // so that the current font is not one of the freed blocks.
    void TearDown() override {
        for (uint8_t* font : {gFont1, gKfFont4, gKfFont1})
            if (font) FreeBlock(font);
        SetFont(font_);
        UserCampaignEditorTest::TearDown();
    }
};

// Negative budgets stay in their column; the scenario list's slot numbers stand on their rows'
// lines; the Clear or Replace question is asked on the help line, where every prompt of the editor
// is.
TEST_F(UserCampaignEditorInSampleFonts, ColumnsRowsAndTheQuestionInTheirPlaces) {
    // Negative points have no lower limit, so this makes a label of seven characters where the
    // usual one has five.
    Enter(kUcEdBuildRow, "-999999");
    Enter(kUcEdSupportRow, "-300");
    Then([] {
        EXPECT_EQ(LabelOf(kUcEdBuildRow), "-999999");
        EXPECT_EQ(LabelOf(kUcEdSupportRow), "-00300");
        for (auto [left, right] :
             {std::pair{kUcEdBuildRow, kUcEdSupportRow}, {kUcEdSupportRow, kUcEdFlightsRow}}) {
            const MenuItem* a = MenuFindItem(&gScreenMenu, int16_t(left));
            const MenuItem* b = MenuFindItem(&gScreenMenu, int16_t(right));
            ASSERT_TRUE(a && b);
            // Compares a label's right edge with the left edge of the next column in the same row;
            // touching is allowed, overlapping is not.
            EXPECT_LE(a->x1, b->x0) << a->label << " runs into " << b->label;
        }
        EXPECT_FALSE(testkit::SaveLastFrame("usereditor_sample_fonts").empty());
        ClickAndPlace(kUcEdScenarioRow);
    });
    ThenWaitFor(kUcEdCancelPick);
    Then([] {
        // The slot number and the comment are drawn as separate texts, so their heights can
        // differ; slot 2 is used because both texts are known.
        const Placed* number = PlacedText("002");
        const Placed* label = PlacedText("Kessel Ridge");
        ASSERT_TRUE(number && label);
        EXPECT_EQ(number->y, label->y) << "the slot number stands on its row's line";
        EXPECT_FALSE(testkit::SaveLastFrame("usereditor_sample_fonts_scenario_list").empty());
    });
    // Links node 0, without which the next click on its row would open the list again instead of
    // asking the question.
    ThenClick(kUcEdPickRow + 2);
    ThenWaitFor(kUcEdSave);
    Then([] { ClickAndPlace(kUcEdScenarioRow); });
    Then([] {
        const Placed* question = PlacedText("Clear or Replace this scenario? (C/R) ");
        // The key is sent before the assertions, because a failed ASSERT_NE leaves the step at
        // once and the question would stay unanswered.
        sc::Key('X');
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->pane, gPanes[4]) << "on the help line";
        EXPECT_FALSE(testkit::SaveLastFrame("usereditor_sample_fonts_question").empty());
    });
    ThenWaitFor(kUcEdSave);
    ThenClick(kEscapeId);
    RunSession([] { UserCampaignEditorScreen(kSlot); }, kUcEdSave);
}

} // namespace
