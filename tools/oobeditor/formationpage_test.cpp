/*
 * Tests the formation page model without any widgets, on a small set of formations and units
 * written straight into gTables. A test selects a record, changes boxes or presses buttons through
 * the page's functions, and then compares box texts, labels, table entries and the message boxes
 * shown. List picks are answered in advance through picks.Answer.
 */
#include "tools/oobeditor/formationpage.h"

#include <gtest/gtest.h>

#include "tools/oobeditor/editor_fixture.h"

namespace oobeditor {
namespace {

// Formations 3, 5, 6 and 7 cover the types section, platoon, company and combat group, so slot
// values 1003, 1005, 1006 and 1007 each stand for one kind of sub-formation. Formation 9 is left
// free for the record a test edits.
class FormationPageTest : public EditorFixture, public testing::Test {
  protected:
    void SetUp() override {
        Formation(1, "Bn HQ", 5, {1});
        Formation(3, "Section", 0, {7, 8});
        // Dates that all differ, so that a mixed-up field would show in the label "1/60 to 12/80".
        gTables.formations[3].fromMonth = 1;
        gTables.formations[3].fromYear = 60;
        gTables.formations[3].untilMonth = 12;
        gTables.formations[3].untilYear = 80;
        Formation(5, "Platoon", 1, {1, 2});
        Formation(6, "Company", 2, {1, 1003});
        Formation(7, "Combat Group", 3, {1});
        Unit(1, "Leader", 2);
        Unit(2, "Rifles", 9);
        Unit(7, "Gun", 10);
        Unit(8, "Tractor", 2);
        Unit(12, "Crew of four", 4);
        Attach(4, kFormationsPage);
    }
    // Writes only as many members as are given; later slots keep what they held. A test that
    // reuses a formation must therefore pass zeros for slots it wants empty. The months are set to
    // 1, the lowest value their boxes accept.
    static void Formation(int f, const char* name, int type, std::vector<int> members) {
        OobFormation& x = gTables.formations[size_t(f)];
        x.name = name;
        x.nation = 4;
        x.formationType = uint8_t(type);
        x.fromMonth = x.untilMonth = 1;
        for (size_t i = 0; i < members.size(); ++i)
            x.member[i] = uint16_t(members[i]);
    }
    static void Unit(int u, const char* name, int crew) {
        gTables.units[size_t(u)].name = name;
        gTables.units[size_t(u)].crew = uint8_t(crew);
    }
    void Show(int f) { SelectRecord(f); }
    const std::string& Text(int box) const { return formationPage.boxes[size_t(box)].text; }
    const TextLabel& LabelOf(int label) const { return formationPage.labels[size_t(label)]; }
    // Takes the slot number 1 to 10, whereas LabelOf takes an index into the labels.
    const TextLabel& KindOf(int slot) const { return LabelOf(Form01TypeLabel + slot - 1); }
};

// Runs each pairing of type and member through both the label and the commit check, so the two
// cannot drift apart unnoticed.
TEST_F(FormationPageTest, TheStructureRulesOfEachFormationType) {
    struct Case {
        int type;   // of formation 9 being edited
        int member; // in slot 4
        bool passes;
        const char* kind; // the slot's kind label
        const char* line; // the refusal's line
    };
    // A second company, so that a company inside a company can be tried as well as a combat group
    // inside one.
    Formation(11, "Company two", 2, {1});
    const Case cases[] = {
        {2, 1005, true, "Platoon", ""},
        {2, 1003, true, "Section", ""},
        {2, 1011, false, "ERROR - Co in a Co!", "The Formation In slot 4 cannot be a COMPANY"},
        {2, 1007, false, "ERROR - Co in a Co!", "The Formation In slot 4 cannot be a COMPANY"},
        {3, 1003, true, "Section", ""},
        {3, 1005, false, "ERROR - Not a section!", "The formation in slot 4 is not a SECTION"},
        {1, 1005, false, "ERROR - form in plt!", "The item in slot 4 is not a UNIT"},
        {0, 1003, false, "ERROR - form in plt!", "The item in slot 4 is not a UNIT"},
        {1, 12, true, "unit", ""},
    };
    // Formation 9 is rewritten for each case. Its member goes into slot 4, past two empty slots,
    // which also shows that the refusal names the right slot.
    for (const Case& c : cases) {
        Formation(9, "Edited", c.type, {1, 0, 0, c.member});
        Show(9);
        const std::string what = std::to_string(c.type) + " holding " + std::to_string(c.member);
        EXPECT_EQ(KindOf(4).text, c.kind) << what;
        EXPECT_EQ(KindOf(4).ink, c.passes ? Ink::Navy : Ink::Maroon) << what;
        // Made anew in each round, so the count below covers this case alone.
        forms::ScriptedMessageBoxes shown;
        EXPECT_EQ(CheckFormation(), c.passes) << what;
        if (c.passes) {
            EXPECT_TRUE(shown.Shown().empty()) << what;
        } else {
            ASSERT_EQ(shown.Shown().size(), 1u) << what;
            EXPECT_EQ(shown.Shown()[0].text,
                      std::string("Error(s) in formation data\r\n\r\n") + c.line + "\r\n");
        }
    }
}

// Slots 2 and 4 both break the platoon rule and slot 3 is empty, so a single message must carry
// exactly two lines. The commit then adds its own warning.
TEST_F(FormationPageTest, ARefusedCommitKeepsTheTableAndSaysSo) {
    Formation(9, "Platoon two", 1, {1, 1005, 0, 1005});
    Show(9);
    SetFormationBox(FormName, "Renamed");
    CommitButtonClick();
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Error(s) in formation data\r\n\r\nThe item in slot 2 is not a "
                                        "UNIT\r\nThe item in slot 4 is not a UNIT\r\n",
                                        "Formation data was NOT saved!"}));
    EXPECT_EQ(boxes.Shown()[1].icon, forms::BoxIcon::Warning);
    // The new name was only in the box; since the structure check failed, neither the record nor
    // the unsaved flag may change.
    EXPECT_EQ(gTables.formations[9].name, "Platoon two");
    EXPECT_FALSE(unsavedEdits);
}

// The record is given a formation in slot 1 directly, as typing is not the only way for such a
// value to get there. The check stops at slot 1, so one message is expected.
TEST_F(FormationPageTest, SlotOneMustHoldAUnit) {
    Formation(9, "Pasted", 2, {1005});
    Show(9);
    EXPECT_EQ(LabelOf(Form01DateLabel).text, "ERROR - form in slot 1!");
    EXPECT_EQ(LabelOf(Form01DateLabel).ink, Ink::Maroon);
    EXPECT_FALSE(CheckFormation());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"The item in slot 1 must be a UNIT and not a FORMATION"}));
    // Typing into slot 1 keeps it a unit number.
    SetFormationBox(FormSlot1, "1234");
    // Storing the text alone leaves 1234 in the box. The key release is what brings it down to
    // 999.
    FormSlot1EditKeyUp();
    EXPECT_EQ(Text(FormSlot1), "999");
}

TEST_F(FormationPageTest, SlotLabelsNameWhatTheSlotsHold) {
    Show(6); // a company: leader, and the section of formation 3
    EXPECT_EQ(LabelOf(Formslot1Label).text, "Leader");
    EXPECT_EQ(KindOf(1).text, "unit");
    EXPECT_EQ(LabelOf(Formslot1Label + 1).text, "Section");
    EXPECT_EQ(KindOf(2).text, "Section");
    EXPECT_EQ(LabelOf(Form01DateLabel + 1).text, "1/60 to 12/80");
    EXPECT_EQ(LabelOf(LabelCo).text,
              "Company type formation (is allowed sub-formations of platoons or sections)");
    // Values that name no formation are marked and refused.
    SetFormationBox(FormSlot1 + 2, "1000");
    // 1000 stands for formation 0, which is not a usable record.
    EXPECT_EQ(KindOf(3).text, "ERROR - no such formation");
    EXPECT_FALSE(SlotAllowed(3));
    SetFormationBox(FormSlot1 + 2, "");
    // The handler for the slot finds no number and writes "0" back, which then passes as an empty
    // slot.
    EXPECT_EQ(Text(FormSlot1 + 2), "0");
    EXPECT_TRUE(SlotAllowed(3));
    // A type typed over the box redoes every slot.
    SetFormationBox(FormType, "1");
    EXPECT_EQ(LabelOf(FormTypeLabel).text, "Platoon");
    // Slot 2 was not touched. Its label changes because FormTypeEditExit relabels all slots when
    // the type differs from the one before.
    EXPECT_EQ(KindOf(2).text, "ERROR - form in plt!");
    EXPECT_EQ(LabelOf(LabelCo).text, "Platoon type formation (may only contain units)");
    SetFormationBox(FormType, "3");
    EXPECT_EQ(LabelOf(LabelCo).text, "Combat Group (is allowed sub-formations of sections only)");
    Show(1);
    EXPECT_EQ(LabelOf(LabelCo).text,
              "First Formation (Battle Group HQ) - allowed sub-formations BUT NOT RECOMMENDED!");
}

TEST_F(FormationPageTest, TotalsCountUnitsAndTheirMen) {
    Formation(9, "Mixed", 2, {12, 0, 1003});
    Show(9);
    EXPECT_EQ(LabelOf(TotalCount).text, "3");      // 1 + the two members of formation 3
    EXPECT_EQ(LabelOf(LabelTotalCrew).text, "16"); // 4 + 10 + 2
    EXPECT_EQ(Totalise(0), 0);
    // Unit 999 was never filled in, yet it counts: Totalise goes by the range of the number, not
    // by what the record contains.
    EXPECT_EQ(Totalise(999), 1);
    EXPECT_EQ(Totalise(1006), 2); // a sub-formation inside counts 1
    EXPECT_EQ(Totalise(1000), 0);
    // 2000 would be formation 1000, just past the end of the table.
    EXPECT_EQ(Totalise(2000), 0);
    EXPECT_EQ(MemberCrew(1006), 2); // its sub-formation has no crew of its own here
    EXPECT_EQ(MemberCrew(1000), 0);
    EXPECT_EQ(MemberCrew(12), 4);
}

TEST_F(FormationPageTest, OnlyTheFirstFormationIsTheBnHq) {
    Show(1);
    EXPECT_EQ(Text(FormType), "5");
    EXPECT_TRUE(boxes.Shown().empty());
    Formation(2, "Second HQ", 5, {1});
    Show(2);
    EXPECT_EQ(Text(FormType), "2");
    EXPECT_EQ(LabelOf(FormTypeLabel).text, "Company");
    // The table itself has changed although nothing was committed, which is why unsavedEdits must
    // be set too.
    EXPECT_EQ(gTables.formations[2].formationType, 2);
    EXPECT_EQ(currentFormationType, 2);
    EXPECT_TRUE(unsavedEdits);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{
                  "Only the first formation can be the Bn HQ!\r\n\r\nThis formation code reset to Company"}));
    EXPECT_EQ(boxes.Shown()[0].icon, forms::BoxIcon::Error);

    // The type button of formation 1 offers no list.
    Show(1);
    // Puts a different type into the box first, so that the button has something to set back to 5.
    SetFormationBox(FormType, "2");
    FormTypePickBtnClick();
    EXPECT_TRUE(picks.Kinds().empty());
    EXPECT_EQ(Text(FormType), "5");
    EXPECT_EQ(currentFormationType, 5);
    EXPECT_EQ(boxes.Shown().back().text,
              "Formation 1 is the one and only Bn HQ\r\nAnd the only class 5 formation allowed");
}

// One run through all the pick buttons. The order matters, because what the right button does
// depends on the type picked before it.
TEST_F(FormationPageTest, PickButtons) {
    Show(5); // a platoon
    picks.Answer(-1);
    FormTypePickBtnClick(); // cancelled: nothing changes
    EXPECT_EQ(Text(FormType), "1");
    EXPECT_EQ(currentFormationType, 1);
    FormSlotPickBtnClick(3, true); // a platoon takes no sub-formation: no list
    // Still only the cancelled type list: the right click returned before asking for a pick.
    EXPECT_EQ(picks.Kinds(), (std::vector<int>{kPickFormationType}));
    picks.Answer(12);
    FormSlotPickBtnClick(3, false);
    EXPECT_EQ(Text(FormSlot1 + 2), "12");
    EXPECT_EQ(LabelOf(Formslot1Label + 2).text, "Crew of four");

    picks.Answer(2);
    FormTypePickBtnClick();
    EXPECT_EQ(Text(FormType), "2");
    // From here on the right button may offer formations.
    EXPECT_TRUE(IsCompanyType);
    picks.Answer(3);
    FormSlotPickBtnClick(3, true);
    EXPECT_EQ(Text(FormSlot1 + 2), "1003");
    EXPECT_EQ(LabelOf(Formslot1Label + 2).text, "Section");
    picks.Answer(0);
    FormSlotPickBtnClick(3, true);
    // A pick of 0 must empty the slot and not be raised to 1000.
    EXPECT_EQ(Text(FormSlot1 + 2), "0");
    EXPECT_EQ(LabelOf(Formslot1Label + 2).text, "");
    FormSlotPickBtnClick(1, true); // slot 1 holds units only
    // Two type lists, one unit list and two formation lists. The right click on slot 1 adds none.
    EXPECT_EQ(picks.Kinds().size(), 5u);

    picks.Answer(10);
    FormCatPickBtnClick();
    EXPECT_EQ(Text(FormPage), "10");
    EXPECT_EQ(LabelOf(FormCatLabel).text, "Battalion HQ.");
    picks.Answer(17);
    FormPickNationBtnClick();
    EXPECT_EQ(Text(FormNation), "17");
    EXPECT_EQ(LabelOf(FormNationLabel).text, "Nation 17");
    // 17 differs from loadedNation, so the box turns maroon.
    EXPECT_EQ(formationPage.boxes[FormNation].ink, Ink::Maroon);
}

// Each value lies outside its box's range on a known side, so the stored results show both lower
// and upper bounds at work: -30 becomes -25, 40 becomes 25, month 0 becomes 1 and year 125 becomes
// 120.
TEST_F(FormationPageTest, CommitStoresTheBoxesWithinTheirBounds) {
    Show(6);
    SetFormationBox(FormExpMod, "-30");
    SetFormationBox(FormMoraleMod, "40");
    // Checked and stored as 1999, that is formation 999. The commit goes through only because that
    // record's type is one a company may hold.
    SetFormationBox(FormSlot1 + 9, "2500");
    SetFormationBox(FormMonthUnAvail, "0");
    SetFormationBox(FormUntil, "125");
    SetFormationBox(FormPage, "05");
    EXPECT_EQ(Text(FormPage), "5"); // written back as a plain number
    EXPECT_EQ(LabelOf(FormCatLabel).text, "Air Transport + Troops");
    SetFormationBox(FormName, "  New Name  ");
    CommitButtonClick();
    // A reference to the table entry, so the checks after the second commit read the record as it
    // is then.
    const OobFormation& f = gTables.formations[6];
    EXPECT_EQ(f.experienceModifier, -25);
    EXPECT_EQ(f.moraleModifier, 25);
    EXPECT_EQ(f.member[9], 1999);
    EXPECT_EQ(f.untilMonth, 1);
    EXPECT_EQ(f.untilYear, 120);
    EXPECT_EQ(f.buyPage, 5);
    EXPECT_EQ(f.name, "New Name");
    EXPECT_EQ(Text(FormExpMod), "-25");
    EXPECT_EQ(windowRequests.listLine.back(), (std::pair<int, int>{kFormationsPage, 6}));
    EXPECT_EQ(RecordListLine(kFormationsPage, 6), "006  New Name");
    // One box that is no number: nothing is stored.
    SetFormationBox(FormName, "Other");
    // The structure check looks at the type and the slots only, so this text gets as far as
    // SaveFormation and fails to convert there, after the name has already been read into the
    // copy.
    SetFormationBox(FormMoraleMod, "--");
    CommitButtonClick();
    EXPECT_EQ(f.name, "New Name");
    // A failed save does not show the formation again, so the user's text stays in the box to be
    // corrected.
    EXPECT_EQ(Text(FormName), "Other");
}

} // namespace
} // namespace oobeditor
