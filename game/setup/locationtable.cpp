/*
 * Gives location rows their default names and reads the battle fields of a row from the map's
 * region terrain table. The names are built once: each entry first gets a numbered name, then the
 * list of known places overwrites its own rows. gRegionNames holds pointers into those strings and
 * is filled by a static object at start-up. Names cover rows 0 to 250 and the terrain rows go on
 * to 349, so the two lookups use different limits.
 */
#include "game/setup/locationtable.h"

#include <array>
#include <string>

#include "game/map/mapgen.h"

namespace {

// The row is used as an index into the name table without a check, so it has to lie between 0 and
// 250. If a row were listed twice, the later entry would win.
struct NamedRow {
    int row;
    const char* name;
};

// The places the location picker chooses, by row.
constexpr NamedRow kNamedRows[] = {
    {0, "Northern Europe"},
    {1, "Eastern Europe"},
    {2, "Mediterranean"},
    {3, "North Africa"},
    {4, "Central Pacific"},
    {5, "South Pacific"},
    {7, "Norway"},
    {8, "Soviet Union"},
    {9, "Germany"},
    {10, "Japan"},
    {12, "Middle East"},
    {13, "China"},
    {14, "Low Countries"},
    {15, "Finland"},
    {16, "Spain"},
    {17, "Sweden"},
    {18, "The Balkans"},
    {19, "Ukraine"},
    {22, "Karelian Isthmus"},
    {23, "Kuhmo"},
    {24, "Summa"},
    {25, "Vuosalmi"},
    {32, "North Africa"},
    {33, "North Africa"},
    {34, "North Africa"},
    {35, "Belorussia"},
    {36, "Russia"},
    {37, "Moscow Region"},
    {38, "Lueneburger Heide"},
    {39, "Russia"},
    {40, "Russia"},
    {41, "Caucasus"},
    {43, "Velikye Luki"},
    {44, "Caucasus"},
    {45, "Russia"},
    {46, "Kursk"},
    {47, "Ukraine"},
    {49, "Poland"},
    {50, "Rumania"},
    {51, "Czechoslovakia"},
    {52, "Hungary"},
    {53, "East Prussia"},
    {54, "Pomerania"},
    {57, "Germany"},
    {59, "Afghanistan"},
    {63, "France"},
    {64, "Netherlands"},
    {65, "South America"},
    {66, "Ardennes"},
    {67, "Turkey"},
    {70, "Jordan"},
    {71, "Gulf States"},
    {72, "Golan"},
    {73, "Borneo"},
    {74, "Afghanistan (Green Zone)"},
    {76, "Burma"},
    {77, "Southern Africa"},
    {78, "Africa"},
    {80, "Indonesia"},
    {81, "Burma"},
    {83, "Burma"},
    {84, "Canada"},
    {85, "New Guinea"},
    {86, "Philippines"},
    {87, "Cenepa"},
    {88, "Guadalcanal"},
    {89, "Solomons"},
    {91, "Solomons"},
    {93, "Timor"},
    {94, "New Britain"},
    {96, "Saipan"},
    {101, "Okinawa"},
    {104, "Crete"},
    {106, "China"},
    {107, "Greece"},
    {113, "Belorussia"},
    {116, "Indo-China"},
    {123, "Tali"},
    {124, "Vuosalmi"},
    {125, "Tankavaara"},
    {126, "Plains"},
    {127, "Forest"},
    {128, "Mountains"},
    {129, "Jungle"},
    {130, "Desert"},
    {131, "Plains City"},
    {132, "Forest City"},
    {133, "Mountain City"},
    {134, "Jungle City"},
    {135, "Desert City"},
    {136, "Plains River"},
    {137, "Forest River"},
    {138, "Mountain River"},
    {139, "Jungle River"},
    {140, "Desert River"},
    {141, "Rovaniemi"},
    {142, "Tobruk"},
    {143, "Western Desert"},
    {145, "Ethiopia"},
    {148, "Gallabat, East Africa"},
    {151, "Bardia, North Africa"},
    {153, "Sudan, East Africa"},
    {156, "Chechen Republic"},
    {157, "El Agheila, North Africa"},
    {159, "Keren, Eritrea"},
    {161, "Amba Alagi, Ethiopia"},
    {162, "Halfaya Pass, North Africa"},
    {163, "Jimma, East Africa"},
    {167, "Dnepropetrovsk,Russia"},
    {168, "Mekong Delta Area"},
    {170, "Tikhuin,Russia"},
    {174, "Galala, North Africa"},
    {176, "Staraya Russa, Russia"},
    {177, "Kashmir"},
    {182, "Novocherkask, Russia"},
    {183, "Kalach, Russia"},
    {186, "Kontemirovka, Russia"},
    {187, "Koteinikovo, Russia"},
    {190, "Bou Arada, Tunisia"},
    {192, "Thala, Tunisia"},
    {193, "Krasnodar, Russia"},
    {195, "El Guettar,Tunisia"},
    {196, "Djebel Bou Aoukaz, Tunisia"},
    {200, "Paddies"},
    {201, "Switzerland"},
    {205, "Voroshilovgrad, Russia"},
    {207, "Battipaglia, Italy"},
    {208, "Potenza,Italy"},
    {209, "Persano, Italy"},
    {217, "Castiglione, Italy"},
    {219, "San Pietro"},
    {220, "Znamenka, Ukraine"},
    {221, "Anzio, Italy"},
    {223, "Molgilev-Podolsky, Ukraine"},
    {224, "Liri Valley, Italy"},
    {225, "Alban Hills, Italy"},
    {227, "The Reichswald, Germany"},
    {231, "Austria"},
    {235, "Coudehard, Normandy"},
    {238, "Java"},
    {239, "Cassino"},
    {240, "Falklands"},
    {241, "Falklands (Hills)"},
    {242, "Falklands - Lafonia"},
    {250, "Shatt al-Arab"},
};

// Rows without a place of their own are named by their number.
struct RegionNameTable {
    // Owns the characters that LocationDefaultName and gRegionNames point to. Changing a string
    // after construction could leave those pointers dangling.
    std::array<std::string, kRegionNameCount> text;
    RegionNameTable() {
        // The numbered names must come first, or they would overwrite the places. Row 6 is not
        // listed and stays "Location 6", while row 7 becomes "Norway".
        for (int i = 0; i < kRegionNameCount; ++i)
            text[size_t(i)] = "Location " + std::to_string(i);
        for (const NamedRow& n : kNamedRows)
            text[size_t(n.row)] = n.name;
    }
};

// The table is built on the first call, so even a caller that runs during static initialisation
// gets it complete.
const RegionNameTable& Names() {
    static const RegionNameTable table;
    return table;
}

struct RegionNamePointers {
    RegionNamePointers() {
        for (int i = 0; i < kRegionNameCount; ++i)
            gRegionNames[i] = Names().text[size_t(i)].c_str();
    }
};

} // namespace

// The empty initialiser is applied before any constructor runs, so it cannot wipe the pointers
// that the object below fills in.
const char* gRegionNames[kRegionNameCount] = {};
// Exists for its constructor alone. A static initialiser in another source file may run earlier
// and still find null pointers in gRegionNames; LocationDefaultName does not have this limit.
static const RegionNamePointers gRegionNamePointers;

const char* LocationDefaultName(int row) {
    // Has to stand before the next test, since row 350 would also pass that one and come back as
    // "None".
    if (row < 0 || row >= kLocationRowCount) return "";
    if (row >= kRegionNameCount) return "None";
    return Names().text[size_t(row)].c_str();
}

LocationRowFields LocationRow(int row) {
    LocationRowFields f;
    // Returns the fields at their default of 0. A caller cannot tell this from a row whose fields
    // are all 0, so it must check the range itself if that matters.
    if (row < 0 || row >= kLocationRowCount) return f;
    const RegionTerrainRow& t = gRegionTerrainTable[size_t(row)];
    f.nationA = t[kRegionNationA];
    f.nationB = t[kRegionNationB];
    f.month = t[kRegionMonth];
    f.year = t[kRegionYear];
    f.water = t[kRegionWater];
    // The terrain code comes from the column that the region table calls climate.
    f.terrainCode = t[kRegionClimate];
    f.extraTurns = t[kRegionExtraTurns];
    return f;
}
