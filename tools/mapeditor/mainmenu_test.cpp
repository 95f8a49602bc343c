#include "tools/mapeditor/mainmenu.h"

#include "tools/mapeditor/editorrun_fixture.h"

#include <algorithm>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/scenario.h"
#include "game/setup/nations.h"
#include "tools/mapeditor/undoring.h"

namespace {

using namespace editorrun;
using namespace mapeditor;

TEST(PictureSets, TheRowsGivenInFullAndTheRunsOfTheOthers) {
    const int32_t given[][4] = {
        {0, 1, 11286, 11361},      {1, 11362, 11211, 11287},  {2, 11288, 11363, 11212},
        {3, 11213, 11289, 11364},  {75, 11435, 11436, 11437}, {89, 11474, 11475, 11476},
        {90, 11477, 11478, 11479}, {91, 11480, 11481, 11482}, {92, 11483, 11484, 11485},
    };
    for (const auto& g : given)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(kPictureSets[g[0]][k], g[k + 1]) << "row " << g[0];
    // Rows 0 to 74 hold one picture of each run, rows 75 to 92 pictures after them.
    for (int r = 1; r < 75; ++r) {
        int inRun[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int32_t p = kPictureSets[r][k];
            inRun[0] += p >= 11211 && p <= 11285;
            inRun[1] += p >= 11286 && p <= 11360;
            inRun[2] += p >= 11361 && p <= 11434;
        }
        EXPECT_EQ(inRun[0] * 100 + inRun[1] * 10 + inRun[2], 111) << "row " << r;
    }
    for (int r = 75; r < kPictureSetCount; ++r)
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(kPictureSets[r][k], 11435);
            EXPECT_LE(kPictureSets[r][k], 11485);
        }
}

TEST(DateSteps, YearsWrapBetween1946And2020AndMonthsBetweenDecemberAndJanuary) {
    struct Case {
        int16_t from, by, to;
    } years[] = {
        {115, 10, 46},  // Next Decade from 2015
        {50, -10, 120}, // Previous Decade from 1950
        {46, -1, 120},  // Previous Year from 1946
        {120, 1, 46},   {110, 10, 120}, {56, -10, 46}, {70, 1, 71},
    };
    for (const Case& c : years)
        EXPECT_EQ(StepYear(c.from, c.by), c.to) << c.from << " " << c.by;
    EXPECT_EQ(StepMonth(12, 1), 1);
    EXPECT_EQ(StepMonth(1, -1), 12);
    EXPECT_EQ(StepMonth(5, 1), 6);
}

bool OnMainMenu() {
    return ActiveItem(kMenuEditMap) != nullptr;
}

// The season button's id as it shows the season.
bool SeasonButtonShows(int16_t id) {
    return ActiveItem(id) != nullptr;
}

using MainMenuRun = EditorRun;

TEST_F(MainMenuRun, SeasonAndDateButtonsStepAndWrapBesideTwoDifferentPictureRows) {
    When(OnMainMenu, [] {
        EXPECT_EQ(+gEditorMode, 1);
        EXPECT_EQ(+gScenario.season, kSeasonSummer);
        EXPECT_TRUE(SeasonButtonShows(kMenuSummer));
        gScenario.year = 115;
        gScenario.month = 12;
        ForgetTexts();
    });
    ThenClickUntil(kMenuNextDecade, [] { return gScenario.year == 46; });
    When([] { return Shown("December 1946"); });
    ThenClickUntil(kMenuNextMonth, [] { return gScenario.month == 1; });
    ThenClickUntil(kMenuPreviousYear, [] { return gScenario.year == 120; });
    When([] { return Shown("January 2020"); }, [] { gScenario.year = 50; });
    ThenClickUntil(kMenuPreviousDecade, [] { return gScenario.year == 120; });
    ThenClickUntil(kMenuPreviousMonth, [] { return gScenario.month == 12; });
    // Summer, then desert, winter and summer again; each press shows the season it chose.
    ThenClickUntil(kMenuSummer, [] { return SeasonButtonShows(kMenuDesert); });
    Then([] { EXPECT_EQ(+gScenario.season, kSeasonDesert); });
    ThenClickUntil(kMenuDesert, [] { return SeasonButtonShows(kMenuWinter); });
    Then([] { EXPECT_EQ(+gScenario.season, kSeasonWinter); });
    Snapshot("mapeditor_menu_winter");
    // A nation change picks a location but leaves the season chosen here: the picker's flag of
    // nation 44 (its button id 2, offered up to 12/2020), then CONTINUE.
    constexpr int16_t kPickerContinue = 199;
    ThenClickUntil(kMenuNation0, [] { return ActiveItem(kPickerContinue) != nullptr; });
    Snapshot("mapeditor_nation_picker");
    ThenClickUntil(FlagButtonId(44), [] { return gScenario.nation[0] == 44; });
    ThenClickUntil(kPickerContinue, OnMainMenu);
    When(OnMainMenu, [] {
        EXPECT_EQ(+gScenario.season, kSeasonWinter);
        EXPECT_TRUE(SeasonButtonShows(kMenuWinter));
        EXPECT_NE(+gScenario.location, 999) << "the location follows the nations and the date";
    });
    ThenClickUntil(kMenuWinter, [] { return SeasonButtonShows(kMenuSummer); });
    Then([] {
        EXPECT_EQ(+gScenario.season, kSeasonSummer);
        const MainMenuPictures& p = MainMenuPicturesShown();
        EXPECT_NE(p.setA, p.setB);
        EXPECT_GE(p.setA, 0);
        EXPECT_LT(p.setB, kPictureSetCount);
    });
    Then([] { ClickItem(ActiveItem(kMenuExit)); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(MainMenuRun, LoadMapLeftWithoutAMapComesBackWithoutEditing) {
    static int16_t writePos = 0;
    When(OnMainMenu, [] { writePos = gUndoRing.writePos; });
    ThenClickUntil(kMenuLoadMap, [] { return !OnMainMenu(); });
    Snapshot("mapeditor_load_list");
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    When(OnMainMenu, [] {
        EXPECT_EQ(gUndoRing.writePos, writePos)
            << "the edit screen, which stores the map on entry, was not shown";
        sc::Key(winsys::VK_ESCAPE); // Escape leaves the menu and the program
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

using namespace editorrun;
using namespace mapeditor;

// A game folder the editor may not write (a folder stands where its preferences file goes, which
// holds for root too): the start tells it in a box drawn in the game's colours, a key goes on to
// the main menu.
using UnwritableFolderRun = EditorRun;

TEST_F(UnwritableFolderRun, TheFailedPreferencesWriteIsToldReadablyThenTheMainMenuFollows) {
    fs::remove(folder_ / "game data" / "Game Preferences.ini");
    fs::create_directories(folder_ / "game data" / "Game Preferences.ini");
    Then([] {
        const sc::Frame* f = sc::LastFrame();
        ASSERT_NE(f, nullptr);
        testkit::SaveLastFrame("mapeditor_unwritable_folder_box");
        // The box's ground and its brightest ink, as the frame shows them.
        const int x0 = (f->width - 640) / 2 + 60, y0 = (f->height - 480) / 2 + 196;
        auto brightness = [f](int x, int y) {
            const uint8_t* c = &f->palette[size_t(f->pixels[size_t(y) * size_t(f->width) + size_t(x)]) * 3];
            return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
        };
        double brightest = 0;
        for (int y = y0 + 4; y < y0 + 50; ++y)
            for (int x = x0 + 4; x < x0 + 516; ++x)
                brightest = std::max(brightest, brightness(x, y));
        EXPECT_GT(brightest - brightness(x0 + 2, y0 + 10), 120) << "the box's text stands out";
        sc::Key(winsys::VK_SPACE);
    });
    When(OnMainMenu, [] { testkit::SaveLastFrame("mapeditor_unwritable_folder_menu"); });
    Then([] { ClickItem(ActiveItem(kMenuExit)); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write \"game data/Game Preferences.ini\""),
              std::string::npos);
}

} // namespace
