// The unit info panel over the map driven as a player would: its summary, the armour diagram only for
// vehicles and fortifications, the empty panel of a hidden unit, the key I with the loaded file put
// back, and the keys and buttons that close it.
#include "game/unitinfo/unitscreens_fixture.h"

#include "game/unitinfo/infopanel.h"

#include <cstring>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/forces/oobentries.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitsfixture.h"

namespace {

using namespace unitinfo_test;

// Plays a user's input into the panel's blocking wait: Run queues the steps, opens the panel, and
// the steps send keys and clicks until one closes it. SetUp makes a tank, a squad and a bunker
// from the Soviet file and then loads the US one, so gOobNation tells whether the data sheet
// changed the file and put it back. Printed texts collect in gPrinted, which has to be cleared
// before a second run is judged by its own texts.
constexpr int16_t kUs = 12, kSoviet = 11;
constexpr int16_t kTank = 3, kSquad = 4, kBunker = 5;

// ADD_FAILURE does not stop the test, so a missing name still returns entry 1 and Make goes on
// with a usable index.
int16_t EntryNamed(const char* name) {
    for (int e = 1; e < kOobUnitEntries; ++e)
        if (std::strncmp(GetOobUnit(gOobImage, e).name, name, 15) == 0) return int16_t(e);
    ADD_FAILURE() << "no entry " << name;
    return 1;
}

class InfoPanel : public UnitScreens {
  protected:
    void SetUp() override {
        UnitScreens::SetUp();
        ResetBattle();
        gScenario.nation[0] = uint8_t(kUs);
        gScenario.nation[1] = uint8_t(kSoviet);
        gScenario.month = 5;
        gScenario.year = 85;
        gScenario.season = kSeasonSummer;
        gScenario.region = 2;
        gEditorMode = 0;
        ASSERT_NE(LoadOobFile(kSoviet), nullptr);
        // EntryNamed searches the file in gOobImage, so the units must be made while the Soviet
        // file is loaded.
        Make(kTank, EntryNamed("T-55"), 1, 10, 10);
        Make(kSquad, EntryNamed("Rifle Squad 46"), 1, 11, 10);
        Make(kBunker, EntryNamed("Rifle Squad 46"), 1, 12, 10);
        gUnit[kBunker].unitClass = kClassFortifications; // a foot class that still has armour
        ASSERT_NE(LoadOobFile(kUs), nullptr);
        gPrinted.clear();
    }
    void TearDown() override {
        gEditorMode = 0;
        UnitScreens::TearDown();
    }
    static void Make(int16_t unit, int16_t entry, int16_t side, int16_t x, int16_t y) {
        // A failed ASSERT here leaves only Make; SetUp carries on with the next unit.
        ASSERT_GT(entry, 0);
        CreateUnitFromOob(unit, entry, side, true);
        gUnit[unit].firstPassenger = -1;
        gUnit[unit].carriedBy = -1;
        gLoc[unit].owner = uint16_t(side);
        PlaceObject(unit, x, y);
    }
    // Opens the panel on the steps; the last step must close it.
    static void Run(int16_t unit, std::vector<std::function<void()>> steps) {
        PlaySteps(std::move(steps));
        DrawUnitInfoPanel(unit);
        // If the panel closed too early, the steps behind the closing one would not have run and
        // gNextStep would fall short.
        EXPECT_EQ(gNextStep, gSteps.size()) << "every step ran";
    }
    static std::function<void()> ClickWith(int button) {
        return [button] { sc::Click(int(OffsetX()) + 320, int(OffsetY()) + 240, button); };
    }
};

TEST_F(InfoPanel, SummaryOfAVehicleAndTheKeyIShowsItsSheet) {
    UnitRecord& u = gUnit[kTank];
    // Empties the last slot, so that a dash row must appear.
    u.weapon[3] = -1;
    u.speed = 14;
    u.men = 4;
    // The step after I runs inside the sheet's wait: the panel has not returned yet.
    int16_t nationDuring = -1;
    Run(kTank,
        {SaveFrame("infopanel_tank_640"), KeyPress('I'), [&] { nationDuring = gOobNation; }, KeyPress('x')});
    const Printed* name = Find("T-55 \n");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 8);
    EXPECT_EQ(name->y, 100);
    EXPECT_TRUE(Drawn("WEAPON\n\n"));
    EXPECT_TRUE(Drawn("  -                  \n")) << "the empty slot";
    const Printed* speed = Find("Speed ");
    ASSERT_NE(speed, nullptr);
    const std::vector<std::string> row = TextsAt(speed->y);
    // The format has one space and then a field of three, so 14 prints with two spaces before it
    // and 4 with three.
    EXPECT_NE(std::find(row.begin(), row.end(), "  14 \n"), row.end());
    const Printed* men = Find("Men ");
    ASSERT_NE(men, nullptr);
    EXPECT_EQ(TextsAt(men->y).back(), "   4 \n");
    EXPECT_TRUE(Drawn(" Track \n\n"));
    EXPECT_TRUE(Drawn("Top ")) << "the armour diagram";
    const Printed* press = Find("\nPress I for more info\n");
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->x, 12);
    EXPECT_EQ(press->ink, 14);
    EXPECT_EQ(nationDuring, kSoviet) << "the unit's own nation for the sheet";
    EXPECT_EQ(gOobNation, kUs) << "the file loaded before the panel";
}

TEST_F(InfoPanel, ArmourDiagramForVehiclesAndFortificationsOnly) {
    Run(kSquad, {KeyPress('x')});
    EXPECT_TRUE(Drawn(" Foot \n\n"));
    EXPECT_FALSE(Drawn("Top "));
    // Without this the squad's Foot text would satisfy the bunker's check.
    gPrinted.clear();
    Run(kBunker, {KeyPress('x')});
    EXPECT_TRUE(Drawn(" Foot \n\n"));
    EXPECT_TRUE(Drawn("Top "));
}

TEST_F(InfoPanel, AHiddenUnitGetsAnEmptyPanelButTheKeyIStillWorks) {
    gLoc[kTank].hidden = 1;
    bool sheet = false, empty = false;
    Run(kTank, {[&] { empty = !Drawn("T-55") && !Drawn("Press I") && !Drawn("WEAPON"); },
                [] { sc::Char('i'); }, [&] { sheet = gOobNation == kSoviet; }, KeyPress('x')});
    EXPECT_TRUE(empty);
    EXPECT_TRUE(sheet);
    EXPECT_EQ(gOobNation, kUs);
    // The editor sees it.
    gEditorMode = 1;
    Drain();
    // The sheet opened above may have printed the name as well, so only texts of the next run may
    // count.
    gPrinted.clear();
    Run(kTank, {KeyPress('x')});
    EXPECT_TRUE(Drawn("T-55 \n"));
}

TEST_F(InfoPanel, KeysAndTheLeftAndRightButtonsCloseItTheMiddleButtonDoesNot) {
    const std::pair<const char*, std::function<void()>> closers[] = {
        {"key", KeyPress('x')}, {"left", ClickWith(0)}, {"right", ClickWith(1)}};
    for (const auto& [what, close] : closers) {
        SCOPED_TRACE(what);
        Drain();
        Run(kTank, {close});
        EXPECT_EQ(gOobNation, kUs) << "no sheet";
        EXPECT_EQ(gClickPending, 0) << "the click does not reach the map";
    }
    bool open = false;
    Drain();
    // If the middle button closed the panel, the second step would not run and open would stay
    // false.
    Run(kTank, {ClickWith(2), [&] { open = true; }, KeyPress('x')});
    EXPECT_TRUE(open);
}

} // namespace
