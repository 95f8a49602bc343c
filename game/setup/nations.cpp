/*
 * Holds the dates between which each nation can fight, moves the battle date to suit two nations,
 * and fills the grid of flag buttons. NationDateWindow is the base: the existence test, both date
 * fits and the flag filter read their limits from it, with one exception for a flag. The fits read
 * and write the battle date in gScenario and leave it alone when both nations already exist.
 * Button ids and nation codes are converted by two functions that must remain inverses of each
 * other.
 */
#include "game/setup/nations.h"

#include "game/common/scenario.h"
#include "game/forces/nationcodes.h"
#include "game/shell/helpline.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"

namespace {

// First month and year, then last month and year, both included; years count from 1900, so 120 is
// 2020.
struct Window {
    uint8_t code, m0, y0, m1, y1;
};

// Only nations that differ from the default 1/46 to 12/120 need a row. Each code appears once; the
// lookup does not stop at a match, so a second row for a code would win over the first.
constexpr Window kWindows[] = {
    {4, 5, 48, 12, 120},  {5, 7, 54, 12, 120},  {18, 8, 47, 12, 120}, {19, 2, 48, 12, 120},
    {20, 9, 48, 12, 120}, {23, 1, 48, 12, 120}, {24, 1, 48, 4, 75},   {25, 8, 47, 12, 120},
    {36, 10, 49, 9, 90},  {44, 5, 49, 12, 120}, {47, 8, 60, 12, 120}, {50, 11, 54, 12, 120},
    {51, 1, 93, 12, 120}, {56, 11, 75, 12, 120}, {57, 3, 92, 12, 120}, {61, 10, 60, 12, 120},
    {62, 8, 60, 12, 120}, {67, 1, 56, 12, 120}, {70, 11, 90, 12, 120}, {72, 12, 46, 4, 75},
    {75, 5, 80, 12, 120}, {76, 11, 67, 4, 90},  {78, 1, 63, 12, 120}, {79, 8, 91, 12, 120},
    {81, 9, 74, 12, 120}, {86, 1, 48, 4, 80},   {88, 7, 60, 12, 120}, {89, 4, 64, 12, 120},
    {90, 10, 62, 12, 120},
};

// Croatia's flag waits for its independence, although its date window is the default one.
constexpr Window kCroatiaFlag = {60, 6, 91, 12, 120};

} // namespace

void NationDateWindow(int16_t nation, int16_t& startMonth, int16_t& startYear, int16_t& endMonth,
                      int16_t& endYear) {
    // The default is written first, so all four outputs are set whatever the code, including
    // negative ones and those above 90.
    startMonth = 1;
    startYear = 46;
    endMonth = 12;
    endYear = 120;
    if (nation < 0 || nation > 90) return;
    for (const Window& w : kWindows)
        if (w.code == nation) {
            startMonth = w.m0;
            startYear = w.y0;
            endMonth = w.m1;
            endYear = w.y1;
        }
}

bool NationExistsAt(int16_t nation, int16_t month, int16_t year) {
    int16_t m0, y0, m1, y1;
    NationDateWindow(nation, m0, y0, m1, y1);
    // Months count only in the two end years. For code 36, 10/49 to 9/90, month 9 fails in 49 and
    // month 10 fails in 90, but each month of 50 passes.
    if (year > y1 || year < y0) return false;
    if (year == y0 && month < m0) return false;
    if (year == y1 && month > m1) return false;
    return true;
}

// Cuts the twelve months down to those both windows allow in the battle year, then takes one end
// of what is left. Example: code 4 starts in 5/48, so with code 7 at 4/48 the range is 5 to 12,
// and stepping back gives 12.
void FitBattleMonthToNations(bool forward) {
    const int16_t y = gScenario.year, m = gScenario.month;
    const int16_t a = gScenario.nation[0], b = gScenario.nation[1];
    if (NationExistsAt(a, m, y) && NationExistsAt(b, m, y)) return;
    int16_t low = 1, high = 12;
    for (int16_t n : {a, b}) {
        int16_t m0, y0, m1, y1;
        NationDateWindow(n, m0, y0, m1, y1);
        int16_t lo = 1, hi = 12;
        // One limit per nation is enough because no window in the table starts and ends in the
        // same year. A year that is neither end leaves 1 to 12 open.
        if (y == y0)
            lo = m0;
        else if (y == y1)
            hi = m1;
        // Keeps the tighter limit of the two nations, the later first month and the earlier last
        // month.
        if (lo > low) low = lo;
        if (hi < high) high = hi;
    }
    gScenario.month = uint8_t(forward ? low : high);
}

// Forward goes to the later of the two starts, backward to the earlier of the two ends, each taken
// as a whole date. The year decides, and its month comes with it: 24 ends in 4/75 and 36 in 9/90,
// so backward gives 4/75.
void FitBattleDateToNations(bool forward) {
    const int16_t a = gScenario.nation[0], b = gScenario.nation[1];
    if (NationExistsAt(a, gScenario.month, gScenario.year) && NationExistsAt(b, gScenario.month, gScenario.year))
        return;
    int16_t am0, ay0, am1, ay1, bm0, by0, bm1, by1;
    NationDateWindow(a, am0, ay0, am1, ay1);
    NationDateWindow(b, bm0, by0, bm1, by1);
    int16_t month, year;
    if (forward) {
        // With equal years the months decide: 36 starts in 10/49 and 44 in 5/49, so both exist
        // from 10/49.
        if (ay0 == by0) {
            year = ay0;
            month = am0 > bm0 ? am0 : bm0;
        } else if (ay0 > by0) {
            year = ay0;
            month = am0;
        } else {
            year = by0;
            month = bm0;
        }
    } else {
        // The mirror case takes the smaller month, since the nation that ends first sets the
        // limit.
        if (ay1 == by1) {
            year = ay1;
            month = am1 < bm1 ? am1 : bm1;
        } else if (ay1 < by1) {
            year = ay1;
            month = am1;
        } else {
            year = by1;
            month = bm1;
        }
    }
    // Months up to 12 and years up to 120 fit the one-byte fields.
    gScenario.month = uint8_t(month);
    gScenario.year = uint8_t(year);
}

// Seven rows of twelve and a last row of eight make the 92 cells. The last row leaves its middle
// columns empty, from x 230 to 365. Codes 1 to 92 each appear once and code 0 has no cell, which
// the conversion to button ids relies on. The order here is the order in which buttons are added.
const FlagCell kFlagGrid[kFlagCells] = {
    {12, 50, 36, "USA"}, {13, 95, 36, "USMC"}, {7, 140, 36, "Great Britain"}, {6, 185, 36, "France"},
    {44, 230, 36, "Germany"}, {11, 275, 36, "Russia"}, {30, 320, 36, "Canada"}, {41, 365, 36, "Yugoslavia"},
    {34, 410, 36, "Italy"}, {35, 455, 36, "Denmark"}, {29, 500, 36, "Norway"}, {31, 545, 36, "Greece"},

    {28, 50, 65, "Netherlands"}, {27, 95, 65, "Belgium"}, {33, 140, 65, "Spain"}, {53, 185, 65, "Switzerland"},
    {36, 230, 65, "East Germany"}, {57, 275, 65, "Bosnia-Herzogovina"}, {46, 320, 65, "Austria"},
    {39, 365, 65, "Romania"}, {2, 410, 65, "Poland"}, {37, 455, 65, "Czechoslovakia"}, {38, 500, 65, "Hungary"},
    {32, 545, 65, "Turkey"},

    {65, 50, 94, "Finland"}, {66, 95, 94, "Sweden"}, {87, 140, 94, "Bulgaria"}, {73, 185, 94, "Portugal"},
    {51, 230, 94, "Slovakia"}, {79, 275, 94, "Ukraine"}, {60, 320, 94, "Croatia"}, {55, 365, 94, "Albania"},
    {9, 410, 94, "Jordan"}, {10, 455, 94, "Iran"}, {16, 500, 94, "Gulf States"}, {47, 545, 94, "Cyprus"},

    {21, 50, 123, "Taiwan"}, {23, 95, 123, "North Vietnam"}, {72, 140, 123, "Viet Cong"},
    {24, 185, 123, "South Vietnam"}, {25, 230, 123, "Pakistan"}, {18, 275, 123, "India"},
    {26, 320, 123, "Afghanistan"}, {70, 365, 123, "Chechnya"}, {17, 410, 123, "Iraq"}, {3, 455, 123, "Syria"},
    {67, 500, 123, "Sudan"}, {50, 545, 123, "Algeria"},

    {19, 50, 152, "North Korea"}, {20, 95, 152, "South Korea"}, {15, 140, 152, "Australia"},
    {54, 185, 152, "Thailand"}, {81, 230, 152, "Mozambique"}, {56, 275, 152, "Angola"}, {86, 320, 152, "Rhodesia"},
    {63, 365, 152, "Ethiopia"}, {68, 410, 152, "Lebanon"}, {4, 455, 152, "Israel"}, {8, 500, 152, "PLO"},
    {80, 545, 152, "United Nations"},

    {58, 50, 182, "Cambodia"}, {74, 95, 182, "Malaysia"}, {14, 140, 182, "China"}, {49, 185, 182, "Cuba"},
    {75, 230, 182, "Zimbabwe"}, {69, 275, 182, "Kenya"}, {88, 320, 182, "Somalia"}, {78, 365, 182, "Eritrea"},
    {40, 410, 182, "Libya"}, {22, 455, 182, "Mujadeen"}, {1, 500, 182, "Egypt"}, {64, 545, 182, "Saudi Arabia"},

    {71, 50, 211, "Indonesia"}, {5, 95, 211, "Japan"}, {52, 140, 211, "South Africa"}, {90, 185, 211, "Uganda"},
    {61, 230, 211, "Nigeria"}, {45, 275, 211, "Argentina"}, {48, 320, 211, "Brazil"}, {82, 365, 211, "Ecuador"},
    {83, 410, 211, "El Salvador"}, {84, 455, 211, "Nicaragua"}, {76, 500, 211, "South Yemen"},
    {77, 545, 211, "Yemen"},

    {42, 50, 240, "Green"}, {62, 95, 240, "Chad"}, {89, 140, 240, "Tanzania"}, {85, 185, 240, "Peru"},
    {59, 410, 240, "Chile"}, {91, 454, 240, "Uruguay"}, {92, 500, 240, "Paraguay"}, {43, 545, 240, "Red"},
};

// Code 44 is taken out of sequence and gets the first id, 2. The codes before it therefore move up
// by 2 (1 to 3, 43 to 45) and those after it by 1 (45 to 46, 92 to 93), which leaves no gap.
int16_t FlagButtonId(int16_t nation) {
    if (nation == 44) return 2;
    if (nation >= 1 && nation <= 43) return int16_t(nation + 2);
    if (nation >= 45 && nation <= 92) return int16_t(nation + 1);
    return -1;
}

// Undoes FlagButtonId range by range; a change to one must be made in the other, or a click would
// pick a different nation.
int16_t NationOfFlagButton(int16_t id) {
    if (id == 2) return 44;
    if (id >= 3 && id <= 45) return int16_t(id - 2);
    if (id >= 46 && id <= 93) return int16_t(id - 1);
    return -1;
}

bool FlagShownAtBattleDate(int16_t nation) {
    // Code 60 has no row in kWindows, so NationExistsAt accepts it from 1/46 on; only its flag is
    // held back until 6/91.
    if (nation == kCroatiaFlag.code)
        return IsDateInRange(kCroatiaFlag.m0, kCroatiaFlag.y0, kCroatiaFlag.m1, kCroatiaFlag.y1);
    int16_t m0, y0, m1, y1;
    NationDateWindow(nation, m0, y0, m1, y1);
    return IsDateInRange(m0, y0, m1, y1);
}

void AddNationFlagGrid(Menu* menu, const void* shapes, bool dateFiltered) {
    for (const FlagCell& c : kFlagGrid) {
        const int16_t id = FlagButtonId(c.code);
        if (!dateFiltered || FlagShownAtBattleDate(c.code))
            MenuAddButton(menu, id, c.x, c.y, shapes, NationFlagFrame(c.code, 1), "%s", "");
        // Set outside the date test, so the id has its help text even when no button was added.
        SetHelpText(id, "%s", c.name);
    }
}
