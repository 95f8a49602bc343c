// The encyclopaedia's sort selection: its buttons and what each sets, the state lines and the date
// help text by century, the picture columns that never show one row twice.
#include "game/unitinfo/unitscreens_fixture.h"

#include "game/unitinfo/encyclopaediasort.h"

#include "game/campaign/summary.h"

#include <set>
#include <string>
#include <vector>

#include "platform/winsys/files.h"

namespace {

using namespace unitinfo_test;

std::vector<std::string> gPictures; // picture files opened, in order
void TracePictures(const std::string& resolved, const char*) {
    const size_t at = resolved.rfind("/pm");
    // A picture is opened for its size and then read: one entry per picture drawn.
    if (at != std::string::npos && (gPictures.empty() || gPictures.back() != resolved.substr(at + 1)))
        gPictures.push_back(resolved.substr(at + 1));
}

class SortSelection : public UnitScreens {
  protected:
    static void Run(std::vector<std::function<void()>> steps) {
        PlaySteps(std::move(steps));
        EncyclopaediaSortScreen();
        EXPECT_EQ(gNextStep, gSteps.size()) << "every step ran";
    }
    static std::string Help(int16_t id) {
        for (const HelpTextEntry& h : gHelpTexts)
            if (h.id == id) return h.text;
        return "<none>";
    }
};

TEST_F(SortSelection, ButtonsSetTheOrderAndTheFilter) {
    Run({[] {
             EXPECT_EQ(MenuIds(), (std::vector<int>{1, 2, 3, 4, 50, 51, 100, 9999}));
             EXPECT_EQ(Label(1), "DEFAULT");
             EXPECT_EQ(Label(100), "SET DEFAULTS");
             EXPECT_EQ(Help(3), "Sort on Unit Type (Armour, APC, etc )");
             EXPECT_TRUE(Find("DEFAULT SORT"));
             EXPECT_TRUE(Find("SHOW ALL UNITS"));
             gPrinted.clear();
         },
         Click(3),
         [] {
             EXPECT_EQ(gEncyclopaediaSort, kSortType);
             EXPECT_TRUE(Find("SORT ON UNIT TYPE"));
         },
         Click(4), [] { EXPECT_TRUE(Find("SORT ON UNIT AVAILABILITY DATE")); }, Click(51),
         [] { EXPECT_EQ(gEncyclopaediaDateFilter, 1); }, Click(2), KeyPress(winsys::VK_ESCAPE)});
    EXPECT_EQ(gEncyclopaediaSort, kSortClass) << "Escape keeps the choices";
    EXPECT_EQ(gEncyclopaediaDateFilter, 1);
    EXPECT_EQ(gScreenMenu.slot, -1);

    Run({Click(50), [] { EXPECT_EQ(gEncyclopaediaDateFilter, 0); }, Click(51), Click(9999)});
    EXPECT_EQ(gEncyclopaediaDateFilter, 1) << "EXIT keeps them too";
    Run({Click(100)});
    EXPECT_EQ(gEncyclopaediaSort, kSortDefault) << "SET DEFAULTS puts both back and leaves";
    EXPECT_EQ(gEncyclopaediaDateFilter, 0);
}

TEST_F(SortSelection, TheDateAsStoredInTheHelpAndInFullOnTheFilterLine) {
    struct Case {
        int year;
        const char* help;
        const char* line;
    };
    gEncyclopaediaDateFilter = 1;
    for (const Case& c : {Case{85, "(5/85)", "SHOW ONLY CURRENTLY AVAILABLE UNITS (5/1985)"},
                          Case{105, "(5/105)", "SHOW ONLY CURRENTLY AVAILABLE UNITS (5/2005)"},
                          Case{100, "(5/100)", "SHOW ONLY CURRENTLY AVAILABLE UNITS (5/2000)"},
                          Case{46, "(5/46)", "SHOW ONLY CURRENTLY AVAILABLE UNITS (5/1946)"}}) {
        gScenario.month = 5;
        gScenario.year = uint8_t(c.year);
        gPrinted.clear();
        Run({[c] {
                 EXPECT_EQ(Help(51),
                           std::string("Show ONLY units available at this scenario date ") + c.help);
                 const Printed* line = Find("SHOW ONLY");
                 ASSERT_NE(line, nullptr);
                 EXPECT_EQ(line->text, c.line);
                 EXPECT_EQ(line->x, 212);
                 EXPECT_EQ(line->y, 71);
                 EXPECT_EQ(line->ink, 118);
             },
             Click(9999)});
    }
}

TEST_F(SortSelection, TheTwoPictureColumnsNeverShowOneRow) {
    // The campaign screens' table, whose first rows and last the sort selection names too.
    const auto& t = CampaignPictureTable;
    const uint16_t rows[4][3] = {
        {1, 11286, 11361}, {11362, 11211, 11287}, {11288, 11363, 11212}, {11483, 11484, 11485}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t[0][k], rows[0][k]);
        EXPECT_EQ(t[1][k], rows[1][k]);
        EXPECT_EQ(t[2][k], rows[2][k]);
        EXPECT_EQ(t[92][k], rows[3][k]);
    }

    // The draws: row 7 on the left, then 7 again and 9 for the right.
    static std::vector<int32_t> draws;
    draws = {7, 7, 9};
    gRandomHook = [](RandomDraw, int32_t bound) -> int32_t {
        EXPECT_EQ(bound, kCampaignPictureRows);
        if (draws.empty()) return 0;
        const int32_t v = draws.front();
        draws.erase(draws.begin());
        return v;
    };
    gPictures.clear();
    winsys::SetOpenTrace(TracePictures);
    // Saved to look at only: the pictures here come from the scripted draws above, which this test
    // checks itself; the frame is not held to a hash.
    Run({[] { EXPECT_FALSE(testkit::SaveLastFrame("encyclopaedia_sort_pictures_640").empty()); }, Click(9999)});
    winsys::SetOpenTrace(nullptr);
    gRandomHook = nullptr;
    std::vector<std::string> expected;
    for (int row : {7, 9})
        for (uint16_t p : t[row]) {
            char name[32];
            std::snprintf(name, sizeof name, "pm%5.5d.lbm", int(p));
            expected.push_back(name);
        }
    EXPECT_EQ(gPictures, expected);
}

} // namespace
