#include "game/setup/mapsides.h"

#include <algorithm>
#include <initializer_list>

#include "game/common/battlestate.h"
#include "game/common/scenario.h"
#include "game/shell/random.h"

uint8_t gMapSidesLocked = 0;

namespace {

constexpr int kNationCount = 100;
constexpr uint8_t kDistinctScheme = 3;
constexpr uint8_t kDesertAvoidedScheme = 1;

struct ColourTable {
    uint8_t scheme[kNationCount] = {};
    constexpr ColourTable() {
        auto put = [this](uint8_t s, std::initializer_list<int> nations) {
            for (int n : nations)
                scheme[n] = s;
        };
        put(1, {2,  4,  6,  7,  12, 13, 15, 18, 20, 21, 24, 27, 28, 29, 30, 32, 36,
                38, 39, 41, 42, 46, 48, 51, 52, 58, 63, 66, 68, 71, 73, 76, 84, 88});
        put(2, {1, 3, 9, 10, 11, 14, 22, 26, 37, 43, 47, 49, 54, 57, 67, 69, 77, 82});
        put(3, {5, 40, 64, 78, 80});
        put(4, {8, 17, 19, 23, 25, 31, 56, 59, 74, 81, 87, 89});
    }
};
constexpr ColourTable kColours;

constexpr uint8_t kLeft = 0, kRight = 1;
constexpr int kUsArmy = 12, kUsmc = 13;

// A map-side rule: the key nation starts on its default side, on the other side against a nation
// of the first list, and on the right with a chance of 49 in 100 against one of the second.
struct SideRule {
    int key;
    uint8_t side;
    std::initializer_list<int> other;
    std::initializer_list<int> even;
};

// Nation codes: 1 Egypt, 2 Poland, 5 Japan, 6 France, 7 GB, 8 PLO, 10 Iran, 11 Russia, 12 U.S.Army,
// 13 U.S.M.C., 14 China, 17 Iraq, 19 N.Korea, 20 S.Korea, 22 Mujahadeen, 23 N.Vietnam, 26 Afghanistan,
// 27 Belgium, 28 Netherlands, 30 Canada, 31 Greece, 33 Spain, 34 Italy, 36 DDR, 37 Czechoslovakia,
// 38 Hungary, 39 Romania, 40 Libya, 43 Red, 44 Germany, 45 Argentina, 47 Cyprus, 48 Brazil, 49 Cuba,
// 50 Algeria, 53 Switzerland, 54 Thailand, 59 Chile, 65 Finland, 66 Sweden, 67 Sudan, 72 Viet Cong,
// 73 Portugal, 75 Zimbabwe, 79 Ukraine, 82 Ecuador, 83 El Salvador, 84 Nicaragua, 85 Peru,
// 86 Rhodesia, 87 Bulgaria, 88 Somalia, 90 Uganda. Key 12 stands for U.S.Army or U.S.M.C.
const SideRule kSideRules[] = {
    {44, kLeft, {6, 33, 19, 20, 53, 75, 73, 34, 13, 12, 28, 27, 7, 30, 48, 59, 83, 84, 85, 86, 82, 31}, {}},
    {17, kRight, {10}, {}},
    {11, kRight, {5, 19, 20, 14}, {}},
    {kUsArmy,
     kLeft,
     {5, 6, 33, 34, 13, 12, 28, 27, 7, 19, 30, 48, 59, 83, 84, 85, 86, 82, 67, 54, 14},
     {23, 50, 26, 22, 8, 88, 72}},
    {4, kLeft, {1, 40, 47, 6, 33, 34, 13, 12, 19, 28, 27, 7, 30, 49, 48, 59, 83, 84, 85, 86, 82, 90}, {8}},
    {7,
     kLeft,
     {33, 14, 19, 20, 75, 73, 30, 40, 28, 27, 1, 13, 12, 49, 48, 59, 83, 84, 85, 86, 82, 6},
     {23, 50, 26, 22, 8, 88, 72}},
    {6, kLeft, {33, 73, 30, 48, 59, 83, 84, 85, 86, 82, 45}, {23, 50, 26, 22, 8, 88, 72}},
    {2, kRight, {5, 19, 20, 79, 11, 43, 39, 87, 14}, {}},
    {36, kRight, {5, 19, 2, 11, 43, 39, 38, 87, 79, 14}, {}},
    {37, kRight, {5, 19, 2, 11, 43, 39, 87, 79, 14}, {}},
    {38, kRight, {5, 19, 2, 11, 43, 39, 87, 79, 14}, {}},
    {39, kRight, {5, 19, 2, 11, 43, 39, 87, 79, 14}, {}},
    {87, kRight, {5, 19, 2, 11, 43, 39, 87, 79, 14}, {}},
    {79, kRight, {5, 19, 11, 43, 79, 14}, {}},
    {5, kRight, {}, {}},
    {66, kRight, {65, 79, 11}, {}},
};

bool Listed(std::initializer_list<int> list, int nation) {
    return std::find(list.begin(), list.end(), nation) != list.end();
}

} // namespace

uint8_t NationColour(int16_t nation) {
    return nation >= 0 && nation < kNationCount ? kColours.scheme[nation] : 0;
}

void SetSideColours() {
    gSideColour[0] = NationColour(gScenario.nation[0]);
    gSideColour[1] = NationColour(gScenario.nation[1]);
    if (gSideColour[0] == gSideColour[1]) gSideColour[1] = kDistinctScheme;
    if (gScenario.season == kSeasonDesert) {
        if (gSideColour[0] == kDesertAvoidedScheme && gSideColour[1] != kDistinctScheme)
            gSideColour[0] = kDistinctScheme;
        if (gSideColour[1] == kDesertAvoidedScheme && gSideColour[0] != kDistinctScheme)
            gSideColour[1] = kDistinctScheme;
    }
}

void ChooseMapSidesByNation() {
    if (gMapSidesLocked == 1) return;
    const int a = gScenario.nation[0], b = gScenario.nation[1];
    int key = a;
    uint8_t side = gScenario.mapSide[0] ? kRight : kLeft;
    for (const SideRule& r : kSideRules) {
        int k = r.key;
        if (k == kUsArmy) {
            if (a != kUsArmy && a != kUsmc && b != kUsArmy && b != kUsmc) continue;
            k = a == kUsmc || b == kUsmc ? kUsmc : kUsArmy;
        } else if (a != k && b != k) {
            continue;
        }
        key = k;
        side = r.side;
        // The opponent of the key nation, whichever player has it.
        const int opponent = a == k ? b : a;
        if (Listed(r.other, opponent))
            side = uint8_t(1 - r.side);
        else if (Listed(r.even, opponent) && RandomBelow(100) > 50)
            side = kRight;
        break;
    }
    uint8_t& s0 = gScenario.mapSide[0];
    uint8_t& s1 = gScenario.mapSide[1];
    if (a == key) {
        s0 = side;
        s1 = uint8_t(1 - side);
    } else {
        s1 = side;
        s0 = uint8_t(1 - side);
    }
    if (s0 == s1) {
        s0 = kLeft;
        s1 = kRight;
    }
}
