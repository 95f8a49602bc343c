/*
 * Chooses the table row for a battle by walking a fixed list of nation blocks and letting the
 * blocks that fit the two sides run their steps on one shared Pick. The row starts at -1, meaning
 * no choice, and a later block may replace what an earlier one chose, so the list order decides
 * the result. Name, town density, season and the other options are left in globals, which are
 * reset before the first block runs. The small functions near the top set groups of these options.
 */
#include "game/setup/locationpicker.h"

#include <cstring>

#include "game/setup/cascade.h"
#include "game/setup/cascadeblocks.h"

using namespace cascade;

char gPickedLocationName[kPickedNameLength + 1] = {};

void StorePickedLocationName(const char* name) {
    // Clearing the whole buffer first removes the tail of a longer earlier name and makes a null
    // argument end as the empty name. The argument must not point into this buffer, as it is read
    // only after the clearing.
    std::memset(gPickedLocationName, 0, sizeof gPickedLocationName);
    if (!name) return;
    // strncpy writes no terminator when it copies all 30 characters; the zero left at index 30 by
    // the memset ends the string.
    std::strncpy(gPickedLocationName, name, kPickedNameLength);
}

void ClearPickedLocationName() {
    std::memset(gPickedLocationName, 0, sizeof gPickedLocationName);
}

bool HasPickedLocationName() {
    return gPickedLocationName[0] != 0;
}

// The -1 becomes the starting row in PickBattleLocation. The regional pickers call this too and
// ignore the result, so options set before such a call are lost.
int16_t ResetLocationOptions() {
    Rail(0);
    Town(0);
    Season(0);
    gFreezeRivers = 0;
    Arid(0);
    Savannah(0);
    NoName();
    RoadsideDefault();
    return -1;
}

void SetAridOrSavannahByMonth() {
    AltBuildings(0);
    const int m = Month();
    if (m >= 4 && m <= 8) {
        Arid(1);
        Savannah(0);
    } else {
        Arid(0);
        Savannah(1);
    }
    Season(96);
}

// The building style is set before the month test and so changes in every month; only the two
// terrain flags keep their values outside May to August.
void SetSavannahInSummer() {
    AltBuildings(0);
    const int m = Month();
    if (m >= 5 && m <= 8) {
        Savannah(1);
        Arid(0);
    }
}

namespace cascade {

// December to February take season code 2 without a draw, while November and March draw and need
// more than 60. Other months keep the season they had. December can be cold but is not frozen
// here, even when freeze is true.
void ColdSeason(bool freeze) {
    const int m = Month();
    if (m == 12 || m == 1 || m == 2)
        Season(2);
    else if ((m == 11 || m == 3) && D(99) > 60)
        Season(2);
    if (freeze && gSeasonCode == 2 && (m == 1 || m == 2)) Freeze();
}

// Draws once for each row in the list and lets the last success win, so later rows are favoured
// and a higher step keeps row 96 more often. With step 80, successes at 86 and 91 leave 91, and a
// closing draw of 75 then turns it into 200. The town density is set before the draws and stays
// whichever row wins.
int IndochinaRows(int step, int townAt96) {
    int row = 96;
    if (townAt96 > 0) Town(townAt96);
    for (int r : {101, 94, 86, 83, 76, 73, 91, 80, 85, 87, 89})
        if (D(99) > step) row = r;
    if (D(99) > 70) row = 200;
    return row;
}

} // namespace cascade

namespace {

// The nations of each block, 0-terminated.
constexpr int8_t kN1[] = {kGermany, 0}, kN2[] = {kBelgium, 0}, kN3[] = {kUSArmy, 0}, kN4[] = {kGB, 0},
                 kN5[] = {kFrance, 0}, kN6[] = {kCanada, 0}, kN7[] = {kNetherlands, 0}, kN8[] = {kSyria, 0},
                 kN9[] = {kJordan, 0}, kN10[] = {kEgypt, 0}, kN11[] = {kPLO, 0}, kN12[] = {kLebanon, 0},
                 kN13[] = {kRussia, 0}, kN14[] = {kPortugal, 0}, kN15[] = {kSpain, 0}, kN16[] = {kDenmark, 0},
                 kN17[] = {kIsrael, 0}, kN18[] = {kMujahadeen, kAfghanistan, 0},
                 kN19[] = {kYugoslavia, kBosnia, kCroatia, kAlbania, 0}, kN20[] = {kNorway, 0},
                 kN21[] = {kIran, 0}, kN22[] = {kSomalia, 0}, kN23[] = {kChechnya, 0},
                 kN24[] = {kGreen, kArgentina, kBrazil,   kEcuador, kElSalvador, kNicaragua,
                           kPeru,  kUruguay,   kParaguay, kCuba,    kChile,      0},
                 kN25[] = {kRed, 0}, kN26[] = {kSweden, 0},
                 kN27[] = {kNVietnam, kSVietnam, kVietCong, kCambodia, 0},
                 kN28[] = {kSouthAfrica, kAngola, kNigeria,  kZimbabwe, kMozambique,
                           kTanzania,    kUganda, kRhodesia, 0},
                 kN29[] = {kNKorea, kSKorea, kChina, 0}, kN30[] = {kAustria, 0}, kN31[] = {kSwitzerland, 0},
                 kN32[] = {kChina, 0}, kN33[] = {kTaiwan, 0}, kN34[] = {kAustralia, 0}, kN35[] = {kLibya, 0},
                 kN36[] = {kChad, 0}, kN37[] = {kAlgeria, 0}, kN38[] = {kSudan, 0}, kN39[] = {kKenya, 0},
                 kN40[] = {kPakistan, 0}, kN41[] = {kIndonesia, 0}, kN42[] = {kMalaysia, 0},
                 kN43[] = {kFinland, 0}, kN44[] = {kCyprus, 0}, kN45[] = {kUSMC, 0}, kN46[] = {kTurkey, 0},
                 kN47[] = {kJapan, 0}, kN48[] = {kIraq, 0},
                 kN49[] = {kSaudiArabia, kGulfStates, kEgypt, kSyria, kLibya, 0},
                 kN50[] = {kYemen, kSouthYemen, 0}, kN51[] = {kUkraine, 0}, kN52[] = {kIndia, 0},
                 kN53[] = {kSlovakia, kPoland, kCzechoslovakia, kHungary, kRomania, kBulgaria, kDDR, 0},
                 kN54[] = {kItaly, 0}, kN55[] = {kEritrea, 0}, kN56[] = {kEthiopia, 0},
                 kN57[] = {kThailand, 0}, kN58[] = {kUnitedNations, 0}, kN59[] = {kCzechoslovakia, 0};

struct Block {
    const int8_t* nations;
    BlockEntry entry;
    BlockSteps steps; // null: the block chooses nothing
};

using E = BlockEntry;
// The position is both the order of trial and the index that TakesPart tests, so an entry put in
// before Korea moves it away from index 28. The count must match the list, as missing entries
// would have null nation lists. A nation may stand in several blocks: Egypt is in the tenth and
// again in the Arab block.
constexpr Block kBlocks[kLocationBlockCount] = {
    {kN1, E::Always, BlockGermany},
    {kN2, E::First, BlockBelgium},
    {kN3, E::First, BlockUSArmy},
    {kN4, E::First, BlockGB},
    {kN5, E::First, BlockFrance},
    {kN6, E::First, BlockCanada},
    {kN7, E::First, BlockNetherlands},
    {kN8, E::First, BlockSyria},
    {kN9, E::First, BlockJordan},
    {kN10, E::First, BlockEgypt},
    {kN11, E::First, BlockPLO},
    {kN12, E::First, BlockLebanon},
    {kN13, E::First, BlockRussia},
    {kN14, E::First, BlockPortugal},
    {kN15, E::Always, BlockSpain},
    {kN16, E::Always, BlockDenmark},
    {kN17, E::Final, BlockIsrael},
    {kN18, E::Final, BlockAfghanistan},
    {kN19, E::Final, BlockBalkans},
    {kN20, E::Always, BlockNorway},
    {kN21, E::Always, BlockIran},
    {kN22, E::Final, BlockSomalia},
    {kN23, E::Final, BlockChechnya},
    {kN24, E::Always, BlockAmericas},
    {kN25, E::Always, BlockRed},
    {kN26, E::Always, BlockSweden},
    {kN27, E::Final, BlockIndochina},
    {kN28, E::Always, BlockAfrica},
    {kN29, E::Always, BlockKorea},
    {kN30, E::Always, BlockAustria},
    {kN31, E::Always, BlockSwitzerland},
    {kN32, E::Always, BlockChina},
    {kN33, E::Always, BlockTaiwan},
    {kN34, E::Always, BlockAustralia},
    {kN35, E::Always, BlockLibya},
    {kN36, E::Always, BlockChad},
    {kN37, E::Always, BlockAlgeria},
    {kN38, E::Always, BlockSudan},
    {kN39, E::Always, BlockKenya},
    {kN40, E::Always, BlockPakistan},
    {kN41, E::Always, BlockIndonesia},
    {kN42, E::Always, BlockMalaysia},
    {kN43, E::Always, BlockFinland},
    {kN44, E::Always, BlockCyprus},
    {kN45, E::Always, BlockUSMC},
    {kN46, E::Always, BlockTurkey},
    {kN47, E::Always, BlockJapan},
    {kN48, E::Always, BlockIraq},
    {kN49, E::First, BlockArabs},
    {kN50, E::Always, BlockYemen},
    {kN51, E::First, BlockUkraine},
    {kN52, E::First, BlockIndia},
    {kN53, E::First, BlockEasternEurope},
    {kN54, E::Always, BlockItaly},
    {kN55, E::Always, BlockEritrea},
    {kN56, E::Always, BlockEthiopia},
    {kN57, E::Always, BlockThailand},
    {kN58, E::First, BlockUnitedNations},
    {kN59, E::Always, BlockCzechoslovakia1968},
};

// The terminating 0 is the loop's only bound. The index is needed because China also has a block
// of its own, which carries no date condition.
bool TakesPart(const Block& block, const Pick& p, int index) {
    for (const int8_t* n = block.nations; *n; ++n) {
        // China belongs to the Korea block only during the Korean war.
        if (index == 28 && *n == kChina && !Date(1, 1950, 12, 1953)) continue;
        if (p.Has(*n)) return true;
    }
    return false;
}

} // namespace

LocationBlockInfo LocationBlock(int index) {
    if (index < 0 || index >= kLocationBlockCount) return {0, nullptr, BlockEntry::First};
    return {index + 1, kBlocks[index].nations, kBlocks[index].entry};
}

int16_t PickBattleLocation(int16_t year, int16_t month, int16_t nationA, int16_t nationB) {
    Pick p{year, month, nationA, nationB};
    p.row = ResetLocationOptions();
    AltBuildings(0);
    FieldsA(0);
    FieldsB(0);
    p.band = D1(100);
    D1(100); // drawn and not used
    for (int i = 0; i < kLocationBlockCount; ++i) {
        const Block& block = kBlocks[i];
        if (!TakesPart(block, p, i)) continue;
        // Row 0 is a real choice, so only a negative row lets a First block run.
        if (block.entry == BlockEntry::First && p.row >= 0) continue;
        const bool stop = block.steps && block.steps(p);
        // A Final block ends the walk even if it chose nothing or has no steps, and then the row
        // from earlier blocks, or -1, is returned.
        if (stop || block.entry == BlockEntry::Final) return int16_t(p.row);
    }
    return int16_t(p.row);
}
