// The unit data screen and its rebuild twin driven as a player would: renaming, the weapon and
// discharger switches, the armour views, the data sheet, a helicopter's climb and descent with their
// costs in battle and before the first turn, the refused landing, the kill icons, what a unit of the
// other side shows, records whose links point outside the tables, and the summary panel of an armed
// fixed-wing aircraft. Frames of a tank, a rifle squad and a helicopter at 640 and 1024 wide.
#include "game/unitinfo/unitscreens_fixture.h"

#include "game/unitinfo/unitdatascreen.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/forces/oobentries.h"
#include "game/forces/transport.h"
#include "game/forces/unitsfixture.h"

namespace {

using namespace unitinfo_test;

// These nation numbers select the file in LoadOobFile and also go into gScenario.nation for sides
// 0 and 1, so both uses have to agree.
constexpr int16_t kUs = 12, kSoviet = 11;
// Slots in gUnit and gLoc. They must stay distinct, and the passenger test uses slots 10 to 13 so
// that it doesn't overwrite any of them.
constexpr int16_t kTank = 3, kSquad = 4, kHeli = 5, kEnemy = 6, kPlane = 7;

// Searches whichever nation's file is loaded in gOobImage, so LoadOobFile for the right nation has
// to come first. The search starts at entry 1. Up to 15 characters are compared including the
// terminator, so a short name such as "T-55" does not match a longer one that starts with it.
int16_t EntryNamed(const char* name) {
    for (int e = 1; e < kOobUnitEntries; ++e)
        if (std::strncmp(GetOobUnit(gOobImage, e).name, name, 15) == 0) return int16_t(e);
    // A missing name fails the test but still returns 1, an index inside the table, so the caller
    // can go on.
    ADD_FAILURE() << "no entry " << name;
    return 1;
}

// Builds a small battle with one unit of each kind the screen treats differently, then plays
// queued input steps against the real screen functions. Tests change gUnit, gLeader and gScenario
// directly before a run and read the same records afterwards.
class UnitData : public UnitScreens {
  protected:
    // The order matters: the battle is reset before the scenario is filled in, and a nation's file
    // is loaded before any unit is made from it, because Make looks names up in the loaded file.
    void SetUp() override {
        UnitScreens::SetUp();
        gKfFont6 = Font("kffont6.dat");
        gActMenuShapes = static_cast<uint8_t*>(LoadGraphicsFile("actmenu.shp"));
        ASSERT_TRUE(gKfFont6 && gActMenuShapes);
        ResetBattle();
        gScenario.nation[0] = uint8_t(kUs);
        gScenario.nation[1] = uint8_t(kSoviet);
        gScenario.month = 5;
        gScenario.year = 85;
        gScenario.season = kSeasonSummer;
        gScenario.region = 2;
        gScenario.turn = 3;
        gEditorMode = 0;
        gCurrentPlayer = 0;
        gRangeCode = 2;
        // Any number other than kNoUnit would do: the altitude tests look for 7 to see that the
        // undo was kept and for kNoUnit to see that it was ended.
        gUndoMove.unit = 7;
        ASSERT_NE(LoadOobFile(kUs), nullptr);
        Make(kTank, "M4A3E8 Sherman", 0, 10, 10);
        Make(kSquad, "Rifle Squad 85", 0, 11, 10);
        Make(kHeli, "UH-1 Huey", 0, 12, 10);
        Make(kPlane, "F-51 Mustang", 0, 13, 10);
        // The helicopter starts airborne at low altitude with 40 movement points and none spent,
        // so one press can take it either up to 2 or down to 0.
        gUnit[kHeli].flying = 1;
        gUnit[kHeli].altitude = 1;
        gUnit[kHeli].speed = 40;
        gUnit[kHeli].movesUsed = 0;
        // The Soviet file is loaded only while the T-55 is made. The US file is loaded again
        // afterwards, so each test begins with gOobNation equal to kUs.
        ASSERT_NE(LoadOobFile(kSoviet), nullptr);
        Make(kEnemy, "T-55", 1, 20, 20);
        ASSERT_NE(LoadOobFile(kUs), nullptr);
        // Text printed during set-up must not satisfy a later Drawn or Find.
        gPrinted.clear();
    }
    void TearDown() override {
        gKfFont6 = gActMenuShapes = nullptr;
        // gEditorMode is a global that some tests switch on, so it is put back here.
        gEditorMode = 0;
        UnitScreens::TearDown();
    }
    // Makes the unit from the loaded nation's file, then sets both transport links to -1, meaning
    // none, so it starts neither carrying nor carried. A slot may be made again: the season test
    // does so with the tank on each pass.
    static void Make(int16_t unit, const char* name, int16_t side, int16_t x, int16_t y) {
        CreateUnitFromOob(unit, EntryNamed(name), side, true);
        gUnit[unit].firstPassenger = -1;
        gUnit[unit].carriedBy = -1;
        gLoc[unit].owner = uint16_t(side);
        PlaceObject(unit, x, y);
    }
    // Runs the screen on the steps; the last step must leave it.
    static uint8_t Run(int16_t unit, std::vector<std::function<void()>> steps, bool core = false) {
        // The steps are queued first because the screen call does not return until one of them
        // closes it.
        PlaySteps(std::move(steps));
        const uint8_t changed = core ? CoreUnitDataScreen(unit) : UnitDataScreen(unit);
        // Catches a screen that closed early and left steps unplayed; without this, checks placed
        // inside those steps would be skipped unnoticed.
        EXPECT_EQ(gNextStep, gSteps.size()) << "every step ran";
        return changed;
    }
    // The text is captured by value because the step runs long after this function has returned.
    static std::function<void()> Type(const std::string& text) {
        // One key per pass of the line editor's loop, as a typist would.
        return [text] {
            for (char c : text) {
                sc::TypeText(std::string(1, c));
                sc::Wait(20);
            }
        };
    }
    static std::function<void()> Escape() { return KeyPress(winsys::VK_ESCAPE); }
};

TEST_F(UnitData, RenamesTheUnitAndItsLeaderAndEscapeKeepsTheName) {
    // A known old name makes sure that the name checked at the end came from the typing.
    std::strcpy(gUnit[kTank].name, "Old Name");
    const uint16_t leader = gUnit[kTank].leader;
    // The leader number indexes gLeader below, so it is checked against the table size first.
    ASSERT_LT(leader, kLeaderSlots);
    std::string prompt;
    // The prompt is looked for between the typing and Return, while the line editor is still open.
    // Of the two Escapes at the end, the first abandons "Lost" in the editor and the second closes
    // the screen.
    const uint8_t changed =
        Run(kTank, {Click(1), Type("Bulldog 16 chars!"), KeyPress(winsys::VK_RETURN), Click(2), Type("Smith"),
                    [&] { prompt = Find("New Leader Name : Smith") ? "seen" : "missing"; },
                    KeyPress(winsys::VK_RETURN), Click(1), Type("Lost"), Escape(), Escape()});
    EXPECT_EQ(changed, 0);
    // "Bulldog 16 chars!" has 17 characters, so the last two, "s!", are dropped.
    EXPECT_STREQ(gUnit[kTank].name, "Bulldog 16 char") << "at most 15 characters, Escape keeps it";
    EXPECT_STREQ(gLeader[leader].name, "Smith");
    EXPECT_EQ(prompt, "seen");

    // A vehicle crew keeps its name; its leader can still be renamed.
    gUnit[kSquad].oobEntry = kCrewEntry;
    std::strcpy(gUnit[kSquad].name, "Crew");
    const uint16_t crewLeader = gUnit[kSquad].leader;
    ASSERT_LT(crewLeader, kLeaderSlots);
    // Starts as true so that the check below passes only if the step ran and found no prompt. The
    // log is cleared next because the first run has already printed "New Unit Name".
    bool asked = true;
    gPrinted.clear();
    Run(kSquad, {Click(1), [&] { asked = Find("New Unit Name") != nullptr; }, Click(2), Type("Jones"),
                 KeyPress(winsys::VK_RETURN), Escape()});
    EXPECT_FALSE(asked);
    EXPECT_STREQ(gUnit[kSquad].name, "Crew");
    EXPECT_STREQ(gLeader[crewLeader].name, "Jones");
}

// The armour diagram of a winter and of a desert battle shows the unit's picture in its seasonal
// paint (the sample tank's whitewash and sand icons), as the map draws it, not another icon's.
TEST_F(UnitData, TheArmourDiagramOfAWinterAndADesertBattleShowsTheUnitsPicture) {
    // Pixels of the sample icons' hull paints in the frame the screen shows.
    constexpr uint8_t kOliveHull = 99, kWhitewashHull = 76, kSandHull = 53;
    struct Season {
        uint8_t season, region;
        const char* name;
    };
    // For each season, the number of pixels of each palette index in the last frame. A colour that
    // never appears reads as 0.
    std::map<std::string, std::map<uint8_t, int>> counts;
    for (const Season& s : {Season{kSeasonSummer, 2, "summer"}, Season{kSeasonWinter, 2, "winter"},
                            Season{kSeasonDesert, 2, "desert"}}) {
        gScenario.season = s.season;
        gScenario.region = s.region;
        // The tank is made again after the season is set, so it is not left over from the previous
        // season's pass.
        Make(kTank, "M4A3E8 Sherman", 0, 10, 10);
        auto& c = counts[s.name];
        Run(kTank, {[&c, s] {
                        EXPECT_FALSE(testkit::SaveLastFrame(std::string("unit_data_") + s.name).empty());
                        const sc::Frame* f = sc::LastFrame();
                        // Inside a step this leaves only the lambda, so the queued Escape still
                        // closes the screen.
                        ASSERT_NE(f, nullptr);
                        for (uint8_t p : f->pixels)
                            ++c[p];
                    },
                    Escape()});
    }
    // The same palette index may occur elsewhere on the screen, so each hull colour is compared
    // with its count in another season. The margin of 200 pixels keeps small differences from
    // passing as a repainted hull.
    EXPECT_GT(counts["winter"][kWhitewashHull], counts["summer"][kWhitewashHull] + 200)
        << "the whitewashed hull";
    EXPECT_GT(counts["desert"][kSandHull], counts["summer"][kSandHull] + 200) << "the sand-painted hull";
    EXPECT_GT(counts["summer"][kOliveHull], counts["winter"][kOliveHull] + 200) << "the olive hull of summer";
}

TEST_F(UnitData, SwitchesWeaponsDischargersAndArmourViews) {
    UnitRecord& u = gUnit[kTank];
    // A negative weapon number is an empty slot, and item 12 switches the weapon in slot 2, so
    // that slot must be filled.
    ASSERT_GE(int(u.weapon[2]), 0) << "the Sherman has three weapons";
    u.weaponActive[0] = u.weaponActive[1] = u.weaponActive[2] = 1;
    u.smokeDischargers = 2;
    u.dischargersHeld = 0;
    std::vector<std::string> views;
    std::string help;
    // Reads the label of item 51 at the moment the step runs. The first reading is taken before
    // any press of 51 and the fourth after three presses, which shows that the three views come
    // round to the first.
    auto view = [&] { views.push_back(Label(51)); };
    // Items 10 to 12 switch weapon slots 0 to 2, item 50 holds or frees the dischargers and item
    // 51 changes the armour view. Slot 2 is pressed twice and so ends where it began, at 1.
    const uint8_t changed = Run(kTank, {Click(10), Click(12), Click(12), Click(11), Click(50),
                                        [&] {
                                            MenuItem* item = MenuFindItem(&gScreenMenu, 50);
                                            help = item && item->selected ? "pressed" : "free";
                                        },
                                        view, Click(51), view, Click(51), view, Click(51), view, Escape()});
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(int(u.weaponActive[0]), 0);
    EXPECT_EQ(int(u.weaponActive[1]), 0);
    EXPECT_EQ(int(u.weaponActive[2]), 1) << "pressed twice";
    EXPECT_EQ(int(u.dischargersHeld), 1);
    EXPECT_EQ(help, "pressed");
    EXPECT_EQ(views, (std::vector<std::string>{"Steel Armour", "Anti-HEAT Armour", "Reactive Armour",
                                               "Steel Armour"}));

    // A second press frees the dischargers; a switched-off weapon shows pressed with its help.
    std::string weaponHelp;
    // Carries on from the records the first run left: the dischargers are held, so one press frees
    // them, and weapon 0 is already off, so hovering over it shows the inactive help.
    Run(kTank, {Click(50), Hover(10), [&] { weaponHelp = Find("76mm M1A2 inactive") ? "inactive" : "?"; },
                Escape()});
    EXPECT_EQ(int(u.dischargersHeld), 0);
    EXPECT_EQ(weaponHelp, "inactive");
}

TEST_F(UnitData, InformationShowsTheSheetOfTheUnitsOwnNationAndPutsTheLoadedFileBack) {
    ASSERT_NE(LoadOobFile(kSoviet), nullptr);
    bool sheet = false;
    int16_t nationDuring = -1;
    // The second step loads the US file while the Soviet tank's screen is open. The sheet
    // therefore has to switch to the Soviet file and back: US before the press, Soviet while the
    // sheet shows, US after it closes. The 'x' closes the sheet and Escape closes the screen.
    Run(kEnemy, {[&] { ASSERT_EQ(gOobNation, kSoviet) << "the screen loads the side's nation"; },
                 [&] { ASSERT_NE(LoadOobFile(kUs), nullptr); }, Click(25),
                 [&] {
                     sheet = Drawn("T-55");
                     nationDuring = gOobNation;
                 },
                 KeyPress('x'), Escape()});
    EXPECT_TRUE(sheet);
    EXPECT_EQ(nationDuring, kSoviet);
    EXPECT_EQ(gOobNation, kUs) << "the nation loaded before the sheet";
}

// One press of a helicopter's altitude buttons, from a start state, in battle or before it.
struct AltitudeCase {
    const char* what;
    int16_t turn;
    uint8_t editor;
    int16_t altitude;
    // used goes into movesUsed, so speed minus used is what the helicopter has left to spend.
    uint8_t speed, used;
    uint32_t hexFlags;
    // 100 climbs and 200 descends.
    int16_t button;
    int16_t altitudeAfter;
    int usedAfter, hexesAfter;
    uint8_t changed;
};

TEST_F(UnitData, AltitudeRulesAndTheirCosts) {
    // With speed 40 and 4 spent, climbing to low costs 40 / 2 = 20 and gives 24, and climbing to
    // high costs 10 and gives 14. Landing sets the points spent to the full 40 instead of adding a
    // cost. With 31 spent, 9 are left, so the climb fails yet still reports a change; with 30
    // spent, exactly 10 are enough. In turn 0 or in the editor nothing is charged and no hex is
    // counted.
    const AltitudeCase cases[] = {
        {"climb to low in battle: half the speed", 3, 0, 0, 40, 4, 0, 100, 1, 24, 1, 1},
        {"climb to high in battle: ten", 3, 0, 1, 40, 4, 0, 100, 2, 14, 1, 1},
        {"nine points left: no climb, still changed", 3, 0, 1, 40, 31, 0, 100, 1, 31, 0, 1},
        {"ten points left climb", 3, 0, 1, 40, 30, 0, 100, 2, 40, 1, 1},
        {"high cannot climb", 3, 0, 2, 40, 0, 0, 100, 2, 0, 0, 1},
        {"descend from high in battle: one", 3, 0, 2, 40, 4, 0, 200, 1, 5, 1, 1},
        {"landing in battle spends the move", 3, 0, 1, 40, 4, 0, 200, 0, 40, 1, 1},
        {"landing among trees refused", 3, 0, 1, 40, 4, kHexTrees, 200, 1, 4, 0, 0},
        {"landing on a stream refused", 3, 0, 1, 40, 4, kHexStream, 200, 1, 4, 0, 0},
        {"landing on a stone building refused", 3, 0, 1, 40, 4, kHexBuilding, 200, 1, 4, 0, 0},
        {"landing on a wooden building refused", 3, 0, 1, 40, 4, kHexWoodenBuilding, 200, 1, 4, 0, 0},
        {"landing on water refused", 3, 0, 1, 40, 4, kHexWater, 200, 1, 4, 0, 0},
        {"landed cannot descend", 3, 0, 0, 40, 4, 0, 200, 0, 4, 0, 0},
        {"deployment climb is free", 0, 0, 1, 40, 35, 0, 100, 2, 35, 0, 1},
        {"deployment descent is free", 0, 0, 2, 40, 35, 0, 200, 1, 35, 0, 1},
        {"deployment landing is free", 0, 0, 1, 40, 35, 0, 200, 0, 35, 0, 1},
        {"editor climb in a battle turn is free", 3, 1, 0, 40, 35, 0, 100, 1, 35, 0, 1},
    };
    for (const AltitudeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The same helicopter serves every case, so each field a press can alter is set again
        // here, along with the undo and the text log.
        UnitRecord& u = gUnit[kHeli];
        gScenario.turn = c.turn;
        gEditorMode = c.editor;
        u.altitude = c.altitude;
        u.speed = c.speed;
        u.movesUsed = c.used;
        u.hexesMoved = 0;
        // Overwrites all the flags of the helicopter's hex, so terrain from the previous case does
        // not linger; 0 allows landing.
        HexAt(gLoc[kHeli].x, gLoc[kHeli].y)->flags = c.hexFlags;
        gUndoMove.unit = 7;
        gPrinted.clear();
        const uint8_t changed = Run(kHeli, {Click(c.button), Escape()});
        EXPECT_EQ(int(u.altitude), c.altitudeAfter);
        EXPECT_EQ(int(u.movesUsed), c.usedAfter);
        EXPECT_EQ(int(u.hexesMoved), c.hexesAfter);
        EXPECT_EQ(changed, c.changed);
        // This works because the table gives terrain flags only to the landing cases that are
        // refused. A new case with flags and another outcome would need its own field for the
        // message.
        EXPECT_EQ(Drawn("<<<YOU CANNOT LAND HERE>>>"), c.hexFlags != 0);
        EXPECT_EQ(int(gUndoMove.unit), 7) << "the battle screen keeps the undo";
    }
}

// The result covers the whole visit to the screen: the climb sets it to 1, and the refused
// landing, which alone would give 0, must not clear it.
TEST_F(UnitData, ARefusedLandingKeepsTheChangeOfAnEarlierClimb) {
    UnitRecord& u = gUnit[kHeli];
    u.altitude = 0;
    HexAt(gLoc[kHeli].x, gLoc[kHeli].y)->flags = kHexTrees;
    EXPECT_EQ(Run(kHeli, {Click(100), Click(200), Escape()}), 1);
    EXPECT_EQ(int(u.altitude), 1);
    EXPECT_TRUE(Drawn("<<<YOU CANNOT LAND HERE>>>"));
}

TEST_F(UnitData, TheRebuildTwinClimbEndsTheUndoAndShowsFewerControls) {
    UnitRecord& u = gUnit[kHeli];
    u.movesUsed = 35; // too few points to climb: the undo ends anyway
    std::vector<int> ids;
    // The ids are gathered while the screen is open, since they describe the menu shown at that
    // moment.
    const uint8_t changed = Run(kHeli, {[&] { ids = MenuIds(); }, Click(100), Escape()}, true);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(int(u.altitude), 1);
    EXPECT_EQ(int(gUndoMove.unit), int(kNoUnit));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 25), 0) << "no Information";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 51), 0) << "no armour view item";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 100), 1);
    EXPECT_FALSE(Drawn("EW ")) << "no electronic-warfare row";

    // Before the first turn the climb is free and the undo stays.
    gScenario.turn = 0;
    gUndoMove.unit = 7;
    Run(kHeli, {Click(100), Escape()}, true);
    EXPECT_EQ(int(u.altitude), 2);
    EXPECT_EQ(int(gUndoMove.unit), 7);
}

TEST_F(UnitData, AUnitOfTheOtherSideShowsOnlyTheFrameAndButtons) {
    // The helicopter belongs to side 0, so making side 1 the current player turns it into a unit
    // of the other side.
    gCurrentPlayer = 1;
    std::vector<int> ids;
    Run(kHeli, {[&] { ids = MenuIds(); }, Escape()});
    // Compares the whole list in order, so an extra item or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(ids, (std::vector<int>{9999, 25, 100, 200}));
    EXPECT_FALSE(Drawn("Unit Class"));
    EXPECT_FALSE(Drawn("Kills"));
    EXPECT_TRUE(Drawn("Low altitude"));

    // In the editor, and on the rebuild screen, every unit shows in full.
    for (bool core : {false, true}) {
        // The editor is on only for the ordinary screen. For the rebuild screen it is off, so the
        // full display there comes from that screen alone, with player 1 still current.
        gEditorMode = core ? 0 : 1;
        gPrinted.clear();
        Run(kHeli, {[&] { ids = MenuIds(); }, Escape()}, core);
        EXPECT_TRUE(Drawn("Unit Class")) << core;
        // Item 1 renames the unit, and it was missing from the restricted list above.
        EXPECT_EQ(ids.front(), 1) << core;
    }
}

TEST_F(UnitData, WeaponRowsAndRangesByTheRangeSetting) {
    UnitRecord& u = gUnit[kTank];
    const int16_t w = u.weapon[0];
    ASSERT_GE(int(w), 0);
    // A stored range of 20 prints as 1000 in both yards and metres, 50 for each unit, while code 2
    // prints the stored number itself.
    gWeaponTable[w].range = 20;
    // 7, 8 and 77 differ, so each can be told apart when the texts of a row are searched.
    u.ammo[0][kAmmoSabot] = 7;
    u.ammo[0][kAmmoHEAT] = 8;
    u.ammo[2][kAmmoSabot] = 77;
    u.slotHit[1] = 1; // knocked out
    u.weapon[3] = -1;
    const std::pair<int, const char*> codes[] = {{0, "1000 yd\n"}, {1, "1000 m\n"}, {2, "20\n"}};
    for (const auto& [code, text] : codes) {
        gRangeCode = int16_t(code);
        // Cleared on every pass, so a range text cannot come from an earlier setting. After the
        // loop the log holds one drawing only, which the count of dashes below depends on.
        gPrinted.clear();
        Run(kTank, {Escape()});
        EXPECT_TRUE(Drawn(text)) << code;
    }
    // The length is capped at 15 because the name field may be filled without a terminator.
    const Printed* first = Find(std::string(gWeaponTable[w].name, strnlen(gWeaponTable[w].name, 15)));
    ASSERT_NE(first, nullptr);
    // Texts printed at the same height form one row, so the ammunition is tied to this weapon and
    // not to another line.
    const std::vector<std::string> row = TextsAt(first->y);
    EXPECT_NE(std::find(row.begin(), row.end(), "7"), row.end()) << "slot 0 shows sabot";
    EXPECT_NE(std::find(row.begin(), row.end(), "8"), row.end()) << "and HEAT";
    int dashes = 0;
    for (const Printed& p : gPrinted)
        dashes += p.text == "  -\n";
    EXPECT_EQ(dashes, 2) << "the knocked-out and the empty slot";
    const int16_t third = u.weapon[2];
    ASSERT_GE(int(third), 0);
    const Printed* other = Find(std::string(gWeaponTable[third].name, strnlen(gWeaponTable[third].name, 15)));
    ASSERT_NE(other, nullptr);
    const std::vector<std::string> thirdRow = TextsAt(other->y);
    EXPECT_EQ(std::find(thirdRow.begin(), thirdRow.end(), "77"), thirdRow.end()) << "only slot 0 shows sabot";
}

TEST_F(UnitData, KillIconsByHundredsTensAndOnesClippedAboveTheButtons) {
    const uint16_t leader = gUnit[kTank].leader;
    std::vector<uint8_t> none, some, many;
    // Returns a step that copies x 360 to 639 and y 0 to 479 of pane 5 row by row, 280 pixels to a
    // row. The vector is held by reference and must outlive the run.
    auto grab = [](std::vector<uint8_t>& out) {
        return [&out] {
            out.clear();
            for (int y = 0; y < 480; ++y)
                for (int x = 360; x < 640; ++x)
                    out.push_back(uint8_t(gfx::GetPixel(gPanes[5], x, y)));
        };
    };
    int16_t kills = 0;
    gLeader[leader].kills = 0;
    // The run with no kills gives the picture the others are compared with, and also the height of
    // the "Kills:" line, from which the icon rows are measured.
    Run(kTank, {grab(none), [&] { kills = Find("Kills:") ? Find("Kills:")->y : -1; }, Escape()});
    ASSERT_GT(kills, 0);
    gLeader[leader].kills = 123;
    Run(kTank, {grab(some), Escape()});
    gLeader[leader].kills = 50000;
    Run(kTank, {grab(many), Escape()});

    const uint32_t size = ImageSize(gActMenuShapes);
    // Frame 10 is the icon for both hundreds and tens, frame 5 the one for ones. The extent holds
    // the width in its upper 16 bits and the height in its lower 16.
    const uint32_t big = gfx::ShapeFrameExtent(gActMenuShapes, size, 10);
    const uint32_t small = gfx::ShapeFrameExtent(gActMenuShapes, size, 5);
    const int bw = int(big >> 16), bh = int(big & 0xFFFF), sw = int(small >> 16), sh = int(small & 0xFFFF);
    const int top = kills + FontLineHeight(gFont1) + 2;
    // True if at least one pixel of the rectangle differs from the picture without kills. The
    // rectangle must stay within x 360 to 639, because x - 360 is used as the column.
    auto differs = [&](const std::vector<uint8_t>& a, int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (a[size_t(y * 280 + x - 360)] != none[size_t(y * 280 + x - 360)]) return true;
        return false;
    };
    // One hundred, then two tens on the next band, then three ones.
    EXPECT_TRUE(differs(some, 372, top, bw, bh));
    // 123 kills give one hundred, two tens and three ones. Each row is also checked one place past
    // its last icon, so a surplus icon fails.
    EXPECT_FALSE(differs(some, 372 + bw + 2, top, bw, bh));
    const int tens = top + bh + 2;
    EXPECT_TRUE(differs(some, 372, tens, bw, bh));
    EXPECT_TRUE(differs(some, 372 + bw + 2, tens, bw, bh));
    EXPECT_FALSE(differs(some, 372 + 2 * (bw + 2), tens, bw, bh));
    const int ones = tens + bh + 2;
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(differs(some, 372 + k * (sw + 1), ones, sw, sh)) << k;
    EXPECT_FALSE(differs(some, 372 + 3 * (sw + 1), ones, sw, sh));
    // Fifty thousand kills fill the column down to the buttons and no further.
    EXPECT_TRUE(differs(many, 372, 390 - bh, bw, bh));
    // 398 + 82 = 480, so this covers the strip from the buttons to the bottom of the copied area.
    EXPECT_FALSE(differs(many, 360, 398, 280, 82));
}

TEST_F(UnitData, BadgeFramesByExperience) {
    // 49 and 50 lie on either side of a step, so a limit moved by one would show there.
    const std::pair<int, int> cases[] = {{49, 6}, {50, 7}, {80, 8}, {100, 9}};
    for (const auto& [experience, frame] : cases) {
        gUnit[kTank].experience = uint8_t(experience);
        std::vector<uint8_t> shown, expected;
        // Copies the 24 by 24 square at 284, 58, draws the expected frame over it and copies it
        // again. If the screen had already drawn that frame there, the second drawing changes
        // nothing.
        Run(kTank, {[&] {
                        for (int y = 58; y < 82; ++y)
                            for (int x = 284; x < 308; ++x)
                                shown.push_back(uint8_t(gfx::GetPixel(gPanes[5], x, y)));
                        DrawShapeFrame(gPanes[5], gActMenuShapes, int16_t(frame), 284, 58);
                        for (int y = 58; y < 82; ++y)
                            for (int x = 284; x < 308; ++x)
                                expected.push_back(uint8_t(gfx::GetPixel(gPanes[5], x, y)));
                    },
                    Escape()});
        EXPECT_EQ(shown, expected) << experience;
    }
}

TEST_F(UnitData, PassengersAndTheirRows) {
    // Four passengers: three on the first row, the fourth on the next.
    const int16_t riders[] = {10, 11, 12, 13};
    gUnit[kTank].firstPassenger = riders[0];
    for (int k = 0; k < 4; ++k) {
        Make(riders[k], "Rifle Squad 85", 0, 10, 10);
        std::snprintf(gUnit[riders[k]].name, 16, "P%d", k);
        // Links each rider to the next, and the last gets -1 to end the chain. Make resets only
        // the slot it is given, so making the next rider does not break this link.
        gUnit[riders[k]].firstPassenger = int16_t(k < 3 ? riders[k + 1] : -1);
    }
    Run(kTank, {Escape()});
    std::string all;
    for (const Printed& p : gPrinted)
        all += p.text;
    const size_t start = all.find("Passenger: ");
    ASSERT_NE(start, std::string::npos);
    // Cuts the text from the heading through "P3" and its newline, so other uses of the names on
    // the screen don't count.
    const std::string list = all.substr(start, all.find("P3", start) + 3 - start);
    for (const char* part : {"> P0, ", "> P1, ", "> P2\n", "> P3\n"})
        EXPECT_NE(list.find(part), std::string::npos) << part << " in " << list;

    // A chain that loops back on itself stops after twenty.
    gUnit[riders[3]].firstPassenger = riders[0];
    gPrinted.clear();
    Run(kTank, {Escape()});
    int listed = 0;
    for (const Printed& p : gPrinted)
        listed += p.text.find("> P") != std::string::npos;
    EXPECT_EQ(listed, 20);
}

TEST_F(UnitData, LinksOutsideTheTablesAreNotFollowed) {
    UnitRecord& u = gUnit[kTank];
    // Each value from here on is outside its table or negative, and the screen must still draw,
    // answer the Information button and accept a new name.
    u.weapon[0] = 30000;
    u.weapon[1] = -7;
    u.leader = 4000;
    u.firstPassenger = 2000;
    u.side = 9;
    u.unitType = 5000;
    u.hqLink = 200;
    u.carriedBy = 3000;
    // The location's owner stays at side 0 even though the unit's own side field is now 9.
    gLoc[kTank].owner = 0;
    bool drawn = false;
    Run(kTank, {[&] { drawn = Drawn("Unit Class"); }, Click(25), Click(1), Type("A"),
                KeyPress(winsys::VK_RETURN), Escape()});
    EXPECT_TRUE(drawn);
    EXPECT_STREQ(u.name, "A");
    // -1 and kUnitSlots are the first numbers outside either end of the table. No steps are queued
    // for them, so the calls must return 0 without waiting for input.
    EXPECT_EQ(UnitDataScreen(-1), 0);
    EXPECT_EQ(CoreUnitDataScreen(kUnitSlots), 0);

    // A leader of an unknown nation and rank, a carrier and an altitude outside their ranges, and
    // the aircraft's summary panel on the same kind of record.
    UnitRecord& h = gUnit[kHeli];
    gLeader[h.leader].nation = 250;
    gLeader[h.leader].rank = 200;
    h.carriedBy = 3000;
    h.altitude = 7;
    h.weapon[0] = 400;
    Run(kHeli, {Escape()});
    EXPECT_TRUE(Drawn("Unit Class"));
    UnitRecord& p = gUnit[kPlane];
    p.weapon[0] = 30000;
    p.leader = 4000;
    p.oobEntry = 60000;
    p.carriedBy = 3000;
    // Run is not used here: the panel closes on a single key, so one step is enough.
    PlaySteps({KeyPress('x')});
    EXPECT_EQ(CoreUnitDataScreen(kPlane), 0);
    EXPECT_TRUE(Drawn("Kills "));
}

TEST_F(UnitData, ArmedFixedWingAircraftGetTheSummaryPanelOnTheRebuildScreen) {
    gLeader[gUnit[kPlane].leader].kills = 12;
    // The other nation's file is loaded on purpose, so finding kUs afterwards shows that the panel
    // loaded the file of the aircraft's side.
    ASSERT_NE(LoadOobFile(kSoviet), nullptr);
    // Starts as true so that the check fails if the step never runs.
    bool menu = true;
    PlaySteps({[&] { menu = gScreenMenu.firstItem != nullptr && HasButton(9999); }, KeyPress('x')});
    EXPECT_EQ(CoreUnitDataScreen(kPlane), 0);
    EXPECT_EQ(gNextStep, gSteps.size());
    EXPECT_FALSE(menu) << "no screen opens";
    EXPECT_EQ(gOobNation, kUs) << "the side's file is loaded";
    EXPECT_TRUE(Drawn("F-51 Mustang"));
    EXPECT_TRUE(Drawn("WEAPON\n\n"));
    const Printed* kills = Find("Kills ");
    ASSERT_NE(kills, nullptr);
    const std::vector<std::string> row = TextsAt(kills->y);
    // The count is padded to four places, so 12 appears with two spaces before it.
    EXPECT_NE(std::find(row.begin(), row.end(), "  12\n"), row.end());
    EXPECT_TRUE(Drawn("Air ( Fighter-Bomber )\n\n"));
}

TEST_F(UnitData, FramesOfATankARifleSquadAndAHelicopter) {
    // Gives the tank's picture a passenger row, and the leader's 123 kills bring in all three rows
    // of kill icons.
    gUnit[kTank].firstPassenger = kSquad;
    gUnit[kSquad].firstPassenger = -1;
    gLeader[gUnit[kTank].leader].kills = 123;
    gUnit[kTank].smokeDischargers = 2;
    gUnit[kHeli].altitude = 2;
    for (int width : {640, 1024}) {
        // The larger size is set once, on the second pass, so 640 has to stay first in the list.
        if (width == 1024) Size(1024, 768);
        const std::string w = std::to_string(width);
        // One press of item 51 moves from the steel view to the anti-HEAT view, which is the one
        // saved.
        Run(kTank, {Click(51), SaveFrame("unitdata_tank_heat_" + w), Escape()});
        Run(kSquad, {SaveFrame("unitdata_squad_" + w), Escape()});
        Run(kHeli, {Hover(100), SaveFrame("unitdata_helicopter_" + w), Escape()});
    }
}

} // namespace
