/*
 * Checks the common window, the test for a range inside a window, and the date buttons in both
 * campaign modes, each through a table of cases. The button tables go through Press, which sets
 * the global nations, presses a row's buttons in turn and compares the range that results. The
 * expected dates rest on the periods NationDateWindow gives for the nation numbers used, so a
 * change to those periods can fail rows here.
 */
#include "game/campaign/campaigndates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// CampaignDateRange defines no equality operator, so ranges are compared as text such as
// 4/76-9/76. One expectation then covers all four fields and a failure prints both ranges.
std::string Show(const CampaignDateRange& r) {
    return std::to_string(r.startMonth) + "/" + std::to_string(r.startYear) + "-" +
           std::to_string(r.endMonth) + "/" + std::to_string(r.endYear);
}

TEST(CampaignDates, TheWindowOfFourNationsIsTheLatestStartAndTheEarliestEnd) {
    struct Case {
        int16_t nations[4];
        CampaignDateRange window;
    };
    // Nation order must not matter, hence the same pair in both orders. The last row expects
    // 1/93-4/75 as it stands: CommonDateWindow neither swaps nor rejects a window whose start lies
    // after its end.
    const Case cases[] = {
        {{12, 13, 7, 6}, {1, 46, 12, 120}}, // four unrestricted periods
        {{44, 36, 12, 7}, {10, 49, 9, 90}}, // Germany from May 1949, East Germany Oct 1949 - Sep 1990
        {{36, 44, 12, 7}, {10, 49, 9, 90}}, // in any order
        {{4, 18, 25, 7}, {5, 48, 12, 120}}, // the latest month of the latest start year
        {{24, 86, 72, 12}, {1, 48, 4, 75}}, // the earliest month of the earliest end year
        {{24, 51, 12, 12}, {1, 93, 4, 75}}, // periods that miss: the start lies after the end
    };
    for (const Case& c : cases) {
        CampaignDateRange w{};
        CommonDateWindow(c.nations[0], c.nations[1], c.nations[2], c.nations[3], w.startMonth, w.startYear,
                         w.endMonth, w.endYear);
        EXPECT_EQ(Show(w), Show(c.window)) << c.nations[0] << " " << c.nations[1];
    }
}

TEST(CampaignDates, ARangeLiesInAWindowWhenNeitherEndStandsOutside) {
    struct Case {
        CampaignDateRange window, range;
        bool inside;
    };
    // The first row has April before the window's May and still passes, because 76 is a later year
    // than 48. In the last row 9/80 is held only against the window's start and 4/76 only against
    // its end, so the reversed range counts as inside.
    const Case cases[] = {
        {{5, 48, 12, 120}, {4, 76, 9, 76}, true},  {{1, 93, 12, 120}, {4, 76, 9, 76}, false},
        {{5, 76, 12, 120}, {4, 76, 9, 76}, false}, // the start month before the window's
        {{4, 76, 9, 76}, {4, 76, 9, 76}, true},    // both ends count
        {{1, 46, 8, 76}, {4, 76, 9, 76}, false},   // the end month after the window's
        {{1, 46, 12, 120}, {9, 80, 4, 76}, true},  // the order of the range is not its business
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateRangeInWindow(c.window.startMonth, c.window.startYear, c.window.endMonth,
                                    c.window.endYear, c.range.startMonth, c.range.startYear, c.range.endMonth,
                                    c.range.endYear),
                  c.inside)
            << Show(c.window) << " " << Show(c.range);
}

// Presses of the set-up screen's date buttons with the players' nations, each row one sequence.
struct Presses {
    // Printed with a failure, to tell which row of the table it came from.
    const char* what;
    bool pbem;
    int16_t nations[4];
    CampaignDateRange from;
    // Pressed in this order, each on the range the press before it left.
    std::vector<int16_t> ids;
    CampaignDateRange to;
};

void Press(const Presses& p) {
    // All four entries are written before the first press, because every press reads the window
    // from them. No row therefore depends on the nations of the row before.
    for (int i = 0; i < 4; ++i)
        gCampaignPlayerNation[i] = p.nations[i];
    CampaignDateRange r = p.from;
    // Each id must be recognised, but only the range after the last press is compared.
    for (int16_t id : p.ids)
        EXPECT_TRUE(StepCampaignDate(id, p.pbem, r)) << p.what;
    EXPECT_EQ(Show(r), Show(p.to)) << p.what;
}

TEST(CampaignDates, GeneratedButtonsStopAtTheWindowAndEndWithTheClamp) {
    // Some rows need several presses to reach the limit. Five decades on from 76 run 86, 96, 106,
    // 116 and then 126, cut to 120, where the month becomes December. Three start years on from
    // 4/76 with an end of 9/78 pass 77 and 78, and at 79 the clamp puts the start on 9/78.
    const Presses cases[] = {
        {"previous decade once", false, {11, 7, 12, 30}, {4, 76, 9, 76}, {kStartPrevDecade}, {4, 66, 9, 76}},
        {"...twice",
         false,
         {11, 7, 12, 30},
         {4, 76, 9, 76},
         {kStartPrevDecade, kStartPrevDecade},
         {4, 56, 9, 76}},
        {"...and the year stops at 1946 in January",
         false,
         {11, 7, 12, 30},
         {4, 76, 9, 76},
         {kStartPrevDecade, kStartPrevDecade, kStartPrevDecade},
         {1, 46, 9, 76}},
        {"next year at December 2020",
         false,
         {11, 7, 12, 30},
         {4, 76, 12, 120},
         {kEndNextYear},
         {4, 76, 12, 120}},
        {"next month in one June", false, {11, 7, 12, 30}, {6, 76, 6, 76}, {kStartNextMonth}, {6, 76, 6, 76}},
        {"next month in one December",
         false,
         {11, 7, 12, 30},
         {12, 76, 12, 76},
         {kStartNextMonth},
         {1, 76, 12, 76}},
        {"previous month of January",
         false,
         {11, 7, 12, 30},
         {1, 76, 12, 76},
         {kStartPrevMonth},
         {12, 76, 12, 76}},
        {"next year past the end year moves the start to the end",
         false,
         {11, 7, 12, 30},
         {4, 76, 9, 78},
         {kStartNextYear, kStartNextYear, kStartNextYear},
         {9, 78, 9, 78}},
        {"next decade of the end stops at 2020 in December",
         false,
         {11, 7, 12, 30},
         {4, 76, 9, 76},
         {kEndNextDecade, kEndNextDecade, kEndNextDecade, kEndNextDecade, kEndNextDecade},
         {4, 76, 12, 120}},
        {"previous year of the end stops at the window's start, in its first month",
         false,
         {44, 12, 7, 6},
         {6, 49, 6, 50},
         {kEndPrevYear, kEndPrevYear},
         {6, 49, 5, 49}},
        // This button moves the start month at the window's first year, and the clamp keeps the end.
        {"previous decade of the end at the first year",
         false,
         {44, 12, 7, 6},
         {3, 50, 7, 55},
         {kEndPrevDecade},
         {7, 49, 7, 49}},
        {"a window of East Germany: next year stops in September 1990",
         false,
         {36, 12, 7, 6},
         {4, 76, 9, 88},
         {kEndNextDecade},
         {4, 76, 9, 90}},
        {"a start before the window's start is pulled in",
         false,
         {36, 12, 7, 6},
         {2, 49, 9, 88},
         {kStartNextMonth},
         {10, 49, 9, 88}},
        {"both months of the window's first year",
         false,
         {36, 12, 7, 6},
         {2, 49, 5, 49},
         {kEndNextMonth},
         {10, 49, 10, 49}},
        {"both months of the window's last year",
         false,
         {36, 12, 7, 6},
         {11, 90, 12, 90},
         {kStartPrevMonth},
         {9, 90, 9, 90}},
        {"the generated buttons have no same-year check",
         false,
         {36, 12, 7, 6},
         {11, 49, 11, 49},
         {kEndPrevMonth},
         {11, 49, 10, 49}},
    };
    // In the row for the window's last year, 11/90 steps back to 10/90, and the clamp then cuts
    // both months to September, the last month of that window.
    for (const Presses& p : cases)
        Press(p);
}

TEST(CampaignDates, PbemYearsWrapAndTheSameYearCheckFollowsTheClamp) {
    // Years wrap before the clamp sees them. From 5/46 one year back gives 120, which lies after
    // the end of 6/74, so the start becomes 6/74; with an end in 120 it can stay. In the window
    // from 10/49, the end of 12/49 steps to January, the clamp raises it to October, and the
    // same-year check then sets it to the start's December.
    const Presses cases[] = {
        {"previous year of 1946 gives 2020, then the start moves to the end",
         true,
         {7, 11, 11, 11},
         {5, 46, 6, 74},
         {kStartPrevYear},
         {6, 74, 6, 74}},
        {"...and with an end in 2020 it stays there",
         true,
         {7, 11, 11, 11},
         {5, 46, 6, 120},
         {kStartPrevYear},
         {5, 120, 6, 120}},
        {"next decade past 2020 gives 1946",
         true,
         {7, 11, 11, 11},
         {5, 74, 6, 115},
         {kEndNextDecade},
         {6, 46, 6, 46}},
        {"next month of the end in December",
         true,
         {7, 11, 11, 11},
         {6, 76, 12, 76},
         {kEndNextMonth},
         {1, 76, 1, 76}},
        {"previous month of the start in January",
         true,
         {7, 11, 11, 11},
         {1, 76, 3, 76},
         {kStartPrevMonth},
         {3, 76, 3, 76}},
        {"the same-year check after the clamp",
         true,
         {36, 7, 7, 7},
         {11, 49, 11, 49},
         {kEndPrevMonth},
         {11, 49, 11, 49}},
        {"next month of the start in the window's first year: the start takes the end month",
         true,
         {36, 7, 7, 7},
         {11, 49, 11, 49},
         {kStartNextMonth},
         {11, 49, 11, 49}},
        {"next month of the end in the window's first year: the end takes the start month",
         true,
         {36, 7, 7, 7},
         {12, 49, 12, 49},
         {kEndNextMonth},
         {12, 49, 12, 49}},
        {"next year of the start", true, {7, 11, 11, 11}, {5, 74, 6, 76}, {kStartNextYear}, {5, 75, 6, 76}},
        {"the window of the two players' nations",
         true,
         {36, 7, 7, 7},
         {5, 74, 6, 89},
         {kEndNextDecade},
         {5, 74, 9, 90}},
    };
    for (const Presses& p : cases)
        Press(p);
    // The range only has to be a valid argument here; the return value is what is tested. 300
    // matches no button id, so both steppers reach their default case.
    CampaignDateRange r{4, 76, 9, 76};
    EXPECT_FALSE(StepCampaignDate(300, true, r)) << "no date button";
    EXPECT_FALSE(StepCampaignDate(300, false, r));
}

} // namespace
