// Scenario data and briefing text of a loaded scenario.
#include "tools/scenutil/scenariodata.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/forms/messages.h"
#include "testkit/testkit.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/scenutil_fixture.h"

namespace scenutil {
namespace {

using namespace scenutil::test;

// Each test starts with the same scenario freshly written to slot 10 and loaded, so changes to the
// global record do not reach the next test. The scripted boxes are a member and thus in place
// before the constructor body runs.
class ScenarioDataTest : public ::testing::Test {
  protected:
    ScenarioDataTest() {
        // This also removes a briefing file left in slot 10 by an earlier test, which the
        // expectation of an empty memo depends on.
        RemoveScenarioSlotsFrom(3);
        WriteFixtureScenario(10, "Scenario data");
        fixer.ListClick(10);
        fixer.Load();
    }
    // Reads the raw bytes in binary mode, so the tests see the carriage returns that
    // ReadScenarioData drops. The path is tied to slot 10.
    std::string Briefing() const {
        std::ifstream in(gameFolder + "/scenarios/kfscn010.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    forms::ScriptedMessageBoxes boxes;
    Fixer fixer;
};

TEST_F(ScenarioDataTest, OpensWithTheRecordAndTheBriefing) {
    ScenarioData d = ReadScenarioData(10);
    // The expected values are those WriteFixtureScenario put into the record before it was saved
    // and loaded again.
    EXPECT_EQ(d.locationName, "Test Valley");
    EXPECT_EQ(d.endTurn, "20");
    EXPECT_EQ(d.mapSide[0], 0);
    EXPECT_EQ(d.mapSide[1], 1);
    EXPECT_EQ(d.month, 7);
    EXPECT_EQ(d.year, 76);
    EXPECT_EQ(d.visibility, 30);
    EXPECT_EQ(d.briefing, "") << "no briefing file: an empty memo";
    ASSERT_TRUE(SaveBriefing(10, "First line\nSecond line"));
    EXPECT_EQ(Briefing(), "First line\r\nSecond line\r\n");
    EXPECT_EQ(ReadScenarioData(10).briefing, "First line\nSecond line");
    // Slot 10 has a briefing file by now, so the empty text comes from the negative slot alone.
    EXPECT_EQ(ReadScenarioData(-1).briefing, "") << "no slot loaded";
    ASSERT_TRUE(SaveBriefing(10, ""));
    EXPECT_EQ(Briefing(), "") << "an empty memo makes an empty file";
}

TEST_F(ScenarioDataTest, OkStoresTheValuesWithTheirLimits) {
    struct Case {
        const char* typed;
        int stored;
    };
    // The order matters: "many" is no number and must leave the 45 stored by the case before it.
    for (const Case c : {Case{"0", 1}, Case{"120", 90}, Case{"-3", 1}, Case{"45", 45}, Case{"many", 45}}) {
        ScenarioData d = ReadScenarioData(10);
        d.endTurn = c.typed;
        ASSERT_TRUE(CloseScenarioDataWithOk(d));
        // The unary plus turns the byte into an int, so a failure prints a number and not a
        // character.
        EXPECT_EQ(+gScenario.length, c.stored) << c.typed;
    }
    ScenarioData d = ReadScenarioData(10);
    // The name has 21 characters, of which the first 15 are expected back.
    d.locationName = "Twenty Character Town";
    // Both sides change together, since changing one alone would make them equal and be refused.
    d.mapSide[0] = 1;
    d.mapSide[1] = 0;
    d.month = 2;
    d.year = 118;
    d.visibility = 200;
    ASSERT_TRUE(CloseScenarioDataWithOk(d));
    EXPECT_EQ(std::string(gScenario.locationName), "Twenty Characte");
    EXPECT_EQ(+gScenario.mapSide[0], 1);
    EXPECT_EQ(+gScenario.mapSide[1], 0);
    EXPECT_EQ(+gScenario.month, 2);
    EXPECT_EQ(+gScenario.year, 118);
    EXPECT_EQ(+gScenario.visibility, 200);
}

TEST_F(ScenarioDataTest, EqualMapSidesKeepTheDialogOpenAndTheRecordAsItWas) {
    ScenarioData d = ReadScenarioData(10);
    d.mapSide[0] = d.mapSide[1] = 1;
    // A second changed value shows that the refusal comes before any write: the length must stay
    // 20.
    d.endTurn = "5";
    EXPECT_FALSE(CloseScenarioDataWithOk(d));
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Error: Map sides are the same - cannot close!"});
    EXPECT_EQ(+gScenario.length, 20);
    // The same data with one side changed is accepted, and only now does the length become 5.
    d.mapSide[0] = 0;
    EXPECT_TRUE(CloseScenarioDataWithOk(d));
    EXPECT_EQ(+gScenario.length, 5);
}

TEST_F(ScenarioDataTest, TheYearControlHoldsEveryScenarioYear) {
    EXPECT_EQ(ScenarioYearRange(76).low, 46);
    EXPECT_EQ(ScenarioYearRange(76).high, 120);
    EXPECT_EQ(ScenarioYearRange(140).high, 140);
    EXPECT_EQ(ScenarioYearRange(20).low, 20);
    gScenario.year = 120;
    ScenarioData d = ReadScenarioData(10);
    ASSERT_TRUE(CloseScenarioDataWithOk(d));
    EXPECT_EQ(+gScenario.year, 120) << "opening and closing keeps the year";
}

TEST_F(ScenarioDataTest, ABriefingThatCannotBeWrittenSaysSo) {
    // A folder with something in it stands at the file's path, so the save cannot put a file
    // there.
    fs::create_directory(gameFolder + "/scenarios/kfscn010.txt");
    fs::create_directory(gameFolder + "/scenarios/kfscn010.txt/keep");
    EXPECT_FALSE(SaveBriefing(10, "text"));
    // The folder must go before the next part, which saves to the same path.
    fs::remove_all(gameFolder + "/scenarios/kfscn010.txt");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].icon, forms::BoxIcon::Error);

    // On a full disk the briefing the slot had stays whole.
    ASSERT_TRUE(SaveBriefing(10, "the older briefing\n"));
    const std::string old = Briefing();
    {
        // The inner scope limits the failing writes to this one save.
        testkit::FailingWrites full("kfscn010.txt");
        EXPECT_FALSE(SaveBriefing(10, "a new briefing that does not fit\n"));
    }
    EXPECT_EQ(Briefing(), old);
    // The box of the first failure is still counted, so the one for the full disk is the second.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text,
              "Cannot create file \"" + BriefingFile(10) + "\".\n" + std::strerror(ENOSPC));
}

} // namespace
} // namespace scenutil
