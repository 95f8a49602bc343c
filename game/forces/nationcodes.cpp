// The nation picture table. A dated value holds from its month on until the next value of the same
// nation starts; the last one of a nation runs to the last game year.
#include "game/forces/nationcodes.h"

#include <iterator>

#include "game/shell/random.h"

namespace {

// Years count from 1900, here and in the dated rows: 79 is 1979.
constexpr int16_t kLastGameYear = 120; // 2020
constexpr int kLastNation = 92;

// One set of picture numbers. Mode 2 has no field of its own because ForMode derives it from flag.
struct NationPictures {
    uint16_t flag, list, mode4;
};

// By nation 1..92; row 0 is the one for nation 0 and numbers above 92.
constexpr NationPictures kNationPictures[kLastNation + 1] = {
    {43, 228, 109}, // none
    {3, 18, 100},    {2, 23, 100},    {1, 28, 60},     {4, 33, 63},     {5, 38, 64},     {6, 43, 65},
    {7, 48, 66},     {8, 53, 67},     {9, 58, 68},     {124, 697, 100}, {11, 68, 70},    {12, 73, 71},
    {13, 78, 72},    {14, 83, 73},    {15, 88, 74},    {16, 93, 75},    {17, 98, 76},    {18, 103, 77},
    {19, 108, 78},   {20, 113, 79},   {21, 118, 80},   {22, 123, 81},   {23, 128, 82},   {24, 133, 83},
    {25, 138, 84},   {95, 552, 85},   {27, 148, 86},   {28, 153, 87},   {29, 158, 88},   {104, 602, 89},
    {31, 168, 90},   {32, 173, 91},   {33, 178, 92},   {34, 183, 93},   {35, 188, 94},   {36, 193, 95},
    {37, 198, 96},   {38, 203, 97},   {39, 208, 98},   {40, 213, 99},   {41, 218, 100},  {42, 223, 101},
    {43, 228, 109},  {0, 13, 59},     {44, 295, 102},  {45, 300, 105},  {113, 642, 106}, {47, 310, 107},
    {48, 315, 108},  {114, 647, 114}, {50, 325, 110},  {51, 330, 111},  {53, 340, 112},  {54, 345, 113},
    {55, 350, 114},  {56, 355, 115},  {106, 607, 116}, {58, 365, 117},  {59, 370, 118},  {60, 375, 119},
    {61, 380, 100},  {115, 652, 100}, {63, 390, 100},  {64, 395, 100},  {65, 400, 100},  {66, 405, 100},
    {116, 657, 100}, {68, 415, 100},  {118, 667, 100}, {71, 597, 100},  {72, 435, 100},  {73, 440, 100},
    {74, 445, 100},  {120, 677, 100}, {82, 460, 100},  {77, 465, 100},  {78, 470, 100},  {79, 476, 100},
    {80, 481, 100},  {81, 486, 100},  {84, 496, 100},  {85, 501, 100},  {86, 506, 100},  {88, 516, 100},
    {89, 521, 100},  {90, 527, 100},  {103, 592, 100}, {107, 617, 100}, {108, 622, 100}, {109, 627, 100},
    {122, 687, 100}, {123, 692, 100},
};

// A row has no end date: PicturesOf takes it from the row below when that is the same nation's, so
// inserting a row shortens the one above it.
struct DatedPictures {
    uint8_t nation;
    int16_t month, year; // from
    NationPictures pictures;
};

// In order of nation, then of date.
constexpr DatedPictures kDated[] = {
    {10, 1, 79, {10, 63, 69}},     {11, 8, 91, {49, 320, 103}},

    {26, 1, 74, {96, 557, 85}},    {26, 1, 78, {97, 562, 85}},   {26, 1, 80, {98, 567, 85}},
    {26, 1, 87, {99, 572, 85}},    {26, 1, 92, {100, 577, 85}},  {26, 1, 95, {101, 582, 85}},
    {26, 1, 97, {102, 587, 85}},   {26, 2, 102, {95, 552, 85}},

    {30, 2, 65, {30, 163, 89}},    {33, 1, 81, {52, 335, 92}},   {39, 12, 89, {112, 637, 98}},
    {40, 1, 77, {69, 420, 99}},    {40, 11, 111, {40, 213, 99}}, {41, 4, 92, {110, 632, 100}},
    {52, 1, 95, {76, 455, 111}},   {57, 2, 98, {57, 360, 116}},  {67, 5, 70, {117, 662, 100}},
    {69, 12, 63, {119, 672, 100}}, {74, 5, 50, {121, 682, 100}}, {77, 4, 90, {83, 491, 100}},

    {86, 1, 53, {91, 532, 100}},   {86, 1, 64, {92, 537, 100}},  {86, 5, 65, {93, 542, 100}},
    {86, 5, 79, {94, 547, 100}},   {86, 5, 80, {90, 527, 100}},
};

// Starts from the nation's base row and lets the dated row whose span holds the scenario date
// replace it. Before the first dated row the base row stands: nation 30 has flag 104 until January
// 1965 and flag 30 from February on.
NationPictures PicturesOf(uint16_t nation) {
    // Must come before the table is indexed. Nation 0 has no dated rows, so such numbers keep row
    // 0 on every date.
    if (nation > kLastNation) nation = 0;
    NationPictures result = kNationPictures[nation];
    constexpr size_t count = std::size(kDated);
    for (size_t i = 0; i < count; ++i) {
        const DatedPictures& w = kDated[i];
        if (w.nation != nation) continue;
        int16_t endMonth = 12, endYear = kLastGameYear;
        // Looks only at the next row, so a nation's rows must be adjacent and in date order.
        if (i + 1 < count && kDated[i + 1].nation == nation) {
            endMonth = static_cast<int16_t>(kDated[i + 1].month - 1);
            endYear = kDated[i + 1].year;
            // A successor that starts in January leaves month 0, which means December of the year
            // before: nation 26's first row is followed by one from 1/78 and so ends in 12/77.
            if (endMonth == 0) {
                endMonth = 12;
                --endYear;
            }
        }
        // Both ends count as inside. Past December 2020 no row matches and the base row is
        // returned again.
        if (IsDateInRange(w.month, w.year, endMonth, endYear)) result = w.pictures;
    }
    return result;
}

uint16_t ForMode(const NationPictures& p, int16_t mode) {
    switch (mode) {
    case 1:
        return p.list;
    case 2:
        return static_cast<uint16_t>(kIdTagFlagBase + p.flag);
    case 3:
        return p.flag;
    case 4:
        return p.mode4;
    default:
        // 0 would not do as the failure value, since nation 44 has flag index 0.
        return kNoNationPicture;
    }
}

} // namespace

uint16_t NationFlagFrame(uint16_t nation, int16_t mode) {
    return ForMode(PicturesOf(nation), mode);
}
