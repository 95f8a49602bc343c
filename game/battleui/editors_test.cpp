// The scenario editor's leader and unit data pages and the objective and review helpers, played
// through the scripted back end with cancels at the prompts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/battleui/screenscript_fixture.h"
#include "game/battleui/leadereditor.h"
#include "game/battleui/objectiveeditor.h"
#include "game/battleui/reviewmap.h"
#include "game/battleui/unitdataeditor.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/oobfile.h"
#include "game/battleui/goldenframe_fixture.h"
#include "game/setup/setupfixture.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"

namespace {

namespace sc = winsys::scripted;
using setuptest::BattleFlow;


// Typed at the prompt that is up (Backspace first clears a prefilled value), then ENTER or Escape.
void Answer(const std::string& text, bool escape = false, int clear = 0) {
    // Then queues the typing instead of doing it, and the editor's own loop plays it later. The
    // captures are by value because the arguments are gone by that time.
    Then([text, escape, clear] {
        for (int i = 0; i < clear; ++i) {
            sc::Key(winsys::VK_BACK);
            sc::Wait(20);
        }
        for (char c : text) {
            sc::TypeText(std::string(1, c));
            sc::Wait(20);
        }
        sc::Key(escape ? winsys::VK_ESCAPE : winsys::VK_RETURN);
        sc::Wait(20);
    });
}
// Escape with no prompt open leaves the page, so this is the last step a session queues.
void Leave() {
    Then([] {
        sc::Key(winsys::VK_ESCAPE);
        sc::Wait(20);
    });
}
// Presents a frame first, so the saved picture holds what the page has drawn by then. An empty
// result counts as a failed save.
void Snapshot(const std::string& name) {
    Then([name] {
        PresentFrame();
        EXPECT_FALSE(testkit::SaveLastFrame(name).empty());
    });
}

// Fixture for scripted editor sessions. A test queues its steps, calls Start, then calls the
// editor, which does not return until the page is left; the results are checked after that. The
// step list and recorded texts are globals, so they are cleared before each test.
class Editors : public BattleFlow {
  protected:
    void SetUp() override {
        BattleFlow::SetUp();
        gSteps.clear();
        gNextStep = 0;
        gTexts.clear();
        // Collects the texts the pages draw, which Shown then searches.
        gTextDrawHook = RecordText;
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
    }
    void TearDown() override {
        // Unhooked here so that tests outside this fixture do not go on recording.
        gTextDrawHook = nullptr;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        BattleFlow::TearDown();
    }
    // Call it after the last step is queued and before the editor, since the editor holds control
    // until the session ends.
    void Start() {
        gNextStep = 0;
        sc::MouseMove(630, 470); // over no button: the help line stays empty for the frames
        sc::Wait(50);
        QueueNextStep();
    }
    // Without this check a page that closed early could pass the tests for values that should stay
    // unchanged, merely because their steps were never played.
    void ExpectSessionDone() { EXPECT_EQ(gNextStep, gSteps.size()) << "the page left before the session ended"; }
};

// Covers the leader page's number, rank and name prompts, each with an Escape or an out-of-range
// entry among the good ones.
TEST_F(Editors, LeaderEditingWithCancelsAndRefusedRanks) {
    LeaderRecord& l = gLeader[7];
    l = LeaderRecord{};
    std::snprintf(l.name, sizeof l.name, "Hassan");
    l.nation = 1;
    l.rank = 2;
    l.rally = 5;
    ThenWaitFor(25);
    Snapshot("leader_editor");
    Then([] { battleui_test::ExpectGoldenFrame("leader_editor"); });
    Then([] {
        EXPECT_TRUE(Shown("      EDIT LEADER DATA\n\n"));
        EXPECT_TRUE(Shown("Hassan"));
    });
    ThenClickButton(4);
    // 300 is 256 + 44, so rally is expected to end at 44. In the same way the -1 typed next
    // becomes 255 in command[0].
    Answer("300"); // the low eight bits
    ThenClickButton(5);
    Answer("-1");
    ThenClickButton(6);
    Answer("7", true); // Escape keeps the value
    ThenClickButton(3);
    // The refused 11 must leave the page running, so that the 5 typed at the next prompt is taken
    // and becomes the final rank.
    Answer("11"); // no such rank: refused
    ThenClickButton(3);
    Answer("5");
    ThenClickButton(2);
    Answer("Abdel-Rahman Mostafa"); // 20 characters, 15 kept
    ThenClickButton(2);
    Answer("x", true);
    Leave();
    Start();
    // Set after the steps are queued but before the editor plays them, so the escaped 7 has a 9 to
    // leave alone.
    gLeader[7].command[1] = 9;
    LeaderEditor(7);
    ExpectSessionDone();
    EXPECT_EQ(uint8_t(l.rally), 44);
    EXPECT_EQ(uint8_t(l.command[0]), 255);
    EXPECT_EQ(int(l.command[1]), 9);
    EXPECT_EQ(int(l.rank), 5);
    EXPECT_TRUE(Shown("Rank must be 0 to 10"));
    EXPECT_STREQ(l.name, "Abdel-Rahman Mo");
}

// An OOB file of nation 1: weapons of several classes, so the picker and the weapon entry can be
// seen at work.
void WriteWeaponFile(testkit::TempGameFolder& folder) {
    // The image starts as zeros, so slots not listed below have no name and no warhead, and the
    // picker passes over them.
    std::vector<uint8_t> img(kOobFileSize, 0);
    // Each entry tries a picker rule: Dummy has no warhead, the naval gun and minelets suit
    // certain unit classes, and slot 120 lies past the point where the second list starts.
    struct W {
        int slot;
        const char* name;
        uint8_t cls;
        uint8_t warhead;
    } weapons[] = {{1, "Rifle", 1, 1},  {2, "Mortar", 5, 2},  {3, "Howitzer", 7, 5}, {4, "Naval gun", 10, 9},
                   {5, "Minelets", 15, 2}, {6, "Dummy", 3, 0}, {120, "Late gun", 8, 4}};
    for (const W& w : weapons) {
        SetOobName(img.data(), kOobWeaponName, w.slot, w.name);
        SetOobByte(img.data(), kOobWeaponClass, w.slot, w.cls);
        SetOobByte(img.data(), kOobWarheadSize, w.slot, w.warhead);
    }
    ASSERT_TRUE(folder.Write("game data/oobs/obat001.obf", img));
    // Without this LoadOobFile could still hand out an image cached before the file was written.
    ForgetOobCache();
}

// Checks the listing rule slot by slot for three unit classes, then the picker's count and its
// texts.
TEST_F(Editors, TheWeaponPickerListsByUnitClass) {
    WriteWeaponFile(folder);
    const uint8_t* img = LoadOobFile(1);
    ASSERT_NE(img, nullptr);
    struct Case {
        uint8_t unitClass;
        std::vector<int> listed; // of slots 1..6
    } cases[] = {
        {1, {1, 2, 3}},      // no naval guns, no minelets, nothing without a warhead
        {155, {3, 4}},       // off-map artillery: class 6 and up, naval guns
        {210, {1, 2, 3, 5}}, // the minelet launcher
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int slot = 1; slot <= 6; ++slot)
            if (WeaponListable(img, slot, c.unitClass)) got.push_back(slot);
        EXPECT_EQ(got, c.listed) << int(c.unitClass);
    }
    // Slots 0 and 250 lie just outside the valid range of 1 to 249.
    EXPECT_FALSE(WeaponListable(img, 0, 1));
    EXPECT_FALSE(WeaponListable(img, 250, 1));
    // The picker returns how many weapons it listed. For unit class 1 the naval gun, minelets and
    // dummy drop out of the seven, which leaves four.
    EXPECT_EQ(WeaponPicker(1, 1), 4) << "slots 1, 2, 3 and 120";
    EXPECT_EQ(WeaponPicker(1, 2), 1) << "from slot 100";
    EXPECT_TRUE(Shown("Showing up to 120 weapons starting at 100"));
    EXPECT_TRUE(Shown("120. Late gun"));
}

// Sets up six tanks with empty weapon slots. Units 0 to 3 are on side 0 and 4 and 5 on side 1, and
// unit 3 has type 9 where the others have 4. So units 1 and 2 alone share both side and type with
// unit 0.
class UnitEditor : public Editors {
  protected:
    void SetUp() override {
        Editors::SetUp();
        WriteWeaponFile(folder);
        std::memset(gWeaponTable, 0, sizeof gWeaponTable);
        for (int16_t u = 0; u < 6; ++u) {
            UnitRecord& r = PutUnit(u, u < 4 ? 0 : 1, 1, int16_t(5 + u), 5);
            r.unitType = u == 3 ? 9 : 4;
            std::snprintf(r.name, sizeof r.name, "Tank %d", u);
            r.weapon[0] = r.weapon[1] = r.weapon[2] = r.weapon[3] = -1;
            r.leader = kNoUnit;
            r.experience = 60;
            r.keepLoadout = 0;
        }
        gUnitCount = 6;
    }
};

// Plays one long session over the unit page; the trailing number in an Answer is how many
// Backspaces clear the value already shown.
TEST_F(UnitEditor, PromptsKeepTheirRangesAndEscapeKeepsTheValue) {
    UnitRecord& u = gUnit[0];
    u.armour[1][2] = 10;
    u.armour[1][0] = 3;
    u.cost = 120;
    ThenWaitFor(24);
    Snapshot("unit_data_editor");
    Then([] { battleui_test::ExpectGoldenFrame("unit_data_editor"); });
    Then([] { EXPECT_TRUE(Shown("       EDIT UNIT DATA\n")); });
    ThenClickButton(12); // side hull: steel, HEAT, reactive
    // Steel 300 ends as its low byte 44 on both flanks, HEAT 25 goes into the fourth armour value,
    // and reactive 35 ends at 20.
    Answer("300", false, 3);
    Answer("25", false, 3);
    Answer("35", false, 3);
    ThenClickButton(11); // front hull: Escape at every prompt keeps it
    Answer("", true);
    Answer("", true);
    Answer("", true);
    ThenClickButton(20);
    // 1200 is expected to end at the ceiling of 999.
    Answer("1200", false, 4);
    ThenClickButton(18);
    Answer("5", true);
    ThenClickButton(9);
    Answer("7", false, 3);
    ThenClickButton(3); // weapon 1: the list from 100, a refused entry, then entry 3 with its ammunition
    // -2 shows the list from 100, 700 is refused as outside 1 to 249, and 3 picks the Howitzer.
    Answer("-2");
    Answer("700");
    Answer("3");
    // The answers go to HE, AP, smoke rounds and smoke dischargers in turn: 40 stays, -1 becomes
    // 0, 300 becomes 44 and 2 stays. The last two prompts are escaped.
    Answer("40", false, 3);
    Answer("-1", false, 3);
    Answer("300", false, 3);
    Answer("2", false, 3);
    Answer("", true);
    Answer("", true);
    ThenClickButton(4); // weapon 2: Escape keeps the empty slot as it was
    Answer("", true);
    ThenClickButton(2);
    Answer("", true);
    Leave();
    Start();
    // Gives the front hull a known value after the steps are queued, so the three Escapes there
    // can be seen to keep it.
    u.armour[0][0] = u.armour[0][1] = u.armour[0][2] = 50;
    UnitDataEditor(0);
    ExpectSessionDone();
    EXPECT_EQ(int(u.keepLoadout), 1);
    // One side-hull entry must reach both flanks, locations 1 and 2, and replace the unequal
    // values 3 and 10 set at the start.
    for (int loc : {1, 2})
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(int(u.armour[loc][s]), 44) << loc << "," << s;
    EXPECT_EQ(int(u.armour[1][3]), 25);
    EXPECT_EQ(int(u.armour[2][3]), 25);
    EXPECT_EQ(int(u.reactive[1]), 20);
    EXPECT_EQ(int(u.reactive[2]), 20);
    EXPECT_EQ(int(u.armour[0][0]), 50) << "Escape keeps the front hull";
    EXPECT_EQ(int(u.cost), 999);
    EXPECT_EQ(int(u.experience), 60);
    EXPECT_EQ(int(u.radio), 7);
    EXPECT_TRUE(Shown("Weapon ID must be 1 to 249"));
    ASSERT_GE(int(u.weapon[0]), 0);
    // weapon holds an index into gWeaponTable while weaponEntry holds the OOB slot, here 3, so the
    // weapon is checked by name.
    EXPECT_STREQ(gWeaponTable[u.weapon[0]].name, "Howitzer");
    EXPECT_EQ(int(u.weaponActive[0]), 1);
    EXPECT_EQ(int(u.weaponEntry[0]), 3);
    EXPECT_EQ(int(u.ammo[0][kAmmoHE]), 40);
    EXPECT_EQ(int(u.ammo[0][kAmmoAP]), 0);
    EXPECT_EQ(int(u.smokeAmmo), 44);
    EXPECT_EQ(int(u.smokeDischargers), 2);
    EXPECT_EQ(int(u.weapon[1]), -1);
    EXPECT_STREQ(u.name, "Tank 0");
}

// Copies unit 0 and checks who receives what: units 1 and 2 take the name, speed, armour and the
// active weapon, while units 3 and 4 must not take its speed.
TEST_F(UnitEditor, CloneReachesOnlyTheSameSideAndTypeAndOnlyActiveSlots) {
    UnitRecord& s = gUnit[0];
    s.weapon[0] = 2;
    s.weaponActive[0] = 1;
    s.weaponEntry[0] = 3;
    s.weapon[1] = 5;
    s.weaponActive[1] = 0; // knocked out of use: not handed on as a weapon
    s.speed = 33;
    s.armour[4][1] = 70;
    s.experience = 99;
    gUnit[2].experience = 10;
    CopyUnitToSameType(0);
    for (int16_t n : {1, 2}) {
        EXPECT_EQ(int(gUnit[n].speed), 33) << n;
        EXPECT_EQ(int(gUnit[n].armour[4][1]), 70) << n;
        EXPECT_EQ(int(gUnit[n].weapon[0]), 2) << n;
        EXPECT_EQ(int(gUnit[n].weaponActive[0]), 1) << n;
        EXPECT_EQ(int(gUnit[n].weapon[1]), -1) << n;
        EXPECT_EQ(int(gUnit[n].weaponActive[1]), 0) << n;
        EXPECT_EQ(int(gUnit[n].weaponActive[2]), 0) << n;
        EXPECT_EQ(int(gUnit[n].keepLoadout), 1) << n;
        EXPECT_STREQ(gUnit[n].name, "Tank 0");
    }
    EXPECT_EQ(int(gUnit[2].experience), 10) << "experience is not copied";
    EXPECT_NE(int(gUnit[3].speed), 33) << "another type";
    EXPECT_NE(int(gUnit[4].speed), 33) << "the other side";
    EXPECT_STREQ(gUnit[4].name, "Tank 4");
}

// Picks a weapon when the table has no room for it.
TEST_F(UnitEditor, AFullWeaponTableLeavesTheSlotEmptyAndSaysSo) {
    for (int w = 0; w < kWeaponSlots; ++w) {
        gWeaponTable[w].inUse = 1;
        // The remainder keeps each key between 60000 and 64999, within 16 bits.
        gWeaponTable[w].key = uint16_t(60000 + w % 5000);
    }
    // The slot starts with an active weapon, so the checks show that it is emptied and not merely
    // left alone.
    gUnit[0].weapon[0] = 1;
    gUnit[0].weaponActive[0] = 1;
    ThenClickButton(3);
    Answer("3");
    Leave();
    Start();
    UnitDataEditor(0);
    ExpectSessionDone();
    EXPECT_EQ(int(gUnit[0].weapon[0]), -1);
    EXPECT_EQ(int(gUnit[0].weaponActive[0]), 0);
    EXPECT_TRUE(Shown("The weapon table is full - the slot stays empty"));
    std::memset(gWeaponTable, 0, sizeof gWeaponTable);
}

// 245 is the highest value and 5 the lowest. 7 and 9 are not lowered, because a step of five would
// take them to 2 and 4, below the lowest.
TEST(ObjectiveValues, StepsOfFiveWithinTheirLimits) {
    struct Case {
        uint8_t value, raised, lowered;
    } cases[] = {{240, 245, 235}, {245, 245, 240}, {10, 15, 5}, {5, 10, 5}, {7, 12, 7}, {9, 14, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedObjectiveValue(c.value), c.raised) << int(c.value);
        EXPECT_EQ(LoweredObjectiveValue(c.value), c.lowered) << int(c.value);
    }
}

// The second argument allows wrapping. With units 2, 4 and 8 in use, 8 leads back to 2, or to -1
// when wrapping is off.
TEST(ReviewUnits, NextGoesByIndexAndWraps) {
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 9;
    EXPECT_EQ(NextUnitInUse(0, true), -1) << "none in use";
    gUnit[4].inUse = 1;
    EXPECT_EQ(NextUnitInUse(4, true), 4) << "the only one";
    gUnit[2].inUse = gUnit[8].inUse = 1;
    EXPECT_EQ(NextUnitInUse(4, true), 8);
    EXPECT_EQ(NextUnitInUse(8, true), 2) << "from the highest to the lowest";
    EXPECT_EQ(NextUnitInUse(8, false), -1);
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
}

} // namespace
