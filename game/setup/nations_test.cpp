/*
 * Tests the name table, the date windows, both date fits and the flag grid. The fits and the flag
 * filter work on the battle date in gScenario, so those tests clear it and then set the fields
 * they need. Expected dates are taken at the ends of windows, where one month decides the result.
 */
#include "game/setup/nations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/common/nations.h"
#include "game/common/scenario.h"

namespace {

// Codes 0 and 44 share a name. The table runs on to 99, with the number itself as the name from
// 93, while NationName answers "?" for a code outside it.
TEST(NationTableTest, NamesByCode) {
    EXPECT_STREQ(gNationName[0], "Germany");
    EXPECT_STREQ(gNationName[44], "Germany");
    EXPECT_STREQ(gNationName[57], "Bosnia-Herzegovina ") << "with its trailing blank";
    EXPECT_STREQ(gNationName[80], "United Nations");
    EXPECT_STREQ(gNationName[92], "Paraguay");
    EXPECT_STREQ(gNationName[93], "93");
    EXPECT_STREQ(gNationName[99], "99");
    EXPECT_STREQ(NationName(100), "?");
    EXPECT_STREQ(NationName(-1), "?");
}

TEST(NationTableTest, DateWindowsAndTheirEnds) {
    int16_t m0, y0, m1, y1;
    // Four codes lie outside 0 to 90; 0 and 60 lie inside but have no row of their own, and all
    // six must get the default.
    for (int16_t code : {91, 92, 99, -3, 0, 60}) {
        NationDateWindow(code, m0, y0, m1, y1);
        EXPECT_EQ(m0, 1) << code;
        EXPECT_EQ(y0, 46) << code;
        EXPECT_EQ(m1, 12) << code;
        EXPECT_EQ(y1, 120) << code;
    }
    NationDateWindow(76, m0, y0, m1, y1);
    // Packs month and year into one number, so 11/67 becomes 11067 and a single comparison checks
    // both.
    EXPECT_EQ(m0 * 1000 + y0, 11067);
    EXPECT_EQ(m1 * 1000 + y1, 4090);
    EXPECT_TRUE(NationExistsAt(36, 10, 49));
    EXPECT_TRUE(NationExistsAt(36, 9, 90));
    EXPECT_FALSE(NationExistsAt(36, 9, 49));
    EXPECT_FALSE(NationExistsAt(36, 10, 90));
}

// One start date with its expected result; dateFit picks the fit of the whole date, otherwise only
// the month is fitted.
struct Fit {
    uint8_t a, b, month, year;
    bool forward, dateFit;
    uint8_t wantMonth, wantYear;
    const char* what;
};

TEST(NationTableTest, TheDateFitsOfTheSetupScreens) {
    const Fit cases[] = {
        {36, 7, 10, 90, true, false, 1, 90, "DDR after Next Month from 9/1990: January 1990"},
        {4, 7, 5, 48, false, false, 5, 48, "Israel at 5/1948 stays"},
        {4, 7, 4, 48, false, false, 12, 48, "Israel at 4/1948 after Previous Month: December 1948"},
        {72, 51, 5, 70, true, true, 1, 93, "Viet Cong and Slovakia: 1/1993, which Viet Cong never sees"},
        {60, 7, 6, 85, false, true, 6, 85, "Croatia exists for the date fit"},
        {24, 36, 6, 80, false, true, 4, 75, "the earlier of two last dates"},
        {24, 72, 6, 80, false, true, 4, 75, "equal last years: the smaller month"},
        {36, 44, 1, 46, true, true, 10, 49, "equal first years: the larger month"},
    };
    // In the first row 36 ends in 9/90, so months 1 to 9 remain and forward takes 1. In the row
    // for 24 and 36, the ends 4/75 and 9/90 give 4/75.
    for (const Fit& c : cases) {
        ClearScenario();
        gScenario.nation[0] = c.a;
        gScenario.nation[1] = c.b;
        gScenario.month = c.month;
        gScenario.year = c.year;
        if (c.dateFit)
            FitBattleDateToNations(c.forward);
        else
            FitBattleMonthToNations(c.forward);
        EXPECT_EQ(gScenario.month, c.wantMonth) << c.what;
        EXPECT_EQ(gScenario.year, c.wantYear) << c.what;
    }
}

TEST(FlagGridTest, IdsCellsAndTheDateFilter) {
    std::set<int> ids, codes;
    for (const FlagCell& c : kFlagGrid) {
        const int16_t id = FlagButtonId(c.code);
        EXPECT_EQ(NationOfFlagButton(id), c.code);
        ids.insert(id);
        codes.insert(c.code);
    }
    // 92 different ids with 2 the smallest and 93 the largest leave no room for a gap.
    EXPECT_EQ(ids.size(), 92u);
    EXPECT_EQ(*ids.begin(), 2);
    EXPECT_EQ(*ids.rbegin(), 93);
    EXPECT_EQ(codes.size(), 92u);
    EXPECT_EQ(FlagButtonId(44), 2);
    EXPECT_EQ(FlagButtonId(1), 3);
    EXPECT_EQ(FlagButtonId(43), 45);
    EXPECT_EQ(FlagButtonId(45), 46);
    EXPECT_EQ(FlagButtonId(92), 93);
    EXPECT_EQ(NationOfFlagButton(94), -1);
    EXPECT_EQ(kFlagGrid[0].code, 12);
    EXPECT_STREQ(kFlagGrid[0].name, "USA");
    EXPECT_EQ(kFlagGrid[89].x, 454) << "Uruguay";
    EXPECT_EQ(kFlagGrid[91].code, 43);

    ClearScenario();
    // In 6/85 code 36 is inside its window, while 60 and 79 start only in 1991; by 6/95 code 36
    // has ended and 60 has begun.
    gScenario.month = 6;
    gScenario.year = 85;
    EXPECT_FALSE(FlagShownAtBattleDate(60)) << "Croatia's flag waits for 6/1991";
    EXPECT_TRUE(FlagShownAtBattleDate(36));
    EXPECT_FALSE(FlagShownAtBattleDate(79));
    gScenario.year = 95;
    EXPECT_TRUE(FlagShownAtBattleDate(60));
    EXPECT_FALSE(FlagShownAtBattleDate(36));
}

} // namespace
