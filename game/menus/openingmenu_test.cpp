#include "game/menus/openingmenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/battleui/playercontrol.h"
#include "game/battleui/security.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/gendriver.h"
#include "game/campaign/pbemdriver.h"
#include "game/campaign/userdriver.h"
#include "game/campaign/usereditor.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/opfire.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/map/zoomterrain.h"
#include "game/menus/prefscreen.h"
#include "game/menus/savelists.h"
#include "game/setup/newbattle.h"
#include "game/shell/datapaths.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/shapecache.h"
#include "game/shell/sound.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"
#include "screensizes/screensizes.h"
#include "testkit/calllog.h"

namespace {

using namespace screenkit_test;
namespace sc = winsys::scripted;

// Entry i here and entry i of gTextInks belong to the same draw, so the two lists must be filled
// and cleared together.
std::vector<std::string> gTexts; // every text drawn since the last look
std::vector<uint8_t> gTextInks;  // the ink of each of them

void RecordText(gfx::Pane*, int16_t, int16_t, const uint8_t* map, const char* text) {
    // A null text is kept as an empty string, so that the lists stay the same length.
    gTexts.push_back(text ? text : "");
    // Entry 9 of the colour map serves as the ink of the whole text; a draw without a map counts
    // as ink 0.
    gTextInks.push_back(map ? map[9] : 0);
}

// The inks a text was drawn in since the last look, in drawing order.
std::vector<uint8_t> InksOf(const std::string& text) {
    // Whole texts are compared, and a text drawn several times gives one ink per draw, the latest
    // at the back.
    std::vector<uint8_t> inks;
    for (size_t i = 0; i < gTexts.size(); ++i)
        if (gTexts[i] == text) inks.push_back(gTextInks[i]);
    return inks;
}

bool Drawn(const std::string& text) {
    return std::find(gTexts.begin(), gTexts.end(), text) != gTexts.end();
}

// A word of a page, which the pager may have wrapped onto any line.
bool DrawnWord(const std::string& word) {
    for (const std::string& t : gTexts)
        if (t.find(word) != std::string::npos) return true;
    return false;
}

// A shape file of count frames, each a w x h box of one colour.
std::vector<uint8_t> Boxes(int count, int w, int h, uint8_t colour) {
    // One encoded box is copied into every frame, so the count must cover the highest frame number
    // a screen asks for, while the picture itself does not matter.
    std::vector<uint8_t> pixels(size_t(w * h), colour);
    std::vector<gfx::ShapeFileImage> images(size_t(count),
                                            {gfx::EncodeShapeImage(pixels.data(), w, h, size_t(w)), -1});
    return gfx::WriteShapeFile(images);
}

// The slot loaders and turn check the tests start slots with: each logs its call beside the game
// modes' stand-ins and answers as the test says.
bool gLoadResult = false;
int16_t gSecurityCode = 0;
// Fills the globals as a loaded file would have done. It is a plain function pointer and cannot
// capture, so a test that varies the loaded game passes its values through globals.
void (*gAfterLoad)() = nullptr;

// Every entry ends in a space, so expected strings do too: a start of slot 0 reads
// "LoadScenarioSlot(0) PlayerControlScreen(-11) PlayNewBattle ".
void LogCall(const char* name, int slot) {
    gStandInCalls += std::string(name) + "(" + std::to_string(slot) + ") ";
}
bool Loaded() {
    // A load that fails leaves the game state as it was, so gAfterLoad runs on success alone.
    if (gLoadResult && gAfterLoad) gAfterLoad();
    return gLoadResult;
}
bool TestLoadSavedGame(int16_t slot, bool pbem) {
    // The flag goes into the logged name, which lets a test tell a PBEM load from a plain one of
    // the same slot.
    LogCall(pbem ? "LoadSavedGameSlot.pbem" : "LoadSavedGameSlot", slot);
    return Loaded();
}
bool TestLoadScenario(int16_t slot) {
    LogCall("LoadScenarioSlot", slot);
    return Loaded();
}
bool TestLoadTournament(int16_t slot) {
    LogCall("LoadTournamentSlot", slot);
    return Loaded();
}
int16_t TestTurnCheck(int32_t slot) {
    LogCall("CheckPbemTurnSecurity", slot);
    return gSecurityCode;
}

std::string Lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "LINE " + std::to_string(i) + "*";
    return text;
}

class OpeningMenuTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(folder.Write("game data/graphics/trvopen.shp", Boxes(5, 126, 30, 6)));
        ASSERT_TRUE(folder.Write("game data/graphics/BIGLCD2.SHP", Boxes(1, 640, 480, 1)));
        ASSERT_TRUE(folder.Write("game data/graphics/pref.shp", Boxes(26, 24, 24, 3)));
        ASSERT_TRUE(folder.Write("game data/graphics/battle.shp", Boxes(300, 90, 20, 4))); // the editor
        ASSERT_TRUE(folder.Write("scenarios/kfscn000.cmt", std::string("RIVER CROSSING")));
        ASSERT_TRUE(folder.Write("scenarios/kfscn000.txt", std::string("HOLD THE BRIDGE UNTIL DUSK.")));
        ASSERT_TRUE(folder.Write("scenarios/kfscn001.txt", Lines(50)));
        // Every quote has a file with its own number in it, so whichever one the menu picks is
        // found, and two different picks can be told apart.
        for (int q = 1; q <= 100; ++q)
            ASSERT_TRUE(folder.Write("game data/text/endquote" + std::to_string(q) + ".txt",
                                     "QUOTE " + std::to_string(q)));
        gKfFont1 = gKfFont4 = gKfFont7 = gKfFont8 = font_;
        std::memcpy(gGamePalette, gfx::Palette(), sizeof gGamePalette); // the menu uploads it
        // Must follow the writing of the shape file above. Its five frames are enough for the
        // menu; the encyclopaedia test loads a larger set because it needs frames up to 40.
        gMenuBut1Shapes = static_cast<uint8_t*>(LoadWholeFile("game data/graphics/trvopen.shp", nullptr));
        // Turns the display pauses off, so each run of the menu does not sit through the closing
        // quote. The test of the closing sequence turns them on again.
        gDisplayDelays = 0;
        gStandInCalls.clear();
        gLoadResult = false;
        gSecurityCode = 0;
        gAfterLoad = nullptr;
        gMenuLoadSavedGame = TestLoadSavedGame;
        gMenuLoadScenario = TestLoadScenario;
        gMenuLoadTournament = TestLoadTournament;
        gMenuTurnSecurityCheck = TestTurnCheck;
        gMenuPlayNewBattle = [] { StandInLog("PlayNewBattle"); };
        gMenuPlayerControl = [](int16_t mode) { StandInLog("PlayerControlScreen", mode); };
        gGeneratedCampaignDriver = [] { StandInLog("RunGeneratedCampaign"); };
        gLongCampaignDriver = [] { StandInLog("RunLongCampaign"); };
        gMenuUserCampaignEditor = [](int16_t slot) { StandInLog("UserCampaignEditorScreen", slot); };
        gRunUserCampaignCall = [](int16_t slot) { StandInLog("RunUserCampaign", slot); };
        // The PBEM campaign's driver runs for real up to its first screen, which is left at once.
        gPbemCalls.setupScreen = [] {
            StandInLog("PbemCampaignSetupScreen");
            return false;
        };
        gPbemCalls.handOver = [](int16_t side) {
            StandInLog("PbemHandOverScreen", side);
            // False is a hand-over that failed. The driver tries again before it gives up, so one
            // run logs this call three times.
            return false;
        };
        // The organiser of a tournament (phase 222) sets a password, so the menu's wait for it ends.
        gMenuSecurityMenu = [](int16_t side) {
            StandInLog("SecurityMenuScreen", side);
            SetPbemPassword(side, gScenario.phase == 222 ? "x" : "");
        };
        gEmail = {};
        gPBEMMode = 0;
        // The first test expects 99 in one and 0 to 98 in the other, so -1 makes sure that a value
        // left by an earlier test cannot pass for one the menu set.
        VARUzad[3] = VARUzad[24] = -1;
        gTexts.clear();
        gTextInks.clear();
        gTextDrawHook = RecordText;
        // Buttons are placed relative to the centred layout, so the helpers add this offset to
        // every position they click.
        GetCentringOffset(ox, oy);
    }
    void TearDown() override {
        // Taken off first, so that nothing drawn from here on is recorded into the lists.
        gTextDrawHook = nullptr;
        FreeScreenShapes();
        gKfFont1 = gKfFont4 = gKfFont7 = gKfFont8 = nullptr;
        gMenuBut1Shapes = nullptr;
        gDisplayDelays = 1;
        // The real functions go back in, the same ones the pointers are meant to hold outside
        // these tests.
        gMenuLoadSavedGame = LoadSavedGameSlot;
        gMenuLoadScenario = LoadScenarioSlot;
        gMenuLoadTournament = LoadTournamentSlot;
        gMenuTurnSecurityCheck = CheckPbemTurnSecurity;
        gMenuPlayNewBattle = PlayNewBattle;
        gMenuPlayerControl = PlayerControlScreen;
        gMenuUserCampaignEditor = UserCampaignEditorScreen;
        gRunUserCampaignCall = RunUserCampaign;
        gMenuSecurityMenu = SecurityMenuScreen;
        gGeneratedCampaignDriver = RunGeneratedCampaign;
        gLongCampaignDriver = RunLongCampaign;
        gPbemCalls = DefaultPbemCampaignCalls();
        ScreenFixture::TearDown();
    }
    // A button of the menu by its layout position, clicked once the screen is up.
    void Press(int x, int y) {
        // The wait lets the screen opened by the input before it come up; without it the click
        // could meet the screen that is just being left.
        sc::Wait(30);
        // The position is the button's upper left corner; 20 across and 10 down lands well inside
        // a box of 126 by 30.
        sc::Click(ox + x + 20, oy + y + 10);
    }
    void PressRow(int row) {
        sc::Wait(30);
        // Rows are 10 pixels high from y 66 on, and the extra 5 aims at the middle: row 2 is
        // clicked at 66 + 20 + 5 = 91. On the first page of a list the row is also the slot
        // number.
        sc::Click(ox + 130, oy + 66 + 10 * row + 5);
    }
    void PressText(int x, int y) {
        sc::Wait(30);
        // The paging words are smaller than the buttons, so the click lands just 5 pixels inside
        // the corner.
        sc::Click(ox + x + 5, oy + y + 5);
    }
    // Runs a look at the screen as it stands after the input queued so far, then forgets the texts.
    void Look(std::function<void()> fn) {
        sc::Wait(30);
        // The function is copied into the queue and runs inside OpeningMenu, long after Look has
        // returned. Locals it captures by reference must therefore live until the menu call, as
        // those of the test body do.
        sc::Call([fn] {
            fn();
            // Forgetting the texts makes the next look see just what was drawn after this one, so
            // a check that a text is absent means something.
            gTexts.clear();
            gTextInks.clear();
        });
    }
    // Presses the place of EXIT in the main button set. In the campaign set the same place holds
    // CANCEL, so a test that ends there has to press it once more.
    void Exit() { Press(454, 413); }
    static std::string Label(int16_t id) {
        MenuItem* item = MenuFindItem(&gScreenMenu, id);
        // A missing button gives "(none)" instead of a null label, so that it shows up as a plain
        // mismatch in a comparison.
        return item ? item->label : "(none)";
    }
    static bool Offered(int16_t id) { return MenuFindItem(&gScreenMenu, id) != nullptr; }
    static bool RowPressed(int16_t id) {
        MenuItem* item = MenuFindItem(&gScreenMenu, id);
        // Both the pressed look and the selected flag must be set; a row that merely looks pressed
        // does not count.
        return item && (item->state & kItemPressed) && item->selected;
    }

    testkit::TempGameFolder folder;
    // Set in SetUp by GetCentringOffset, and zero until then.
    int32_t ox = 0, oy = 0;
};

// No list button is pressed before the look, so this is the state each run of OpeningMenu begins
// in. Other tests rely on it when they press START at once and expect slot 0.
TEST_F(OpeningMenuTest, FirstDisplayShowsTheScenariosWithTheFirstSelectedAndDescribed) {
    // Counts the looks that really ran. Checks in a look that the queue never reached would be
    // skipped without a failure, so the count is compared after the menu returns.
    int looked = 0;
    Look([&] {
        ++looked;
        EXPECT_TRUE(Drawn("SCENARIO LIST"));
        EXPECT_EQ(Label(kMenuFirstRow), "RIVER CROSSING");
        EXPECT_EQ(Label(kMenuFirstRow + 1), "-- Empty Scenario --");
        EXPECT_TRUE(RowPressed(kMenuFirstRow));
        EXPECT_TRUE(DrawnWord("BRIDGE"));
        EXPECT_FALSE(Offered(kMenuTextMore)) << "a description of one page offers no paging";
        EXPECT_FALSE(Offered(kMenuTextBeginning));
        EXPECT_FALSE(Offered(kMenuPreviousPage));
        // Two scenario files exist, yet there is a next page: empty slots take up rows as well.
        EXPECT_TRUE(Offered(kMenuNextPage));
        const std::vector<std::string> labels = {Label(200), Label(201), Label(202), Label(4),   Label(6),
                                                 Label(100), Label(204), Label(999), Label(998), Label(101)};
        EXPECT_EQ(labels,
                  (std::vector<std::string>{"SAVED GAMES", "SCENARIOS", "CAMPAIGNS", "BATTLE", "EDITOR",
                                            "PREFERENCES", "ENCYCLOPAEDIA", "EXIT", "HELP", "START"}));
        EXPECT_EQ(VARUzad[3], 99);
        // Just the range is checked here, as the value may differ from run to run.
        EXPECT_GE(VARUzad[24], 0);
        EXPECT_LE(VARUzad[24], 98);
        EXPECT_FALSE(testkit::SaveLastFrame("openingmenu_first").empty());
    });
    Exit();
    OpeningMenu();
    EXPECT_EQ(looked, 1);
    EXPECT_EQ(VARUzad[3], 99);
}

// The steps run in one menu session, each starting where the one before left off. The first
// button's label is not tied to the list: the load game list stands under PBEM GAMES after the
// first step, but under TOURNAMENTS after CANCEL, and SCENARIOS moves the label on from SAVED
// GAMES to PBEM GAMES.
TEST_F(OpeningMenuTest, ListButtonsSwitchListsAndCycleTheFirstLabel) {
    struct Step {
        int x, y;             // button pressed
        const char* title;    // list shown after it
        const char* first;    // label of the first button after it
        bool campaignButtons; // the campaign set is shown
    };
    const Step steps[] = {
        {58, 348, "LOAD GAME LIST", "PBEM GAMES", false},
        {58, 348, "PBEM GAME LIST", "TOURNAMENTS", false},
        {58, 348, "TOURNAMENT SCENARIO LIST", "SAVED GAMES", false},
        {190, 348, "SCENARIO LIST", "PBEM GAMES", false},
        {322, 348, "CAMPAIGN LIST", "EDIT CAMPAIGN", true},
        {454, 413, "LOAD GAME LIST", "TOURNAMENTS", false}, // CANCEL leaves the cycle where it was
    };
    int looked = 0;
    for (const Step& s : steps) {
        Press(s.x, s.y);
        // The look runs after this loop has finished, so the step is captured by value and only
        // the counter by reference.
        Look([&looked, s] {
            ++looked;
            EXPECT_TRUE(Drawn(s.title)) << s.title;
            const MenuItem* firstButton = nullptr;
            for (MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
                if (i->x0 == 58 && i->y0 == 348) firstButton = i;
            ASSERT_NE(firstButton, nullptr);
            EXPECT_STREQ(firstButton->label, s.first) << s.title;
            EXPECT_EQ(Offered(kMenuGenerateCampaign), s.campaignButtons) << s.title;
            EXPECT_EQ(Offered(kMenuCancelCampaigns), s.campaignButtons) << s.title;
            EXPECT_EQ(Offered(kMenuBattle), !s.campaignButtons) << s.title;
            // CANCEL takes the place of EXIT in the campaign set, so the menu cannot be left from
            // there directly.
            EXPECT_EQ(Label(kMenuExit), s.campaignButtons ? "(none)" : "EXIT");
            if (s.campaignButtons) {
                EXPECT_EQ(Label(kMenuFirstRow), " ---- Empty campaign ----");
                EXPECT_FALSE(testkit::SaveLastFrame("openingmenu_campaigns").empty());
            }
        });
    }
    Press(454, 348 + 0 * 33); // HELP, answered by the help screen's EXIT
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE);
    Exit();
    OpeningMenu();
    EXPECT_EQ(looked, 6);
}

// A battle's screens leave other inks in the colour maps; the list rows show in the list's own
// inks (240) on every display, and a row keeps them when its selection moves on.
TEST_F(OpeningMenuTest, ListRowsKeepTheListInksWhateverTheScreensBeforeLeft) {
    // Puts other inks into the colour maps before the menu starts, as a battle would have done.
    UseSharedInkTextColours();
    Look([] {
        const std::vector<uint8_t> inks = InksOf("-- Empty Scenario --");
        ASSERT_FALSE(inks.empty());
        for (uint8_t ink : inks)
            EXPECT_EQ(ink, 240);
    });
    Press(58, 348); // the saved games: choosing a row there does not rebuild the screen
    PressRow(2);
    PressRow(3);
    Look([] {
        const std::vector<uint8_t> inks = InksOf("-- Empty Save Game --");
        ASSERT_FALSE(inks.empty());
        EXPECT_EQ(inks.back(), 13) << "the row chosen shows pressed";
        // Searches from the latest draw backwards for an ink other than the pressed 13. That is
        // row 2 being redrawn when row 3 is chosen; had it been drawn in a wrong ink, that ink
        // would be met first.
        const auto left = std::find_if(inks.rbegin(), inks.rend(), [](uint8_t i) { return i != 13; });
        ASSERT_NE(left, inks.rend());
        EXPECT_EQ(*left, 240) << "the row left is drawn in the list's inks again";
    });
    Exit();
    OpeningMenu();
}

// Follows one session through both kinds of paging. Turning the list's page drops the selection
// and with it the description, while turning the description's pages keeps the selected row.
TEST_F(OpeningMenuTest, ListPagesAndDescriptionPages) {
    int looked = 0;
    Press(125, 330); // NEXT
    Look([&] {
        ++looked;
        // A page holds 25 slots, so the second one runs from 025 to 049.
        EXPECT_TRUE(Drawn("025"));
        EXPECT_TRUE(Drawn("049"));
        EXPECT_TRUE(Offered(kMenuPreviousPage));
        EXPECT_FALSE(Offered(kMenuTextMore)) << "paging clears the selection";
    });
    PressText(175, 330); // PREVIOUS
    Look([&] {
        ++looked;
        EXPECT_TRUE(Drawn("000"));
        EXPECT_FALSE(Offered(kMenuPreviousPage));
    });
    PressRow(1); // the scenario with a long description
    Look([&] {
        ++looked;
        EXPECT_TRUE(RowPressed(kMenuFirstRow + 1));
        EXPECT_TRUE(Drawn("LINE 1"));
        EXPECT_TRUE(Offered(kMenuTextMore));
        EXPECT_FALSE(Offered(kMenuTextBeginning));
        EXPECT_FALSE(testkit::SaveLastFrame("openingmenu_long_description").empty());
    });
    // Four presses are more than the 50 lines need. MORE disappears on the last page, so the
    // number of presses does not have to match the page count.
    for (int page = 0; page < 4 && true; ++page)
        PressText(380, 330); // MORE until the end (extra presses hit nothing)
    Look([&] {
        ++looked;
        EXPECT_TRUE(Drawn("LINE 50"));
        // The texts of all pages passed since the last look are still in the list, so this also
        // shows that no press went back to the first page.
        EXPECT_FALSE(Drawn("LINE 1"));
        EXPECT_FALSE(Offered(kMenuTextMore));
        EXPECT_TRUE(Offered(kMenuTextBeginning));
        EXPECT_TRUE(RowPressed(kMenuFirstRow + 1)) << "paging the text keeps the selection";
    });
    PressText(420, 330); // BEGINNING
    Look([&] {
        ++looked;
        EXPECT_TRUE(Drawn("LINE 1"));
        EXPECT_TRUE(Offered(kMenuTextMore));
        EXPECT_TRUE(RowPressed(kMenuFirstRow + 1));
    });
    // Escape leaves many screens but not this one, as long as its shapes are loaded.
    sc::Key(winsys::VK_ESCAPE); // only redraws
    Look([&] {
        ++looked;
        EXPECT_TRUE(Drawn("SCENARIO LIST"));
        EXPECT_TRUE(RowPressed(kMenuFirstRow + 1));
    });
    // No button has a hot key: the initials of BATTLE, EDITOR and EXIT choose nothing.
    for (int key : {int('B'), int('E'), int('X'), int(winsys::VK_RETURN)}) {
        sc::Wait(30);
        sc::Key(key);
    }
    Look([&] {
        ++looked;
        EXPECT_TRUE(RowPressed(kMenuFirstRow + 1));
    });
    Exit();
    OpeningMenu();
    EXPECT_EQ(looked, 7);
    // None of the clicks and keys above may have started a loader or a game mode.
    EXPECT_EQ(gStandInCalls, "");
}

TEST_F(OpeningMenuTest, PreferencesClearsTheSelection) {
    int looked = 0;
    // The first display draws the description of slot 0. Unless it is forgotten here, the check
    // for BRIDGE below would find that old text.
    Look([] {});     // forget the first display
    Press(190, 381); // PREFERENCES, left with Escape
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE);
    Look([&] {
        ++looked;
        EXPECT_FALSE(RowPressed(kMenuFirstRow));
        EXPECT_FALSE(DrawnWord("BRIDGE"));
    });
    // With the selection gone START has no slot to load, so no loader call may appear in the log.
    Press(58, 413); // START with no row: nothing
    Exit();
    OpeningMenu();
    EXPECT_EQ(looked, 1);
    EXPECT_EQ(gStandInCalls, "");
    EXPECT_TRUE(folder.Read("game data/Game Preferences.ini").find("PREF_MUSIC") != std::string::npos)
        << "the preferences screen wrote its file";
}

TEST_F(OpeningMenuTest, EncyclopaediaOpensItsScreenAndComesBack) {
    // The encyclopaedia's buttons are frames 5 and 40 of the button set.
    ASSERT_TRUE(folder.Write("game data/graphics/menubut1.shp", Boxes(45, 96, 24, 6)));
    // Replaces the five-frame set of SetUp, which has no frame 40.
    gMenuBut1Shapes = static_cast<uint8_t*>(LoadWholeFile("game data/graphics/menubut1.shp", nullptr));
    gScenario.nation[0] = 12;
    Press(322, 381);
    int looked = 0;
    Look([&] {
        ++looked;
        EXPECT_TRUE(Drawn("ENCYCLOPAEDIA"));
        EXPECT_TRUE(Offered(199)) << "its EXIT";
    });
    Press(40, 407); // EXIT
    Exit();
    OpeningMenu();
    EXPECT_EQ(looked, 1);
    EXPECT_EQ(gStandInCalls, "");
    // The encyclopaedia must hand the scenario's nation back unchanged, since the menu's state is
    // shared with the games it starts.
    EXPECT_EQ(gScenario.nation[0], 12);
}

// Each case is a separate run of the menu and compares the complete call string, so a missing,
// extra or misplaced call fails. A loader that answers false ends the flow there: the log stops at
// "LoadScenarioSlot(0) ".
TEST_F(OpeningMenuTest, ButtonsDispatchToTheirGameModes) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> presses; // after selecting nothing new: the first row stays
        bool loads;
        std::string calls;
    };
    const Case cases[] = {
        {"battle", {{58, 381}}, false, "PlayNewBattle "},
        {"editor", {{454, 381}, {440, 420}}, false, ""},
        {"scenario start", {{58, 413}}, true, "LoadScenarioSlot(0) PlayerControlScreen(-11) PlayNewBattle "},
        {"scenario that fails to load", {{58, 413}}, false, "LoadScenarioSlot(0) "},
        {"generated campaign", {{322, 348}, {322, 348}}, false, "RunGeneratedCampaign "},
        {"PBEM campaign", {{322, 348}, {190, 348}}, false, "PbemCampaignSetupScreen "},
        {"user campaign editor", {{322, 348}, {58, 348}}, false, "UserCampaignEditorScreen(-1) "},
        {"tournament", {{58, 348}, {58, 348}, {58, 348}}, true, ""}, // shown below
    };
    for (const Case& c : cases) {
        gStandInCalls.clear();
        gLoadResult = c.loads;
        for (auto [x, y] : c.presses)
            Press(x, y);
        // Three presses of the first button lead through saved and PBEM games to the tournament
        // list, where row 3 is slot 3.
        if (std::string(c.what) == "tournament") {
            PressRow(3);
            Press(58, 413);
            sc::Wait(30);
            sc::Call([] {});            // the save list is up a pass after the start
            sc::Key(winsys::VK_ESCAPE); // the PBEM save list, left without saving
        }
        // These cases come back to the menu with the campaign set still showing. The first press
        // on this place cancels it, and the one from Exit then leaves the menu.
        if (c.presses.size() == 2 && c.presses[0].first == 322) Press(454, 413); // CANCEL the campaign set
        Exit();
        OpeningMenu();
        if (std::string(c.what) == "tournament") {
            // A tournament asks for the organiser's password instead of the player control screen,
            // and asks before the battle starts.
            EXPECT_EQ(gStandInCalls, "LoadTournamentSlot(3) SecurityMenuScreen(0) PlayNewBattle ");
            EXPECT_EQ(gPbemSlot, 3);
            EXPECT_EQ(uint16_t(gScenario.securityA), kPendingPasswordMark);
            EXPECT_EQ(int(gScenario.phase), 222);
        } else {
            EXPECT_EQ(gStandInCalls, c.calls) << c.what;
        }
        EXPECT_EQ(gMusicSwitch, 0) << c.what;
    }
}

// The leftovers are set twice, once before the menu opens and once while it is showing, to prove
// that the clearing happens both on opening and again on BATTLE.
TEST_F(OpeningMenuTest, EachGameModeStartsWithoutCountersOrOpFireFilters) {
    // What a game mode left behind: PBEM counters of both players and a unit's overwatch hex.
    auto leftBehind = [] {
        gPbemBlock.loads[0] = 1;
        gPbemBlock.quits2 = 2;
        gPbemBlock.failures1 = 3;
        gPbemBlock.failures2 = 4;
        OpFireFilterOf(7)->overwatchX = 5;
    };
    auto countersCleared = [] {
        EXPECT_EQ(int32_t(gPbemBlock.loads[0]), 0);
        EXPECT_EQ(int32_t(gPbemBlock.quits2), 0);
        EXPECT_EQ(int32_t(gPbemBlock.failures1), 0);
        EXPECT_EQ(int32_t(gPbemBlock.failures2), 0);
    };
    leftBehind();
    int looked = 0;
    Look([&] {
        ++looked;
        countersCleared();
        EXPECT_EQ(uint16_t(OpFireFilterOf(7)->overwatchX), kNoOverwatch);
        // Dirties the counters again after the check, so that the next look can tell a second
        // clearing from the first.
        leftBehind();
    });
    Press(58, 381); // BATTLE clears the counters once more before its flow
    sc::Wait(30);
    sc::Call([&] {
        ++looked;
        countersCleared();
    });
    sc::Key(winsys::VK_ESCAPE); // the stand-in's notice
    Exit();
    OpeningMenu();
    EXPECT_EQ(looked, 2);
    EXPECT_EQ(gStandInCalls, "PlayNewBattle ");
}

// A loaded PBEM game with a password, and the security check's answer.
void LoadSecuredGame() {
    // Index 0 is player 1's password.
    std::snprintf(gEmail.password[0], sizeof gEmail.password[0], "ABC");
    gScenario.setupDone = 0;
}

// Three outcomes are covered: code 0 passes silently, 1 and 10 show a warning and still start, 7
// and the unknown 42 show a message and stop. The turn check must come right after the load in all
// of them.
TEST_F(OpeningMenuTest, PbemSecurityCodesShowTheirMessageAndMayStopTheStart) {
    struct Case {
        int16_t code;
        const char* message;
        bool starts;
    };
    const Case cases[] = {
        {0, nullptr, true},
        {1, "Security - Old turn file - failure counted!\n", true},
        {10, "Security - Has opponent reloaded?\n", true},
        {7, "Security - Player 1 - Path to Game has Changed!\n", false},
        {42, "Security - Cause unknown\n", false},
    };
    for (const Case& c : cases) {
        gStandInCalls.clear();
        gLoadResult = true;
        gSecurityCode = c.code;
        gAfterLoad = LoadSecuredGame;
        Press(58, 348); // SAVED GAMES
        Press(58, 348); // PBEM GAMES
        PressRow(2);
        Press(58, 413); // START
        bool shown = false;
        // Code 0 shows no message, so no key is queued to close one; a spare key would go to
        // whatever screen comes next.
        if (c.message) {
            Look([&shown, c] {
                shown = Drawn(c.message);
                if (c.code == 10) {
                    EXPECT_FALSE(testkit::SaveLastFrame("openingmenu_pbem_message").empty());
                }
            });
            sc::Key(winsys::VK_SPACE);
        }
        Exit();
        OpeningMenu();
        EXPECT_EQ(shown, c.message != nullptr) << c.code;
        EXPECT_EQ(gStandInCalls.find("PlayNewBattle") != std::string::npos, c.starts) << c.code;
        // Searching backwards from position 0 tests whether the log begins with these two calls.
        // What follows them depends on the code.
        EXPECT_EQ(gStandInCalls.rfind("LoadSavedGameSlot.pbem(2) CheckPbemTurnSecurity(2)", 0), 0u)
            << gStandInCalls;
    }
    // In a PBEM campaign only the Obat warnings speak, and the start always goes on.
    EXPECT_EQ(PbemSecurityMessage(7, true), nullptr);
    EXPECT_NE(std::string(PbemSecurityMessage(5, true)).find("Player 2's Obat"), std::string::npos);
}

// The machine's memory of the slot speaks before the turn check and stops the start, in a game with
// passwords, without any, and in a PBEM campaign alike.
TEST_F(OpeningMenuTest, AFileWhosePlayerPasswordThisMachineSetWasChangedIsRefused) {
    // The slot is remembered with XYZ. One case then loads ABC and the other a cleared e-mail
    // block, so both files disagree with the memory.
    std::snprintf(gEmail.password[0], sizeof gEmail.password[0], "XYZ");
    NoteOwnPbemPassword(0);
    gScenario.phase = 3;
    RememberPbemSlot(2); // this machine's player 1 sent slot 2 with his own verifier
    struct Case {
        const char* what;
        void (*loaded)();
    } cases[] = {
        {"another verifier", LoadSecuredGame},
        {"no password at all",
         [] {
             gEmail = {};
             gScenario.setupDone = 0;
         }},
    };
    // The slot is remembered once for both cases, so a refusal must not make the machine forget
    // it.
    for (const Case& c : cases) {
        gStandInCalls.clear();
        gLoadResult = true;
        // The turn check would have let the game pass, so the refusal can come from the slot's
        // memory alone.
        gSecurityCode = 0;
        gAfterLoad = c.loaded;
        Press(58, 348); // SAVED GAMES
        Press(58, 348); // PBEM GAMES
        PressRow(2);
        Press(58, 413); // START
        bool shown = false;
        Look([&shown] { shown = Drawn("Security - Player 1 password has been changed!\n"); });
        sc::Key(winsys::VK_SPACE);
        Exit();
        OpeningMenu();
        EXPECT_TRUE(shown) << c.what;
        EXPECT_EQ(gStandInCalls, "LoadSavedGameSlot.pbem(2) ") << c.what << ": no turn check, no start";
    }
}

// The state the loaded game holds for the next case.
uint8_t gLoadedMode = 0;
// Set by the test before each run and read by LoadCampaignGame, which as a plain function pointer
// takes no arguments.
uint8_t gLoadedPhase = 0;
void LoadCampaignGame() {
    // Clears first and fills afterwards, so that nothing of the case before stays in the scenario.
    ClearScenario();
    gCampNum = gLoadedMode;
    gScenario.setupDone = 1;
    gScenario.phase = gLoadedPhase;
    gScenario.length = 20;
    // The user campaign's number must reach its driver: mode 3 is expected to log
    // RunUserCampaign(6).
    gScenario.userCampaign = 6;
    gCompSide = 3;
}

// The loaded mode picks the driver: 1 generated, 3 user, 4 long, 5 PBEM. Mode 2, or mode 1 with
// phase 9, is refused with a message naming the bad value, and then neither the player control
// screen nor a driver is called.
TEST_F(OpeningMenuTest, ALoadedCampaignGameGoesToItsDriverAndAnImpossibleOneIsRefused) {
    struct Case {
        uint8_t mode, phase;
        bool pbem;
        const char* calls;
        const char* refusal;
    };
    const Case cases[] = {
        {1, 5, false, "LoadSavedGameSlot(2) PlayerControlScreen(-1) RunGeneratedCampaign ", nullptr},
        {4, 0, false, "LoadSavedGameSlot(2) PlayerControlScreen(-1) RunLongCampaign ", nullptr},
        {3, 3, false, "LoadSavedGameSlot(2) PlayerControlScreen(-1) RunUserCampaign(6) ", nullptr},
        // No player control; three failed hand-overs end the run.
        {5, 0, true,
         "LoadSavedGameSlot.pbem(2) PbemHandOverScreen(0) PbemHandOverScreen(0) PbemHandOverScreen(0) ",
         nullptr},
        {2, 0, false, "LoadSavedGameSlot(2) ", "Saved campaign refused: game mode 2"},
        {1, 9, false, "LoadSavedGameSlot(2) ", "Saved campaign refused: phase 9"},
    };
    for (const Case& c : cases) {
        gStandInCalls.clear();
        gLoadResult = true;
        gLoadedMode = c.mode;
        gLoadedPhase = c.phase;
        gAfterLoad = LoadCampaignGame;
        Press(58, 348);             // SAVED GAMES
        if (c.pbem) Press(58, 348); // PBEM GAMES
        PressRow(2);
        Press(58, 413); // START
        bool shown = false;
        if (c.refusal) {
            Look([&shown, c] {
                shown = Drawn(c.refusal);
                // The loader set 3, so finding it unchanged while the message is up shows that the
                // refusal came before anything altered the game.
                EXPECT_EQ(gCompSide, 3) << "the refused game is not touched";
            });
            sc::Key(winsys::VK_SPACE);
        }
        Exit();
        OpeningMenu();
        EXPECT_EQ(gStandInCalls, c.calls) << int(c.mode);
        EXPECT_EQ(shown, c.refusal != nullptr) << int(c.mode);
    }
}

TEST_F(OpeningMenuTest, ExitShowsOneQuoteFiveTimesWithGrowingDots) {
    // SetUp turned the pauses off, and the times measured below need them.
    gDisplayDelays = 1;
    Exit();
    // Drops the frames gathered so far, so that the list read below belongs to this run.
    sc::TakeFrames();
    OpeningMenu();
    std::vector<std::string> captions, quotes;
    for (const std::string& t : gTexts) {
        if (t.rfind("Closing Down ", 0) == 0) captions.push_back(t);
        if (t.rfind("QUOTE ", 0) == 0) quotes.push_back(t);
    }
    // Dots grow from none to four, which makes five captions. They are all in the list because
    // this test uses no look, which would have emptied it.
    EXPECT_EQ(captions, (std::vector<std::string>{"Closing Down ", "Closing Down .", "Closing Down ..",
                                                  "Closing Down ...", "Closing Down ...."}));
    ASSERT_EQ(quotes.size(), 5u);
    EXPECT_EQ(std::count(quotes.begin(), quotes.end(), quotes[0]), 5) << "the same quote each time";
    // The five captions are presented about half a second apart, then two seconds pass.
    const std::vector<sc::Frame>& frames = sc::Frames();
    ASSERT_GE(frames.size(), 5u);
    const uint32_t end = sc::Now();
    const uint32_t lastCaption = frames.back().time;
    // The last caption stays its own half second before the two-second pause: 500 + 2000 = 2500
    // milliseconds.
    EXPECT_GE(end - lastCaption, 2500u);
    EXPECT_FALSE(testkit::SaveLastFrame("openingmenu_closing").empty());
}

TEST_F(OpeningMenuTest, WithoutItsShapeSetAScreenSaysWhichFileAndEscapeLeavesIt) {
    // SetUp has already read its copy for gMenuBut1Shapes, so removing the file affects what the
    // screens load for themselves from here on.
    ASSERT_TRUE(winsys::RemoveFile("game data/graphics/trvopen.shp"));
    ASSERT_TRUE(winsys::RemoveFile("game data/graphics/pref.shp"));
    Look([] {
        EXPECT_TRUE(Drawn("\"game data/graphics/trvopen.shp\" is missing or damaged"));
        EXPECT_TRUE(Drawn("Press Escape to leave this screen"));
        EXPECT_FALSE(Offered(kMenuExit)) << "no buttons";
    });
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE);
    OpeningMenu(); // returns: Escape is its EXIT
    // Leaving by Escape still goes through the closing sequence, as EXIT does.
    EXPECT_TRUE(std::any_of(gTexts.begin(), gTexts.end(),
                            [](const std::string& t) { return t.rfind("Closing Down", 0) == 0; }));
    gTexts.clear();
    // The preferences screen is called directly, without the menu, and must report its own missing
    // file in the same way and return on Escape.
    Look([] { EXPECT_TRUE(Drawn("\"game data/graphics/pref.shp\" is missing or damaged")); });
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE);
    PreferencesScreen(1, 1);
}

} // namespace
