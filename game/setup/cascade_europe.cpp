// The location blocks of the Cold War front, Russia and its neighbours, Eastern Europe,
// Scandinavia, the Mediterranean, the Alps, the Balkans and Chechnya.
#include <string>

#include "game/setup/cascadeblocks.h"

namespace cascade {

namespace {

// The first list counts at any date, the second only from 1945 to 1991. France is on neither, so a
// block that wants it as an opponent, as BlockBelgium does, has to test for it separately.
bool OnColdWarList(int n) {
    if (In(n, {kGB, kUSArmy, kUSMC, kCanada, kDDR, kNetherlands, kBelgium, kGermany, kRussia})) return true;
    return Date(1, 1945, 12, 1991) && In(n, {kPoland, kHungary, kCzechoslovakia, kRomania, kBulgaria});
}

bool OnWarsawList(int n) {
    return In(n, {kCzechoslovakia, kHungary, kDDR, kRomania, kSlovakia, kBulgaria, kPoland});
}

void NameOr(const char* place, const char* alt) {
    Name(D(100) < 40 ? alt : place);
}

// The rows and names of the opening roll's bands, for a place against its neighbour.
void Bands(Pick& p, const char* place, const char* alt, const char* border) {
    // The band comes in with p and is not rolled here. The first test takes 1 to 10 and 20 to 29,
    // which leaves 11 to 19 for the second: 25 gives row 127, 15 gives 47, and 45 gives row 8 with
    // the border name and Town(3).
    const int b = p.band;
    if ((b >= 1 && b <= 10) || (b >= 20 && b <= 29))
        p.row = 127, NameOr(place, alt);
    else if (b <= 19)
        p.row = 47;
    else if (b <= 39)
        p.row = 35, NameOr(place, alt);
    else if (b <= 49)
        p.row = 8, Name(border), Town(3);
    else if (b <= 59)
        p.row = 36, NameOr(place, alt);
    else if (b <= 69)
        p.row = 223, NameOr(place, alt);
    else if (b <= 74) {
        // This band names the place only when the neighbour's name comes up, and rows 47, 220 and
        // 19 set no name, so whatever name the caller had set stays.
        p.row = 167;
        if (D(100) < 40) Name(alt);
    } else if (b <= 79)
        p.row = 220;
    else
        p.row = 19;
}

std::string With(const char* place, const char* suffix) {
    return std::string(place) + suffix;
}

// Villages and towns of a place, each with its neighbour's name two times in five.
void NeighbourVillages(const char* place, const char* alt) {
    // Runs after Bands, whose border band sets Town(3); the TownNow test then keeps these steps
    // from replacing it. The roll stands first in the condition, so it is drawn either way.
    if (D(99) < 30 && TownNow() == 0) {
        Town(3);
        if (D(100) < 70) {
            Town(4), Name(With(place, " (Villages)").c_str());
            if (D(100) < 40) Name(With(alt, " (Villages)").c_str());
            if (D(99) < 50) {
                Town(5), Name(With(place, " (Town)").c_str());
                // The neighbour's name is rolled anew at this step, so a place that was "Russia
                // (Villages)" a moment ago can end as "Ukraine (Town)".
                if (D(100) < 40) Name(With(alt, " (Town)").c_str());
            }
        }
    }
}

void NeighbourCity(Pick& p, const char* place, const char* alt) {
    Town(6 + D(4)), p.row = 19, Name(With(place, " (City)").c_str());
    if (D(100) < 40) Name(With(alt, " (City)").c_str());
}

// A place against its neighbour by the opening band roll, or one of its cities.
void BorderLands(Pick& p, const char* place, const char* alt, const char* border) {
    // A roll of 95 or more goes straight to a city on row 19 and ignores the band.
    if (D(99) < 95) {
        Bands(p, place, alt, border);
        NeighbourVillages(place, alt);
    } else {
        NeighbourCity(p, place, alt);
    }
}

// The Mediterranean ladder after the first row: the northern hills, villages, town and city.
void MediterraneanLadder(Pick& p, const char* place, const char* north) {
    Name(place);
    // The caller must have set a first row; it stays if this roll and the next one both miss. When
    // the village roll succeeds as well, its row and name replace the northern hills.
    if (D(99) > 80) p.row = 239, Name(north);
    if (D(99) > 80) {
        Town(4), p.row = 221;
        if (D(99) > 50) p.row = 224;
        Name(With(place, " - Villages").c_str());
        if (D(99) > 60) {
            // The town starts on row 19 and moves to 221 on a roll over 40, so the urban step sets
            // 19 again.
            Town(5), p.row = 19;
            if (D(99) > 40) p.row = 221;
            Name(With(place, " - Town").c_str());
            if (D(99) > 60) p.row = 19, Town(6 + D(3)), Name(With(place, " - Urban").c_str());
        }
    }
}

// The Czechoslovak name of the date and the opponent, or the Warsaw country's own.
const char* CountryWord(int opp) {
    switch (opp) {
    case kCzechoslovakia:
    case kSlovakia:
        // Both cases share this branch, so Slovakia is sorted out first and does not depend on the
        // date.
        if (opp == kSlovakia) return "Slovakia";
        return Date(1, 1985, 12, 2050) ? "Czech Republic" : "Czechoslovakia";
    case kHungary:
        return "Hungary";
    case kDDR:
        return "DDR";
    case kRomania:
        return "Romania";
    case kBulgaria:
        return "Bulgaria";
    default:
        return "Poland";
    }
}

void RussiaAgainstWarsaw(Pick& p, int opp) {
    if (D(99) < 20) Rail(90);
    const char* word = CountryWord(opp);
    // At 95 or more the country, band and village steps are all skipped for a city on row 19.
    if (D(99) < 95) {
        switch (opp) { // the country step
        case kCzechoslovakia:
        case kSlovakia:
            p.row = 51, Name(word);
            break;
        case kHungary:
            p.row = 52, Name(word);
            if (D(99) < 25)
                p.row = 63;
            else if (D(99) < 40)
                p.row = 19;
            break;
        case kDDR:
            p.row = 54, Name(word);
            if (D(99) < 25) p.row = 63;
            break;
        case kRomania:
            p.row = 50, Name(word);
            if (D(100) < 25) p.row = 167;
            break;
        case kBulgaria:
            p.row = 113, Name(word);
            if (D(100) < 33) p.row = 167;
            break;
        default: // Poland
            if (Month() == 1 || Month() == 2) Freeze();
            p.row = 49, Name(word);
            // Both rolls are drawn, and row 19 wins over 167 when both succeed.
            if (D(100) < 25) p.row = 167;
            if (D(99) < 25) p.row = 19;
            break;
        }
        // The band overrides most country rows. A band of 50 gives 127 and one of 30 gives 35,
        // whatever the country; above 74 the country's row stays. From 65 to 74 four countries
        // move to row 16, while the DDR, Bulgaria and Poland keep theirs.
        const int b = p.band; // the band step
        if (b >= 46 && b <= 54)
            p.row = 127;
        else if (b <= 45 || (b >= 55 && b <= 64))
            p.row = 35;
        else if (b <= 74) {
            if (In(opp, {kCzechoslovakia, kHungary, kRomania, kSlovakia})) p.row = 16;
            if (D(99) < 30) Town(3);
        }
        // A Town(3) from the band step closes this one, so the order of the two matters.
        if (D(99) < 30 && TownNow() == 0) { // the village step
            Town(3);
            if (D(100) < 70) {
                Town(4), Name(With(word, " (Villages)").c_str());
                if (D(99) < 50) Town(5), Name(With(word, " (Town)").c_str());
            }
        }
    } else {
        Town(6 + D(4)), p.row = 19, Name(With(word, " (City)").c_str());
    }
}

// The settlement ladder of towns 4, 5 and 7 + d2 shared by several blocks, with its thresholds.
void Ladder(const char* villages, int t1, const char* town, int t2, const char* urban) {
    // The caller has already passed the village roll, so town 4 is set without a test. For
    // Austria, with 50 and 50, rolls of 60 and 40 end at town 5.
    Town(4), Name(villages);
    if (D(99) > t1) {
        Town(5), Name(town);
        if (D(99) > t2) Town(7 + D(2)), Name(urban);
    }
}

} // namespace

bool BlockGermany(Pick& p) {
    Town(0), AltBuildings(0);
    // For an opponent off the list the row is not touched; only the town and building settings
    // above change.
    if (OnColdWarList(p.Opp(kGermany))) p.row = PickGermanyLocation(p.year, p.month, p.a, p.b);
    return false;
}

bool BlockBelgium(Pick& p) {
    Town(0), AltBuildings(0);
    const int opp = p.Opp(kBelgium);
    // Belgium and the Netherlands are on the Cold War list themselves, so they are excluded here
    // to reach the "Belgium" branch below, which also takes France.
    if (OnColdWarList(opp) && opp != kBelgium && opp != kNetherlands) {
        Name("North Germany"), p.row = 9;
        if (D1(99) > 66) p.row = 0;
    } else if (In(opp, {kBelgium, kNetherlands, kFrance})) {
        Name("Belgium"), p.row = 14;
    }
    return false;
}

bool BlockUSArmy(Pick& p) {
    Town(0), AltBuildings(0);
    const int opp = p.Opp(kUSArmy);
    // Canada is left out because BlockCanada handles this same pair and offers it the Suffield
    // ranges.
    if (OnColdWarList(opp) && opp != kCanada) p.row = PickSouthGermanyLocation(p.year, p.month, p.a, p.b);
    return false;
}

bool BlockGB(Pick& p) {
    Town(0), AltBuildings(0);
    if (OnColdWarList(p.Opp(kGB))) p.row = PickNorthGermanyLocation(p.year, p.month, p.a, p.b);
    return false;
}

bool BlockFrance(Pick& p) {
    Town(0), AltBuildings(0);
    if (OnColdWarList(p.Opp(kFrance))) p.row = PickFranceLocation(p.year, p.month, p.a, p.b);
    return false;
}

bool BlockCanada(Pick& p) {
    Town(0), AltBuildings(0);
    const int opp = p.Opp(kCanada);
    if (!OnColdWarList(opp)) return false;
    p.row = PickSouthGermanyLocation(p.year, p.month, p.a, p.b);
    // The southern picker has already run at this point; a roll under 33 runs the northern one too
    // and takes its row instead.
    if (D(99) < 33) p.row = PickNorthGermanyLocation(p.year, p.month, p.a, p.b);
    // Comes last so that it can replace either German row. The list holds western members and
    // Canada itself, which leaves out Russia and the Warsaw countries.
    if (In(opp, {kCanada, kGB, kUSMC, kGermany, kUSArmy}) && D(99) > 70)
        p.row = 84, Name("Suffield Ranges, Alberta");
    return false;
}

bool BlockNetherlands(Pick& p) {
    Town(0), AltBuildings(0);
    const int opp = p.Opp(kNetherlands);
    if (!OnColdWarList(opp)) return false;
    p.row = 64;
    if (D(99) < 20) Rail(90);
    // These opponents stay on row 64 with a roll under 34, perhaps with a town, and otherwise go
    // to the German picker. The date is not looked at for them.
    if (In(opp, {kGB, kUSArmy, kUSMC, kCanada, kBelgium})) {
        if (D(99) < 34) {
            Town(3);
            if (D(99) > 66) Town(4 + D(4));
        } else {
            p.row = PickGermanyLocation(p.year, p.month, p.a, p.b);
        }
    } else if (Date(1, 1945, 12, 1991)) {
        if (D(99) < 34) {
            if (D(99) < 67) {
                Town(3);
                if (D(99) > 50) Town(4 + D(4));
            } else {
                // On this path the Dutch row gives way to 53 or 38, and the name moves to northern
                // Germany with it.
                p.row = 53;
                if (D(99) > 50) p.row = 38;
                Name("Northern Germany");
                if (D(99) > 66) Town(4 + D(4));
            }
        } else {
            p.row = PickNorthGermanyLocation(p.year, p.month, p.a, p.b);
        }
    }
    return false;
}

bool BlockRussia(Pick& p) {
    Town(0);
    const int opp = p.Opp(kRussia);
    if (opp == kUkraine) {
        if (D(99) < 20) Rail(90);
        if (Month() == 1 || Month() == 2) Freeze();
        // BorderLands works from p.band, so the row follows the opening roll unless its city roll
        // of 95 or more comes up.
        BorderLands(p, "Ukraine", "Russia", "Ukraine/Russia Border");
    } else if (OnWarsawList(opp)) {
        RussiaAgainstWarsaw(p, opp);
    } else if (opp == kItaly) {
        SetSavannahInSummer();
        // Sets the row that MediterraneanLadder expects to find; it must come before that call,
        // which may replace it.
        p.row = 221;
        if (D(99) > 80) p.row = 224;
        if (D(99) < 20) Rail(90);
        MediterraneanLadder(p, "Italy", "Northern Italy");
    } else if (opp == kRussia) {
        p.row = PickRussiaLocation(p.year, p.month, p.a, p.b);
    }
    return false;
}

namespace {

void Iberia(Pick& p, const char* place, bool savannahFirst) {
    // The flag does more than move the savannah call: Season(96) is set only with it, so Portugal
    // gets that season and Spain does not.
    if (savannahFirst) SetSavannahInSummer(), Season(96);
    Town(0);
    p.row = 16;
    // Row 107 is tested last and wins over 2 when both rolls succeed. The town step further down
    // goes back to row 2.
    if (D(99) > 60) p.row = 2;
    if (D(99) > 60) p.row = 107;
    if (!savannahFirst) SetSavannahInSummer();
    Name(place);
    if (D(99) > 70) {
        p.row = 2, Town(5), Name(With(place, " - Town").c_str());
        if (D(99) > 66) Town(7 + D(3)), Name(With(place, " - Urban").c_str());
    }
}

} // namespace

bool BlockPortugal(Pick& p) {
    Iberia(p, "Portugal", true);
    return false;
}

bool BlockSpain(Pick& p) {
    Iberia(p, "Spain", false);
    return false;
}

bool BlockDenmark(Pick& p) {
    Town(0), p.row = 14, Name("Denmark");
    if (D(99) > 66) p.row = 49;
    ColdSeason();
    if (D(99) < 20) Rail(90);
    if (D(99) > 80) {
        Town(4), Name("Denmark - Villages");
        if (D(99) > 60) {
            Town(5), Name("Denmark - Town");
            // Reaching Aarhus takes three rolls in a row, over 80, 60 and 80, and only this step
            // leaves the countryside row for 19.
            if (D(99) > 80) p.row = 19, Town(7 + D(3)), Name("Aarhus, Denmark");
        }
    }
    return false;
}

bool BlockBalkans(Pick& p) {
    Town(0), AltBuildings(0);
    p.row = PickBalkansLocation();
    ColdSeason();
    return true;
}

bool BlockNorway(Pick& p) {
    Town(0), AltBuildings(0), p.row = 7;
    ColdSeason(true);
    return false;
}

bool BlockChechnya(Pick& p) {
    p.row = ResetLocationOptions();
    Arid(0), AltBuildings(0), p.row = 156, Town(0), Rail(0);
    if (D(99) > 50) {
        // A new roll splits this half between row 44 and the Balkan picker. A first roll of 50 or
        // less keeps row 156 and sets no name.
        if (D(99) < 51)
            p.row = 44;
        else
            p.row = PickBalkansLocation();
        Name("Chechenya");
    }
    ColdSeason(true);
    // Set again after the picker and ColdSeason, so no rail setting from those calls carries over.
    // The Grozny branch may still turn it on.
    Rail(0);
    if (D(99) < 51) return true;
    // Rolls again, so the villages need one of 51 or more above and then one under 61 here; the
    // rest goes to Grozny.
    if (D(99) < 61) {
        Town(4), Name("Chechenya - Villages");
        if (D(99) >= 61) Town(5), Name("Chechenya - Town");
        // Villages and town go back to row 156 even if row 44 or a Balkan row was chosen above.
        p.row = 156;
        return true;
    }
    Name("Grozny");
    if (D(99) <= 69) Rail(60);
    p.row = 43;
    return true;
}

namespace {

const char* FormerUssrName(const char* place) {
    // One static buffer serves every call: the returned pointer shows the new text once the
    // function is called again. Callers hand it to Name at once and do not keep it.
    static std::string text;
    const int t = TownNow();
    text = place;
    // The suffix follows the current town, so the town must be settled before the call. Town 4
    // gives "(Villages)", 5 "(Town)", 7 "(City)", and 3 or less the bare place.
    if (t == 4)
        text += " (Villages)";
    else if (t == 5)
        text += " (Town)";
    else if (t > 5)
        text += " (City)";
    return text.c_str();
}

} // namespace

bool BlockRed(Pick& p) {
    NoName(), Town(0), Arid(0), AltBuildings(0);
    ColdSeason();
    if (D(99) < 10) Rail(60);
    const int opp = p.Opp(kRed);
    // Tested before the opponents, so up to December 1987 the Balkan picker is used whoever stands
    // on the other side.
    if (Date(1, 1946, 12, 1987)) {
        p.row = PickBalkansLocation();
    } else if (opp == kRussia || opp == kTurkey) {
        p.row = PickBalkansLocation();
        Name(FormerUssrName("Former USSR"));
        if (Date(1, 2008, 12, 2008)) {
            // Replaces the "Former USSR" name throughout 2008. The suffix is worked out again from
            // the same town.
            Name(FormerUssrName("Georgia"));
            if (D(99) > 66) {
                p.row = 239, Name("Northern Georgia"), Town(2);
                if (D(99) > 50) {
                    Name("South Osssetia");
                    if (D(99) > 50) Name("Abkhazia"), Town(4);
                }
                // A roll of its own, made after the names above. Rolls of 60 and 60 give
                // "Abkhazia" with Town(4), and a 70 here then turns it back into "Northern
                // Georgia" with Town(5).
                if (D(99) > 66) {
                    Name("Northern Georgia");
                    if (Date(6, 2008, 9, 2008) && D(99) > 50) Name("South Osssetia - Town");
                    Town(5);
                }
            }
        }
    } else if (opp == kUkraine) {
        // Gives a name to the bands that set none, such as row 47; the others overwrite it inside
        // BorderLands.
        Name("Byelorussia");
        BorderLands(p, "Ukraine", "Byelorussia", "Ukraine/Byelorussia Border");
    } else if (opp == kPoland) {
        Name("Byelorussia");
        if (D(99) < 15) Rail(80);
        BorderLands(p, "Poland", "Byelorussia", "Poland/Byelorussia Border");
    } else if (opp == kChina) {
        p.row = 8;
        if (D(99) > 60) p.row = 36;
        if (D(99) < 10) Rail(60);
        Name("Former USSR");
        if (D(99) > 80) {
            Town(4), Name("FUSSR (Villages)");
            if (D(99) > 70) {
                Town(5), Name("FUSSR (town)");
                if (D(99) > 70) Town(7 + D(2)), Name("FUSSR (city)");
            }
        }
    } else {
        p.row = PickBalkansLocation();
    }
    return false;
}

namespace {

void SwedishMountains(Pick& p) {
    p.row = 239, Name("Sweden (Mountains)");
    // Two separate rolls, the second winning: 70 and 80 end with "Riksgransen", 70 and 50 with
    // "Hothagen".
    if (D(99) > 60) Name("Hothagen");
    if (D(99) > 75) Name("Riksgransen");
}

void Kiruna(Pick& p) {
    p.row = 17, Town(5), Name("Kiruna, Sweden");
    if (D(99) > 40) Name("Arvika, Sweden ");
}

} // namespace

bool BlockSweden(Pick& p) {
    p.row = ResetLocationOptions();
    // Row 17 replaces the value the reset returned and is the default wherever no later step picks
    // another.
    p.row = 17, Town(0), Arid(0), AltBuildings(0);
    if (D(99) < 15) Rail(70);
    ColdSeason(true);
    // Norway comes first, but a roll of 33 or less does not end the matter: the chain goes on to
    // the Russia and Finland test and then to the general Swedish rows.
    if (p.Has(kNorway) && D(99) > 33) {
        SwedishMountains(p);
    } else if ((p.Has(kRussia) || p.Has(kFinland)) && D(99) > 33) {
        // One roll is split into bands: 30 gives row 15, 60 the hills on 231, 90 row 19, and 95 or
        // more Kiruna.
        const int r = D(99);
        if (r < 40) {
            p.row = 15;
            if (D(99) > 80) {
                p.row = 141, Town(5);
                if (D(99) > 40) Name("Haparanda");
            }
        } else if (r < 80)
            p.row = 231, Name("Sweden (Hills)");
        else if (r < 95)
            p.row = 19, Name("North Eastern Sweden");
        else
            Kiruna(p);
    } else {
        const int r = D(99);
        // At 33 or less row 17 stays. Above that the bands start at 34: 40 gives the mountains, 60
        // the forests, 80 the hills, 90 row 19, and 95 or more Kiruna.
        if (r > 33) {
            if (r < 45)
                SwedishMountains(p);
            else if (r < 70) {
                p.row = 227, Name("Sweden (Forests)");
                if (D(99) > 60) Name("Dalsland");
            } else if (r < 85)
                p.row = 44, Name("Sweden (Hills)");
            else if (r < 95)
                p.row = 19, Name("Northern Sweden");
            else
                Kiruna(p);
        }
        // Mountains get no villages, and Kiruna has already set Town(5), so the TownNow test keeps
        // its name.
        if (p.row != 239 && D(99) > 70 && TownNow() == 0) {
            Name("Sweden (Villages)"), Town(4);
            if (D(99) > 60) Town(5), Name("Sweden (Town)");
        }
    }
    return false;
}

bool BlockAustria(Pick& p) {
    p.row = ResetLocationOptions();
    FieldsA(), NoName(), AltBuildings(0);
    ColdSeason();
    p.row = 231;
    if (D(99) < 10) Rail(60);
    const int r = D(99);
    if (r < 40) {
        // This band keeps row 231 and only adds settlements; the other bands each pick a row of
        // their own.
        if (D(99) > 50) Ladder("Austria - Villages", 50, "Austria - Town", 50, "Austria - Urban");
    } else if (r < 60) {
        p.row = 66, Name("Austria"), RoadsideOff();
        if (D(99) < 70) Town(3);
    } else if (r < 70) {
        p.row = 63, Name("Austria");
    } else if (r < 90) {
        p.row = 235, Name("Austria");
        if (D(99) < 40)
            Town(3);
        else
            p.row = 239, Name("Austria - Tyrol");
    } else {
        p.row = 38, Name("Austria - Danube Basin");
    }
    return false;
}

bool BlockSwitzerland(Pick& p) {
    p.row = ResetLocationOptions();
    FieldsA(), NoName(), Rail(0), AltBuildings(0);
    ColdSeason();
    RoadsideOff();
    const int r = D(99);
    // Set after NoName and before the bands, so the first band has a name even when its ladder
    // roll fails.
    Name("Switzerland");
    if (r < 40) {
        p.row = 66;
        if (D(99) > 50) Ladder("Switzerland - Villages", 60, "Switzerland - Town", 80, "Switzerland - Urban");
    } else if (r < 60) {
        p.row = 231, Name("Switzerland");
        if (D(99) < 70) Town(3);
    } else if (r < 70) {
        p.row = 63, Name("Switzerland - Farmland");
        if (D(99) > 70) Town(5), Name("Switzerland (Town)");
    } else if (r < 90) {
        p.row = 239, Name("Switzerland - Alpine");
    } else {
        p.row = 201, Name("Switzerland");
    }
    return false;
}

bool BlockFinland(Pick& p) {
    const int opp = p.Opp(kFinland);
    // Left to BlockSweden, which tests for Finland itself. The exit comes before the reset, so p
    // is not disturbed.
    if (opp == kSweden) return false;
    p.row = ResetLocationOptions();
    AltBuildings(0);
    if (D(99) < 10) Rail(60);
    ColdSeason(true);
    // Row 7 ends the block here, so the Finnish rows and settlements are not rolled for this pair.
    if (opp == kNorway && D(99) > 75) {
        p.row = 7;
        return false;
    }
    FieldsA(), NoName(), p.row = 15;
    // All seven rolls are drawn and the last success stands: with 24 and 123 both passing the row
    // is 123. With none, row 15 stays unless the next roll gives 19.
    for (int r : {23, 24, 25, 22, 123, 124, 125})
        if (D(99) > 80) p.row = r;
    if (D(99) > 80) p.row = 19, Name("Finland");
    // Row 19 takes no settlements, so the name "Finland" set with it is kept.
    if (D(99) > 50 && p.row != 19) {
        Town(4), Name("Finland - Villages");
        if (D(99) > 70) {
            Town(5), Name("Finland - Town");
            if (D(99) > 90) {
                if (D(99) < 56)
                    p.row = 15, Town(7 + D(2)), Name("Finland - Urban");
                else
                    p.row = 141;
            }
        }
    }
    return false;
}

bool BlockCyprus(Pick& p) {
    p.row = ResetLocationOptions();
    Rail(0), AltBuildings(0), Name("Cyprus"), p.row = 104;
    if (D(99) > 66) p.row = 221;
    Town(3), FieldsA();
    if (D(99) < 67) {
        // The test below rolls again, so farmland needs a value under 76 here and then a separate
        // one over 75.
        if (D(99) < 76) {
            if (D(99) > 75) p.row = 63, Town(3), Name("Cyprus - Farmland");
        } else {
            p.row = 225;
            if (D(99) > 50) p.row = 239;
        }
    } else {
        Town(4), Name("Cyprus - Villages");
        if (D(99) > 50) {
            Name("Cyprus - Town"), Town(5);
            if (D(99) > 50) p.row = 217;
        }
    }
    SetSavannahInSummer();
    return false;
}

bool BlockUSMC(Pick& p) {
    AltBuildings(0);
    if (D(99) < 15) Rail(60);
    // Against opponents other than Russia the block ends with its row untouched, after the
    // building and rail settings.
    if (p.Opp(kUSMC) != kRussia) return false;
    Town(0), p.row = 7;
    if (D(99) > 50) p.row = 8, Name("Kamchatka");
    if (D(99) > 85) p.row = 53, Name("The Baltic");
    // Late 1962 overrides the row and name just rolled and also skips ColdSeason, which applies to
    // the other cases.
    if (Date(10, 1962, 12, 1962))
        p.row = 65, FieldsA(), Name("Cuba");
    else
        ColdSeason();
    return false;
}

bool BlockTurkey(Pick& p) {
    const int opp = p.Opp(kTurkey);
    if (opp == kCyprus) return true;
    p.row = ResetLocationOptions();
    if (D(99) < 10) Rail(60);
    if (opp == kGreece) {
        if (D(99) < 51) {
            // A roll of 40 or less leaves the row as the reset returned it, so Greece can still
            // fall through to the Turkish rows below.
            if (D(99) > 40) {
                SetSavannahInSummer();
                Name("Cyprus"), p.row = 104, Town(3), FieldsA();
                if (D(99) < 67) {
                    if (D(99) > 75) p.row = 225;
                } else {
                    Town(4);
                    if (D(99) > 66) {
                        Name("Cyprus - Town"), Town(5);
                        if (D(99) > 50) p.row = 217;
                    }
                }
            }
        } else {
            SetSavannahInSummer();
            p.row = 107;
            if (D(99) > 80) p.row = 224;
            MediterraneanLadder(p, "Greece", "Northern Greece");
        }
    }
    // Acts as the test for "no location yet": it relies on the reset returning a negative row. It
    // serves the other opponents and the Greek pairs for which neither Cyprus nor Greece was
    // chosen.
    if (p.row < 0) {
        SetSavannahInSummer();
        AltBuildings(1);
        p.row = 67;
        if (D(99) > 80) p.row = 38;
        MediterraneanLadder(p, "Turkey", "Turkey (Hills)");
    }
    return false;
}

bool BlockUkraine(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(0), Name("Ukraine");
    if (D(99) < 20) Rail(90);
    if (Month() == 1 || Month() == 2) Freeze();
    if (D(99) < 95) {
        // Rolls its own band in place of p.band. Testing 11 to 19 first lets the next test take
        // the rest below 30: 15 gives row 47, while 5 and 25 both give 127.
        const int r = D(99);
        if (r >= 11 && r <= 19)
            p.row = 47;
        else if (r < 30)
            p.row = 127;
        else if (r < 40)
            p.row = 35;
        else if (r < 50)
            p.row = 8, Town(3);
        else if (r < 60)
            p.row = 36;
        else if (r < 70)
            p.row = 223;
        else if (r < 75)
            p.row = 167;
        else if (r < 80)
            p.row = 220;
        else
            p.row = 19;
        // The band from 40 to 49 has set Town(3), which closes this step.
        if (D(99) < 30 && TownNow() == 0) {
            Town(3);
            if (D(100) < 70) {
                Town(4), Name("Ukraine (Villages)");
                if (D(99) < 50) Town(5), Name("Ukraine (Town)");
            }
        }
    } else {
        Town(6 + D(4)), p.row = 19, Name("Ukraine (City)");
    }
    return false;
}

bool BlockEasternEurope(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(0);
    if (D(99) < 15) Rail(70);
    p.row = 51, Name("Eastern Europe");
    // The last success wins: rolls of 80, 75 and 50 set 1, then 231, and leave 231.
    if (D(99) > 70) p.row = 1;
    if (D(99) > 70) p.row = 231;
    if (D(99) > 80) p.row = 19;
    if (D(99) > 50) {
        Town(4);
        if (D(99) > 70) {
            Town(5), Name("Eastern Europe - Town");
            if (D(99) > 70) Town(7 + D(2)), Name("Eastern Europe - City");
        }
    }
    return false;
}

bool BlockItaly(Pick& p) {
    // A row of zero or more means an earlier step has already chosen the place; Italy then adds
    // only its rail roll. The flag is read before the reset, which overwrites p.row.
    const bool first = p.row < 0;
    if (first) p.row = ResetLocationOptions();
    if (D(99) < 10) Rail(60);
    if (!first) return false;
    SetSavannahInSummer();
    AltBuildings(0);
    p.row = 221;
    if (D(99) > 80) p.row = 224;
    MediterraneanLadder(p, "Italy", "Northern Italy");
    return false;
}

bool BlockUnitedNations(Pick& p) {
    // When the opponent or the roll does not fit, p is left exactly as it came in.
    if (In(p.Opp(kUnitedNations), {kUSArmy, kUSMC, kFrance, kGermany, kGB, kRussia}) && D(99) > 60) {
        p.row = PickBalkansLocation();
        AltBuildings(0);
    }
    return false;
}

bool BlockCzechoslovakia1968(Pick& p) {
    AltBuildings(0);
    // The building setting above is applied even when this test turns the pair away; the reset and
    // everything after it are for 1968 alone.
    if (!Date(1, 1968, 12, 1968) || !In(p.Opp(kCzechoslovakia), {kRussia, kPoland, kBulgaria})) return false;
    p.row = ResetLocationOptions();
    p.row = 16;
    // Three even tests with the last one winning: 60, 40 and 70 set 19, skip 239 and end on 51.
    // Row 16 needs all three to miss.
    if (D(99) > 50) p.row = 19;
    if (D(99) > 50) p.row = 239;
    if (D(99) > 50) p.row = 51;
    Rail(10);
    if (D(99) < 30) Town(3);
    Name("Czechoslovakia");
    // A Town(3) from the roll just above bars this one, which keeps the plain "Czechoslovakia"
    // name. Otherwise the steps climb from 3 through 4 and 5 to a fixed town of 8.
    if (D(99) < 30 && TownNow() == 0) {
        Town(3);
        if (D(100) < 70) {
            Town(4), Name("Czechoslovakia (Villages)");
            if (D(100) < 40) {
                Town(5), Name("Czechoslovakia (Town)");
                if (D(100) < 40) Town(8), Name("Czechoslovakia (City)");
            }
        }
    }
    return false;
}

} // namespace cascade
