/*
 * Tests the unit page model without widgets. The fixture fills one unit in the global tables; the
 * tests then type through SetUnitBox, press the page's buttons by calling their functions, and
 * read text, ink and visibility back from unitPage. Typed values stay on the page until a commit,
 * so many tests compare the page with gTables.units[5] to see which of the two changed. Message
 * boxes and pick lists are scripted: answers are queued before a click, and the messages shown are
 * read afterwards.
 */
#include "tools/oobeditor/unitpage.h"

#include <gtest/gtest.h>

#include "platform/gfx/ilbm.h"
#include "sampledata/generator.h"
#include "tools/oobeditor/editor_fixture.h"
#include "tools/oobeditor/icons.h"

namespace oobeditor {
namespace {

// Starts each test with the same tank in slot 5 as the current unit. The accessors read the
// model's arrays directly, so they show what a redraw would put on the screen.
class UnitPageTest : public EditorFixture, public testing::Test {
  protected:
    // The unit is filled in before Attach opens the page. Attach gets nation 4, the same as the
    // unit's, so its nation box starts in normal ink. Months of 1 lie within the range a commit
    // keeps.
    void SetUp() override {
        OobUnit& u = gTables.units[5];
        u.name = "Tank";
        u.nation = 4;
        u.unitClass = 13; // a tank: class kind 1
        u.crew = 4;
        u.firstMonth = u.lastMonth = 1;
        u.firstYear = 60;
        u.lastYear = 80;
        u.rateOfFire = 3;
        currentUnit = 5;
        Attach(4, kUnitsPage);
    }
    const std::string& Text(int box) const { return unitPage.boxes[size_t(box)].text; }
    Ink InkOf(int box) const { return unitPage.boxes[size_t(box)].ink; }
    const TextLabel& LabelOf(int label) const { return unitPage.labels[size_t(label)]; }
    void Commit() { CommitButtonClick(); }
    // A weapon of the given class and range in slot w of the table.
    static void PutWeapon(int w, int weaponClass, int range) {
        gTables.weapons[size_t(w)].name = "Weapon " + std::to_string(w);
        gTables.weapons[size_t(w)].weaponClass = uint8_t(weaponClass);
        gTables.weapons[size_t(w)].range = uint8_t(range);
    }
};

// Types the same four values for every class and checks which ones the commit clears. Class 134
// loses speed, swim and vision but keeps survivability 4; class 53 keeps the first three and has
// its survivability set to 0.
TEST_F(UnitPageTest, CommitAppliesTheClassRules) {
    struct Case {
        int unitClass;
        int speed, swim, vision, survivability; // expected after the commit
    };
    // Typed: speed 5, swim 3, vision 10, survivability 4.
    const Case cases[] = {
        {134, 0, 0, 0, 4},                     // no speed, swim or vision
        {53, 5, 3, 10, 0},                     // an air class
        {68, 5, 3, 10, 0},                     // class kind 4
        {2, 5, 3, 10, 0},                      // class kind 5
        {31, 5, 3, 10, 0},                     // off-map artillery
        {210, 5, 3, 10, 0}, {13, 5, 3, 10, 4}, // a tank keeps them all
    };
    for (const Case& c : cases) {
        // Refills the page from the record that the case before has stored. The class and all four
        // values are then typed again, so no case depends on the one before it.
        ShowUnit();
        SetUnitBox(UnitClass, std::to_string(c.unitClass));
        SetUnitBox(UnitSpeed, "5");
        SetUnitBox(UnitSwim, "3");
        SetUnitBox(UnitVision, "10");
        SetUnitBox(UnitSurvive, "4");
        Commit();
        const OobUnit& u = gTables.units[5];
        EXPECT_EQ(u.unitClass, c.unitClass);
        EXPECT_EQ(u.speed, c.speed) << c.unitClass;
        EXPECT_EQ(u.swimSpeed, c.swim) << c.unitClass;
        EXPECT_EQ(u.vision, c.vision) << c.unitClass;
        EXPECT_EQ(u.survivability, c.survivability) << c.unitClass;
        // The page shows what was stored.
        EXPECT_EQ(Text(UnitSpeed), std::to_string(c.speed));
        EXPECT_EQ(Text(UnitSurvive), std::to_string(c.survivability));
    }
    EXPECT_TRUE(unsavedEdits);
}

// Two limits apply in turn: the length of the box cuts the text, then the commit brings the number
// within the field's bounds. The nation shows the first alone: "123" becomes "12" and is stored as
// 12, not as the limit of 99.
TEST_F(UnitPageTest, BoxesAreCutToTheirLengthAndStoredWithinTheirBounds) {
    // The cut comes before the trimming: the first 15 characters are two spaces and "A Very Long
    // U", and without the spaces 13 are stored.
    SetUnitBox(UnitName, "  A Very Long Unit Name  ");
    SetUnitBox(UnitWpn1, "300");
    SetUnitBox(UnitMonthAvail, "0");
    SetUnitBox(UnitMonthUnAvail, "13");
    SetUnitBox(UnitYrUnavail, "125");
    SetUnitBox(UnitNation, "123"); // two characters: at most 99
    SetUnitBox(UnitIcon, "70000");
    // A letter is dropped, so "1x2" is stored as 12. A leading minus still makes a number, and -7
    // is raised to 0.
    SetUnitBox(UnitCost, "1x2");
    SetUnitBox(UnitCrew, "-7");
    // Checked before the commit, because the text is already cut when it is typed.
    EXPECT_EQ(Text(UnitNation), "12");
    Commit();
    const OobUnit& u = gTables.units[5];
    EXPECT_EQ(u.name, "A Very Long U"); // the box holds 15 characters
    EXPECT_EQ(u.weapon[0], 249);
    EXPECT_EQ(u.firstMonth, 1);
    EXPECT_EQ(u.lastMonth, 12);
    EXPECT_EQ(u.lastYear, 120);
    EXPECT_EQ(u.nation, 12);
    EXPECT_EQ(u.icon, 65535); // a 16-bit field holds at most 65535
    EXPECT_EQ(u.cost, 12);
    EXPECT_EQ(u.crew, 0);
}

// A commit stores all or nothing: the valid name and cost must not reach the table when the speed
// cannot be read. The typed text stays on the page so the user can correct it, unlike after a
// refusal by the weapon rules, which brings the stored values back.
TEST_F(UnitPageTest, ABoxThatIsNoNumberStoresNothingAndKeepsThePageAsTyped) {
    // A copy, not a reference, or the comparison after the commit would compare the unit with
    // itself.
    const OobUnit before = gTables.units[5];
    SetUnitBox(UnitName, "Renamed");
    SetUnitBox(UnitCost, "55");
    SetUnitBox(UnitSpeed, "1-2"); // a minus sign after a digit
    Commit();
    EXPECT_EQ(gTables.units[5], before);
    EXPECT_FALSE(unsavedEdits);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].icon, forms::BoxIcon::Error);
    EXPECT_NE(boxes.Shown()[0].text.find("1-2"), std::string::npos);
    EXPECT_EQ(Text(UnitName), "Renamed");
    EXPECT_EQ(Text(UnitCost), "55");
    EXPECT_EQ(Text(UnitSpeed), "1-2");
}

// Puts one weapon at a time into slot 3 of different unit classes and checks the verdict and the
// exact messages. Most weapons appear with both a class that may carry them and one that may not,
// so a rule that refuses too much fails as well.
TEST_F(UnitPageTest, WeaponRulesOfTheUnitClass) {
    PutWeapon(1, 1, 5);   // rifle
    PutWeapon(2, 16, 10); // anti radiation missile
    PutWeapon(3, 15, 10); // cluster minelets
    PutWeapon(4, 11, 2);  // air weapon, not a bomb
    PutWeapon(5, 11, 1);  // a bomb
    PutWeapon(6, 11, 0);
    PutWeapon(7, 17, 10); // air to surface missile
    // The ending shared by most refusals. The advisory has a different ending, because it does not
    // stop the save.
    const std::string notSaved = "\r\n\r\n Unit data not saved!";
    const std::string classEleven = "The weapon in slot 3 is air weapon class 11\r\n";
    struct Case {
        int unitClass, weapon; // the weapon goes into slot 3
        bool passes;
        std::vector<std::string> shown;
    };
    // A case can pass and still show a message: class 13 with weapon 5, a bomb, gets an advisory.
    // For class 62 the range decides: weapon 5 with range 1 passes in silence, weapon 4 with range
    // 2 is refused. Class 215 refuses weapon 6, whose range is 0.
    const Case cases[] = {
        {13, 0, true, {}},
        {13, 1, true, {}},
        {13,
         2,
         false,
         {"The weapon in slot 3 is ANTI RADIATION MISSILE type\r\nhowever the unit is NOT a Wild "
          "Weasel aircraft" +
          notSaved}},
        {214, 2, true, {}},
        {13,
         3,
         false,
         {"The weapon in slot 3 is CLUSTER MINE type\r\nhowever the unit is NOT a rocket or tube "
          "minelet battery type" +
          notSaved}},
        {210, 3, true, {}},
        {211, 3, true, {}},
        {13,
         5,
         true,
         {classEleven + "however the unit is NOT a Level Bomber, Gunship, helicopter or Wild Weasel "
                        "aircraft\r\n\r\n ADVISORY - non air units do not use class 11 weapons!"}},
        {62,
         4,
         false,
         {classEleven +
          "however the weapon is not a bomb ( range of 1)\r\n\r\nLevel Bomber will only "
          "drop CBU, bombs or napalm!" +
          notSaved}},
        {62, 5, true, {}},
        {215,
         6,
         false,
         {"The weapon in slot is invalid for circling gunship class aircraft\r\n Unit data not saved!"}},
        {215, 5, true, {}},
        {62,
         7,
         false,
         {"The weapon in slot 3 is air ASM weapon class 17\r\nand is invalid for this unit class" +
          notSaved}},
        {215,
         7,
         false,
         {"The weapon in slot 3 is air ASM weapon class 17\r\nand is invalid for this unit class" +
          notSaved}},
        {44, 7, true, {}},
        {60,
         1,
         false,
         {"Gliders, Transports and spotter planes do not use weapons! \r\n Unit data not saved!"}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that it holds the messages of this case alone.
        forms::ScriptedMessageBoxes shown;
        SetUnitBox(UnitClass, std::to_string(c.unitClass));
        SetUnitBox(UnitWpn3, std::to_string(c.weapon));
        // Calls the rules directly on the typed boxes. A commit would bring the stored values back
        // after a refusal and mix that into the test.
        EXPECT_EQ(CheckWeaponRules(), c.passes) << c.unitClass << " " << c.weapon;
        std::vector<std::string> texts;
        for (const auto& b : shown.Shown())
            texts.push_back(b.text);
        EXPECT_EQ(texts, c.shown) << c.unitClass << " " << c.weapon;
        // The icon follows the verdict: a message on a passing unit is a warning, one on a refused
        // unit an error.
        for (const auto& b : shown.Shown())
            EXPECT_EQ(b.icon, c.passes ? forms::BoxIcon::Warning : forms::BoxIcon::Error);
    }
}

// The check does not stop at the first bad slot. Slots 1 and 3 hold weapon 1 and give a message
// each; slot 2 is empty and slot 4 names no weapon, so the total is 2.
TEST_F(UnitPageTest, GlidersAreRefusedOncePerFilledSlotAndTheCommitKeepsTheStoredUnit) {
    PutWeapon(1, 1, 5);
    SetUnitBox(UnitName, "Glider");
    SetUnitBox(UnitClass, "47");
    SetUnitBox(UnitWpn1, "1");
    SetUnitBox(UnitWpn2, ""); // an empty box passes
    SetUnitBox(UnitWpn3, "1");
    // One past 249, the highest weapon number a commit stores.
    SetUnitBox(UnitWpn4, "250"); // no weapon of the table
    Commit();
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(gTables.units[5].name, "Tank");
    EXPECT_EQ(gTables.units[5].unitClass, 13);
    EXPECT_EQ(Text(UnitName), "Tank"); // the refused unit returns to its stored values
    EXPECT_EQ(Text(UnitClass), "13");
    EXPECT_FALSE(unsavedEdits);
}

// The rule depends on class and EW value together: 5 draws no note on class 13 but a red warning
// on class 68, and class 63 accepts 15 but not 5. Note, box and caption are checked together,
// since they must agree on the ink.
TEST_F(UnitPageTest, TheEwRuleNotesShotsAndWarns) {
    struct Case {
        int unitClass, ew;
        const char* note; // empty: the note is hidden
        Ink ink;          // of the EW box and its caption
    };
    const Case cases[] = {
        {13, 3, "VIRSS - 1 Shots", Ink::Blue},
        {13, 4, "VIRSS - 2 Shots", Ink::Blue},
        {13, 2, "CIWS - 2 Shots", Ink::Blue},
        {13, 1, "CIWS - 1 Shots", Ink::Blue},
        {13, 0, "", Ink::WindowText},
        {13, 5, "", Ink::WindowText},
        {30, 3, "", Ink::WindowText},
        {53, 2, "", Ink::WindowText}, // exempt: a kind-1 class and an air class
        {57, 15, "GPS Arty F/C", Ink::Blue},
        {26, 2, "CIWS - 2 Shots", Ink::Blue}, // kinds 1 and 6
        {68, 5, "EW should be 0!", Ink::Red},
        {68, 0, "", Ink::WindowText},
        {63, 15, "GPS Arty F/C", Ink::Blue},
        {63, 5, "EW should be 0!", Ink::Red},
        {8, 5, "", Ink::WindowText},
        {29, 5, "", Ink::WindowText},
    };
    for (const Case& c : cases) {
        SetUnitBox(UnitClass, std::to_string(c.unitClass));
        SetUnitBox(UnitEW, std::to_string(c.ew));
        const std::string what = std::to_string(c.unitClass) + " EW " + std::to_string(c.ew);
        EXPECT_EQ(LabelOf(LabelEW).text, c.note) << what;
        EXPECT_EQ(LabelOf(LabelEW).visible, *c.note != 0) << what;
        // The ink of a hidden note is not tested, as nobody sees it.
        if (*c.note) {
            EXPECT_EQ(LabelOf(LabelEW).ink, c.ink) << what;
        }
        EXPECT_EQ(InkOf(UnitEW), c.ink) << what;
        // The caption's normal ink is navy while the box's is the window text colour, so the
        // unmarked case needs translating; blue and red are shared by both.
        EXPECT_EQ(LabelOf(UnitEWCaption).ink, c.ink == Ink::WindowText ? Ink::Navy : c.ink) << what;
    }
    // A class typed afterwards runs the rule again; a box that is no number only resets it.
    SetUnitBox(UnitClass, "13");
    // The 3 stays in the box while the class changes from 13 to 68, so the note can turn into the
    // warning only if typing a class runs the EW rule too.
    SetUnitBox(UnitEW, "3");
    SetUnitBox(UnitClass, "68");
    EXPECT_EQ(LabelOf(LabelEW).text, "EW should be 0!");
    // A lone minus cannot be read as a number, so the red warning left from the step before must
    // go.
    SetUnitBox(UnitEW, "-");
    EXPECT_FALSE(LabelOf(LabelEW).visible);
    EXPECT_EQ(InkOf(UnitEW), Ink::WindowText);
}

// Tests most marks on both sides of their limit, first the marked value and then one just below
// it, so that the second check also proves the mark is taken away again. The boxes are not reset
// between the steps, so a class typed in one step still holds in the next.
TEST_F(UnitPageTest, NotableValuesAreMarked) {
    SetUnitBox(UnitVision, "40");
    EXPECT_EQ(LabelOf(UnitVisionCaption).text, "TI/GSR");
    EXPECT_EQ(InkOf(UnitVision), Ink::Blue);
    SetUnitBox(UnitVision, "39");
    EXPECT_EQ(LabelOf(UnitVisionCaption).text, "Vision");
    EXPECT_EQ(InkOf(UnitVision), Ink::WindowText);

    // The caption carries a number worked out from the value: 104 reads as radar 5, while 99 is
    // still plain fire control.
    SetUnitBox(UnitFC, "104");
    EXPECT_EQ(LabelOf(UnitFCCaption).text, "AA Radar 5");
    EXPECT_EQ(LabelOf(UnitFCCaption).ink, Ink::Blue);
    SetUnitBox(UnitFC, "99");
    EXPECT_EQ(LabelOf(UnitFCCaption).text, "Fire control");

    SetUnitBox(UnitRF, "20");
    EXPECT_EQ(LabelOf(UnitRFCaption).text, "Laser R/F");
    // The class changes the wording: 20 on the tank reads "Laser R/F", 25 on class 57 reads "Art
    // Laser R/F". Below 20 class 57 has the plain caption too.
    SetUnitBox(UnitClass, "57");
    SetUnitBox(UnitRF, "25");
    EXPECT_EQ(LabelOf(UnitRFCaption).text, "Art Laser R/F");
    SetUnitBox(UnitRF, "19");
    EXPECT_EQ(LabelOf(UnitRFCaption).text, "Range Finder");

    SetUnitBox(UnitSurvive, "7");
    EXPECT_EQ(InkOf(UnitSurvive), Ink::Maroon);
    SetUnitBox(UnitSurvive, "6");
    EXPECT_EQ(InkOf(UnitSurvive), Ink::WindowText);

    // Offset 3 from the first facing is TF. 11 is marked and 10 is not, which agrees with the
    // form's note that ERA above 10 is advanced.
    SetUnitBox(UnitERAHF + 3, "11");
    EXPECT_EQ(InkOf(UnitERAHF + 3), Ink::Blue);
    SetUnitBox(UnitERAHF + 3, "10");
    EXPECT_EQ(InkOf(UnitERAHF + 3), Ink::WindowText);

    // A rate of fire of 1 or less on an armed unit.
    SetUnitBox(UnitWpn2, "3");
    // The weapon is typed before the rate in both halves, so the rule already knows whether the
    // unit is armed when the rate arrives. In the second half the rate is even lower, 0, but
    // without a weapon it is not marked.
    SetUnitBox(UnitROF, "1");
    EXPECT_EQ(InkOf(UnitROF), Ink::Red);
    EXPECT_EQ(LabelOf(UnitROFCaption).ink, Ink::Red);
    SetUnitBox(UnitWpn2, "0");
    SetUnitBox(UnitROF, "0");
    EXPECT_EQ(InkOf(UnitROF), Ink::WindowText);

    // Smoke dischargers belong on vehicles that do not fly.
    for (auto [unitClass, ink] : {std::pair{13, Ink::WindowText},
                                  {23, Ink::WindowText},
                                  {26, Ink::WindowText},
                                  {68, Ink::Red},
                                  {53, Ink::Red}}) {
        // The class goes in first, so that typing the 2 is judged against the new class.
        SetUnitBox(UnitClass, std::to_string(unitClass));
        SetUnitBox(UnitSD, "2");
        EXPECT_EQ(InkOf(UnitSD), ink) << unitClass;
        EXPECT_EQ(LabelOf(UnitSDCaption).ink, ink == Ink::Red ? Ink::Red : Ink::Navy) << unitClass;
    }
}

// Follows two inks that behave differently: the nation colours are worked out again for each unit
// shown, while the red of the unit number stays from one unit to the next until a commit clears
// it.
TEST_F(UnitPageTest, NationColoursAndTheNumberOfAnEmptySlot) {
    ShowUnit();
    EXPECT_EQ(InkOf(UnitNation), Ink::WindowText);
    EXPECT_EQ(LabelOf(UnitNumLabel).text, "Unit 005");
    EXPECT_EQ(LabelOf(UnitNumLabel).ink, Ink::Navy);
    SetUnitBox(UnitNation, "7");
    EXPECT_EQ(InkOf(UnitNation), Ink::Red);
    EXPECT_EQ(LabelOf(UnitNationLabel).ink, Ink::Red);
    // An emptied nation box reads "0" at once, without a commit, and stays red because the unit
    // has a name.
    SetUnitBox(UnitNation, "");
    EXPECT_EQ(Text(UnitNation), "0");
    EXPECT_EQ(InkOf(UnitNation), Ink::Red); // a named unit of nation 0

    // An empty slot of the loaded nation: its number turns red, and stays red on a used unit...
    gTables.units[6].nation = 4;
    // Slot 6 has been given a nation but no name, which is what makes it an empty slot of the
    // loaded nation.
    SelectRecord(6);
    EXPECT_EQ(LabelOf(UnitNumLabel).ink, Ink::Red);
    // ...a blank slot (nation and class 0) has normal nation colours, even after a used unit...
    SelectRecord(5);
    EXPECT_EQ(LabelOf(UnitNumLabel).ink, Ink::Red);
    // Slot 7 is wholly blank. Its nation 0 is not the loaded nation 4, yet it must not be red as
    // it was for the named unit above.
    SelectRecord(7);
    EXPECT_EQ(InkOf(UnitNation), Ink::WindowText);
    EXPECT_EQ(LabelOf(UnitNationLabel).ink, Ink::Navy);
    // ...until the next commit on the page.
    SelectRecord(5);
    // Slot 5 holds a valid unit, so this commit goes through and resets the number's ink.
    Commit();
    EXPECT_EQ(LabelOf(UnitNumLabel).ink, Ink::Navy);
}

// Formation 9 gets unit number 5 as one of its members. The table is changed behind the page's
// back, so the unit has to be shown again before the name can change.
TEST_F(UnitPageTest, AFormationMemberShowsItsNameEmphasised) {
    ShowUnit();
    EXPECT_FALSE(unitPage.boxes[UnitName].emphasised);
    gTables.formations[9].member[6] = 5;
    ShowUnit();
    EXPECT_TRUE(unitPage.boxes[UnitName].emphasised);
}

// Each answer is queued before its click, because the click opens the list and takes the answer at
// once. -1 stands for a cancel, and the other answers are the record numbers that end up in the
// box. Picks change boxes and labels, but the table waits for a commit.
TEST_F(UnitPageTest, PickButtonsFillTheBoxesAndACancelChangesNothing) {
    PutWeapon(5, 1, 5);
    // weapon[1] is slot 2: the array and the label offsets count from 0, the button numbers from
    // 1.
    gTables.units[5].weapon[1] = 5;
    ShowUnit();
    EXPECT_EQ(LabelOf(UnitWpn1NameLbl + 1).text, "Weapon 5");
    picks.Answer(-1);
    UnitWpnPickBtnClick(2);
    EXPECT_EQ(Text(UnitWpn2), "5");
    EXPECT_EQ(LabelOf(UnitWpn1NameLbl + 1).text, "Weapon 5");
    // 0 is a real choice that empties the slot, so unlike the cancel above it must clear both the
    // box and the name.
    picks.Answer(0); // "NO WEAPON IN SLOT"
    UnitWpnPickBtnClick(2);
    EXPECT_EQ(Text(UnitWpn2), "0");
    EXPECT_EQ(LabelOf(UnitWpn1NameLbl + 1).text, "");
    picks.Answer(5);
    UnitWpnPickBtnClick(4);
    EXPECT_EQ(Text(UnitWpn4), "5");
    EXPECT_EQ(LabelOf(UnitWpn1NameLbl + 3).text, "Weapon 5");

    picks.Answer(12);
    UnitGetNationBtnClick();
    EXPECT_EQ(Text(UnitNation), "12");
    EXPECT_EQ(LabelOf(UnitNationLabel).text, "Nation 12");
    EXPECT_EQ(InkOf(UnitNation), Ink::Red); // not the loaded nation
    picks.Answer(134);
    UnitPickUCBtnClick();
    EXPECT_EQ(Text(UnitClass), "134");
    EXPECT_EQ(LabelOf(UnitClassLabel).text, "Class 134");
    picks.Answer(4);
    UnitPickMCBtnClick();
    EXPECT_EQ(Text(UnitMC), "4");
    EXPECT_EQ(LabelOf(UnitMCLabel).text, "Track");
    // One entry per list opened, in order: three weapon picks, the cancelled one included, then
    // nation, class and movement.
    EXPECT_EQ(picks.Kinds(), (std::vector<int>{6, 6, 6, 4, 5, 2}));
    // None of it reached the table.
    EXPECT_EQ(gTables.units[5].weapon[1], 5);
    EXPECT_EQ(gTables.units[5].unitClass, 13);
}

// Adds image files to the fixture, since a preview becomes visible only when there is a picture to
// draw.
class UnitPreviews : public UnitPageTest {
  protected:
    // The base SetUp runs first, because it fills unit 5 and opens the page. A failed ASSERT here
    // keeps the test body from running, so a missing icon file is not reported as a preview fault.
    void SetUp() override {
        UnitPageTest::SetUp();
        ASSERT_TRUE(sample::RunStep(folder.Path(), "icons"));
        uint8_t palette[768] = {};
        // One flat colour at 160 by 80, the size of the form's picture box. The tests look at
        // visibility, not at pixels.
        const std::vector<uint8_t> pixels(160 * 80, 1);
        folder.Write("game data/pictures/pm00001.lbm",
                     gfx::WriteIlbm(pixels.data(), 160, 80, 160, palette, false, true));
        graphicsFolder = folder.Path() + "/game data/graphics";
        picturesFolder = folder.Path() + "/game data/pictures";
        // A global value, set back so that nothing left by another test affects the previews.
        WantedShapeImage = 0;
    }
    bool Enabled(int box) const { return unitPage.boxes[size_t(box)].enabled; }
};

// Takes one unit through several kinds of class. The record is changed directly and shown again
// each time, so every step also proves that the pictures of the kind before are hidden.
TEST_F(UnitPreviews, TheIconsAUnitClassUses) {
    OobUnit& u = gTables.units[5];
    // Three different numbers, so that the 12 found later in the winter and desert boxes can only
    // have come from the summer icon.
    u.icon = 12;
    u.winterIcon = 3;
    u.desertIcon = 4;
    u.picture = 1;
    ShowUnit(); // a tank: hull and turret
    EXPECT_TRUE(unitPage.hullImage.visible);
    EXPECT_TRUE(unitPage.turretImage.visible);
    EXPECT_FALSE(unitPage.bigImage.visible);
    EXPECT_TRUE(Enabled(UnitWinterIcon));
    EXPECT_EQ(Text(UnitWinterIcon), "3");
    EXPECT_TRUE(unitPage.lbmImage.visible);
    // There is no file for this number, so the picture goes away at once, without showing the unit
    // again.
    SetUnitBox(UnitLBM, "99999");
    EXPECT_FALSE(unitPage.lbmImage.visible);

    u.unitClass = 210; // off-map: no icon, no seasons
    ShowUnit();
    EXPECT_FALSE(unitPage.hullImage.visible || unitPage.turretImage.visible || unitPage.bigImage.visible);
    EXPECT_FALSE(Enabled(UnitWinterIcon));
    EXPECT_FALSE(Enabled(UnitDesertIcon));

    u.unitClass = 68; // infantry: the figure for its men, and the summer icon for every season
    u.crew = 8;
    ShowUnit();
    // Makes sure that a figure exists for class 68 with 8 men; otherwise the visibility check
    // below would fail for lack of a picture.
    ASSERT_GE(InfantryIconShape(68, 8, 4), 0);
    EXPECT_TRUE(unitPage.hullImage.visible);
    EXPECT_FALSE(unitPage.turretImage.visible);
    EXPECT_FALSE(Enabled(UnitWinterIcon));
    EXPECT_EQ(Text(UnitWinterIcon), "12");
    EXPECT_EQ(Text(UnitDesertIcon), "12");

    u.unitClass = 53; // an air class: one big picture
    ShowUnit();
    EXPECT_TRUE(unitPage.bigImage.visible);
    EXPECT_FALSE(unitPage.hullImage.visible);
    EXPECT_TRUE(Enabled(UnitWinterIcon));

    // A class typed into its box waits for the next showing; a class picked previews at once.
    SetUnitBox(UnitClass, "13");
    EXPECT_TRUE(unitPage.bigImage.visible);
    picks.Answer(13);
    UnitPickUCBtnClick();
    EXPECT_FALSE(unitPage.bigImage.visible);
    EXPECT_TRUE(unitPage.hullImage.visible);
    // A box that is no number hides every icon.
    SetUnitBox(UnitCrew, "-");
    // Typing the icon number runs the preview again. It is valid, so the icons disappear because
    // the crew box cannot be read.
    SetUnitBox(UnitIcon, "12");
    EXPECT_FALSE(unitPage.hullImage.visible || unitPage.turretImage.visible || unitPage.bigImage.visible);
}

} // namespace
} // namespace oobeditor
