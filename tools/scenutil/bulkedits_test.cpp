// Bulk edits on a loaded scenario: renationalising, renaming, icon search and replace, and the
// ratings of one nation's units and leaders.
#include "tools/scenutil/bulkedits.h"

#include <gtest/gtest.h>

#include "platform/forms/messages.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/scenutil_fixture.h"

namespace scenutil {
namespace {

using namespace scenutil::test;

// Each test starts from a freshly written and loaded fixture scenario, so the tables and the
// fixer's grid agree at the start. Message boxes are scripted: tests queue the answers and read
// the log of what was shown.
class BulkEdits : public ::testing::Test {
  protected:
    BulkEdits() {
        RemoveScenarioSlotsFrom(3);
        WriteFixtureScenario(10, "Bulk edits");
        fixer.ListClick(10);
        fixer.Load();
    }
    forms::ScriptedMessageBoxes boxes;
    Fixer fixer;
};

TEST_F(BulkEdits, RenationaliseMovesOneNationWithItsTagsSidesAndVictoryHexes) {
    // The other nation's hex stands between two of the moved nation, so a change that ignored the
    // owner would show.
    gScenario.vhOwner[0] = kNationA;
    gScenario.vhOwner[1] = kNationB;
    gScenario.vhOwner[2] = kNationA;
    // The blanks around 50 check that a padded number still reads as a number.
    ApplyRenationalise(ReadRenationalise(" 50 ", "16", true, true), fixer);
    for (int n : {kUnitHq, kUnitCarrier, kUnitRifles}) {
        // The unary plus makes an int of the byte field, so a failure prints a number rather than
        // a character, and no reference is bound to a packed field.
        EXPECT_EQ(+gUnit[n].nation, 16) << n;
        EXPECT_EQ(+gUnit[n].tableNation, 16) << n;
    }
    EXPECT_EQ(+gUnit[kUnitEnemyTank].nation, kNationB);
    EXPECT_EQ(+gScenario.nation[0], 16);
    EXPECT_EQ(+gScenario.nation[1], kNationB);
    EXPECT_EQ(+gScenario.vhOwner[0], 16);
    EXPECT_EQ(+gScenario.vhOwner[1], kNationB);
    EXPECT_EQ(+gScenario.vhOwner[2], 16);
    EXPECT_EQ(fixer.grid.Cell(kColNation, 1), "16") << "the grid is refilled";

    // With both options off only the unit's own nation moves; its id tag, the side nation and the
    // hex owner keep the old value.
    ApplyRenationalise(ReadRenationalise("51", "7", false, false), fixer);
    EXPECT_EQ(+gUnit[kUnitEnemyTank].nation, 7);
    EXPECT_EQ(+gUnit[kUnitEnemyTank].tableNation, kNationB);
    EXPECT_EQ(+gScenario.nation[1], kNationB);
    EXPECT_EQ(+gScenario.vhOwner[1], kNationB);

    // This choice is only read, never applied, so it checks the parsing without touching the
    // tables.
    const RenationaliseChoice odd = ReadRenationalise("abc", "150", true, false);
    EXPECT_EQ(odd.fromNation, 0) << "no number reads as nation 0";
    EXPECT_EQ(odd.toNation, 99) << "held to the nations";
}

TEST_F(BulkEdits, RenameMatchesWholeNamesIgnoringCase) {
    // Outer blanks and mixed case at once: the blanks are trimmed and written back, while the case
    // the user typed is kept in the text.
    std::string from = "  t-55 TANK ", to = " Leopard 1 ";
    RenameUnits(from, to, fixer);
    EXPECT_EQ(from, "t-55 TANK");
    EXPECT_EQ(to, "Leopard 1");
    EXPECT_STREQ(gUnit[kUnitHq].name, "Leopard 1");
    // The enemy tank has the same name as the headquarters unit, which shows that renaming takes
    // no account of side.
    EXPECT_STREQ(gUnit[kUnitEnemyTank].name, "Leopard 1");
    EXPECT_STREQ(gUnit[kUnitCarrier].name, "BMP Carrier");
    EXPECT_EQ(fixer.grid.Cell(kColName, kUnitHq + 1), "Leopard 1");
    // An empty "Change any" renames every record without a name, in use or not.
    std::string none, name = "Nameless";
    RenameUnits(none, name, fixer);
    EXPECT_STREQ(gUnit[999].name, "Nameless");
    EXPECT_EQ(+gUnit[999].inUse, 0);
    EXPECT_STREQ(gUnit[kUnitRifles].name, "Rifle Squad");
}

TEST_F(BulkEdits, IconSearchAndReplaceOnlyTheCheckedKinds) {
    // These writes go straight to the table and leave the grid as loaded, which is why the grid
    // still shows 113 further down.
    gUnit[kUnitHq].icon = 500;
    gUnit[kUnitHq].desertIcon = 500;
    gUnit[kUnitCarrier].icon = 500;
    std::string find = "500";
    // The first unit matches through two of its icons but is listed once.
    EXPECT_EQ(SearchIcon(find), (std::vector<std::string>{"000 - T-55 Tank  - i500 d500 w213 -",
                                                          "001 - BMP Carrier  - i500 d325 w225 -"}));
    std::string junk = "five";
    // The text falls back to 0, so this searches for icon 0, which no unit in use has.
    EXPECT_TRUE(SearchIcon(junk).empty());
    EXPECT_EQ(junk, "0");

    std::string from = "500", to = "501";
    // The answer must be queued before the call, because the question is asked inside it.
    boxes.Answer(forms::BoxAnswer::Cancel);
    EXPECT_TRUE(ReplaceIcons(from, to, {false, true, false}, fixer).empty());
    EXPECT_EQ(+gUnit[kUnitHq].desertIcon, 500);
    boxes.Answer(forms::BoxAnswer::Ok);
    // Only the desert box is ticked, so the standard icons that are also 500 stay, and the count
    // is 1.
    EXPECT_EQ(ReplaceIcons(from, to, {false, true, false}, fixer),
              (std::vector<std::string>{"000 - T-55 Tank  - i500 d501 w213 -", "Changed 1"}));
    EXPECT_EQ(boxes.Log().back(), "Confirm: Replace instances of 500\nwith 501 ?");
    EXPECT_EQ(+gUnit[kUnitHq].icon, 500);
    EXPECT_EQ(+gUnit[kUnitCarrier].icon, 500);
    EXPECT_EQ(fixer.grid.Cell(kColDesertIcon, kUnitHq + 1), "501");
    EXPECT_EQ(fixer.grid.Cell(kColIcon, kUnitHq + 1), "113") << "the grid's other cells stay as filled";

    // The replaced icon differs from the load's snapshot, so Save marks the unit changed.
    fixer.grid.SetCell(kColIcon, kUnitHq + 1, "500");
    fixer.grid.SetCell(kColIcon, kUnitCarrier + 1, "500");
    ASSERT_TRUE(fixer.ApplyReportAndSave(10));
    EXPECT_EQ(+gUnit[kUnitHq].keepLoadout, 1);
}

TEST_F(BulkEdits, RatingsRangesCapsAndFixedValues) {
    // Many units of one nation, so the range shows its ends.
    for (int n = 100; n < 400; ++n) {
        // 300 units with their own draws make it likely that both ends of the morale range turn
        // up.
        gUnit[n].inUse = 1;
        gUnit[n].nation = kNationA;
    }
    const uint8_t enemyExperience = gUnit[kUnitEnemyTank].experience;
    RatingsDialog d;
    d.nation = "50";
    // Draws run from 90 to 98, and 96 to 98 are stored as 95, so 95 is the highest morale
    // expected.
    d.rows[0] = {true, "90", "99", true};   // morale
    d.rows[1] = {true, "60", "60", true};   // experience: no spread
    // Draws above 100 are held at 100, the cap for rally.
    d.rows[2] = {true, "95", "120", true};  // rally
    d.rows[3] = {true, "100", "200", true}; // infantry command
    d.rows[4] = {false, "1", "2", true};    // armour command: off
    d.rows[5] = {true, "300", "x", false};  // artillery command: fixed value, its high text unread
    // A fixed seed makes the draws repeatable, so the exact ends checked below do not depend on
    // chance.
    SeedRandom(11);
    ASSERT_TRUE(ApplyRatings(d));
    EXPECT_EQ(d.rows[1].high, "60");
    EXPECT_FALSE(d.rows[1].range) << "a range of no width is unchecked";
    EXPECT_EQ(d.rows[5].high, "300");
    // Starting beyond both ends lets the first unit set both values.
    int low = 255, high = 0;
    for (int n = 100; n < 400; ++n) {
        low = std::min<int>(low, gUnit[n].morale);
        high = std::max<int>(high, gUnit[n].morale);
        EXPECT_EQ(+gUnit[n].experience, 60);
    }
    EXPECT_EQ(low, 90);
    EXPECT_EQ(high, 95) << "morale never above 95";
    EXPECT_EQ(+gUnit[kUnitEnemyTank].experience, enemyExperience) << "other nations untouched";
    for (const LeaderRecord& l : gLeader) {
        if (l.inUse != 1) continue;
        if (l.nation != kNationA) continue;
        EXPECT_GE(+l.rally, 95);
        EXPECT_LE(+l.rally, 100);
        EXPECT_GE(+l.command[0], 100);
        EXPECT_LE(+l.command[0], 127) << "held at the top of the game's signed rating";
        // Row 5 of the dialog ends up in command[1]; its 300 is held at 127.
        EXPECT_EQ(+l.command[1], 127) << "artillery: the fixed value, held";
    }
}

TEST_F(BulkEdits, RatingsWithNation0OrATextThatIsNoNumberChangeNothing) {
    const uint8_t morale = gUnit[kUnitHq].morale;
    RatingsDialog d;
    d.nation = "0";
    // The default rows are all valid, so the call succeeds, and nation 0 is what keeps the tables
    // unchanged.
    ASSERT_TRUE(ApplyRatings(d));
    EXPECT_EQ(+gUnit[kUnitHq].morale, morale);
    d.nation = "50";
    // The morale row before this one parses well, so an unchanged morale afterwards proves that
    // nothing is written until all rows are read.
    d.rows[3].high = "lots";
    EXPECT_FALSE(ApplyRatings(d));
    EXPECT_EQ(boxes.Log().back(), "WinKFTRV Missionwright: InfCommand Max Value is not an integer");
    EXPECT_EQ(+gUnit[kUnitHq].morale, morale);
    // Row 3 is made valid again so that the next failure can come only from the empty morale text.
    d.rows[3].high = "65";
    d.rows[0].low = "";
    EXPECT_FALSE(ApplyRatings(d));
    EXPECT_EQ(boxes.Log().back(), "WinKFTRV Missionwright: Morale Min Value is not an integer");
}

} // namespace
} // namespace scenutil
