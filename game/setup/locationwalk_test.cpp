// Walks the location picker over pairings and dates: every place name it can give is reached, none
// is longer than the 30 characters it keeps, and the draws of a matrix of pairings and dates match
// the log kept beside the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/scenario.h"
#include "game/map/mapgen.h"
#include "game/map/scriptedrandom_fixture.h"
#include "game/setup/locationnames_fixture.h"
#include "game/setup/locationpicker.h"
#include "game/setup/locationtable.h"
#include "game/shell/random.h"
#include "testkit/testkit.h"

namespace {

// Draws that hit the ends of their range half the time, so that chains of rare rolls are walked.
std::mt19937 gWalk(35);
// The hook the route test installs for the picker's draws. It must answer within the range of the
// kind asked: 1 to bound for OneTo, 0 to bound - 1 for the others. gWalk has a fixed seed and is
// reduced with % instead of a standard distribution, so the walk repeats from run to run and from
// library to library. Its state carries on from route to route, so adding or moving a route
// changes the draws of those after it.
int32_t WalkHook(RandomDraw kind, int32_t bound) {
    // Both ends are inclusive. With a bound of 6, OneTo gives 1 to 6 and the other kinds 0 to 5.
    const int lo = kind == RandomDraw::OneTo ? 1 : 0, hi = kind == RandomDraw::OneTo ? bound : bound - 1;
    // One engine value picks the case: a quarter of the draws go to the low end, a quarter to the
    // high end and half to the whole range. For a bound of 100 the low end comes up in about 25.5%
    // of draws (a quarter, plus half of 1 in 100) instead of 1%.
    switch (gWalk() % 4) {
    case 0:
        return lo;
    case 1:
        return hi;
    default:
        // hi - lo + 1 equals the bound for either sort of range, so the ends can come up here too.
        // The bound has to be at least 1, because 0 would make this a division by zero.
        return lo + int(gWalk() % uint32_t(hi - lo + 1));
    }
}

// One call setting of the picker and the names that must all turn up under it. A name listed here
// has to be possible for exactly this order of nations, month and year; one that needs another
// date or the nations the other way round gets its own route.
struct Route {
    // The nations are passed to the picker in the order a, b. The year is written in full and
    // turned into years since 1900 where it is used.
    int a, b, month, year;
    // Written at full length and cut by Kept before use. The comparison is character for
    // character, so spelling, the kind of brackets or dash, and even the trailing space of
    // "Arvika, Sweden " count.
    std::vector<std::string> names;
};

// One pairing and date for each name (its nation codes, month and full year).
const Route kRoutes[] = {
    {1, 35, 6, 1946, {"Aarhus, Denmark"}},
    {11, 43, 1, 2008, {"Abkhazia", "Georgia", "Georgia (Town)", "South Osssetia"}},
    {1, 22, 1, 1946, {"Afghanistan", "Afghanistan (green zone)", "Afghanistan (town)"}},
    {1, 22, 10, 1946, {"Afghanistan (villages)"}},
    {17, 16, 8, 1990, {"Al Jahra, Kuwait", "Dasman Palace, Kuwait City", "Kuwait (Urban)", "Kuwait City"}},
    {12, 17, 1, 1991, {"Al Khafji, Saudi Arabia"}},
    {1, 50, 1, 1946, {"Algeria", "Algeria - Urban", "Atlas Mountains"}},
    {1, 50, 1, 1950, {"Algeria - Town"}},
    {1, 50, 3, 1946, {"Algeria - Villages"}},
    {26, 11, 4, 1984, {"Alishang Valley", "Andarab Valley", "Pandshir VII - Town", "Pandshir VII Operation"}},
    {6, 50, 1, 1946, {"Aller Plateau, Algeria"}},
    {2, 6, 1, 1946, {"Alsace-Lorraine", "Franco-German Border", "Mulhouse", "Selestat", "Starsbourg"}},
    {2, 12, 1, 1946, {"Alsfeld", "Fulda", "Fulda Gap", "Hof Gap"}},
    {1, 45, 1, 1946, {"Andes Mountains"}},
    {26, 11, 3, 1986, {"Andkhoy"}},
    {1, 56, 1, 1946, {"Angola", "Angola - Villages", "Namib Desert"}},
    {1, 56, 3, 1946, {"Angola - Town"}},
    {1, 56, 9, 1946, {"Angola - Urban"}},
    {26, 11, 5, 1986, {"Arghandab Area"}},
    {1, 66, 1, 1946, {"Arvika, Sweden ", "Northern Sweden", "Riksgransen", "Sweden (Villages)"}},
    {26, 11, 5, 1985, {"Asadabad City, Kunar Province", "Kunar"}},
    {1, 15, 1, 1946, {"Australian Outback", "Darwin, Australia", "Northern Australia (Town)"}},
    {1, 46, 1, 1946, {"Austria", "Austria - Danube Basin", "Austria - Town"}},
    {1, 46, 12, 1946, {"Austria - Tyrol"}},
    {1, 46, 10, 1946, {"Austria - Urban"}},
    {1, 46, 6, 1946, {"Austria - Villages"}},
    {2, 12, 12, 1946, {"Bad Homburg", "Wiesbaden"}},
    {2, 12, 1, 1950, {"Bad Kreuznach", "Hilders"}},
    {2, 7, 1, 1950, {"Bad Nenndorf", "Vogelsang"}},
    {2, 7, 6, 1946, {"Bad Pyrmont", "Vechta"}},
    {12, 17, 1, 2008, {"Baghdad City"}},
    {13, 17, 12, 2004, {"Baghdad City - Airport Area"}},
    {13, 17, 3, 2015, {"Balad City"}},
    {6, 17, 3, 1991, {"Basra City, Iraq", "Northern Iraq", "Southern Iraq"}},
    {10, 17, 9, 1985, {"Basra Province, Iraq"}},
    {2, 12, 1, 1960, {"Bavaria"}},
    {2, 12, 9, 1991, {"Bayreuth"}},
    {4, 68, 1, 1946, {"Beirut", "Lebanon (Farmland)"}},
    {2, 68, 1, 1946, {"Beirut City", "Lebanon"}},
    {6, 27, 1, 1946, {"Belgium"}},
    {2, 7, 10, 1985, {"Bielefeld"}},
    {2, 12, 10, 1946, {"Bischofsheim", "Southern Germany"}},
    {7, 71, 1, 1946, {"Borneo", "Malaya"}},
    {17, 10, 11, 1981, {"Bostan, Iran", "Op. Jerusalem Way"}},
    {2, 7, 12, 1946, {"Braunschweig", "Ruhr", "Soltau"}},
    {11, 87, 1, 1946, {"Bulgaria", "Bulgaria (City)", "Bulgaria (Villages)"}},
    {11, 87, 9, 1946, {"Bulgaria (Town)"}},
    {2, 43, 1, 1991, {"Byelorussia", "Poland/Byelorussia Border"}},
    {2, 43, 3, 1991, {"Byelorussia (City)"}},
    {2, 43, 3, 2004, {"Byelorussia (Town)"}},
    {2, 43, 1, 2004, {"Byelorussia (Villages)"}},
    {1, 58, 1, 1946, {"Cambodia", "Cambodia (Highlands)"}},
    {1, 58, 3, 1946, {"Cambodia - Town"}},
    {1, 58, 10, 1946, {"Cambodia - Urban"}},
    {1, 58, 6, 1946, {"Cambodia - Villages"}},
    {82, 85, 1, 1946, {"Cenepa Region"}},
    {1, 61, 1, 1946, {"Central Africa", "Central Africa - Highlands", "Central Africa - Villages"}},
    {1, 61, 6, 1946, {"Central Africa - Town"}},
    {1, 61, 1, 1950, {"Central Africa - Urban"}},
    {1,
     49,
     1,
     1946,
     {"Central America", "Central America - Town", "Central America - Urban", "Central America - Villages"}},
    {1, 62, 1, 1946, {"Chad", "Chad - Town", "Chad - Urban", "Chad - Villages"}},
    {1, 70, 1, 1946, {"Chechenya", "Chechenya - Town", "Grozny"}},
    {1, 70, 3, 1946, {"Chechenya - Villages"}},
    {1, 14, 3, 1967, {"China (Town)"}},
    {1, 14, 10, 1946, {"China - Farmland", "China - Town"}},
    {1, 14, 1, 1946, {"China - Mountains", "China - Villages", "South China"}},
    {1, 14, 3, 1946, {"China - Urban", "South China - Town"}},
    {2, 6, 3, 1946, {"Colmar", "Freiburg", "Sissone"}},
    {1, 47, 1, 1946, {"Cyprus", "Cyprus - Farmland", "Cyprus - Town", "Cyprus - Villages"}},
    {11, 37, 1, 1985, {"Czech Republic", "Czech Republic (Town)", "Czech Republic (Villages)"}},
    {11, 37, 3, 1985, {"Czech Republic (City)"}},
    {2, 37, 1, 1968, {"Czechoslovakia"}},
    {11, 37, 1, 1946, {"Czechoslovakia (City)"}},
    {2, 37, 6, 1968, {"Czechoslovakia (Town)"}},
    {2, 37, 10, 1968, {"Czechoslovakia (Villages)"}},
    {1, 66, 3, 1946, {"Dalsland", "Sweden (Town)"}},
    {2, 12, 12, 1960, {"Darmstadt"}},
    {7, 45, 1, 1946, {"Darwin/Goose Green", "Mount Longdon"}},
    {11, 36, 1, 1946, {"DDR", "DDR (City)"}},
    {11, 36, 3, 1946, {"DDR (Town)"}},
    {11, 36, 9, 1946, {"DDR (Villages)"}},
    {1, 35, 1, 1946, {"Denmark", "Denmark - Town", "Denmark - Villages"}},
    {2, 7, 1, 1946, {"Detmold", "Muenster", "Solthau", "Weserbergland"}},
    {2, 7, 6, 1950, {"Diepholz", "Seesen"}},
    {2, 7, 3, 1960, {"Dortmund", "Stadthagen"}},
    {2, 2, 1, 1946, {"Eastern Europe", "Eastern Europe - City"}},
    {2, 2, 9, 1946, {"Eastern Europe - Town"}},
    {1, 40, 1, 1946, {"Egyptian Border", "Libya", "Libya - Town", "Libya - Villages"}},
    {4, 90, 1, 1946, {"Entebbe, Uganda"}},
    {78, 88, 1, 1946, {"Eritrea", "Eritrea - Villages"}},
    {1, 63, 1, 1946, {"Ethiopia"}},
    {13, 17, 1, 2008, {"Fallujah City"}},
    {17, 10, 2, 1986, {"Fao Peninsula, Iraq", "Operation Dawn VIII"}},
    {26, 11, 9, 1981, {"Farah City", "Farah Province", "Farah Province - Town"}},
    {1, 65, 1, 1946, {"Finland", "Finland - Town", "Finland - Villages"}},
    {1, 65, 6, 1946, {"Finland - Urban"}},
    {11, 43, 1, 1991, {"Former USSR", "Former USSR (Town)", "Former USSR (Villages)"}},
    {11, 43, 3, 1991, {"Former USSR (City)"}},
    {2, 6, 6, 1946, {"France (Town)", "Montcornet"}},
    {2, 6, 10, 1946, {"France (Urban)"}},
    {2, 6, 9, 1946, {"France - Urban"}},
    {2, 6, 12, 1985, {"France City"}},
    {13, 28, 10, 1968, {"Frankfurt am Main"}},
    {14, 43, 1, 1991, {"FUSSR (city)", "FUSSR (town)", "FUSSR (Villages)"}},
    {21, 22, 10, 1985, {"Gardez City, Paktia Province"}},
    {4, 4, 9, 1950, {"Gaza"}},
    {2, 8, 1, 1946, {"Gaza Strip", "Middle East (Villages)"}},
    {2, 12, 3, 1946, {"Gelnhausen", "Germany (Urban)"}},
    {11, 43, 6, 2008, {"Georgia (City)"}},
    {43, 11, 1, 2008, {"Georgia (Villages)"}},
    {2, 7, 3, 1946, {"Germany (City)", "Osnabrueck"}},
    {2, 12, 9, 1946, {"Germany (Town)", "Huenfeld"}},
    {2, 7, 9, 1946, {"Germany (Villages)", "Teutoburger Wald", "Unna"}},
    {26, 11, 6, 1980, {"Ghazni Province", "Ghazni Province (Town)"}},
    {2, 12, 3, 1968, {"Giessen"}},
    {3, 4, 1, 1946, {"Golan", "Golan Heights"}},
    {31, 32, 1, 1946, {"Greece"}},
    {31, 32, 10, 1967, {"Greece - Town"}},
    {31, 32, 3, 1946, {"Greece - Urban", "Greece - Villages"}},
    {2, 7, 9, 1960, {"Hameln", "Hamm"}},
    {2, 12, 9, 1967, {"Hanau"}},
    {7, 7, 1, 1960, {"Hannover"}},
    {11, 66, 6, 1946, {"Haparanda"}},
    {4, 4, 6, 1946, {"Hebron"}},
    {2, 12, 12, 1967, {"Heilbronn", "Ramstein"}},
    {26,
     11,
     10,
     1981,
     {"Herat City", "Herat Province", "Herat Province - Town", "Islam Qata City, Herat Province"}},
    {2, 7, 10, 1960, {"Hildesheim", "Koenigslutter"}},
    {14, 18, 1, 1946, {"Himalayas"}},
    {1, 66, 9, 1946, {"Hothagen"}},
    {11, 38, 1, 1946, {"Hungary", "Hungary (City)"}},
    {11, 38, 9, 1946, {"Hungary (Town)"}},
    {11, 38, 1, 1950, {"Hungary (Villages)"}},
    {2, 18, 1, 1946, {"India", "Northern India"}},
    {2, 18, 3, 1946, {"India - City", "India - Villages"}},
    {2, 18, 9, 1946, {"India - Town"}},
    {6, 23, 1, 1946, {"Indo-China", "Indo-China (Highlands)", "Indo-China (Villages)"}},
    {6, 23, 6, 1950, {"Indo-China (City)"}},
    {6, 23, 3, 1946, {"Indo-China (Town)"}},
    {1, 71, 1, 1946, {"Indonesia", "Indonesia (Highlands)", "Indonesia - Urban", "Indonesia - Villages"}},
    {1, 71, 3, 1946, {"Indonesia - Town"}},
    {1, 10, 1, 1946, {"Iran", "Iran - Urban", "Northern Iran"}},
    {1, 10, 3, 1946, {"Iran - Town"}},
    {1, 17, 1, 2004, {"Iraq", "Iraq - Urban"}},
    {1, 17, 9, 2004, {"Iraq - City"}},
    {1, 17, 3, 2004, {"Iraq - Town"}},
    {4, 4, 1, 1946, {"Israel (Farmland)", "Jenin", "Khan Yunis", "West Bank"}},
    {6, 34, 1, 1946, {"Italy", "Italy - Villages", "Northern Italy"}},
    {6, 34, 3, 1946, {"Italy - Town", "Italy - Urban"}},
    {26, 11, 6, 1981, {"Jalalabad City", "Nangarhar Province", "Nangarhar Province (Town)"}},
    {5, 11, 9, 1946, {"Japan - Town"}},
    {4, 9, 6, 1967, {"Jerusalem"}},
    {89, 90, 5, 1979, {"Jinja Region, Uganda"}},
    {1, 9, 1, 1946, {"Jordan", "Jordan (Farmland)", "Jordan (Villages)"}},
    {1, 9, 3, 1946, {"Jordan (Town)"}},
    {26, 11, 12, 1979, {"Kabul", "Salang Tunnel Area"}},
    {89, 90, 10, 1978, {"Kagera Region, Tanzania", "Kyaka town, Tanzania"}},
    {11, 13, 1, 1946, {"Kamchatka", "The Baltic"}},
    {26, 11, 1, 1980, {"Kandahar"}},
    {22, 11, 1, 1981, {"Kandahar City"}},
    {26, 11, 1, 1981, {"Kandahar Province", "Kandahar Province (Town)"}},
    {17, 12, 7, 2003, {"Karbala City", "Ramadi City"}},
    {2, 12, 6, 1968, {"Karlsruhe"}},
    {1, 69, 1, 1946, {"Kenya", "Kenya - Villages"}},
    {26, 11, 6, 1986, {"Khejob Valley"}},
    {17, 10, 10, 1980, {"Khorramshahr, Iran"}},
    {26, 11, 3, 1980, {"Khost City"}},
    {3, 26, 10, 1985, {"Khost City, Paktia Province"}},
    {17, 10, 6, 1982, {"Khuzestan Province, Iran"}},
    {17, 10, 9, 1980, {"Khuzestan province, Iran", "Near Ahvaz, Iran", "Near Susangerd, Iran"}},
    {1, 66, 10, 1946, {"Kiruna, Sweden", "Sweden (Forests)"}},
    {1, 14, 1, 1950, {"Korea", "Korea - Town", "Korea - Villages"}},
    {1, 14, 3, 1950, {"Korea - Urban"}},
    {1, 14, 10, 1950, {"Korea, North of the Yalu", "North Korea - Villages"}},
    {1, 22, 1, 1985, {"Kunar Valley"}},
    {26, 11, 2, 1980, {"Kunar Valley (Town)", "Shindand"}},
    {17, 10, 7, 1985, {"Kurdistan", "Kurdistan (Town)"}},
    {5, 11, 1, 1946, {"Kuriles", "Northern Japan"}},
    {6, 17, 1, 1991, {"Kuwait"}},
    {26, 11, 11, 1982, {"Laghman Valley"}},
    {2, 68, 3, 1946, {"Lebanon (Town)", "Lebanon (Villages)"}},
    {1, 40, 12, 1946, {"Libya - Benghazi City"}},
    {1, 40, 6, 1946, {"Libya - Sirte City"}},
    {40, 62, 1, 1946, {"Libyan Border"}},
    {26, 11, 1, 1983, {"Lowgar Valley"}},
    {26, 12, 11, 1980, {"Lowgar Valley (Town)"}},
    {26, 11, 11, 1980, {"Lowgar Valley Offensive"}},
    {2, 7, 10, 1946, {"Lueneburg", "Padereborn"}},
    {89, 90, 3, 1979, {"Lukaya Region, Uganda", "Lukaya, Uganda", "Musaka, Uganda"}},
    {26, 11, 4, 1985, {"Maidan Valley"}},
    {10, 17, 6, 1985, {"Majnun Island, Iraq"}},
    {1, 74, 1, 1946, {"Malaysia", "Malaysia - Villages"}},
    {1, 74, 3, 1946, {"Malaysia - Town"}},
    {1, 74, 9, 1946, {"Malaysia - Urban"}},
    {17, 10, 5, 1986, {"Mehran, Iran"}},
    {1, 23, 3, 1946, {"Mekong Delta Area", "Vietnam - Town"}},
    {1, 1, 1, 1946, {"Middle East"}},
    {2, 8, 3, 1946, {"Middle East (City)", "Middle East (Town)"}},
    {1, 88, 1, 1946, {"Mogadishu", "Somalia"}},
    {7, 45, 3, 1946, {"Mount Harriet", "Wireless Ridge"}},
    {7, 45, 9, 1946, {"Mount Tumbledown"}},
    {1, 81, 1, 1946, {"Mozambique", "Mozambique - Urban", "Mozambique - Villages"}},
    {1, 81, 3, 1946, {"Mozambique - Town"}},
    {2, 44, 3, 1968, {"Munich"}},
    {4, 4, 3, 1946, {"Nablus"}},
    {26, 11, 11, 1986, {"Naizan Valley"}},
    {1, 56, 3, 1950, {"Namibia (Hills)"}},
    {26, 11, 12, 1981, {"Nangarhar Province - Town"}},
    {17, 10, 11, 1980, {"Near Abadan, Iran", "Near Dezful, Iran"}},
    {17, 10, 11, 1982, {"Near Amara, Iraq", "Operation Muharram"}},
    {10, 17, 3, 1985, {"Near Basra, Iraq", "Operation Badr"}},
    {17, 10, 5, 1981, {"Near Dehloran, Iran", "Quasr-e-Shirin, Iran"}},
    {89, 90, 4, 1979, {"Near Entebbe, Uganda", "Outskirts of Kampala, Uganda"}},
    {17, 10, 7, 1983, {"Near Hajj Omran, Kurdistan", "Operation Dawn II"}},
    {17, 10, 5, 1982, {"Near Khorramshahr, Iran", "Operation Jerusalem"}},
    {17, 10, 10, 1982, {"Near Mandali, Iraq", "Op Muslim Ibn Aqil"}},
    {17, 10, 8, 1983, {"Near Mehran, Iran", "Operation Dawn III"}},
    {17, 10, 2, 1983, {"Near Musian, Iran", "Operation Before Dawn"}},
    {17, 10, 10, 1983, {"Near Penjwin, Iraq", "Operation Dawn IV"}},
    {10, 17, 1, 1985, {"Near Quasr-e Shirin, Iran"}},
    {17, 10, 5, 1988, {"Near Shalamcheh, Iraq", "Shalamcheh, Iraq"}},
    {11, 66, 3, 1946, {"North Eastern Sweden"}},
    {2, 27, 1, 1946, {"North Germany"}},
    {1, 14, 12, 1950, {"North Korea - Town"}},
    {2, 14, 12, 1950, {"North Korea - Urban"}},
    {1, 15, 3, 1946, {"Northern Australia"}},
    {11, 43, 3, 2008, {"Northern Georgia"}},
    {2, 28, 3, 1946, {"Northern Germany"}},
    {31, 32, 1, 1950, {"Northern Greece"}},
    {1, 25, 1, 1946, {"Northern Pakistan", "Pakistan", "Pakistan - Town", "Pakistan - Villages"}},
    {7, 12, 12, 1950, {"Offenbach"}},
    {17, 10, 8, 1986, {"Op Karbala II (Kurdistan)"}},
    {17, 10, 6, 1986, {"Op Karbala II (Mehran)"}},
    {17, 10, 3, 1987, {"Op Karbala VII (Kurdistan)"}},
    {17, 10, 3, 1982, {"Op. Undeniable Victory"}},
    {17, 10, 3, 1983, {"Operation Dawn"}},
    {17, 10, 3, 1986, {"Operation Dawn IX"}},
    {17, 10, 2, 1984, {"Operation Dawn V/VI"}},
    {17, 10, 10, 1984, {"Operation Dawn VII"}},
    {17, 10, 9, 1986, {"Operation Karbala III"}},
    {17, 10, 12, 1986, {"Operation Karbala IV/V"}},
    {17, 10, 4, 1987, {"Operation Karbala VIII"}},
    {17, 10, 3, 1984, {"Operation Khaibar"}},
    {26, 11, 11, 1987, {"Operation Magistral (Paktia)"}},
    {17, 10, 7, 1982, {"Operation Ramadan"}},
    {2, 7, 3, 1985, {"Paderborn"}},
    {26, 11, 7, 1982, {"Paghman Hills"}},
    {1, 25, 1, 1950, {"Pakistan - Urban"}},
    {1, 22, 9, 1985, {"Paktia Province"}},
    {2, 22, 10, 1985, {"Paktia Province (Town)"}},
    {26, 11, 9, 1980, {"Pandshir I - Town", "Pandshir I Operation"}},
    {26, 11, 4, 1981, {"Pandshir III - Town", "Pandshir III Operation"}},
    {26, 11, 8, 1981, {"Pandshir IV - Town", "Pandshir IV Operation"}},
    {1, 26, 6, 1985, {"Pandshir IX - Town"}},
    {1, 22, 6, 1985, {"Pandshir IX Operation"}},
    {26, 11, 5, 1982, {"Pandshir V - Town", "Pandshir V Operation"}},
    {26, 11, 4, 1980, {"Pandshir Valley", "Pandshir Valley (Town)"}},
    {26, 11, 8, 1982, {"Pandshir VI - Town", "Pandshir VI Operation"}},
    {26, 11, 9, 1984, {"Pandshir VIII - Town", "Pandshir VIII Operation"}},
    {2, 30, 3, 1946, {"Pforzheim"}},
    {2, 11, 1, 1946, {"Poland", "Poland (City)", "Poland (Town)"}},
    {2, 11, 1, 1950, {"Poland (Villages)"}},
    {2, 73, 1, 1946, {"Portugal", "Portugal - Town", "Portugal - Urban"}},
    {2, 20, 9, 1950, {"Pyongyang City, N. Korea"}},
    {4, 4, 12, 1946, {"Rafah"}},
    {4, 4, 1, 1950, {"Ramallah"}},
    {2, 7, 10, 1968, {"Recklinghausen"}},
    {6, 12, 6, 1985, {"Reims"}},
    {2, 6, 1, 1960, {"Rethel"}},
    {2, 7, 3, 1950, {"Rheine"}},
    {11, 39, 1, 1946, {"Romania", "Romania (City)", "Romania (Town)"}},
    {11, 39, 3, 1946, {"Romania (Villages)"}},
    {2, 7, 12, 1968, {"Ruhr (Town)"}},
    {11, 79, 1, 1946, {"Russia"}},
    {6, 11, 1, 1995, {"Russia (City)"}},
    {6, 11, 9, 1995, {"Russia (Town)"}},
    {6, 11, 3, 1995, {"Russia (Villages)", "Ural Mountains"}},
    {6, 11, 3, 2008, {"Russian Forest"}},
    {17, 12, 10, 2003, {"Samarra City"}},
    {1, 54, 1, 1946, {"SE Asia", "SE Asia (Highlands)", "SE Asia - Villages"}},
    {1, 54, 6, 1946, {"SE Asia - City"}},
    {1, 54, 3, 1946, {"SE Asia - Town"}},
    {1, 14, 9, 1950, {"Seoul City, Korea"}},
    {26, 11, 11, 1983, {"Shomali Valley"}},
    {1, 4, 1, 1946, {"Sinai"}},
    {11, 51, 1, 1946, {"Slovakia", "Slovakia (City)", "Slovakia (Town)"}},
    {11, 51, 10, 1946, {"Slovakia (Villages)"}},
    {78, 88, 3, 1946, {"Somalia - Villages"}},
    {1,
     42,
     1,
     1946,
     {"South America", "South America - Town", "South America - Urban", "South America - Villages"}},
    {1, 14, 10, 1960, {"South China - Urban"}},
    {1, 14, 6, 1946, {"South China - Villages"}},
    {11, 43, 9, 2008, {"South Osssetia - Town"}},
    {1, 23, 6, 1950, {"South Vietnam", "South Vietnam - Urban"}},
    {1, 23, 1, 1950, {"South Vietnam (Highlands)", "South Vietnam - Town", "South Vietnam - Villages"}},
    {1, 52, 1, 1946, {"Southern Africa", "Southern Africa - Town", "Southern Africa - Villages"}},
    {1, 52, 6, 1946, {"Southern Africa - Urban"}},
    {1, 33, 1, 1946, {"Spain", "Spain - Town"}},
    {1, 33, 10, 1946, {"Spain - Urban"}},
    {2, 12, 6, 1946, {"Steinau"}},
    {1, 67, 1, 1946, {"Sudan", "Sudan - Town"}},
    {1, 67, 3, 1946, {"Sudan - Urban", "Sudan - Villages"}},
    {12, 30, 1, 1946, {"Suffield Ranges, Alberta"}},
    {12, 17, 1, 2004, {"Sunni Triangle, Iraq"}},
    {17, 10, 1, 1981, {"Susangerd, Iran"}},
    {1, 66, 6, 1946, {"Sweden (Hills)"}},
    {1, 66, 10, 1960, {"Sweden (Mountains)"}},
    {1, 53, 1, 1946, {"Switzerland", "Switzerland - Urban", "Switzerland - Villages"}},
    {1, 53, 1, 1960, {"Switzerland (Town)"}},
    {1, 53, 3, 1946, {"Switzerland - Alpine"}},
    {1, 53, 9, 1946, {"Switzerland - Farmland"}},
    {1, 53, 6, 1946, {"Switzerland - Town"}},
    {1, 21, 1, 1946, {"Taiwan", "Taiwan - Town", "Taiwan - Villages"}},
    {1, 21, 9, 1950, {"Taiwan - Urban"}},
    {23, 12, 2, 1968, {"Tet 68 - Hue City"}},
    {1, 41, 1, 1946, {"The Balkans", "The Balkans (Town)"}},
    {1, 41, 9, 1946, {"The Balkans (City)"}},
    {1, 41, 6, 1946, {"The Balkans (Villages)"}},
    {12, 17, 6, 2008, {"Tikrit City"}},
    {15, 71, 1, 1967, {"Timor"}},
    {1, 32, 1, 1946, {"Turkey", "Turkey (Hills)", "Turkey - Villages"}},
    {1, 32, 6, 1950, {"Turkey - Town"}},
    {1, 32, 6, 1946, {"Turkey - Urban"}},
    {7, 45, 6, 1946, {"Two Sisters"}},
    {89, 90, 1, 1979, {"Uganda"}},
    {69, 90, 1, 1946, {"Ugandan Border"}},
    {2, 79, 1, 1946, {"Ukraine", "Ukraine (Villages)"}},
    {2, 79, 6, 1946, {"Ukraine (City)"}},
    {2, 79, 6, 1950, {"Ukraine (Town)"}},
    {43, 79, 1, 1991, {"Ukraine/Byelorussia Border"}},
    {11, 79, 6, 1946, {"Ukraine/Russia Border"}},
    {26, 11, 3, 1988, {"Urgun, Paktia Province"}},
    {1, 23, 1, 1946, {"Vietnam", "Vietnam (Highlands)", "Vietnam - Villages"}},
    {1, 23, 9, 1946, {"Vietnam - Urban"}},
    {50, 62, 1, 1946, {"Western Sahara", "Western Sahara - Villages"}},
    {2, 12, 9, 1950, {"Wetzlar"}},
    {1, 76, 1, 1946, {"Yemen", "Yemen - Urban"}},
    {3, 26, 9, 1985, {"Zawahr City, Paktia Province"}},
    {13, 11, 10, 1962, {"Cuba"}},
};

// Gives the form in which a name can be compared with gPickedLocationName. Names within the limit
// come back unchanged. "Islam Qata City, Herat Province" has 31 characters and loses its last
// letter, ending in "Provinc".
std::string Kept(const std::string& name) {
    return name.substr(0, kPickedNameLength);
}

// Works in two stages. Each route is rolled again and again until its own names have all come up,
// while every name and row seen on the way is collected. Afterwards the collected names are
// compared with the complete list in both directions, so a name that no route gives and a name the
// list does not know are both reported.
TEST(LocationWalk, EveryNameIsReachedFromSomePairingAndDate) {
    // Has to be in place before the first pick. Under even draws, names behind several rare rolls
    // in a row could take far more trials than the loop below allows.
    gRandomHook = &WalkHook;
    // Holds whatever the routes produce, not just the names each one asks for. That is what lets
    // the last loop of the test notice a name missing from the list.
    std::set<std::string> reached;
    // Table rows returned by the picks, gathered over all routes and checked once each after the
    // walk.
    std::set<int> rows;
    for (const Route& r : kRoutes) {
        // The date goes in twice, here in gScenario and again as arguments of the pick. The two
        // must stay the same date, or the route would be testing a mixture.
        gScenario.month = uint8_t(r.month);
        // Years count from 1900, so 2008 is stored as 108. A byte holds this up to 2155.
        gScenario.year = uint8_t(r.year - 1900);
        // Started afresh for each route, so a name found under an earlier route does not count for
        // this one.
        std::set<std::string> wanted;
        // The full 31-character Herat name could never equal a stored one. Without the cut it
        // would stay wanted through all the trials and be reported as unreached.
        for (const std::string& n : r.names)
            wanted.insert(Kept(n));
        // Ends as soon as the last wanted name has come up, so the limit matters only for rare or
        // impossible names. A name with a chance of 1 in 1000 per trial would be missed by all
        // 20000 with a probability of about 2 in a billion.
        for (int trial = 0; trial < 20000 && !wanted.empty(); ++trial) {
            // One pick yields two results: the row as return value and the name in
            // gPickedLocationName. A negative row is not collected, so the row checks further down
            // deal with real table indices only.
            const int row =
                PickBattleLocation(int16_t(r.year - 1900), int16_t(r.month), int16_t(r.a), int16_t(r.b));
            // Every row chosen is a place of the table with settings of its own.
            if (row >= 0) rows.insert(row);
            // Asserted and not merely expected, because the next line reads the buffer as a C
            // string. Without a terminator in the last place, a name that fills the buffer would
            // be read past its end.
            ASSERT_EQ(gPickedLocationName[kPickedNameLength], 0);
            const std::string got(gPickedLocationName);
            // Erasing a name that is not wanted, or that was already found, does nothing, so the
            // result needs no check first.
            wanted.erase(got);
            // A pick may leave the name empty without failing the test. The empty string is kept
            // out of the set because it would otherwise be reported as a name outside the list.
            if (!got.empty()) reached.insert(got);
        }
        // Whatever is left was not seen in any trial. ADD_FAILURE lets the test go on, so one run
        // reports the unreached names of all routes together with the setting each was tried
        // under.
        for (const std::string& n : wanted)
            ADD_FAILURE() << n << " not reached from " << r.a << " against " << r.b << " in " << r.month
                          << "/" << r.year;
    }
    // The walk is over. The hook is global, so it is taken out here to keep the biased draws away
    // from the direct picker call below and from tests that run later in the same program.
    gRandomHook = nullptr;
    for (int row : rows) {
        // Only the upper limit needs checking, since negative rows were left out when the set was
        // filled.
        EXPECT_LT(row, 251);
        // rfind with a start position of 0 looks at the beginning of the string only, so it works
        // as a prefix test. It returns 0 for a default name such as "Location 12", which fails
        // here, and npos for a name that merely contains the word later on.
        EXPECT_NE(std::string(LocationDefaultName(row)).rfind("Location ", 0), 0u) << row;
    }
    // Guards the loop above against passing for lack of data. If the picks returned mostly
    // negative rows, there would be little or nothing to check and no other failure to show it.
    EXPECT_GT(rows.size(), 100u);
    // "Tanzania" is the Uganda-Tanzania picker's first name: every date its callers allow has a
    // window that names the place, so it is only reached by that picker on its own.
    gScenario.month = 6;
    // June 1980, later than the last Uganda and Tanzania route of the table, which is May 1979.
    gScenario.year = 80;
    // Called directly, past PickBattleLocation, and with the hook already removed. No route lists
    // "Tanzania", so if this call stops giving it, the comparison with the full list reports it as
    // missing.
    PickUgandaTanzaniaLocation();
    reached.insert(gPickedLocationName);
    // Cut in the same way as the stored names, so that the two sets can be compared directly.
    std::set<std::string> all;
    for (const char* n : locationtest::kAllLocationNames)
        all.insert(Kept(n));
    // Counts distinct names after cutting. It fails if an entry is lost from the list or if two
    // long names become the same once cut, which the comparisons below could not show. A name
    // added to the list needs this number raised.
    EXPECT_EQ(all.size(), 549u);
    // First direction: every listed name was given at some point. A new name therefore needs a
    // place in the list and some route that leads to it.
    for (const std::string& n : all)
        EXPECT_TRUE(reached.count(n)) << n;
    // Nothing outside the list is given.
    for (const std::string& n : reached)
        EXPECT_TRUE(all.count(n)) << n;
}

// Puts the whole list straight through StorePickedLocationName with no pick or draw involved, so
// the limit is tested for each name however rarely it is rolled.
TEST(LocationWalk, NoNameIsLongerThanThirtyCharactersOnceStored) {
    // Counts the names that really need cutting, so that the test can show the limit was put to
    // use.
    int longer = 0;
    for (const char* n : locationtest::kAllLocationNames) {
        StorePickedLocationName(n);
        EXPECT_LE(std::strlen(gPickedLocationName), size_t(kPickedNameLength)) << n;
        // The length check alone would also accept a name that was emptied or cut too early. This
        // one requires exactly the leading characters, and the whole name where it fits.
        EXPECT_EQ(std::string(gPickedLocationName), Kept(n));
        // The comparison adds 1 or 0: a name of 31 characters counts, one of exactly 30 does not.
        longer += std::strlen(n) > size_t(kPickedNameLength);
    }
    // With no overlong name the cutting would go untested. A second one also fails here, which
    // draws attention to a new name that players would see cut short.
    EXPECT_EQ(longer, 1); // "Islam Qata City, Herat Province"
}

// The draws (kind, bound, value) and the result of each pairing and date of the matrix, from a
// fixed seed per case.
std::string DrawLog() {
    // Like Route, but without expected names: what a case should give is held in the kept log.
    struct Case {
        int a, b, month, year;
    };
    // The log has one line per case in this order, so moving, adding or removing a case means
    // writing the log anew. Some wars appear from both sides, such as 10 against 17 and 17 against
    // 10, and some nations meet themselves, such as 4 against 4.
    const Case cases[] = {
        {44, 36, 5, 1985},  {44, 11, 5, 1995}, {12, 11, 8, 1985},  {7, 36, 1, 1975},   {6, 11, 3, 1960},
        {30, 7, 11, 1980},  {28, 7, 2, 1985},  {28, 36, 2, 1985},  {3, 9, 6, 1973},    {4, 1, 10, 1973},
        {4, 9, 6, 1967},    {4, 4, 4, 2002},   {11, 79, 1, 2015},  {11, 38, 12, 1956}, {11, 11, 7, 1985},
        {33, 44, 6, 1985},  {22, 11, 9, 1980}, {26, 11, 5, 1984},  {26, 12, 6, 2005},  {41, 44, 1, 1995},
        {29, 11, 2, 1985},  {10, 17, 3, 1986}, {17, 10, 10, 1980}, {17, 12, 6, 2004},  {17, 16, 8, 1990},
        {88, 78, 6, 1990},  {70, 11, 1, 1995}, {45, 7, 5, 1982},   {59, 45, 6, 1978},  {43, 11, 8, 2008},
        {66, 65, 1, 1985},  {23, 12, 2, 1968}, {24, 6, 5, 1954},   {58, 23, 6, 1978},  {52, 49, 5, 1988},
        {89, 90, 3, 1979},  {19, 20, 9, 1950}, {14, 7, 11, 1950},  {14, 18, 11, 1962}, {21, 14, 6, 1996},
        {15, 71, 6, 1964},  {40, 62, 4, 1987}, {50, 6, 6, 1958},   {67, 40, 8, 1985},  {69, 90, 9, 1976},
        {25, 18, 12, 1971}, {71, 15, 6, 1999}, {74, 74, 2, 1985},  {65, 29, 12, 1985}, {47, 32, 7, 1974},
        {5, 11, 8, 1985},   {64, 17, 1, 1991}, {77, 76, 6, 1986},  {18, 25, 1, 1971},  {87, 11, 6, 1985},
        {34, 11, 7, 1985},  {78, 63, 5, 1985}, {63, 88, 5, 1977},  {54, 58, 5, 1985},  {80, 12, 6, 1995},
        {37, 11, 8, 1968},  {31, 31, 6, 1985}, {46, 53, 1, 1990},  {35, 13, 3, 1985},  {73, 33, 6, 1985},
        {16, 17, 2, 1991},  {57, 60, 4, 1993}, {48, 42, 6, 1985},  {82, 85, 1, 1995},  {81, 56, 7, 1985},
    };
    std::ostringstream out;
    for (const Case& c : cases) {
        // As in the route test, the date in gScenario has to agree with the one passed to the
        // pick.
        gScenario.month = uint8_t(c.month);
        gScenario.year = uint8_t(c.year - 1900);
        // The seed comes from the case itself, so its draws do not hang on how many the cases
        // before it used. For 44 against 36 in May it is 44000 + 360 + 5 = 44365. The year has no
        // part in it, and seeds need not be unique because each log line names its case.
        SeedRandom(uint32_t(c.a * 1000 + c.b * 10 + c.month));
        // Declared inside the loop and ahead of the pick, so that it is there to record the draws
        // and each line shows those of its own case.
        maptest::ScriptedRandom r;
        // Has to run before anything below is written, since the log line is made up of what this
        // call draws, returns and leaves in the globals.
        const int row =
            PickBattleLocation(int16_t(c.year - 1900), int16_t(c.month), int16_t(c.a), int16_t(c.b));
        out << c.a << " v " << c.b << " " << c.month << "/" << c.year << ":";
        // Draws are written in the order they were made, so two swapped rolls show up even if the
        // result is the same. The cast prints the kind as a character: a bound of 100 that gave 42
        // appears as that character followed by 100=42.
        for (const maptest::Draw& d : r.Log())
            out << " " << char(d.kind) << d.bound << "=" << d.value;
        // The globals are logged beside the row, so a change in the terrain settings is caught
        // even when draws and name stay the same. The int casts make the two flags print as digits
        // should their type be a character-sized integer. The quotes make an empty name or a
        // trailing space visible.
        out << " -> row " << row << " town " << gTownDensity << " season " << gSeasonCode << " rail "
            << gRailwayChance << " arid " << int(gAridTerrain) << " savannah " << int(gSavannahTerrain)
            << " \"" << gPickedLocationName << "\"\n";
    }
    return out.str();
}

// Has two modes. Normally it compares a fresh log with the kept file; when asked to update, it
// overwrites the file and ends without comparing. An update run therefore says nothing about
// whether the draws are right, and the changed file has to be read through.
TEST(LocationWalk, TheDrawsOfAMatrixOfPairingsAndDatesMatchTheKeptLog) {
    // The source tree's test data, wherever the build tree lies.
    const std::filesystem::path file = testkit::SourcePath("game/setup/testdata/location_draws.log");
    const std::string log = DrawLog();
    // getenv returns null when the variable is not set, so the pointer is tested before a
    // std::string is made from it.
    const char* update = std::getenv("VASK_UPDATE_EXPECTED");
    // Only the exact value 1 rewrites the log. Anything else, "0" and "true" included, goes on to
    // the comparison.
    if (update && std::string(update) == "1") {
        // The stream is a temporary: it empties the old file on opening and is closed at the end
        // of this statement, so the new log is written out before the test returns.
        std::ofstream(file) << log;
        return;
    }
    // If the file cannot be opened, nothing is copied and the kept text stays empty. The
    // comparison then fails against the fresh log, so a missing file does not pass unnoticed.
    std::ifstream in(file);
    std::stringstream kept;
    kept << in.rdbuf();
    // The whole text is compared at once, so a single extra draw, a changed bound or a different
    // value in one case is enough to fail.
    EXPECT_EQ(kept.str(), log)
        << "the picker's draws changed; rerun with VASK_UPDATE_EXPECTED=1 if the change is meant";
}

} // namespace
