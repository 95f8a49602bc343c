// Leader names and rank titles of the sample nations: "game data/names/ldrNN.dat" (one name per
// line, at most 15 characters, up to 100 lines) and "game data/ranks/rnkNN.dat" (the titles of
// ranks 0..10, at most 8 characters of space..z each). The names are made up from initials and
// common family names of each country; the titles are period abbreviations.
#include <cstdio>
#include <string>
#include <vector>

#include "sampledata/generator.h"

namespace {

// One row feeds two files: initials and family names make the leader list, the ranks make the
// title list. The nation number goes into both file names, so two rows with the same number would
// name the same pair of files. Rows are filled by position, so the fields must keep their order.
struct NationNames {
    int nation;
    // Picked by index modulo the length, so the string must not be empty. The rows here have
    // twelve different letters each; a repeated letter could give a family the same name twice.
    const char* initials;              // first-name initials to pair with the family names
    std::vector<const char*> families; // family names
    std::vector<const char*> ranks;    // ranks 0..10
};

const std::vector<NationNames>& Nations() {
    // Built on the first call and kept for the rest of the run, so the reference handed to the
    // caller stays valid.
    static const std::vector<NationNames> kNations = {
        {12,
         "JRWTDMCHGEAL",
         {"Hadley",  "Brennan", "Whitcomb", "Dawson", "Keller", "Marsh",  "Ortiz",
          "Pruitt",  "Sawyer",  "Tolliver", "Vance",  "Yates",  "Coburn", "Delgado",
          "Fenwick", "Garrity", "Haskell",  "Lomax",  "Mercer", "Novak"},
         {"Rct", "Pvt", "Cpl", "Sgt", "2Lt", "1Lt", "Capt", "Maj", "LtCol", "Col", "Gen"}},
        {7,
         "AJRPGMDHNCST",
         {"Ashworth", "Bramley", "Carrick",   "Dunmore",  "Ellery",   "Fairclough", "Gilchrist",
          "Hartigan", "Ingram",  "Kendal",    "Lockwood", "Merriman", "Pennock",    "Radcliffe",
          "Stanhope", "Thwaite", "Underhill", "Wetherby", "Yardley",  "Crosland"},
         {"Rct", "Pte", "Cpl", "Sgt", "2Lt", "Lt", "Capt", "Maj", "Lt Col", "Col", "Brig"}},
        {11,
         "AVINSPMGDYOK",
         {"Belov",  "Volkov",   "Gromov",   "Zaitsev", "Kozlov",  "Lebedev", "Morozov",
          "Orlov",  "Panin",    "Rybakov",  "Sokolov", "Tarasov", "Frolov",  "Chernov",
          "Sharov", "Yermakov", "Bogdanov", "Kulikov", "Nikitin", "Savin"},
         {"Novobr", "Ryadovoy", "Efreitor", "Serzhant", "MlLt", "Lt", "Kapitan", "Mayor", "PPolk", "Polkovn",
          "General"}},
        {44,
         "HKWJMFGRUDPT",
         {"Albrecht", "Bauer",   "Dreher",  "Engel",  "Falk",    "Gerlach", "Hagen",
          "Jansen",   "Kessler", "Lindner", "Maurer", "Nagel",   "Otten",   "Pohl",
          "Reuter",   "Seidel",  "Thiele",  "Vogt",   "Winkler", "Ziegler"},
         {"Rekrut", "Gefr", "Uffz", "Fw", "Lt", "OLt", "Hptm", "Maj", "OTL", "Oberst", "General"}},
        {4,
         "AYDMESRNOGTB",
         {"Cohen", "Levi", "Mizrahi", "Peretz", "Biton", "Dahan",   "Avraham", "Friedman", "Azulay", "Katz",
          "Yosef", "Amar", "Ohana",   "Hadad",  "Gabay", "Shapiro", "Malka",   "Shalom",   "Golan",  "Barak"},
         {"Tiron", "Turai", "Rav-Tur", "Samal", "SgnMshne", "Segen", "Seren", "RavSeren", "SganAluf",
          "AlufMsh", "Aluf"}},
        {17,
         "AHMKSJYFNRTO",
         {"al-Jaburi", "al-Dulaimi", "Hassan", "Abbas", "Kadhim", "Jasim", "Salih",
          "Mahmud",    "Rashid",     "Khalil", "Hamid", "Karim",  "Saeed", "Aziz",
          "Nouri",     "Yunis",      "Farhan", "Sabri", "Taha",   "al-Ani"},
         {"Mujannad", "Jundi", "Areef", "Raqeeb", "Mulazim", "MulAwal", "Naqeeb", "Raid", "Muqaddam", "Aqeed",
          "Liwa"}},
        {30,
         "GJPRDMLAFTSC",
         {"Archambault", "Beaulieu", "Cartwright", "Desjardins", "Ferguson",  "Gagnon",    "Halloran",
          "Irvine",      "Lachance", "MacKenzie",  "Ouellette",  "Pelletier", "Robichaud", "Sinclair",
          "Tremblay",    "Vachon",   "Whitford",   "Leblanc",    "McTavish",  "Carrier"},
         {"Rct", "Pte", "Cpl", "Sgt", "2Lt", "Lt", "Capt", "Maj", "LCol", "Col", "BGen"}},
        {29,
         "OKHBATESGPJL",
         {"Haugland", "Bakken", "Solberg", "Lunde",   "Strand",    "Moen",    "Halvorsen",
          "Berntsen", "Dahl",   "Eriksen", "Fossum",  "Gjerde",    "Hovland", "Johansen",
          "Kvamme",   "Lie",    "Myhre",   "Nygaard", "Rasmussen", "Vik"},
         {"Rekrutt", "Menig", "Korporal", "Sersjant", "Fenrik", "Loytnant", "Kaptein", "Major", "Oberstlt",
          "Oberst", "Brigader"}},
    };
    return kNations;
}

// Up to 100 names: each family name with a run of initials, no name longer than 15 characters
// and none given twice.
std::string NameFile(const NationNames& n) {
    std::string out;
    const std::string initials = n.initials;
    int count = 0;
    // Five rounds over twenty families give exactly 100 lines. A shorter family list ends with
    // fewer lines, five to a family; a longer one stops at 100 in the middle of a round.
    for (size_t round = 0; round < 5 && count < 100; ++round)
        for (size_t i = 0; i < n.families.size() && count < 100; ++i) {
            // The 7 moves the initial on from family to family, the 5 from round to round. With
            // twelve letters a family meets the offsets 0, 5, 10, 3 and 8, all different, so the
            // first family of nation 12 comes out as J., M., A., T. and G. Hadley. With only five
            // letters every round would repeat the same initial.
            const char initial = initials[(i * 7 + round * 5) % initials.size()];
            std::string name = std::string(1, initial) + ". " + n.families[i];
            // Initial, dot and blank take three characters, which leaves twelve for the family;
            // Archambault, the longest here, makes 14. Longer names lose their end, and two that
            // differ only there would become alike.
            if (name.size() > 15) name.resize(15);
            out += name + "\r\n";
            ++count;
        }
    return out;
}

void WriteNames(const sample::Context& ctx) {
    for (const NationNames& n : Nations()) {
        char path[64];
        std::snprintf(path, sizeof path, "game data/names/ldr%2.2d.dat", n.nation);
        ctx.WriteText(path, NameFile(n));
        // Starts empty for each nation. A title's line in the file is its rank, so the table's
        // order must be kept: a title left out would move the later ones down by one rank.
        std::string ranks;
        for (const char* r : n.ranks)
            ranks += std::string(r) + "\r\n";
        std::snprintf(path, sizeof path, "game data/ranks/rnk%2.2d.dat", n.nation);
        ctx.WriteText(path, ranks);
    }
}

} // namespace

SAMPLE_STEP(names, 40, WriteNames);
