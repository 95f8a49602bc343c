// The location blocks of Latin America and the Falklands, Indochina, Korea, China and Taiwan,
// Japan, Australia, Indonesia and Malaysia, Thailand, and sub-Saharan and East Africa.
#include <string>

#include "game/setup/cascadeblocks.h"

namespace cascade {

namespace {

// Returns a temporary string that lives to the end of the calling expression. Passing its c_str()
// straight into Name keeps the pointer good for that call; storing the pointer for later would
// leave it dangling.
std::string With(const std::string& place, const char* suffix) {
    return place + suffix;
}

// Villages, town and urban of a place, each step on its own d99 test.
void Settlements(const std::string& place, int t1, int t2, int t3, bool railFirst = false) {
    // A step is reached only through the one above it and overwrites its town and name. With
    // thresholds of 50, rolls of 60 and 40 stop at town 4 and " - Villages", while 60, 70 and 80
    // end at 7 + D(2) and " - Urban". A failed first roll changes nothing, so the caller's own
    // town and name stand.
    if (D(99) > t1) {
        // The test of railFirst comes first, so the rail roll is drawn only for callers that ask
        // for it.
        if (railFirst && D(99) < 10) Rail(60);
        Town(4), Name(With(place, " - Villages").c_str());
        if (D(99) > t2) {
            Town(5), Name(With(place, " - Town").c_str());
            if (D(99) > t3) Town(7 + D(2)), Name(With(place, " - Urban").c_str());
        }
    }
}

} // namespace

bool BlockSomalia(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(1), p.row = 196, Town(0), Rail(0);
    // These three tests are separate rolls and the last success wins. Rolls of 80, 60 and 40 set
    // 159, then 161, and leave 161; when they all miss, row 196 stays.
    if (D(99) > 70) p.row = 159;
    if (D(99) > 50) p.row = 161;
    if (D(99) > 70) p.row = 145;
    Name("Somalia");
    if (p.Opp(kSomalia) == kEritrea) {
        if (D(99) > 50) Name("Eritrea");
        // A fresh roll of 91 or more is needed to go on to a village. The row chosen above is kept
        // either way, since this branch changes only town and name.
        if (D(99) < 91) return true;
        Town(4);
        Name(D(99) > 50 ? "Eritrea - Villages" : "Somalia - Villages");
        return true;
    }
    if (D(99) < 51) return true;
    // Mogadishu replaces both the row and the name picked above, so the earlier row tests count
    // only when the roll before this fails.
    Town(7 + D(3)), Name("Mogadishu"), p.row = 192;
    return true;
}

// The member blocks run in source order and do not exclude one another. For Argentina against
// Chile the Argentina block runs first, then the Chile block sets row and name again, so Chile's
// choice is the one left. Moving a block changes which member of a pair decides.
bool BlockAmericas(Pick& p) {
    p.row = ResetLocationOptions();
    FieldsA(), AltBuildings(0), Town(0), Rail(0);
    // Run after the settlement steps, so a success puts town, name and row back to the mountains
    // whatever the ladder chose. The argument is the threshold to beat: 95 for Argentina, 90 for
    // Peru.
    auto andes = [&p](int t) {
        if (D(99) > t) {
            p.row = 239;
            Town(0), Name("Andes Mountains");
            if ((Month() == 5 || Month() == 6) && D(99) > 33) Season(2);
        }
    };
    // Two rolls walk 77, 78, 65: a first roll of 50 or less keeps 77, 60 then 40 gives 78, and 60
    // then 60 gives 65. The Green, Uruguay and Paraguay block walks the same rows from the other
    // end.
    auto southRows = [&p] {
        p.row = 77;
        if (D(99) > 50) {
            p.row = 78;
            if (D(99) > 50) p.row = 65;
        }
    };
    if (p.Has(kGreen) || p.Has(kUruguay) || p.Has(kParaguay)) {
        NoName(), Arid(0), p.row = 65;
        if (D(99) > 50) {
            p.row = 78;
            if (D(99) > 50) p.row = 77;
        }
        Name("South America");
        Settlements("South America", 50, 50, 50);
    }
    if (p.Has(kArgentina)) {
        NoName(), Arid(0);
        if (p.Opp(kArgentina) == kGB) {
            Town(0), FieldsB(), Rail(0);
            // Rolls of 50, 50 and 95 give row 240 with Town(1) and the Darwin name. With 50 and 97
            // the row becomes 242 and the naming roll is not drawn. A first roll of 81 or more
            // goes to the named heights on row 241.
            if (D(99) < 81) {
                p.row = 240;
                if (D(99) < 96) {
                    if (D(99) > 90) Town(1), Name("Darwin/Goose Green");
                } else {
                    p.row = 242;
                }
            } else {
                p.row = 241;
                // One roll is stored and compared down the chain, so the five names split a single
                // result: 45 fails the tests for 20 and 40 and gives "Mount Longdon". Rolling anew
                // in each test would change the shares.
                const int r = D(99);
                Name(r < 20   ? "Mount Tumbledown"
                     : r < 40 ? "Two Sisters"
                     : r < 60 ? "Mount Longdon"
                     : r < 80 ? "Wireless Ridge"
                              : "Mount Harriet");
            }
        } else {
            southRows();
            Name("South America");
            Settlements("South America", 50, 50, 50, true);
            andes(95);
        }
    }
    if (p.Has(kBrazil)) {
        NoName(), Arid(0), p.row = 65;
        Settlements("South America", 50, 50, 50, true);
    }
    if (p.Has(kEcuador)) {
        NoName(), Arid(0);
        if (D(99) < 10) Rail(60);
        p.row = 65, Name("Central America");
        // The roll is drawn only against Peru. For that pair the Peru block further down runs as
        // well and sets row and name again.
        if (p.Opp(kEcuador) == kPeru && D(99) > 60)
            p.row = 87, Name("Cenepa Region"), Town(2);
        else
            Settlements("Central America", 50, 50, 50);
    }
    if (p.Has(kElSalvador)) {
        NoName(), Arid(0);
        if (D(99) < 10) Rail(60);
        p.row = 65, Name("Central America - Villages");
        Settlements("Central America", 50, 50, 50);
    }
    if (p.Has(kNicaragua)) {
        NoName(), Arid(0), p.row = 65, Name("Central America");
        Settlements("Central America", 50, 50, 50, true);
    }
    if (p.Has(kChile)) {
        NoName(), Arid(0), p.row = 65, Name("South America");
        Settlements("South America", 50, 50, 50, true);
        // Two chances against Argentina: a first roll of 50 misses 85, but a second roll of 41
        // still passes. Against others the second roll is not drawn.
        if (D(99) > 85 || (p.Opp(kChile) == kArgentina && D(99) > 40)) {
            p.row = 239, Town(0), Name("Andes Mountains");
            if ((Month() == 5 || Month() == 6) && D(99) > 33) Season(2);
        }
    }
    if (p.Has(kPeru)) {
        southRows();
        Name("South America");
        if (p.Opp(kPeru) == kEcuador && D(99) > 60) {
            p.row = 4, Town(3), Name("Cenepa Region");
        } else {
            Settlements("South America", 50, 50, 50, true);
            andes(90);
        }
    }
    if (p.Has(kCuba)) {
        NoName(), Arid(0);
        // Cuba against these three is placed in Africa from here. BlockAfrica leaves at once when
        // Cuba is on either side of such a pair, so it does not overwrite this choice.
        if (In(p.Opp(kCuba), {kSouthAfrica, kRhodesia, kZimbabwe})) {
            Name("Southern Africa");
            SetAridOrSavannahByMonth();
            if (D(99) < 10) Rail(60);
            Season(96), p.row = 77;
            if (D(99) > 50) p.row = 78;
            if (D(99) > 80) {
                Town(4), Name("Southern Africa - Villages");
                if (D(99) > 70) {
                    Town(5), Name("Southern Africa - Town");
                    if (D(99) > 75) Town(7 + D(2)), Name("Southern Africa - Urban");
                }
            }
            // Rolled apart from the settlements above, so the desert can replace a village or
            // city; Town(0) and the cleared Arid and Savannah settings undo what those steps set.
            if (D(99) > 65) {
                Name("Namib Desert"), Season(0), Arid(0), Savannah(0), p.row = 34, Town(0);
                if (D(99) > 60) {
                    // This is a new roll, not the one just tested, so passing over 60 there does
                    // not rule out a value under 61 here.
                    if (D(99) < 61)
                        p.row = 72, Name("Namibia (Hills)");
                    else
                        p.row = 174;
                }
            }
        } else {
            p.row = 65, Name("Central America");
            Settlements("Central America", 50, 50, 50);
        }
    }
    return false;
}

namespace {

// The names of one Vietnamese member: its place word, or the Indo-China names against France.
struct VietNames {
    // The object owns these strings, so the c_str() pointers VietMember takes from them stay good
    // until the call that holds the VietNames argument has finished.
    std::string main, villages, town, city, highlands;
    // With france set the word is ignored altogether, and the names use brackets and "City" in
    // place of the dash and "Urban".
    VietNames(const std::string& word, bool france) {
        if (france) {
            main = "Indo-China", villages = "Indo-China (Villages)", town = "Indo-China (Town)";
            city = "Indo-China (City)", highlands = "Indo-China (Highlands)";
        } else {
            main = word, villages = word + " - Villages", town = word + " - Town";
            city = word + " - Urban", highlands = word + " (Highlands)";
        }
    }
};

// One member's steps: the lowland rows and settlements, or the highlands.
void VietMember(Pick& p, const VietNames& n, int step, int townAt96, int t1, int t2, int cityRow) {
    Name(n.main.c_str());
    // A roll under 71 takes the lowlands. Otherwise row 219 is set and the town is left as the
    // caller had it.
    if (D(99) < 71) {
        p.row = IndochinaRows(step, townAt96);
        if (D(99) > 70) Name("Mekong Delta Area"), p.row = 168;
        if (D(99) > t1) {
            Town(4), Name(n.villages.c_str());
            if (D(99) > t2) {
                Town(5), Name(n.town.c_str());
                // The city brings its own row and so replaces the Mekong row or the one from
                // IndochinaRows. For North Vietnam (50, 70, 81), rolls of 60, 80 and 90 pass the
                // village, town and city tests and end on row 81 with 7 + D(2).
                if (D(99) > 70) p.row = cityRow, Town(7 + D(2)), Name(n.city.c_str());
            }
        }
    } else {
        Name(n.highlands.c_str()), p.row = 219;
    }
}

} // namespace

bool BlockIndochina(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(0), FieldsA(0), Rail(0), p.row = 73;
    // Date takes a first month and year and a last month and year; equal pairs narrow the window
    // to one month, February 1968.
    const bool tet = Date(2, 1968, 2, 1968);
    // The three Vietnamese members are tested in turn and VietMember sets name and row afresh, so
    // when two of them face each other the later one decides both.
    if (p.Has(kNVietnam)) {
        const int opp = p.Opp(kNVietnam);
        // China is tested before the date, so that pair gets "Vietnam" even between January 1948
        // and April 1975. Against France the word chosen here goes unused, since VietNames takes
        // the Indo-China set.
        const std::string word = opp == kChina            ? "Vietnam"
                                 : Date(1, 1948, 4, 1975) ? "South Vietnam"
                                                          : "Vietnam";
        VietMember(p, VietNames(word, opp == kFrance), 80, 2, 50, 70, 81);
        if (tet && In(opp, {kUSArmy, kUSMC, kSVietnam}))
            p.row = 200, Town(8 + D(2)), Name("Tet 68 - Hue City");
    }
    if (p.Has(kSVietnam)) {
        const int opp = p.Opp(kSVietnam);
        VietMember(p, VietNames("South Vietnam", opp == kFrance), 70, 2, 70, 60, 88);
        if (tet && In(opp, {kVietCong, kSVietnam})) p.row = 88, Town(7 + D(2)), Name("Tet 68 - Hue City");
    }
    if (p.Has(kVietCong)) {
        const int opp = p.Opp(kVietCong);
        VietMember(p, VietNames("South Vietnam", opp == kFrance), 70, 0, 80, 70, 88);
        // Must follow VietMember, which would otherwise overwrite the row, town and name of Hue.
        if (tet && In(opp, {kUSArmy, kUSMC, kSVietnam}))
            p.row = 88, Town(7 + D(2)), Name("Tet 68 - Hue City");
    }
    if (!p.Has(kCambodia)) return true;
    // Cambodia starts over after the reset, so a row chosen above for a Vietnamese opponent does
    // not carry into it.
    p.row = ResetLocationOptions();
    Name("Cambodia"), Rail(0);
    // The comma operators run the name and the row in order and yield the last operand, so this
    // returns true.
    if (D(99) > 50) return Name("Cambodia (Highlands)"), p.row = 219, true;
    p.row = IndochinaRows(80);
    // The ladder is written as early exits: a roll under 71 stops at the step reached. Rolls of
    // 80, 75 and 50 end at town 5 with "Cambodia - Town", still on the row from IndochinaRows.
    if (D(99) < 71) return true;
    Town(4), Name("Cambodia - Villages");
    if (D(99) < 71) return true;
    Town(5), Name("Cambodia - Town");
    if (D(99) < 71) return true;
    Town(7 + D(2)), Name("Cambodia - Urban"), p.row = 88;
    return true;
}

namespace {

// The Africa ladder of a place: villages (with a railway roll), town and the city on row 77.
void AfricaLadder(Pick& p, const std::string& place) {
    // The rail roll is drawn only once villages are reached. The urban step moves to row 77,
    // dropping whichever row the caller picked; villages and town keep it.
    if (D(99) > 60) {
        Town(4);
        if (D(99) < 10) Rail(60);
        Name(With(place, " - Villages").c_str());
        if (D(99) > 70) {
            Town(5), Name(With(place, " - Town").c_str());
            if (D(99) > 70) p.row = 77, Town(7 + D(2)), Name(With(place, " - Urban").c_str());
        }
    }
}

void SouthernAfrica(Pick& p, bool zimbabwe) {
    NoName(), Town(0), Name("Southern Africa");
    SetAridOrSavannahByMonth();
    Season(96), p.row = 77;
    // Later successes override earlier ones, so the order sets the odds. Rolls of 60, 80 and, with
    // zimbabwe false, 40 set 78, then 93, and leave 93. Without zimbabwe the roll for row 200 is
    // not drawn at all.
    if (D(99) > 50) p.row = 78;
    if (D(99) > 70) p.row = 93;
    if (zimbabwe && D(99) > 80) p.row = 200;
    if (D(99) > 90) p.row = 238;
    AfricaLadder(p, "Southern Africa");
}

// Angola and Mozambique: savannah rows, jungle and the ladder.
void WestCoast(Pick& p, const char* place) {
    NoName(), Town(0), Name(place);
    SetAridOrSavannahByMonth();
    Season(96), p.row = 77;
    // The rows for 116 and 200 come last and win over 238: a roll of 95 that sets 238 is still
    // replaced when the next roll beats 55. The ladder's city step can then move the row to 77.
    if (D(99) > 50) p.row = 78;
    if (D(99) > 70) p.row = 93;
    if (D(99) > 90) p.row = 238;
    if (D(99) > 55) p.row = 116;
    if (D(99) > 80) p.row = 200;
    AfricaLadder(p, place);
}

} // namespace

bool BlockAfrica(Pick& p) {
    const bool southern = p.Has(kSouthAfrica) || p.Has(kRhodesia) || p.Has(kZimbabwe);
    // The Cuban pairs were placed by BlockAmericas; leaving before the reset keeps that result in
    // p.
    if (southern && (p.a == kCuba || p.b == kCuba)) return false;
    p.row = ResetLocationOptions();
    FieldsA(), RoadsideOff(), Rail(0), AltBuildings(0);
    int first = 0;
    for (int n : {kSouthAfrica, kAngola, kNigeria, kZimbabwe, kMozambique, kTanzania, kUganda, kRhodesia})
        if (!first && p.Has(n)) first = n;
    const int opp = p.Opp(first);
    // These calls and the blocks after them each set town, name and row from the start, so with
    // two African members the later one in this order stands. South Africa against Angola, for
    // example, ends with Angola's row and name.
    if (p.Has(kRhodesia)) SouthernAfrica(p, false);
    if (p.Has(kSouthAfrica)) SouthernAfrica(p, false);
    if (p.Has(kZimbabwe)) SouthernAfrica(p, true);
    if (p.Has(kNigeria) || p.Has(kTanzania) || p.Has(kUganda)) {
        NoName(), Town(0), Name("Central Africa");
        // Only here does the arid or savannah setting depend on a roll; SouthernAfrica and
        // WestCoast apply it without one.
        if (D(99) < 40) SetAridOrSavannahByMonth();
        p.row = 77;
        if (D(99) > 50) p.row = 78;
        if (D(99) > 70) p.row = 93;
        if (D(99) > 90) p.row = 238;
        if (D(99) > 80) p.row = 200;
        if (D(99) > 50) p.row = 116;
        if (D(99) < 91)
            AfricaLadder(p, "Central Africa");
        else
            p.row = 219, Name("Central Africa - Highlands");
        // Needs both countries and a month from October 1978 to May 1979. It comes after the
        // ladder so that the picker's row replaces the one rolled above.
        if (Date(10, 1978, 5, 1979) && p.Has(kTanzania) && p.Has(kUganda))
            p.row = PickUgandaTanzaniaLocation();
    }
    if (p.Has(kAngola)) {
        WestCoast(p, "Angola");
        if (D(99) > 90 || (opp == kSouthAfrica && D(99) > 70)) {
            // Undoes the Angolan result: Town(0) drops any ladder step, and rail, arid and
            // savannah are cleared before the desert row is set.
            Name("Namib Desert"), Rail(0), Arid(0), Savannah(0), p.row = 34, Town(0);
            if (D(99) > 60) {
                if (D(99) < 51)
                    p.row = 72, Name("Namibia (Hills)");
                else
                    p.row = 174;
            }
        }
    }
    if (p.Has(kMozambique)) WestCoast(p, "Mozambique");
    return false;
}

bool BlockKorea(Pick& p) {
    // Also the return value, so the block answers true only when China takes part between January
    // 1950 and December 1953.
    const bool china = p.Has(kChina) && Date(1, 1950, 12, 1953);
    p.row = ResetLocationOptions();
    FieldsA(0), Season(99), AltBuildings(0), NoName(), Town(0);
    if (D(99) < 10) Rail(60);
    const bool yalu = Date(10, 1950, 12, 1950);
    Name(yalu && china ? "Korea, North of the Yalu" : "Korea");
    p.row = 209;
    // The last success wins. Rolls of 60, 80, 50, 40 and 90 set 208, then 207, miss 205 and 239,
    // and end on 200.
    if (D(99) > 50) p.row = 208;
    if (D(99) > 70) p.row = 207;
    if (D(99) > 90) p.row = 205;
    if (D(99) > 70) p.row = 239;
    if (D(99) > 80) p.row = 200;
    const int m = Month();
    // From November to February the FieldsA(0) and Season(99) set at the top are replaced, so this
    // has to stay below them.
    if (m == 11 || m == 12 || m == 1 || m == 2) FieldsA(), Season(2);
    if (D(99) > 60) {
        Town(4), Name(yalu ? "North Korea - Villages" : "Korea - Villages");
        // October and November 1950 stop at villages whatever the roll. Since yalu covers October
        // to December, the "North Korea - Urban" name below can come up only in December.
        if (D(99) > 70 && !Date(10, 1950, 11, 1950)) {
            Town(5), Name(Date(12, 1950, 12, 1950) ? "North Korea - Town" : "Korea - Town");
            if (D(99) > 70) {
                p.row = 209, Town(7 + D(2)), Name(yalu ? "North Korea - Urban" : "Korea - Urban");
                if (Date(9, 1950, 9, 1950) && D(99) > 33) Name("Pyongyang City, N. Korea");
            }
        }
    }
    // Stands outside the settlement steps, so in these two months a roll over 25 overrides
    // whichever town, name and row they left.
    if ((Date(9, 1950, 9, 1950) || Date(3, 1951, 3, 1951)) && D(99) > 25)
        p.row = 209, Town(7 + D(3)), Name("Seoul City, Korea");
    return china;
}

namespace {

// Row 116 and the southern jungle rows of China and Taiwan, with their towns and cities.
void SouthernChina(Pick& p, const char* place, int town101, int town86, bool town163, int t2, int t3) {
    Name(place), p.row = 116;
    // A town set with a row outlives it: rolls of 95 and 90 set row 101 with its town, then row 94
    // with that same town still in place.
    if (D(99) > 90) p.row = 101, Town(town101);
    if (D(99) > 80) p.row = 94;
    // The order decides which row survives several successes: Taiwan can finish on 200 over the
    // others, China on 163.
    if (town163) { // Taiwan's order: rows 86 and 163 before 200
        if (D(99) > 80) p.row = 86, Town(town86);
        if (D(99) > 80) p.row = 163, Town(1);
        if (D(99) > 80) p.row = 200;
    } else {
        if (D(99) > 80) p.row = 200;
        if (D(99) > 80) p.row = 86, Town(town86);
        if (D(99) > 80) p.row = 163;
    }
    if (D(99) > 50) {
        Town(4), Name(With(place, " - Villages").c_str());
        // Row 163 goes no further than villages and row 200 no further than town, as the tests on
        // p.row close the next step.
        if (D(99) > t2 && p.row != 163) {
            Town(5), Name(With(place, " - Town").c_str());
            if (D(99) > t3 && p.row != 200) Town(7 + D(2)), Name(With(place, " - Urban").c_str());
        }
    }
}

} // namespace

bool BlockChina(Pick& p) {
    const int opp = p.Opp(kChina);
    // These early exits come before the reset and leave p as it was. North Korea goes on only with
    // a roll under 26, and from 1950 to 1953 the listed opponents of the Korean War are turned
    // away too.
    if (In(opp, {kSKorea, kSVietnam, kNVietnam, kVietCong, kCambodia, kRed})) return false;
    if (opp == kNKorea && !(D(99) < 26)) return false;
    if (Date(1, 1950, 12, 1953) &&
        In(opp, {kTurkey, kGB, kSKorea, kUSMC, kUSArmy, kFrance, kCanada, kBelgium, kAustralia}))
        return false;
    p.row = ResetLocationOptions();
    AltBuildings(0);
    if (D(99) < 10) Rail(60);
    if (opp == kIndia) {
        Rail(0), Town(1), RoadsideDefault(), Season(0), NoName(), FieldsA(), Arid();
        const int m = Month();
        // The range wraps round the year's end: October to December pass the first test, January
        // to March the second.
        if (m >= 10 || m <= 3) Season(2), Arid(0);
        p.row = 59, Name("Himalayas");
        if (D(99) < 50) p.row = 239, Savannah(0);
        return false;
    }
    Town(0), RoadsideDefault(), Season(0), NoName();
    // Both rolls are drawn before the branch. With r at 50 and s at 60 the north is taken on row
    // 106; with s at 80 the south is taken and r goes unused, unless the opponent is North Korea,
    // which is kept in the north.
    const int r = D(99);
    const int s = D(99);
    if (s < 71 || opp == kNKorea) {
        FieldsA();
        if (r < 40)
            p.row = 13;
        else if (r < 80)
            p.row = 106;
        else if (r < 95) {
            p.row = 63, Name("China - Farmland");
            if (D(99) > 70) Town(5), Name("China (Town)");
        } else {
            ColdSeason();
            p.row = 239, Name("China - Mountains");
        }
        // Farmland and mountains are shut out so that their own names and towns are not replaced
        // by these steps.
        if ((p.row == 13 || p.row == 106) && D(99) > 50) {
            Town(4), Name("China - Villages");
            if (D(99) > 60) {
                Town(5), Name("China - Town");
                if (D(99) > 70) Town(7 + D(3)), Name("China - Urban");
            }
        }
    } else {
        FieldsA(0);
        SouthernChina(p, "South China", 2, 2, false, 60, 70);
    }
    return false;
}

bool BlockTaiwan(Pick& p) {
    if (In(p.Opp(kTaiwan), {kSKorea, kSVietnam, kNVietnam, kVietCong, kCambodia})) return false;
    p.row = ResetLocationOptions();
    AltBuildings(0);
    if (D(99) < 10) Rail(60);
    Town(0), RoadsideDefault(), Season(0);
    D(99); // drawn and not used
    FieldsA(0);
    SouthernChina(p, "Taiwan", 3, 3, true, 60, 60);
    return false;
}

bool BlockAustralia(Pick& p) {
    const int opp = p.Opp(kAustralia);
    if (In(opp, {kNVietnam,    kSVietnam,   kVietCong,    kChina,  kNKorea, kSomalia, kPakistan, kRed,
                 kAfghanistan, kMujahadeen, kThailand,    kIsrael, kIraq,   kChad,    kLibya,    kPLO,
                 kRhodesia,    kZimbabwe,   kSouthAfrica, kKenya,  kUganda, kChechnya}))
        return false;
    if (opp == kIndonesia) {
        // Skips the reset and the land choices below, but still reaches the final town roll, which
        // row 0 can pass.
        p.row = 0, AltBuildings(0), Rail(0);
    } else {
        p.row = ResetLocationOptions();
        FieldsA(0), Town(0), Season(0), NoName(), Rail(0), AltBuildings(0), RoadsideOff();
        if (In(opp, {kCroatia, kYugoslavia, kBosnia, kSlovakia, kAlbania})) {
            FieldsA(), Town(2), p.row = 18;
            if (D(99) < 10) Rail(60);
        } else {
            if (D(99) < 15) Rail(60);
            FieldsA(), Arid(), p.row = 88, Town(2);
            if (D(99) > 60) p.row = 18, Town(2);
            Name("Northern Australia");
            if (D(99) > 70) {
                Town(5), Name("Northern Australia (Town)");
                if (D(99) > 70) Town(7), Name("Darwin, Australia");
            }
            SetAridOrSavannahByMonth();
            if (D(99) > 70) {
                p.row = 153;
                if (D(99) > 60) p.row = 34;
                // Has to follow SetAridOrSavannahByMonth, since it clears what that call may have
                // set. It also replaces the Darwin name and town if they were reached.
                Arid(0), Savannah(0), Town(1), Season(0), FieldsA(), Name("Australian Outback");
            }
        }
    }
    // Row 88 is left alone. On a roll over 90 the outback rows 153 and 34 get town 3 and the
    // others 5, so row 18 becomes Town(5) whatever was set before.
    if (p.row != 88 && D(99) > 90) Town(p.row == 153 || p.row == 34 ? 3 : 5);
    return false;
}

bool BlockKenya(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(0), Town(0), RoadsideDefault(), Season(0), NoName(), Savannah(), Season(96);
    // The discarded result still costs a draw, so removing the call would shift the rolls after
    // it.
    D(99); // drawn and not used
    p.row = 39;
    D(99); // drawn and not used
    FieldsA(), Name("Kenya");
    if (p.Opp(kKenya) == kUganda && D(99) > 20) {
        Name("Ugandan Border");
        if (D(99) > 50) p.row = 46;
    }
    if (D(99) < 10) Rail(60);
    // Four separate rolls, the last success winning. Row 240 is the only one that brings a town
    // and a new name; the others keep "Kenya" or "Ugandan Border".
    if (D(99) > 90) p.row = 19;
    if (D(99) > 80) p.row = 176;
    if (D(99) > 80) p.row = 183;
    if (D(99) > 80) {
        p.row = 240, Town(1), Name("Kenya - Villages");
        D(99); // drawn and not used
    }
    return false;
}

bool BlockIndonesia(Pick& p) {
    p.row = ResetLocationOptions();
    FieldsA(0), NoName(), AltBuildings(0);
    const int opp = p.Opp(kIndonesia);
    // Australia between 1946 and 1966 is caught here, so the Timor branch below serves it only
    // outside those years.
    if (In(opp, {kGB, kAustralia, kIndia, kMalaysia}) && Date(1, 1946, 12, 1966)) {
        FieldsA(), Rail(0);
        if (D(99) < 34) {
            Name("Malaya"), p.row = 74, Town(2);
            if (D(99) > 60) Town(4);
        } else {
            Town(1), Name("Borneo"), p.row = 73;
        }
    } else if (opp == kAustralia && D(99) > 80) {
        FieldsA(), Name("Timor"), p.row = 219, Town(1);
    } else if (D(99) < 91) {
        Town(2), Name("Indonesia");
        if (D(99) < 10) Rail(60);
        p.row = 116;
        // All five rolls are drawn and the last success stays: if 83 and 238 both pass, the row is
        // 238. The order of the list is therefore part of the odds.
        for (int r : {101, 83, 81, 238, 200})
            if (D(99) > 80) p.row = r;
        if (D(99) > 50) {
            Town(4), Name("Indonesia - Villages");
            if (D(99) > 70) {
                Town(5), Name("Indonesia - Town");
                if (D(99) > 90) p.row = 81, Town(7 + D(2)), Name("Indonesia - Urban");
            }
        }
    } else {
        Name("Indonesia (Highlands)"), p.row = 219, Town(1);
    }
    return false;
}

bool BlockMalaysia(Pick& p) {
    p.row = ResetLocationOptions();
    NoName(), Town(2), FieldsA(), AltBuildings(0), Name("Malaysia");
    if (D(99) < 10) Rail(60);
    p.row = 80;
    if (D(99) > 50) p.row = 78;
    if (D(99) > 70) p.row = 93;
    if (D(99) > 90) p.row = 238;
    if (D(99) > 55) p.row = 116;
    if (D(99) > 80) p.row = 200;
    const int opp = p.Opp(kMalaysia);
    // Malaysia against itself is on this list too. If it misses the date or the roll over 33, the
    // next branch gives it a second chance at Borneo, and after that the villages.
    if (In(opp, {kGB, kAustralia, kIndia, kMalaysia}) && Date(1, 1946, 12, 1966) && D(99) > 33) {
        Town(1), Name("Borneo"), p.row = 73;
    } else if (opp == kMalaysia && D(99) > 50) {
        Town(1), Name("Borneo"), p.row = 73;
    } else if (D(99) > 60) {
        Town(4), Name("Malaysia - Villages");
        if (D(99) > 70) {
            Town(5), Name("Malaysia - Town");
            if (D(99) > 70) p.row = 81, Town(7 + D(2)), Name("Malaysia - Urban");
        }
    }
    return false;
}

bool BlockJapan(Pick& p) {
    p.row = ResetLocationOptions();
    p.row = 5, AltBuildings(0);
    if (D(99) < 10) Rail(60);
    // Other opponents keep row 5 and the rail roll; the steps below are for Russia alone.
    if (p.Opp(kJapan) != kRussia) return false;
    FieldsA(), p.row = 10, Town(0);
    if (D(99) < 71) {
        if (D(99) > 50) p.row = 14, Name("Northern Japan");
        Town(3);
        if (D(99) > 60) {
            Town(4);
            if (D(99) > 60) Town(5), Name("Japan - Town");
        }
    } else {
        p.row = 8, Name("Kuriles");
        ColdSeason();
    }
    return false;
}

bool BlockEritrea(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(1);
    return false;
}

bool BlockEthiopia(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(1);
    if (D(99) > 80) p.row = 161, Name("Ethiopia");
    // Tested after row 161, so row 72 wins when both rolls succeed.
    if (D(99) > 50) p.row = 72, Name("Ethiopia");
    if (D(99) > 80) Town(4);
    return false;
}

bool BlockThailand(Pick& p) {
    p.row = ResetLocationOptions();
    Name("SE Asia"), FieldsA(0), AltBuildings(0), Rail(0);
    if (D(99) < 51) {
        p.row = IndochinaRows(80);
        if (D(99) > 60) {
            Town(4), Name("SE Asia - Villages");
            if (D(99) > 60) {
                Town(5), Name("SE Asia - Town");
                if (D(99) > 70) p.row = 88, Town(7 + D(2)), Name("SE Asia - City");
            }
        }
    } else {
        Name("SE Asia (Highlands)"), p.row = 219;
    }
    return false;
}

} // namespace cascade
