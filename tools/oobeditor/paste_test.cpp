/*
 * Tests of the paste model in paste.h, driven through the toolbar's Copy and Paste entry points
 * and, for Clear, through the dialog object directly. A scripted handler takes the place of the
 * window: it picks a slot or runs All, then reports how the dialog closed. Each test puts records
 * in the global tables, attaches a nation and a page, and then checks the page's boxes, the banks
 * or the message boxes. Tables, banks, options and transfer buffers are globals, so a copy made
 * early in a test is what its later pastes see, and the order of the steps matters.
 */
#include "tools/oobeditor/paste.h"

#include <gtest/gtest.h>

#include "tools/oobeditor/editor_fixture.h"
#include "tools/oobeditor/formationpage.h"
#include "tools/oobeditor/unitpage.h"
#include "tools/oobeditor/weaponpage.h"

namespace oobeditor {
namespace {

// Scripts the paste dialog: a test sets answer and slot before a Copy or Paste click, and the
// handler acts on them while the click runs.
class Paste : public EditorFixture, public testing::Test {
  protected:
    // The handler does to the model what the window's buttons would do. The one it replaces is
    // kept so that the destructor can put it back.
    Paste() {
        previous_ = SetPasterHandler([this](PasterDialog& d) {
            opened.push_back(d.status);
            if (answer == PasterResult::Ok) {
                // The list starts at slot 1 while its rows start at 0, so slot 12 is row 11.
                d.selected = slot - 1;
                d.OKBtnClick();
            } else if (answer == PasterResult::All && !d.CopyAllBtnClick()) {
                // A refused All leaves a real dialog open; with nobody to press another button,
                // the script ends it as a cancel.
                return PasterResult::Cancel;
            }
            return answer;
        });
    }
    // The installed lambda holds this fixture's address, so it must not outlive the fixture.
    ~Paste() override { SetPasterHandler(std::move(previous_)); }

    // A unit whose every group of boxes differs from the blank target's.
    static OobUnit Source() {
        OobUnit u;
        u.name = "Leopard";
        u.nation = 5;
        u.unitClass = 13;
        u.firstYear = 65;
        u.firstMonth = 3;
        u.lastYear = 99;
        u.lastMonth = 11;
        u.cost = 120;
        u.icon = 400;
        u.winterIcon = 401;
        u.desertIcon = 402;
        u.weapon = {7, 0, 0, 0};
        u.heRounds = {20, 0, 0, 0};
        u.sabotRounds = 9;
        u.steelArmour = {60, 30, 10, 70, 40, 20, 5};
        u.unitSound = 4;
        u.weaponSound = {2, 0, 0, 0};
        return u;
    }
    std::string Box(int b) const { return unitPage.boxes[size_t(b)].text; }

    PasterResult answer = PasterResult::Ok;
    // The bank slot, from 1, that an Ok answer selects; the other answers ignore it.
    int slot = 1;
    // The status line at each opening, oldest first, so back() is the latest one.
    std::vector<std::string> opened;

  private:
    PasterHandler previous_;
};

// Copies unit 5 of nation 5 to slot 12, then pastes it under nation 31 once for each option set,
// checking which groups of boxes changed and which kept the target's values.
TEST_F(Paste, AUnitCopiedFromOneNationIsPastedIntoAnotherWithTheOptionsMatrix) {
    gTables.weapons[7].name = "105mm L7";
    gTables.units[5] = Source();
    Attach(5, kUnitsPage);
    SelectRecord(5);
    slot = 12;
    CopyButtonClick();
    EXPECT_EQ(opened.back(), "Select unit buffer to COPY to");
    EXPECT_TRUE(UnitPasteBuffer[12].used);
    EXPECT_EQ(UnitPasteBuffer[12].sourceNation, 5);
    // The name is padded to 16 characters: "Leopard" has 7, so 9 blanks follow, and one more comes
    // from the " [" of the nation field.
    EXPECT_EQ(PasteListLine(kUnitKind, 12), "012: Leopard          [05]  Nation 5");
    EXPECT_EQ(PasteListLine(kUnitKind, 13), "013: *Unused*         [..]  ...");

    // Another nation is loaded; each paste goes onto blank unit 2.
    gTables.units = {};
    // Weapon 7 gets a different name here, so the label check below shows that the name comes from
    // the table now loaded and not from the copied nation.
    gTables.weapons[7].name = "Other gun";
    loadedNation = 31;
    struct Case {
        PasteOptions options;
        bool name, nation31, dates, unitClass, icons, weapons, sounds;
    };
    // A true column means the box takes the source's value; false means it keeps the target's. For
    // nation31, false means 5, or 0 under armourOnly, where the nation is not pasted at all.
    const Case cases[] = {
        {{}, true, false, true, true, true, true, true},
        {{.asTargetNation = true}, true, true, true, true, true, true, true},
        {{.armourOnly = true}, false, false, false, false, false, false, false},
        {{.keepDates = true}, true, false, false, true, true, true, true},
        {{.keepWeapons = true}, true, false, true, true, true, false, false},
        {{.keepIcons = true}, true, false, true, true, false, true, true},
        {{.keepUnitClass = true}, true, false, true, false, true, true, true},
    };
    // No paste is committed, so unit 2 stays blank in the table and selecting it again gives every
    // case the same start.
    for (const Case& c : cases) {
        SelectRecord(2);
        // A name of its own tells a kept target name from one that was merely blank.
        SetUnitBox(UnitName, "Target");
        pasteOptions = c.options;
        PasteButtonClick();
        SCOPED_TRACE(Box(UnitName) + " " + Box(UnitCost));
        EXPECT_EQ(Box(UnitName), c.name ? "Leopard" : "Target");
        EXPECT_EQ(Box(UnitNation), c.options.armourOnly ? "0" : c.nation31 ? "31" : "5");
        EXPECT_EQ(Box(UnitYrAvail), c.dates ? "65" : "0");
        EXPECT_EQ(Box(UnitMonthUnAvail), c.dates ? "11" : "0");
        EXPECT_EQ(Box(UnitClass), c.unitClass ? "13" : "0");
        EXPECT_EQ(Box(UnitCost), c.options.armourOnly ? "0" : "120");
        EXPECT_EQ(Box(UnitWinterIcon), c.icons ? "401" : "0");
        EXPECT_EQ(Box(UnitWpn1), c.weapons ? "7" : "0");
        EXPECT_EQ(unitPage.labels[UnitWpn1NameLbl].text, c.weapons ? "Other gun" : "");
        // The source's second weapon is 0, so its label stays empty even when the weapons are
        // pasted.
        EXPECT_EQ(unitPage.labels[UnitWpn1NameLbl + 1].text, "");
        EXPECT_EQ(Box(UnitSabotAmmo), c.weapons ? "9" : "0");
        EXPECT_EQ(Box(UnitWpn1HE), c.weapons ? "20" : "0");
        EXPECT_EQ(Box(UnitSoundByte), c.sounds ? "4" : "0");
        EXPECT_EQ(Box(UnitWPNSound1), c.sounds ? "2" : "0");
        // The armour is pasted whatever the options say.
        EXPECT_EQ(Box(UnitSteelHF), "60");
        // The seventh steel value of the source, 5, sits six boxes after the first, 60.
        EXPECT_EQ(Box(UnitSteelHF + 6), "5");
    }
    // Only the page changed: the table holds the paste once it is committed.
    EXPECT_TRUE(gTables.units[2].name.empty());
}

// Opening the dialog for formations resets the options even if it is then cancelled;
// asTargetNation alone survives.
TEST_F(Paste, TheFormationDialogClearsEveryOptionButTheTargetNation) {
    Attach(3, kFormationsPage);
    pasteOptions = {true, true, true, true, true, true};
    answer = PasterResult::Cancel;
    PasteButtonClick();
    EXPECT_EQ(opened.back(), "Select formation buffer  to PASTE from");
    EXPECT_EQ(pasteOptions.asTargetNation, true);
    EXPECT_FALSE(pasteOptions.armourOnly || pasteOptions.keepDates || pasteOptions.keepWeapons ||
                 pasteOptions.keepIcons || pasteOptions.keepUnitClass);
}

// Choosing an unused slot does not load it, but the page is still filled from the transfer buffer,
// which here holds weapon 4 from the copy just made. The record number stays 009, as a paste fills
// the boxes and does not change the selection.
TEST_F(Paste, AnUnusedSlotPastesWhatTheBufferLastHeld) {
    gTables.weapons[4] = {"Sagger", 3, 0, 9, 0, 0, 222, 0, 4, 30, 0, 0, 80};
    Attach(6, kWeaponsPage);
    SelectRecord(4);
    slot = 1;
    CopyButtonClick();
    SelectRecord(9);
    slot = 2; // nothing was copied there
    PasteButtonClick();
    EXPECT_EQ(weaponPage.boxes[WeaponName].text, "Sagger");
    EXPECT_EQ(weaponPage.boxes[WeaponHEATPen].text, "80");
    EXPECT_EQ(weaponPage.labels[WeaponNumberLabel].text, "Weapon 009");
}

// Copy All walks the whole weapon table: named entries become used slots, unnamed ones stay unused
// but still take the loaded nation. Paste All writes both sorts back.
TEST_F(Paste, CopyAllMarksTheSlotsByNameAndPasteAllAsksAndRefusesAnEmptyBank) {
    gTables.weapons[3].name = "Gun";
    gTables.weapons[249].name = "Last";
    Attach(8, kWeaponsPage);
    // Slot 600 lies beyond the last weapon, 249; the check after the copy expects its mark to be
    // still there.
    WeaponPasteBuffer[600].used = true;
    answer = PasterResult::All;
    // An empty bank is never pasted over the table.
    PasteButtonClick();
    EXPECT_EQ(boxes.Shown().back().caption, "Paste All");
    EXPECT_EQ(gTables.weapons[3].name, "Gun");

    CopyButtonClick();
    EXPECT_TRUE(WeaponPasteBuffer[3].used);
    EXPECT_TRUE(WeaponPasteBuffer[249].used);
    EXPECT_FALSE(WeaponPasteBuffer[4].used);
    // Slot 4 has no name to copy, yet its source nation changes to the loaded one, 8.
    EXPECT_EQ(WeaponPasteBuffer[4].sourceNation, 8);
    EXPECT_TRUE(WeaponPasteBuffer[600].used); // past the weapon table: untouched

    // Paste All asks first; No leaves the table.
    gTables.weapons[3].name = "Changed";
    gTables.weapons[4].name = "New";
    boxes.Answer(forms::BoxAnswer::No);
    PasteButtonClick();
    EXPECT_EQ(gTables.weapons[3].name, "Changed");
    boxes.Answer(forms::BoxAnswer::Yes);
    PasteButtonClick();
    EXPECT_EQ(gTables.weapons[3].name, "Gun");
    EXPECT_EQ(gTables.weapons[4].name, ""); // unused slots are written too
    EXPECT_EQ(weaponPage.boxes[WeaponName].text, "");
    EXPECT_TRUE(unsavedEdits);
}

// No keeps the banks as they are; Yes frees the slots and sets their source nation back to 100.
// The slots used are the first and the last of a bank, 1 and 999, to cover both ends.
TEST_F(Paste, ClearAsksAndEmptiesAllThreeBanks) {
    UnitPasteBuffer[1] = {{}, 4, true};
    FormationPasteBuffer[999] = {{}, 4, true};
    boxes.Answer(forms::BoxAnswer::No);
    paster.BitBtnclrPasteClick();
    EXPECT_TRUE(UnitPasteBuffer[1].used);
    boxes.Answer(forms::BoxAnswer::Yes);
    paster.BitBtnclrPasteClick();
    EXPECT_FALSE(UnitPasteBuffer[1].used || FormationPasteBuffer[999].used);
    EXPECT_EQ(FormationPasteBuffer[999].sourceNation, 100);
    EXPECT_EQ(boxes.Shown().back().text, "Clear all Paste Buffers?");
}

// Fifteen characters leave one blank of padding, so two blanks stand before the bracket, and the
// nation column lines up with that of shorter names.
TEST_F(Paste, ANameOfFifteenCharactersIsPaddedLikeShorterOnes) {
    UnitPasteBuffer[7] = {{}, 31, true};
    UnitPasteBuffer[7].entry.name = "ABCDEFGHIJKLMNO";
    EXPECT_EQ(PasteListLine(kUnitKind, 7), "007: ABCDEFGHIJKLMNO  [31]  Nation 31");
}

} // namespace
} // namespace oobeditor
