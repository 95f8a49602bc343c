/*
 * Works out the air sorties of both sides by looking up each nation in a table for the year,
 * drawing a roll against each entry and letting the two rolls cancel. The draws come first and
 * leave the counts in gAirControl, together with a mask of the sides that earn more from points.
 * The bonus step then adds to those same counts, so it must follow the roll and run once per roll.
 * Preferences can replace a rolled count, and a replaced side drops out of the mask.
 */
#include "game/setup/airsorties.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "game/common/battlestate.h"
#include "game/common/prefs.h"
#include "game/common/scenario.h"
#include "game/forces/emptybattle.h"
#include "game/shell/random.h"

// Bands: before 1939, 1939 .. 1944 one a year, 1945-49, then one a decade to the 1990s and later.
const uint16_t kAirSortieTable[100][kAirYearBands] = {
    { 3,  5,  6,  7,  6,  5,  4,  3,  0,  0,  0,  0,  0}, // 0 Germany
    { 0,  0,  0,  0,  0,  0,  0,  1,  3,  4,  5,  5,  4}, // 1 Egypt
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  5,  3}, // 2 Poland
    { 0,  0,  0,  0,  0,  0,  0,  1,  3,  4,  4,  2,  2}, // 3 Syria
    { 3,  3,  4,  3,  3,  3,  3,  3,  2,  6, 12, 12, 12}, // 4 Israel
    { 2,  2,  3,  0,  1,  2,  3,  0,  2,  3,  4,  5,  6}, // 5 Japan
    { 2,  2,  3,  0,  1,  2,  3,  4,  6,  7,  8,  9, 10}, // 6 France
    { 4,  4,  4,  5,  6,  7,  9, 10,  6,  6,  6,  8,  8}, // 7 GB
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 8 PLO
    { 0,  0,  0,  0,  0,  0,  0,  1,  2,  3,  4,  5,  6}, // 9 Jordan
    { 0,  0,  0,  0,  0,  0,  0,  1,  2,  3,  6,  3,  3}, // 10 Iran
    { 4,  3,  3,  2,  3,  5,  6,  8,  6,  7,  7,  7,  6}, // 11 Russia
    { 3,  3,  4,  4,  5,  8, 10, 12,  9,  9,  9, 10, 14}, // 12 U.S.Army
    { 3,  3,  4,  4,  5,  8, 10, 10,  9, 10,  9, 10, 12}, // 13 U.S.M.C.
    { 1,  1,  1,  1,  1,  1,  1,  1,  3,  3,  3,  4,  6}, // 14 China
    { 1,  1,  1,  1,  1,  1,  1,  3,  4,  4,  4,  5,  5}, // 15 Australia
    { 0,  0,  0,  0,  0,  0,  0,  1,  2,  3,  4,  5,  6}, // 16 Gulf States
    { 0,  0,  0,  0,  0,  0,  0,  1,  3,  4,  5,  5,  4}, // 17 Iraq
    { 0,  0,  0,  0,  0,  0,  0,  2,  4,  5,  6,  6,  7}, // 18 India
    { 0,  0,  0,  0,  0,  0,  0,  1,  4,  3,  3,  3,  2}, // 19 N.Korea
    { 0,  0,  0,  0,  0,  0,  0,  0,  2,  3,  4,  5,  7}, // 20 S.Korea
    { 0,  0,  0,  0,  0,  0,  0,  2,  3,  4,  4,  5,  6}, // 21 Taiwan
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 22 Mujahadeen
    { 3,  3,  4,  3,  3,  3,  3,  0,  0,  0,  1,  2,  2}, // 23 N.Vietnam
    { 0,  0,  0,  0,  0,  0,  0,  1,  2,  4,  5,  0,  0}, // 24 S.Vietnam
    { 0,  0,  0,  0,  0,  0,  0,  1,  3,  4,  4,  5,  5}, // 25 Pakistan
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 26 Afghanistan
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  6,  7}, // 27 Belgium
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  6,  7}, // 28 Netherlands
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  6,  7}, // 29 Norway
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  6,  7}, // 30 Canada
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  6,  7}, // 31 Greece
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  6,  7}, // 32 Turkey
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  6,  7}, // 33 Spain
    { 2,  2,  3,  0,  1,  2,  3,  2,  4,  5,  5,  6,  7}, // 34 Italy
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  6,  7}, // 35 Denmark
    { 0,  0,  0,  0,  0,  0,  0,  2,  4,  5,  5,  5,  3}, // 36 DDR
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  5,  3}, // 37 Czechoslovakia
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  5,  3}, // 38 Hungary
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  5,  3}, // 39 Romania
    { 0,  0,  0,  0,  0,  0,  0,  1,  3,  4,  5,  5,  4}, // 40 Libya
    { 1,  1,  1,  1,  1,  1,  1,  2,  3,  4,  4,  4,  2}, // 41 Yugoslavia
    { 1,  1,  1,  1,  1,  1,  1,  4,  5,  5,  5,  5,  5}, // 42 Green
    { 1,  1,  1,  1,  1,  1,  1,  4,  5,  5,  5,  5,  5}, // 43 Red
    { 0,  0,  0,  0,  0,  0,  0,  0,  4,  8,  8,  8,  8}, // 44 Germany
    { 0,  0,  0,  0,  0,  0,  0,  2,  3,  3,  4,  5,  3}, // 45 Argentina
    { 0,  0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2}, // 46 Austria
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 47 Cyprus
    { 0,  0,  0,  0,  0,  0,  0,  2,  2,  3,  3,  4,  4}, // 48 Brazil
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  3,  3,  1}, // 49 Cuba
    { 0,  0,  0,  0,  0,  0,  0,  1,  3,  4,  5,  5,  4}, // 50 Algeria
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 51 Slovakia
    { 1,  1,  1,  1,  1,  1,  1,  3,  3,  4,  5,  5,  4}, // 52 South Africa
    { 0,  0,  0,  0,  0,  0,  0,  2,  3,  4,  4,  4,  5}, // 53 Switzerland
    { 0,  0,  0,  0,  0,  0,  0,  2,  2,  3,  4,  4,  5}, // 54 Thailand
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 55 Albania
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 56 Angola
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 57 Bosnia-Herzegovina
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 58 Cambodia
    { 0,  0,  0,  0,  0,  0,  0,  1,  2,  2,  3,  3,  4}, // 59 Chile
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 60 Croatia
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 61 Nigeria
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 62 Chad
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 63 Ethiopia
    { 0,  0,  0,  0,  0,  0,  0,  1,  2,  3,  4,  5,  6}, // 64 Saudi Arabia
    { 1,  1,  1,  1,  1,  1,  1,  1,  2,  2,  3,  3,  4}, // 65 Finland
    { 0,  0,  0,  0,  0,  0,  0,  3,  4,  5,  6,  6,  6}, // 66 Sweden
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 67 Sudan
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 68 Lebanon
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 69 Kenya
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 70 Chechnya
    { 0,  0,  0,  0,  0,  0,  0,  2,  2,  3,  4,  4,  5}, // 71 Indonesia
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 72 Viet Cong
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  6,  7}, // 73 Portugal
    { 0,  0,  0,  0,  0,  0,  0,  2,  2,  3,  4,  4,  5}, // 74 Malaysia
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 75 Zimbabwe
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 76 South Yemen
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 77 Yemen
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 78 Eritrea
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  3}, // 79 Ukraine
    { 0,  0,  0,  0,  0,  0,  0,  0, 10, 10, 10, 10, 10}, // 80 United Nations
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 81 Mozambique
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 82 Ecuador
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 83 El Salvador
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 84 Nicaragua
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 85 Peru
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 86 Rhodesia
    { 1,  1,  1,  1,  1,  1,  1,  2,  4,  5,  5,  5,  3}, // 87 Bulgaria
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 88 Somalia
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 89 Tanzania
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 90 Uganda
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 91 Uruguay
    { 0,  0,  0,  0,  0,  0,  0,  1,  1,  2,  2,  2,  2}, // 92 Paraguay
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 93 93
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 94 94
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 95 95
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 96 96
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 97 97
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 98 98
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 99 99
};

// The result stays within 0..12, so it can index a table row unchecked. 1939 to 1944 map to 1..6,
// and 79 gives 8 + 29 / 10 = 10. The test for 90 must come before the division, since 120 would
// otherwise give 15, past the end of the row.
int16_t AirYearBand(int16_t year) {
    if (year < 39) return 0;
    if (year <= 44) return int16_t(year - 38);
    if (year <= 49) return 7;
    if (year >= 90) return 12;
    return int16_t(8 + (year - 50) / 10);
}

namespace {

bool IsUsNation(int n) {
    return n == 12 || n == 13;
}
// These are the table rows of the Viet Cong, N.Vietnam and Cambodia.
bool IsVietnamFoe(int n) {
    return n == 72 || n == 23 || n == 58;
}
// Only the nation is checked here, and a code outside the table counts as having no air. The band
// must come from AirYearBand.
int TableEntry(int nation, int band) {
    return nation >= 0 && nation < 100 ? kAirSortieTable[nation][band] : 0;
}

} // namespace

// Every draw sits behind the conditions that call for it, so the number and order of draws depend
// on the scenario. Reordering them changes the outcome of a given random sequence.
uint8_t RollAirSortiesBeforePoints() {
    // The early returns below leave without writing gAirControl, so the clearing has to come
    // first.
    ClearAirSorties();

    const int16_t year = gScenario.year;
    const int band = AirYearBand(year);
    // A preference of 0 or more is a set count and a negative one means unset. One set side is
    // enough to skip the no-sortie rolls for both.
    const bool overridden = gPref.PREF_AIR0 >= 0 || gPref.PREF_AIR1 >= 0;

    if (!overridden) {
        // In winter before 1970 draws 0..19 of 0..49 ground both sides, two chances in five. The
        // empty mask returned here also keeps the points bonus away.
        if (year < 70 && gScenario.season == kSeasonWinter && RandomBelow(50) < 20) return 0;
        if (RandomBelow(99) < 2) return 0;
        // At visibility 10 the draws 11..14 out of 0..14 stop all flying, 4 in 15. From visibility
        // 14 up no draw can exceed it, yet below 20 the draw is still made.
        if (gScenario.visibility < 20 && year < 80 && RandomBelow(15) > gScenario.visibility) return 0;
    }

    // The entry is an exclusive bound for the roll: 12 gives 0..11, and an entry of 1 can only
    // roll 0.
    const int e0 = TableEntry(gScenario.nation[0], band);
    const int e1 = TableEntry(gScenario.nation[1], band);
    // A nation without air in the band draws nothing.
    int a = e0 ? RandomBelow(int16_t(e0)) : 0;
    int c = e1 ? RandomBelow(int16_t(e1)) : 0;
    // Only the difference survives, on the side with the higher roll: 7 against 1 leaves 6 against
    // 0. Equal rolls enter neither branch, so 3 against 3 leaves both sides with 3.
    if (c < a) {
        a -= c;
        c = 0;
        // Small margins may double. A margin of 1 doubles on draws 2, 3 and 4, a margin of 3 only
        // on 4, and from 4 up never, so doubling gives 6 at most.
        if (RandomBelow(5) > a) a *= 2;
    } else if (a < c) {
        c -= a;
        a = 0;
        if (RandomBelow(5) > c) c *= 2;
    }

    // Bit 0 stands for side 0 and bit 1 for side 1, the same layout that AddAirSortieBonus tests.
    uint8_t bonusSides = 0;
    const int16_t r = RandomBelow(100);
    // Draws 0..85 keep the netted counts, and a side with sorties left earns the bonus. Draws
    // 86..99 replace both counts instead, but only if both nations have air in this band, because
    // the entries serve as bounds again.
    if (r <= 85 || e0 < 1 || e1 < 1) {
        if (a != 0) bonusSides |= 1;
        if (c != 0) bonusSides |= 2;
    } else {
        const int16_t ra = RandomBelow(int16_t(e0));
        const int16_t rc = RandomBelow(int16_t(e1)); // both entries are at least 1 here
        // New rolls are squeezed into 1..3, so both sides fly whatever the netting left: 11
        // becomes 3 and 0 becomes 1. The mask stays empty on this path, so points add nothing.
        a = ra < 1 ? 1 : ra > 3 ? 3 : ra;
        c = rc < 1 ? 1 : rc > 3 ? 3 : rc;
    }
    gAirControl[0] = uint8_t(a);
    gAirControl[1] = uint8_t(c);

    const int n0 = gScenario.nation[0], n1 = gScenario.nation[1];
    const bool inWar = year >= 60 && year <= 73;
    // The draw stands last so that it is used up only when a U.S. nation meets one of the foes in
    // 1960 to 1973. Draws 81..98 pass, 18 in 99.
    if (inWar && (IsUsNation(n0) || IsUsNation(n1)) && (IsVietnamFoe(n0) || IsVietnamFoe(n1)) &&
        RandomBelow(99) > 80) {
        const int us = IsUsNation(n0) ? 0 : 1;
        // This lifts a count of 0 to 1 and leaves higher ones alone. The mask is not touched, so a
        // sortie granted here draws no points bonus.
        if (gAirControl[us] < 1) gAirControl[us] = 1;
    }

    // A side set by the preferences takes no bonus.
    if (gScenario.setupDone == 0) {
        // A preference of 0 is valid too and takes all air from the side. With setupDone set the
        // rolled counts stand, although the no-sortie rolls were still skipped above.
        if (gPref.PREF_AIR0 >= 0) {
            gAirControl[0] = uint8_t(gPref.PREF_AIR0);
            bonusSides &= uint8_t(~1u);
        }
        if (gPref.PREF_AIR1 >= 0) {
            gAirControl[1] = uint8_t(gPref.PREF_AIR1);
            bonusSides &= uint8_t(~2u);
        }
    }
    return bonusSides;
}

// Adds to the counts already in gAirControl, so a second call for the same roll would add the
// bonus again. Sides whose bit is clear are left as they are.
void AddAirSortieBonus(uint8_t sides) {
    // Larger forces bring more air: one sortie per full 2000 points above 4000. The points are held
    // wide, so levels up to 65000 count.
    int32_t points = 0;
    // The largest of the three point values decides for both sides; zeros are passed over.
    for (int32_t p : {int32_t(gPref.PREF_POINT0), int32_t(gPref.PREF_POINT1), int32_t(gAllowed)})
        if (p != 0 && p > points) points = p;
    // The division drops the remainder: 5999 points give 0, 6000 give 1 and 10000 give 3. Without
    // the lower limit, 0 points would yield -2 and take sorties away.
    const int32_t bonus = points <= 4000 ? 0 : (points - 4000) / 2000;
    // The sum is formed in 32 bits and capped at 255 before it is narrowed to the byte that holds
    // the count.
    for (int side = 0; side < 2; ++side)
        if (sides & (1u << side))
            gAirControl[side] = uint8_t(std::min<int32_t>(gAirControl[side] + bonus, 255));
}

// For battles whose points are already set when the roll is made; the mask passes straight from
// the draws to the bonus.
void RollAirSorties() {
    AddAirSortieBonus(RollAirSortiesBeforePoints());
}
