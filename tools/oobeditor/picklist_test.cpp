/*
 * Drives the pick list functions against tables the tests fill themselves, with the fixture's
 * queue of line indexes answering in place of a modal window. The checks go from the titles and
 * lines of each kind, through the way a chosen line becomes Pick's result, to the rule that turns
 * formation lines invalid. Lines are built from gTables and currentFormationType at the time of
 * the call, so a test sets these first and asks for the lines again after a change.
 */
#include "tools/oobeditor/picklist.h"

#include <gtest/gtest.h>

#include "tools/oobeditor/editor_fixture.h"

namespace oobeditor {
namespace {

class PickList : public EditorFixture, public testing::Test {};

TEST_F(PickList, EveryKindListsItsNumbersAndNames) {
    gTables.units[7].name = "Seven";
    gTables.weapons[42].name = "Gun 42";
    struct Case {
        int kind;
        const char* title;
        size_t lines;
        int line;
        const char* text;
    };
    // The number is padded to three digits for units, formations and unit weapons and to two for
    // the other kinds; unit class 134 simply runs wider than its two.
    const Case cases[] = {
        {kPickUnit, "Pick List : Unit", 1000, 0, "000 - NO UNIT"},
        {kPickUnit, "Pick List : Unit", 1000, 7, "007 - Seven"},
        {kPickFormation, "Pick List : Formation", 1000, 0, "000 - NO UNIT"},
        {kPickMoveClass, "Pick List : Movement Class", 10, 4, "04 - Track"},
        {kPickMoveClass, "Pick List : Movement Class", 10, 9, "09 - UNKNOWN"},
        {kPickFormationType, "Pick List : Formation Type", 5, 4, "04 - Naval"},
        {kPickNationality, "Pick List : Nationality", 100, 0, "00 - Unknown"},
        {kPickNationality, "Pick List : Nationality", 100, 42, "42 - Nation 42"},
        {kPickUnitClass, "Pick List : Unit Class", 256, 7, "07 - Class 7"},
        {kPickUnitClass, "Pick List : Unit Class", 256, 134, "134 - Class 134"},
        {kPickUnitWeapon, "Pick List : Unit Weapon", 250, 0, "000 - NO WEAPON IN SLOT"},
        {kPickUnitWeapon, "Pick List : Unit Weapon", 250, 42, "042 - Gun 42"},
        {kPickWeaponClass, "Pick List : Weapon Class", 25, 24, "24 - Top Attack HEAT-Inertial Guidance "},
        {kPickPurchasePage, "Pick List : Purchase Page", 11, 10, "10 - Battalion HQ."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickListTitle(c.kind), c.title);
        const auto lines = PickListLines(c.kind);
        // A wrong count has to end the test here, since the next line indexes the list without a
        // check.
        ASSERT_EQ(lines.size(), c.lines) << c.title;
        EXPECT_EQ(lines[size_t(c.line)], c.text) << c.title;
    }
}

TEST_F(PickList, TheChosenLineIsTheNumberAndACancelIsMinusTwo) {
    picks.Answer(4);
    EXPECT_EQ(Pick(kPickNationality), 4);
    picks.Answer(-1);
    EXPECT_EQ(Pick(kPickNationality), -2);
    EXPECT_EQ(Pick(kPickUnitClass), -2); // past the queue
    EXPECT_EQ(picks.Kinds(), (std::vector<int>{kPickNationality, kPickNationality, kPickUnitClass}));
    // The lines are kept even for a pick that is cancelled: the last list asked for was the unit
    // classes, hence 256.
    ASSERT_EQ(picks.LastLines().size(), 256u);
    // The scripted handler comes back from this call and is installed again below, so the
    // fixture's picks are in place when it ends.
    const PickHandler none = SetPickHandler(nullptr);
    EXPECT_EQ(Pick(kPickUnit), -2);
    SetPickHandler(none);
}

TEST_F(PickList, OnlySectionsAndPlatoonsOutsideACombatGroupMayBeSubFormations) {
    const char* names[] = {"", "Section", "Platoon", "Company", "Combat Group", "Naval", "Bn HQ"};
    // Type t goes into slot t + 1, so slot 1 is the section (type 0) and slot 6 the Bn HQ (type
    // 5); slot 0 stays the "NO UNIT" entry.
    for (int type = 0; type <= 5; ++type) {
        gTables.formations[size_t(type + 1)].name = names[type + 1];
        gTables.formations[size_t(type + 1)].formationType = uint8_t(type);
    }
    currentFormationType = 2; // a company
    auto lines = PickListLines(kPickFormation);
    EXPECT_EQ(lines[1], "001 - Section");
    EXPECT_EQ(lines[2], "002 - Platoon");
    for (int f = 3; f <= 6; ++f)
        EXPECT_EQ(lines[size_t(f)], std::string("00") + char('0' + f) + " - XX INVALID CHOICE XX");
    currentFormationType = 3; // a combat group
    lines = PickListLines(kPickFormation);
    EXPECT_EQ(lines[1], "001 - Section");
    EXPECT_EQ(lines[2], "002 - XX INVALID CHOICE XX");
    EXPECT_EQ(lines[7], "007 - "); // an unused section slot
    picks.Answer(2);
    EXPECT_EQ(Pick(kPickFormation), 0);
    picks.Answer(1);
    EXPECT_EQ(Pick(kPickFormation), 1);
}

} // namespace
} // namespace oobeditor
