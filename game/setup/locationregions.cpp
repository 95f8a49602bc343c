// The regional pickers of the location cascade: Germany north and south, France, Russia, the
// Balkans, the Middle East desert, the Iran-Iraq war and the Uganda-Tanzania war.
#include "game/setup/cascade.h"

using namespace cascade;

namespace {

// The year counts from 1900, so 92 stands for 1992, and Russia may be on either side. The German
// and French pickers use this to hand the whole choice to PickRussiaLocation.
bool RussiaAfter1991(int year, int a, int b) {
    return year >= 92 && (a == kRussia || b == kRussia);
}

} // namespace

// Starts at row 12 and draws once for each listed row, the last draw above 66 winning. Draws of
// 70, 10, 80, 5, 5, 5 choose 33, then 32, and return 32. Unlike most pickers here it does not
// reset the pending options.
int16_t PickMiddleEastDesertRow(int keepNonArid) {
    AltBuildings(1);
    int row = 12;
    for (int r : {33, 195, 32, 190, 192, 71})
        if (D(99) > 66) row = r;
    // A nonzero argument does not clear the arid flag; it leaves it as it was.
    if (keepNonArid == 0) Arid(1);
    return int16_t(row);
}

// Only decides which picker runs. Each of the three resets the options again, so the settings made
// here do not reach the result.
int16_t PickGermanyLocation(int year, int month, int a, int b) {
    ResetLocationOptions();
    Town(0);
    RoadsideDefault();
    if (RussiaAfter1991(year, a, b)) return PickRussiaLocation(year, month, a, b);
    if (D1(100) < 50) return PickSouthGermanyLocation(year, month, a, b);
    return PickNorthGermanyLocation(year, month, a, b);
}

// Works in two stages: the roll a chooses a countryside place and row, then later rolls either
// keep it or turn it into a village, town or city. A later Name, Town or Rail replaces the earlier
// value.
int16_t PickNorthGermanyLocation(int year, int month, int na, int nb) {
    ResetLocationOptions();
    Town(0);
    RoadsideDefault();
    const int a = D1(100);
    D1(100); // drawn and not used
    // The test comes after two draws, so a battle handed over from here has already moved the
    // random sequence on before PickRussiaLocation makes its own draws.
    if (RussiaAfter1991(year, na, nb)) return PickRussiaLocation(year, month, na, nb);
    int row = 9;
    if (D(99) < 20) Rail(90);
    // The limits rise, so each branch covers the values from the limit before it. With a = 62 the
    // row is 227 and the name Teutoburger Wald, or Seesen if the next draw is below 30.
    if (a < 50) {
        row = 38;
        if (D(99) < 20) Name("Soltau"), Rail(40);
    } else if (a < 60) {
        Name("Koenigslutter");
        if (D(99) < 20) Name("Bad Pyrmont");
    } else if (a < 70) {
        row = 227, Name("Teutoburger Wald");
        if (D(99) < 30) Name("Seesen");
    } else if (a < 75) {
        row = 227, Name("Osnabrueck");
    } else if (a < 80) {
        row = 16, Name("Vogelsang"), RoadsideOff();
        if (D(99) < 80) Town(3);
        if (D(99) < 50) Name("Detmold");
    } else if (a < 85) {
        row = 63, Name("Hildesheim");
    } else if (a < 90) {
        row = 35, Name("Weserbergland");
    } else {
        row = 9, NoName();
    }
    // A roll of 33 or more keeps the countryside result. Below that, a second roll under 81 leads
    // to villages or towns and the rest to cities.
    if (D1(100) >= 33) return int16_t(row);
    if (D1(100) < 81) {
        if (D1(100) < 60) { // villages
            // Villages mostly keep the countryside row and change only name and density: a = 82
            // gives row 63, and c = 25 then names it Padereborn on that same row.
            Town(4);
            const int c = D1(100);
            if (c < 20)
                Name("Vechta");
            else if (c < 30)
                Name("Padereborn");
            else if (c < 40)
                Name("Diepholz");
            else if (c < 50)
                Name("Recklinghausen");
            else if (c < 60)
                Name("Rheine"), Rail(40);
            else if (c < 70)
                Name("Stadthagen");
            else if (c < 80) {
                row = 57, Rail(40), Name("Ruhr");
                if (D(99) < 40) Town(5), Name("Ruhr (Town)");
            } else if (c < 91)
                row = 227, Name("Osnabrueck");
            else
                Name("Germany (Villages)");
        } else { // towns
            Town(5);
            const int c = D1(100);
            Name("Germany (Town)");
            if (c < 20)
                Name("Solthau");
            else if (c < 40)
                Name("Braunschweig");
            else if (c < 60)
                Name("Lueneburg");
            else if (c < 80)
                Name("Diepholz");
            else
                row = 227, Name("Osnabrueck");
        }
        return int16_t(row);
    }
    // cities
    const int c = D1(100);
    Town(6 + D(3));
    NoName();
    // Cities drop the countryside row. They use 38, except for c from 80 to 94, where the branch
    // sets 9 and a density of at least 9.
    row = 38;
    if (c < 20) {
        Name("Muenster");
        if (D(99) < 55) Name("Bad Nenndorf");
    } else if (c < 40) {
        Name("Hameln");
    } else if (c < 60) {
        Name("Paderborn");
        if (D(99) < 55) Name("Bielefeld");
    } else if (c < 80) {
        Name("Braunschweig");
        if (D(99) < 55) {
            Name("Hamm");
            if (D(99) > 75) Town(5);
        }
    } else if (c < 90) {
        row = 9, Name("Unna"), Town(9 + D(5));
    } else if (c < 95) {
        row = 9, Rail(40), Name("Dortmund"), Town(9 + D(5));
        if (D(99) < 50) Name("Hannover");
    } else {
        Name("Germany (City)");
    }
    return int16_t(row);
}

// Has the same two stages as the northern picker, but most villages, towns and cities here keep
// the countryside row.
int16_t PickSouthGermanyLocation(int year, int month, int na, int nb) {
    ResetLocationOptions();
    Town(0);
    RoadsideDefault();
    const int a = D1(100);
    // This roll is read only in the town branch below, yet it is drawn on every call that gets
    // here.
    const int b = D1(100);
    if (RussiaAfter1991(year, na, nb)) return PickRussiaLocation(year, month, na, nb);
    if (D(99) < 20) Rail(80);
    int row = 9;
    if (a < 20)
        row = 38, Name("Alsfeld");
    else if (a < 30)
        row = 63, Name("Steinau");
    else if (a < 40)
        row = 35, Name("Huenfeld");
    else if (a < 50)
        row = 227, Name("Gelnhausen");
    else if (a < 60) {
        row = 66, Name("Bad Homburg");
        if (D(99) < 70) Town(3);
    } else if (a < 80)
        row = 63, Name("Fulda Gap");
    else if (a < 90) {
        row = 235, Name("Bavaria");
        if (D(99) < 40)
            Town(3);
        else
            row = 239;
    } else if (a < 95)
        row = 38, Name("Southern Germany");
    else {
        Name("Hof Gap");
        if (D(99) < 70) Town(3);
    }
    if (D1(100) >= 33) return int16_t(row);
    if (D1(100) < 81) {
        if (D1(100) < 60) {
            Town(4), Name("Germany (Urban)");
        } else {
            Town(5), Name("Germany (Town)");
            // Values of 81 and more match no branch and keep the general town name.
            if (b < 10)
                Name("Hilders");
            else if (b < 20)
                Name("Bayreuth");
            else if (b < 30)
                Name("Steinau");
            else if (b < 40)
                Name("Pforzheim");
            else if (b < 50)
                Name("Bischofsheim");
            else if (b < 60)
                Name("Bad Kreuznach");
            else if (b < 70)
                Name("Heilbronn");
            else if (b < 81)
                Name("Ramstein"), Rail(40);
        }
        return int16_t(row);
    }
    RoadsideZero();
    Town(6 + D(3));
    const int c = D1(100);
    // Removes the countryside name. For c of 95 or more no branch sets another, so the name stays
    // empty and the row's default name applies.
    NoName();
    if (c < 10)
        Name("Fulda"), Town(6 + D(2)), Rail(40);
    else if (c < 20)
        Name("Hanau");
    else if (c < 30)
        Name("Giessen");
    else if (c < 60)
        Name("Wetzlar");
    else if (c < 70)
        Name("Offenbach"), Rail(45);
    else if (c < 80)
        Name("Darmstadt");
    else if (c < 90)
        Name("Wiesbaden");
    else if (c < 95) {
        row = 38, Name("Munich"), Town(9 + D(5));
        // Frankfurt and Karlsruhe are reached only from inside the Munich band, so they keep its
        // row 38 and its density.
        if (D(99) < 12) {
            Name("Frankfurt am Main");
            if (D(99) < 50) Name("Karlsruhe");
        }
    }
    return int16_t(row);
}

// Follows the pattern of the German pickers, but keeps the countryside result from a roll of 25 up
// instead of 33.
int16_t PickFranceLocation(int year, int month, int na, int nb) {
    ResetLocationOptions();
    Town(0);
    RoadsideDefault();
    const int a = D1(100);
    D1(100); // drawn and not used
    int row = 9;
    if (RussiaAfter1991(year, na, nb)) return PickRussiaLocation(year, month, na, nb);
    if (D(99) < 20) Rail(90);
    if (a < 15)
        row = 38, Name("Mulhouse");
    else if (a < 25)
        row = 63, Name("Starsbourg");
    else if (a < 40)
        row = 35, Name("Colmar");
    else if (a < 50)
        row = 227, Name("Rethel");
    else if (a < 60) {
        row = 66, Name("Selestat"), RoadsideOff();
        if (D(99) < 70) Town(3);
    } else if (a < 70)
        row = 63, Name("Montcornet");
    else if (a < 75)
        row = 63, Name("Franco-German Border");
    else if (a < 95) {
        row = 235, Name("Alsace-Lorraine");
        if (D(99) < 70) Town(3);
    } else {
        Name("Sissone");
        if (D(99) < 70) Town(3);
    }
    if (D1(100) >= 25) return int16_t(row);
    // The density is drawn before the kind of place is known. Villages and towns replace it with 4
    // or 5, but the draw is still used up; only cities keep it or raise it.
    Town(6 + D(3));
    if (D1(100) < 81) {
        if (D1(100) < 60)
            Town(4), Name("France (Urban)");
        else
            Town(5), Name("France (Town)");
        return int16_t(row);
    }
    RoadsideZero();
    const int c = D1(100);
    // From 95 up no branch matches, so the name stays empty while the countryside row remains.
    NoName();
    if (c < 30)
        Name("Freiburg");
    else if (c < 90)
        Name("France - Urban");
    else if (c < 95) {
        row = 38, Name("Reims"), Town(9 + D(5));
        if (D(99) < 50) Name("France City");
    }
    return int16_t(row);
}

// The four arguments are ignored; the month is read through Month(). The German and French pickers
// end here for Russian battles from 1992 on.
int16_t PickRussiaLocation(int, int, int, int) {
    ResetLocationOptions();
    Town(0);
    RoadsideDefault();
    // Has to follow the reset, which sets gFreezeRivers back to 0.
    if (Month() == 1 || Month() == 2) Freeze();
    D1(100); // two draws, not used
    D1(100);
    int row;
    if (D(99) < 90) {
        // The limits rise, so r = 47 passes the test for 45 and gives row 45 under the limit of
        // 50. Values from 103 up match no branch and keep row 36.
        const int r = D(115);
        row = 36;
        if (r < 15)
            row = 36;
        else if (r < 25)
            row = 39;
        else if (r < 30) {
            row = 37, Town(3);
            if (D(99) < 60) Town(4);
        } else if (r < 35)
            row = 40;
        else if (r < 40)
            row = 41;
        else if (r < 45)
            row = 44;
        else if (r < 50)
            row = 45;
        else if (r < 55)
            row = 170;
        else if (r < 60)
            row = 176;
        else if (r < 65)
            row = 182;
        else if (r < 70)
            row = 183;
        else if (r < 75)
            row = 186;
        else if (r < 80)
            row = 187;
        else if (r < 85)
            row = 193;
        else if (r < 95)
            row = 205;
        else if (r < 100)
            row = 127, Name("Russian Forest");
        else if (r < 103)
            row = 239, Name("Ural Mountains"), Town(3);
        // The density test protects the towns already set for rows 37 and 239. The draw stands
        // first and is therefore made for those rows too. The nested draws raise the density from
        // 3 to 4 and then 5, renaming the place as they go.
        if (D(99) < 35 && TownNow() == 0) {
            Town(3);
            if (D(100) < 70) {
                Town(4), Name("Russia (Villages)");
                if (D(99) < 50) Town(5), Name("Russia (Town)");
            }
        }
    } else {
        Town(6 + D(4));
        NoName();
        row = 35;
        if (D(99) < 35) row = 40;
        Name("Russia (City)");
    }
    if (D(99) < 20) Rail(90);
    return int16_t(row);
}

// The first draws choose a general row, which the roll a may then replace or furnish with a town.
// Values of 10, 30 and 50 or more match no branch and keep that row without a town.
int16_t PickBalkansLocation() {
    ResetLocationOptions();
    Town(0);
    const int a = D1(100);
    D1(100); // drawn and not used
    int row = 18;
    if (D(99) > 66) {
        row = 67, Name("The Balkans");
        if (D(99) > 66) row = 51;
    }
    bool hills = false;
    if (a < 10) {
        Town(5), Name("The Balkans (Town)");
        if (D(99) > 70) row = 35, Town(6 + D(4)), Name("The Balkans (City)");
    } else if (a >= 11 && a <= 29) {
        Town(4), Name("The Balkans (Villages)");
    } else if (a >= 31 && a <= 49) {
        hills = true;
        row = 225, Name("The Balkans");
        if (D(99) > 70) row = 239;
    }
    // For hills the test stops before the draw, so they get no railway and also use one draw
    // fewer.
    if (!hills && D(99) < 15) Rail(90);
    return int16_t(row);
}

// Does not call ResetLocationOptions: it sets name, density, railway and savannah itself and
// leaves season, freeze and the roadside mode as they were.
int16_t PickUgandaTanzaniaLocation() {
    NoName();
    int row = 77;
    Name("Tanzania");
    // The three draws are independent and the last success wins: 60, 75 and 10 give 78, then 93,
    // and leave 93.
    if (D(99) > 50) row = 78;
    if (D(99) > 70) row = 93;
    if (D(99) > 80) row = 200;
    Town(1);
    Rail(0);
    Savannah(1);
    // The five date windows do not overlap, so at most one applies. On other dates the name
    // Tanzania and density 1 remain.
    if (Date(10, 1978, 12, 1978)) {
        Name("Kagera Region, Tanzania"), Town(2);
        if (D(99) > 70) Town(5), Name("Kyaka town, Tanzania");
    }
    if (Date(1, 1979, 2, 1979)) {
        Name("Uganda"), Town(2);
        if (D(99) > 50) Town(3);
    }
    if (Date(3, 1979, 3, 1979)) {
        Name("Lukaya Region, Uganda"), Town(3);
        if (D(99) > 66) {
            Town(5), Name("Lukaya, Uganda");
            if (D(99) > 66) Name("Musaka, Uganda");
        }
    }
    if (Date(4, 1979, 4, 1979)) {
        if (D(99) < 51) {
            Name("Outskirts of Kampala, Uganda"), Town(4);
        } else {
            Name("Near Entebbe, Uganda"), Town(4);
            if (D(99) > 66) Name("Entebbe, Uganda"), Town(5);
        }
    }
    if (Date(5, 1979, 6, 1979)) Name("Jinja Region, Uganda"), Town(2);
    return int16_t(row);
}
