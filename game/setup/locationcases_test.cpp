// The cases of the location picker's blocks and regional pickers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/common/gamestate.h"
#include "game/common/scenario.h"
#include "game/map/mapgen.h"
#include "game/map/scriptedrandom_fixture.h"
#include "game/setup/locationpicker.h"
#include "game/shell/random.h"

namespace {

using maptest::DrawKind;
using maptest::ScriptedRandom;

// Codes for the two sides of a pairing. The enum is unscoped, so they convert to the pickers'
// integer arguments without a cast; a value that differs from the pickers' own numbering would
// silently test another pairing.
enum : int {
    kEgypt = 1,
    kPoland = 2,
    kSyria = 3,
    kIsrael = 4,
    kFrance = 6,
    kGB = 7,
    kPLO = 8,
    kJordan = 9,
    kIran = 10,
    kRussia = 11,
    kUSArmy = 12,
    kUSMC = 13,
    kChina = 14,
    kIraq = 17,
    kSVietnam = 24,
    kPakistan = 25,
    kAfghanistan = 26,
    kBelgium = 27,
    kNetherlands = 28,
    kNorway = 29,
    kGreece = 31,
    kTurkey = 32,
    kSpain = 33,
    kDDR = 36,
    kCzechoslovakia = 37,
    kHungary = 38,
    kRed = 43,
    kGermany = 44,
    kArgentina = 45,
    kCyprus = 47,
    kChile = 59,
    kFinland = 65,
    kSweden = 66,
    kAngola = 56,
    kZimbabwe = 75,
    kCuba = 49,
    kEritrea = 78,
    kNVietnam = 23,
    kVietCong = 72,
    kTanzania = 89,
    kUganda = 90,
};

// Stores the year as an offset from 1900 in one byte, so 2008 becomes 108. Pickers called without
// date arguments, such as PickIranIraqWarLocation, need this set beforehand.
void SetDate(int month, int fullYear) {
    gScenario.month = uint8_t(month);
    gScenario.year = uint8_t(fullYear - 1900);
}

// A snapshot of one pick. The name is copied into a std::string because the next pick writes the
// global again, while Many keeps hundreds of results side by side.
struct Outcome {
    int row;
    std::string name;
    int town;
};

// Hands the date over twice, through gScenario and as arguments, so both always agree. Options
// outside Outcome, such as gRailwayChance, are read from their globals before the next pick.
Outcome Pick(int a, int b, int month, int fullYear) {
    SetDate(month, fullYear);
    const int row = PickBattleLocation(int16_t(fullYear - 1900), int16_t(month), int16_t(a), int16_t(b));
    return {row, gPickedLocationName, gTownDensity};
}

// The outcomes of one pairing and date over many seeds.
std::vector<Outcome> Many(int a, int b, int month, int fullYear, int count = 300) {
    std::vector<Outcome> out;
    for (int seed = 1; seed <= count; ++seed) {
        // Reseeding with 1, 2, 3 and so on before each pick makes the sample repeatable, so the
        // share limits in the cases below do not pass on one run and fail on the next.
        SeedRandom(uint32_t(seed));
        out.push_back(Pick(a, b, month, fullYear));
    }
    return out;
}

bool StartsWith(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}

// The test is a plain function pointer, so a lambda passed here must capture nothing. The vector
// must not be empty, as 0 divided by 0 gives NaN and fails any limit.
double Share(const std::vector<Outcome>& v, bool (*test)(const Outcome&)) {
    return double(std::count_if(v.begin(), v.end(), test)) / double(v.size());
}

// Every draw answered by a responder, the two opening rolls scripted.
struct Answer {
    ScriptedRandom r;
    Answer(int band, std::function<std::optional<int32_t>(DrawKind, int32_t)> f) {
        r.OneTo(100, band).OneTo(100, 1);
        r.Respond(std::move(f));
    }
};

// Caps one wished value to what each kind of draw can return: OneTo reaches its bound, Below stops
// one short. With 50, OneTo(100) gives 50, OneTo(3) gives 3 and Below(5) gives 4. There is no
// lower limit, so value must be at least 1 to suit both kinds.
std::optional<int32_t> Fixed(DrawKind k, int32_t bound, int32_t value) {
    const int32_t hi = k == DrawKind::OneTo ? bound : bound - 1;
    return std::min(value, hi);
}

TEST(LocationBlocks, LaterAlwaysBlocksWinAndFinalBlocksEndThePicking) {
    for (const Outcome& o : Many(kSpain, kGermany, 6, 1985, 100))
        EXPECT_TRUE(StartsWith(o.name, "Spain")) << o.name;
    for (const Outcome& o : Many(kIsrael, kIraq, 6, 1985, 100)) // the Iraq block would rename it
        EXPECT_TRUE(StartsWith(o.name, "Golan")) << o.name;
    for (const Outcome& o : Many(kSyria, kJordan, 6, 1985, 100)) // Syria declines
        EXPECT_TRUE(StartsWith(o.name, "Jordan")) << o.name;
    // Here the picking ends with -1, the value ResetLocationOptions also returns, and it has to
    // come out for each of the 20 seeds.
    for (const Outcome& o : Many(kEritrea, kEgypt, 6, 1985, 20))
        EXPECT_EQ(o.row, -1);
}

// Tells the pickers apart by their dice, not by name: Below(115) belongs to the Russian picker, so
// its count in the log shows whether that picker ran. Nothing is scripted, and the log is cleared
// between picks so that earlier draws do not count.
TEST(LocationBlocks, GermanyPairingsGoToTheGermanPickerUntilRussiaAfter1991) {
    ScriptedRandom r;
    SeedRandom(5);
    Pick(kGermany, kDDR, 6, 1985);
    EXPECT_EQ(r.Count(DrawKind::Below, 115), 0);
    r.ClearLog();
    Pick(kGermany, kRussia, 6, 1995);
    EXPECT_EQ(r.Count(DrawKind::Below, 115) + r.Count(DrawKind::Below, 4), 1); // the Russian picker's roll
    r.ClearLog();
    Pick(kGermany, kRussia, 6, 1985);
    EXPECT_EQ(r.Count(DrawKind::Below, 115), 0);
}

TEST(LocationBlocks, BelgiumKeepsGermanysChoiceAndTakesItsOwnAgainstFrance) {
    for (auto [a, b] : {std::pair{kBelgium, kGermany}, std::pair{kGermany, kBelgium}})
        for (const Outcome& o : Many(a, b, 6, 1985, 60))
            EXPECT_NE(o.name, "North Germany");
    for (const Outcome& o : Many(kBelgium, kFrance, 6, 1985, 20)) {
        EXPECT_EQ(o.row, 14);
        EXPECT_EQ(o.name, "Belgium");
    }
}

TEST(LocationBlocks, TheNetherlandsTakeTheirNatoBranchFromEitherSeat) {
    // Against the U.S.M.C. no earlier block chooses; the NATO branch never names northern Germany.
    for (auto [a, b] : {std::pair{kNetherlands, kUSMC}, std::pair{kUSMC, kNetherlands}})
        for (const Outcome& o : Many(a, b, 6, 1985, 200))
            EXPECT_NE(o.name, "Northern Germany");
    // The opposite check for the same name: against the DDR it must turn up at least once in 300
    // picks, which shows that its absence above depends on the opponent.
    const auto ddr = Many(kNetherlands, kDDR, 6, 1985, 300);
    EXPECT_TRUE(
        std::any_of(ddr.begin(), ddr.end(), [](const Outcome& o) { return o.name == "Northern Germany"; }));
    // The lowest draws: row 64 with town 3 in the NATO branch.
    ScriptedRandom r;
    r.AnswerLowest();
    const Outcome o = Pick(kUSMC, kNetherlands, 6, 1985);
    EXPECT_EQ(o.row, 64);
    EXPECT_EQ(o.town, 3);
    EXPECT_EQ(gRailwayChance, 60); // the U.S.M.C. block's own railway roll comes later
}

TEST(LocationBlocks, RussiaAgainstHungaryFollowsTheOpeningBand) {
    // Band 50 puts row 127 over the country step's row 52; band 80 keeps it.
    for (auto [band, row] : {std::pair{50, 127}, std::pair{80, 52}, std::pair{30, 35}}) {
        // Draws after the two opening rolls stay at 50 or at the highest value their die allows,
        // so the different rows come from the band alone: 30 gives 35, 50 gives 127, 80 gives 52.
        Answer a(band, [](DrawKind k, int32_t n) { return Fixed(k, n, 50); });
        EXPECT_EQ(Pick(kRussia, kHungary, 6, 1985).row, row) << band;
        EXPECT_EQ(std::string(gPickedLocationName), "Hungary");
    }
}

TEST(LocationBlocks, ScandinavianAndMediterraneanPairings) {
    for (const Outcome& o : Many(kSweden, kFinland, 1, 1985, 100))
        EXPECT_FALSE(StartsWith(o.name, "Finland")) << o.name;
    const auto fn = Many(kFinland, kNorway, 6, 1985, 1000);
    // Row 7 must come up in more than 180 and fewer than 290 of the 1000 picks, a range wide
    // enough for chance but narrow enough to notice a changed probability.
    const double norway = Share(fn, [](const Outcome& o) { return o.row == 7; });
    EXPECT_GT(norway, 0.18);
    EXPECT_LT(norway, 0.29);
    for (const Outcome& o : Many(kTurkey, kCyprus, 6, 1985, 100))
        EXPECT_TRUE(StartsWith(o.name, "Cyprus")) << o.name;
    for (const Outcome& o : Many(kCzechoslovakia, kRussia, 8, 1968, 100)) {
        EXPECT_TRUE(StartsWith(o.name, "Czechoslovakia")) << o.name;
        EXPECT_TRUE(o.row == 16 || o.row == 19 || o.row == 239 || o.row == 51) << o.row;
    }
    const auto red = Many(kRed, kRussia, 8, 2008, 2000);
    const auto abkhazia =
        std::find_if(red.begin(), red.end(), [](const Outcome& o) { return o.name == "Abkhazia"; });
    // ASSERT and not EXPECT, because the next line dereferences the iterator: without a match it
    // equals end() and the test has to stop here.
    ASSERT_NE(abkhazia, red.end());
    EXPECT_EQ(abkhazia->town, 4);
}

TEST(LocationBlocks, MiddleEasternPairings) {
    const std::set<std::string> gaza = {
        "Gaza Strip", "West Bank", "Israel (Farmland)", "Nablus", "Ramallah", "Hebron", "Jenin",
        "Gaza",       "Rafah",     "Khan Yunis"};
    for (const Outcome& o : Many(kIsrael, kIsrael, 6, 1985, 200))
        EXPECT_TRUE(gaza.count(o.name)) << o.name;
    // June 1967 should give Jerusalem in roughly a third of the picks. Name, town 12 and row 70
    // must agree in one outcome, so a Jerusalem with another town or row lowers the share.
    const auto june67 = Many(kIsrael, kJordan, 6, 1967, 1000);
    const double jerusalem =
        Share(june67, [](const Outcome& o) { return o.name == "Jerusalem" && o.town == 12 && o.row == 70; });
    EXPECT_GT(jerusalem, 0.26);
    EXPECT_LT(jerusalem, 0.39);
    for (const Outcome& o : Many(kAfghanistan, kRussia, 2, 1986, 100)) { // a war month without a window
        EXPECT_TRUE(o.row == 59 || o.row == 72) << o.row;
        EXPECT_EQ(o.name, "Afghanistan");
    }
    const std::set<std::string> generic = {"Afghanistan", "Afghanistan (green zone)",
                                           "Afghanistan (villages)", "Afghanistan (town)"};
    for (const Outcome& o : Many(kAfghanistan, kRussia, 4, 1988, 200))
        EXPECT_TRUE(generic.count(o.name)) << o.name;
    for (const Outcome& o : Many(kIraq, kIran, 3, 1985, 100))
        EXPECT_TRUE(o.name == "Operation Badr" || o.name == "Near Basra, Iraq") << o.name;
    // 1978 lies before the war, so PickIranIraqWarLocation returns 0 before it writes a name, and
    // the name has to come from elsewhere in the picking.
    for (const Outcome& o : Many(kIraq, kIran, 3, 1978, 100))
        EXPECT_TRUE(StartsWith(o.name, "Iraq") || StartsWith(o.name, "Iran")) << o.name;
    const auto iraq04 = Many(kIraq, kUSArmy, 6, 2004, 3000);
    const auto baghdad =
        std::find_if(iraq04.begin(), iraq04.end(), [](const Outcome& o) { return o.name == "Baghdad City"; });
    ASSERT_NE(baghdad, iraq04.end());
    for (const Outcome& o : iraq04) {
        if (o.name == "Baghdad City") {
            EXPECT_TRUE(o.town >= 9 && o.town <= 11) << o.town;
        }
    }
    for (const Outcome& o : Many(kPakistan, kRed, 6, 1995, 100))
        EXPECT_FALSE(StartsWith(o.name, "Pakistan")) << o.name;
}

TEST(LocationBlocks, AsianAfricanAndAmericanPairings) {
    // The Falklands: row 240 unless d99 is 81 or more; then the hills by bands of 20 of one d99.
    for (auto [roll, name] : {std::pair{19, "Mount Tumbledown"}, std::pair{20, "Two Sisters"},
                              std::pair{79, "Wireless Ridge"}, std::pair{80, "Mount Harriet"}}) {
        ScriptedRandom r;
        // The third draw, 81, is the lowest that gives row 241. Rolls 19 and 20 straddle the first
        // band edge, 79 and 80 the last; the final band is one value short, 80 to 98, because
        // Below(99) never gives 99.
        r.OneTo(100, 1).OneTo(100, 1).Below(99, 81).Below(99, roll);
        const Outcome o = Pick(kArgentina, kGB, 5, 1982);
        EXPECT_EQ(o.row, 241);
        EXPECT_EQ(o.name, name);
        EXPECT_EQ(gAltFieldsB, 1);
    }
    for (const Outcome& o : Many(kGB, kArgentina, 5, 1982, 100))
        EXPECT_TRUE(o.row >= 240 && o.row <= 242) << o.row;
    {
        // With the lowest draws Argentina alone ends on row 77; Chile's member then takes row 65.
        ScriptedRandom r;
        // Both picks get the same lowest draws, so the change from row 77 to row 65 comes from the
        // opponent.
        r.AnswerLowest();
        EXPECT_EQ(Pick(kArgentina, kGreece, 6, 1985).row, 77);
        EXPECT_EQ(Pick(kArgentina, kChile, 6, 1985).row, 65);
    }
    for (const Outcome& o : Many(kNVietnam, kFrance, 5, 1954, 200))
        EXPECT_TRUE(StartsWith(o.name, "Indo-China") || o.name == "Mekong Delta Area") << o.name;
    for (const Outcome& o : Many(kSVietnam, kUSArmy, 2, 1968, 200))
        EXPECT_NE(o.name, "Tet 68 - Hue City");
    for (const Outcome& o : Many(kSVietnam, kSVietnam, 2, 1968, 20)) {
        EXPECT_EQ(o.name, "Tet 68 - Hue City");
        EXPECT_EQ(o.row, 88);
    }
    for (const Outcome& o : Many(kCuba, kZimbabwe, 6, 1985, 100))
        EXPECT_TRUE(StartsWith(o.name, "Southern Africa") || StartsWith(o.name, "Nami")) << o.name;
    for (const Outcome& o : Many(kCuba, kAngola, 6, 1985, 100))
        EXPECT_TRUE(StartsWith(o.name, "Angola") || StartsWith(o.name, "Nami")) << o.name;
    for (const Outcome& o : Many(kTanzania, kUganda, 1, 1979, 50))
        EXPECT_EQ(o.name, "Uganda");
    const std::set<std::string> korea = {"Korea", "Korea - Villages", "Korea - Town", "Korea - Urban",
                                         "Seoul City, Korea"};
    for (const Outcome& o : Many(kChina, kGB, 6, 1951, 200))
        EXPECT_TRUE(korea.count(o.name)) << o.name;
    for (const Outcome& o : Many(kChina, kRed, 6, 1990, 200))
        EXPECT_FALSE(StartsWith(o.name, "China")) << o.name;
}

// Each block scripts the exact order in which the pickers draw. A draw added, dropped or moved in
// the code shifts the answers that follow, so such a change means tracing the script again.
TEST(LocationBlocks, AfghanAndIranIraqWarMonthsByHand) {
    {
        // October 1981: Herat province, its town on row 148, then Herat City and Islam Qata, cut to 30.
        ScriptedRandom r;
        r.OneTo(100, 50).OneTo(100, 1).Below(99, 50);              // opening rolls; no row 72
        r.Below(99, 50).Below(99, 10).Below(100, 70);              // S, arid, no mountains
        r.Below(99, 50).Below(99, 10).Below(99, 10).Below(99, 50); // P1 to its town on row 148
        r.Below(99, 5).Below(5, 2).Below(99, 50).Below(99, 20);    // the city and Islam Qata
        const Outcome o = Pick(kAfghanistan, kRussia, 10, 1981);
        EXPECT_EQ(o.row, 148);
        EXPECT_EQ(o.town, 8);
        // The full text, ending in Province, has 31 characters; the stored name keeps 30 and loses
        // the final e.
        EXPECT_EQ(o.name, "Islam Qata City, Herat Provinc");
        EXPECT_EQ(gAridTerrain, 1);
    }
    {
        // February 1982: Kandahar City, arid, on row 148.
        ScriptedRandom r;
        r.OneTo(100, 50).OneTo(100, 1).Below(99, 10).Below(5, 4);
        const Outcome o = Pick(kRussia, kAfghanistan, 2, 1982);
        EXPECT_EQ(o.row, 148);
        EXPECT_EQ(o.town, 10);
        EXPECT_EQ(o.name, "Kandahar City");
        EXPECT_EQ(gAridTerrain, 1);
    }
    {
        // October 1980: Khorramshahr with town 12, on row 71 when d99 > 40.
        ScriptedRandom r;
        r.OneTo(100, 50).OneTo(100, 1);
        for (int k = 0; k < 6; ++k) // the Iraq block's desert row
            r.Below(99, 0);
        // The war picker's own draws: the opening roll 30, which October 1980 does not use, then
        // 50 against the railway test for below 10, then 41, the lowest value that turns row 192
        // into 71.
        r.OneTo(100, 30).Below(99, 50).Below(99, 41);
        const Outcome o = Pick(kIraq, kIran, 10, 1980);
        EXPECT_EQ(o.row, 71);
        EXPECT_EQ(o.town, 12);
        EXPECT_EQ(o.name, "Khorramshahr, Iran");
    }
}

TEST(RegionalPickers, NorthernGermany) {
    SetDate(6, 1985);
    {
        // a = 95: row 9 and no name; no settlement (1d100 of 33 or more).
        ScriptedRandom r;
        r.OneTo(100, 95).OneTo(100, 1).Below(99, 50).OneTo(100, 33);
        EXPECT_EQ(PickNorthGermanyLocation(85, 6, kGB, kDDR), 9);
        EXPECT_FALSE(HasPickedLocationName());
    }
    // The city roll chooses the name, and die 0 and 4 are the two ends of Below(5), so the town
    // must come out as 9 and 13, replacing the 6 + 1 = 7 drawn just before.
    for (auto [c, name] : {std::pair{85, "Unna"}, std::pair{90, "Dortmund"}}) {
        for (int die : {0, 4}) {
            // Settlement, a city (1d100 of 81 or more), the city roll c, town 6 + d3, then 9 + d5.
            ScriptedRandom r;
            r.OneTo(100, 95).OneTo(100, 1).Below(99, 50).OneTo(100, 1).OneTo(100, 81).OneTo(100, c);
            r.Below(3, 1).Below(5, die);
            if (c == 90) r.Below(99, 98); // Dortmund stays Dortmund
            EXPECT_EQ(PickNorthGermanyLocation(85, 6, kGB, kDDR), 9);
            EXPECT_EQ(std::string(gPickedLocationName), name);
            EXPECT_EQ(gTownDensity, 9 + die);
        }
    }
}

TEST(RegionalPickers, FranceRussiaAndTheBalkans) {
    SetDate(6, 1985);
    // 0 and 2 are the ends of Below(3), giving town 6 and 8. The later rolls of 81 and 95 must
    // leave that town as it is and add no name.
    for (int die : {0, 2}) {
        // City branch: 1d100 below 25, town 6 + d3, 1d100 of 81 or more, c = 95.
        ScriptedRandom r;
        r.OneTo(100, 65).OneTo(100, 1).Below(99, 50).OneTo(100, 1).Below(3, die);
        r.OneTo(100, 81).OneTo(100, 95);
        PickFranceLocation(85, 6, kFrance, kDDR);
        EXPECT_FALSE(HasPickedLocationName());
        EXPECT_EQ(gTownDensity, 6 + die);
        EXPECT_EQ(gRoadsideMode, 0);
    }
    // The rolls sit at the edges of the Below(115) table: 102 still gives row 239, 103 already
    // gives row 36, and 114 is the highest draw possible.
    for (auto [roll, row, name] :
         {std::tuple{95, 127, "Russian Forest"}, std::tuple{102, 239, "Ural Mountains"},
          std::tuple{103, 36, ""}, std::tuple{114, 36, ""}}) {
        ScriptedRandom r;
        r.OneTo(100, 1).OneTo(100, 1).Below(99, 0).Below(115, roll).Below(99, 50).Below(99, 50);
        EXPECT_EQ(PickRussiaLocation(85, 6, kRussia, kRussia), row);
        EXPECT_EQ(std::string(gPickedLocationName), name);
    }
    for (int a : {10, 30}) {
        for (int second : {0, 98}) {
            // a = 10 or 30 adds nothing: row 18, or 67 and 51 on their rolls; then the railway roll.
            ScriptedRandom r;
            r.OneTo(100, a).OneTo(100, 1).Below(99, second);
            // A first roll of 98 leads to a second one that turns row 67 into 51. After a first
            // roll of 0 the next draw is already the railway roll, so nothing may be queued
            // between them.
            if (second == 98) r.Below(99, 98);
            r.Below(99, 50);
            EXPECT_EQ(PickBalkansLocation(), second == 98 ? 51 : 18);
            EXPECT_EQ(gTownDensity, 0);
        }
    }
}

TEST(RegionalPickers, WarsAndDeserts) {
    // April 1983 matches no month branch, so the fallback picks the row. The date lies between
    // June 1982 and June 1983, which selects the Khuzestan name whatever the seed.
    SetDate(4, 1983); // a war month without a window
    SeedRandom(3);
    EXPECT_NE(PickIranIraqWarLocation(), 0);
    EXPECT_EQ(std::string(gPickedLocationName), "Khuzestan Province, Iran");
    SetDate(9, 1979);
    {
        ScriptedRandom r;
        // One scripted draw is enough: the opening roll is taken before the date check, which then
        // returns 0 for a month before September 1980.
        r.OneTo(100, 50);
        EXPECT_EQ(PickIranIraqWarLocation(), 0);
    }
    // An argument of 1 has to leave the arid flag as it finds it, so it is tried from both 1 and
    // 0; an argument of 0 turns the flag on.
    gAridTerrain = 1;
    PickMiddleEastDesertRow(1);
    EXPECT_EQ(gAridTerrain, 1);
    gAridTerrain = 0;
    PickMiddleEastDesertRow(1);
    EXPECT_EQ(gAridTerrain, 0);
    PickMiddleEastDesertRow(0);
    EXPECT_EQ(gAridTerrain, 1);
    EXPECT_EQ(gAltBuildings, 1);
}

TEST(OptionHelpers, MonthFlagsAndTheReset) {
    for (int m = 1; m <= 12; ++m) {
        SetDate(m, 1985);
        // Clearing both flags and setting the building style before the call keeps a value left
        // from the previous month from passing the checks.
        gAridTerrain = gSavannahTerrain = 0;
        gAltBuildings = 1;
        SetAridOrSavannahByMonth();
        EXPECT_EQ(gAridTerrain, m >= 4 && m <= 8) << m;
        EXPECT_EQ(gSavannahTerrain, !(m >= 4 && m <= 8)) << m;
        EXPECT_EQ(gSeasonCode, 96);
        EXPECT_EQ(gAltBuildings, 0);
        // April separates the two helpers: SetSavannahInSummer starts in May, so April keeps the
        // arid flag set here, while May to August swap it for savannah.
        gAridTerrain = 1;
        gSavannahTerrain = 0;
        SetSavannahInSummer();
        EXPECT_EQ(gSavannahTerrain, m >= 5 && m <= 8) << m;
        EXPECT_EQ(gAridTerrain, !(m >= 5 && m <= 8)) << m;
    }
    // The options are set beforehand so that the checks can tell those the reset clears from those
    // it leaves alone.
    gAltBuildings = 1;
    gAltFieldsA = gAltFieldsB = 1;
    gRoadsideMode = 255;
    gFreezeRivers = 1;
    StorePickedLocationName("Kabul");
    EXPECT_EQ(ResetLocationOptions(), -1);
    EXPECT_EQ(gRoadsideMode, -1);
    EXPECT_EQ(gFreezeRivers, 0);
    EXPECT_FALSE(HasPickedLocationName());
    EXPECT_EQ(gAltBuildings, 1); // building style and field variants stay
    EXPECT_EQ(gAltFieldsA, 1);
}

} // namespace
