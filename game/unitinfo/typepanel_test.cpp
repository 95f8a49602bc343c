// The unit type panel in its two layouts and the type armour panels, on hand-made OOB slots in the
// loaded image: what is printed where and in which ink, which armour panel follows, and the icon
// pictures by season.
#include "game/unitinfo/unitscreens_fixture.h"

#include "game/unitinfo/typearmour.h"
#include "game/unitinfo/typepanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "game/combat/vehiclehit.h"
#include "game/common/upcalls.h"
#include "game/forces/morale.h"
#include "game/forces/oobentries.h"
#include "game/forces/unitcreate.h"
#include "game/map/viewstate.h"
#include "platform/gfx/shape.h"

namespace {

using namespace unitinfo_test;

constexpr int16_t kX = 45, kY = 70; // the encyclopaedia's panel origin

enum : uint8_t { kGun = 1, kMg = 2, kRockets = 3 };

OobUnitEntry Slot(uint8_t cls, const char* name = "Test Unit") {
    OobUnitEntry u{};
    std::strncpy(u.name, name, 15);
    u.unitClass = cls;
    u.size = 3;
    u.crew = 4;
    u.speed = 14;
    u.cost = 120;
    u.firstYear = 60;
    u.lastYear = 90;
    u.iconId = 13;
    return u;
}

class TypePanel : public UnitScreens {
  protected:
    // The panels draw no screen background or buttons: the fonts, palette and icons do.
    static void SetUpTestSuite() { MakeFolder({"folders", "palette", "fonts", "icons"}); }
    void SetUp() override {
        UnitScreens::SetUp();
        std::memset(gOobImage, 0, sizeof gOobImage);
        gOobNation = 90; // the image is the test's own
        auto weapon = [](int w, const char* name, uint8_t cls) {
            OobWeaponEntry e{};
            std::strncpy(e.name, name, 15);
            e.weaponClass = cls;
            PutOobWeapon(gOobImage, w, e);
        };
        weapon(kGun, "105mm Gun", 6);
        weapon(kMg, "Coax MG", 5);
        weapon(kRockets, "Rockets", 11);
        gfx::FillPane(gPanes[5], 0);
        Layout(true);
        H = FontLineHeight(gFont1);
    }
    static void Layout(bool encyclopaedia) {
        gUnitPanelLayout = encyclopaedia ? 1 : 0;
        gUnitPanelX = encyclopaedia ? kX : 235;
        gUnitPanelY = encyclopaedia ? kY : 240;
    }
    static void Put(int e, const OobUnitEntry& u) { ASSERT_TRUE(PutOobUnit(gOobImage, e, u)); }
    // Draws slot 7 as the help line does, the texts recorded from a clean list.
    static void Draw(const OobUnitEntry& u, int16_t side = -1, int16_t plain = 0) {
        Put(7, u);
        gPrinted.clear();
        DrawUnitTypePanel(7, side, plain);
    }
    static const Printed* At(int x, int y) {
        for (const Printed& p : gPrinted)
            if (p.x == x && p.y == y) return &p;
        return nullptr;
    }
    static std::string TextAt(int x, int y) {
        const Printed* p = At(x, y);
        return p ? p->text : "<none>";
    }
    // The row of the first text printed with the label at x + 10.
    static int RowOf(const std::string& label) {
        for (const Printed& p : gPrinted)
            if (p.text == label) return p.y;
        return -1;
    }
    int H = 8;
};

TEST_F(TypePanel, HeaderAndWeaponLinesOfTheEncyclopaediaLayout) {
    OobUnitEntry u = Slot(13, "A Name Longer Than Fifteen");
    u.weapons[0] = kGun;
    u.rounds[0][0] = 30;
    u.rounds[0][1] = 20;
    u.sabotRounds = 5;
    u.heatRounds = 3;
    u.weapons[2] = kMg;
    u.rounds[2][0] = 40;
    u.weapons[3] = 250; // past the weapon table: an empty slot, not the next columns' bytes
    Draw(u);
    const Printed* name = At(kX + 10, kY + 1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "A Name Longer T     \n");
    EXPECT_EQ(name->ink, 118);
    EXPECT_EQ(name->font, gKfFont1);
    const Printed* cls = At(kX + 10, kY + 13);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ink, 14);
    EXPECT_EQ(cls->font, gKfFont4);
    EXPECT_EQ(TextsAt(kY + 25),
              (std::vector<std::string>{"WEAPONS\n\n", "WEAPONS                   AMMO\n\n"}));
    EXPECT_EQ(Find("WEAPONS\n")->ink, 10);
    EXPECT_EQ(Find("WEAPONS ")->ink, 14);
    // The ammunition heading's words stand over the number columns below them.
    for (auto [column, word] : {std::pair{105, " HE"}, {130, " AP"}, {162, " SABOT"}, {192, " HEAT"}}) {
        const Printed* ammo = At(kX + column, kY + 35);
        ASSERT_NE(ammo, nullptr) << word;
        EXPECT_EQ(ammo->text, word);
        EXPECT_EQ(ammo->ink, 13);
        EXPECT_EQ(ammo->font, gFont1);
    }

    const int w1 = kY + 35 + 2 * H;
    EXPECT_EQ(TextAt(kX + 10, w1), "105mm Gun ");
    EXPECT_EQ(TextAt(kX + 105, w1), " 30 ");
    EXPECT_EQ(TextAt(kX + 130, w1), " 20");
    EXPECT_EQ(TextAt(kX + 162, w1), " 5");
    EXPECT_EQ(TextAt(kX + 192, w1), " 3 \n");
    EXPECT_EQ(TextAt(kX + 10, w1 + H), "  -  \n");
    EXPECT_EQ(TextAt(kX + 10, w1 + 2 * H), "Coax MG ");
    EXPECT_EQ(TextAt(kX + 105, w1 + 2 * H), " 40 ");
    EXPECT_EQ(At(kX + 162, w1 + 2 * H), nullptr) << "sabot and HEAT rounds only on the first line";
    EXPECT_EQ(TextAt(kX + 10, w1 + 3 * H), "  -  \n");
    EXPECT_EQ(RowOf("Speed"), w1 + 5 * H) << "a blank line after the four weapon lines";

    Draw(u, -1, 1);
    EXPECT_EQ(At(kX + 105, kY + 35)->ink, 10) << "the plain ammunition header";

    // The purchase layout's header stands lower and further left.
    Layout(false);
    Draw(u, -1, 1);
    EXPECT_EQ(TextAt(235 + 2, 240 + 13), "A Name Longer T     \n");
    EXPECT_EQ(At(235 + 2, 240 + 25)->ink, 14);
    EXPECT_EQ(TextAt(235 + 2, 240 + 40), "WEAPONS\n\n");
    EXPECT_EQ(TextAt(235 + 105, 240 + 50), " HE");
    EXPECT_EQ(TextAt(235 + 192, 240 + 50), " HEAT");
    EXPECT_EQ(At(235 + 105, 240 + 50)->ink, 241);
    EXPECT_EQ(TextAt(235 + 10, 240 + 50 + 2 * H), "105mm Gun ");
}

TEST_F(TypePanel, VisionFireControlAndSpeedLabels) {
    struct Case {
        uint8_t vision;
        const char* label;
        int ink;
    };
    for (const Case& c :
         {Case{39, "Vision", 10}, Case{40, "TI/GSR", 14}, Case{49, "TI/GSR", 14}, Case{50, "TI/GSR", 13}}) {
        OobUnitEntry u = Slot(1);
        u.vision = c.vision;
        Draw(u);
        const int y = RowOf(c.label);
        ASSERT_GE(y, 0) << int(c.vision);
        EXPECT_EQ(Find(c.label)->ink, c.ink) << int(c.vision);
        char value[16];
        std::snprintf(value, sizeof value, " %3d", c.vision);
        EXPECT_EQ(TextAt(kX + 120, y), value);
        EXPECT_EQ(At(kX + 120, y)->ink, c.ink);
    }
    OobUnitEntry u = Slot(1);
    u.fireControl = 99;
    Draw(u);
    EXPECT_EQ(TextAt(kX + 120, RowOf("Fire Control ")), "  99 \n");
    u.fireControl = 100;
    Draw(u);
    const int y = RowOf("AA Radar F/C");
    ASSERT_GE(y, 0);
    EXPECT_EQ(Find("AA Radar F/C")->ink, 14);
    EXPECT_EQ(TextAt(kX + 120, y), " 100 \n");
    EXPECT_EQ(At(kX + 120, y)->ink, 14);
    EXPECT_EQ(RowOf("Fire Control "), -1);

    u.speed = 12;
    u.swimSpeed = 5;
    Draw(u);
    const int s = RowOf("Speed");
    EXPECT_EQ(TextsAt(s), (std::vector<std::string>{"Speed", "      : Amphibious", "  12:  ", "     5\n"}));
    EXPECT_EQ(RowOf("Carry capacity"), s + H);
}

TEST_F(TypePanel, WeaponLoadsShowRoundsTimesGuns) {
    OobUnitEntry u = Slot(44, "Fighter");
    u.weapons[0] = kRockets;
    u.rounds[0][0] = 4; // HE
    u.rounds[0][1] = 2; // AP
    u.weapons[1] = kRockets;
    u.rounds[1][0] = 4;
    Draw(u);
    const int w1 = kY + 35 + 2 * H;
    EXPECT_EQ(TextAt(kX + 10, w1), "Rockets ");
    EXPECT_EQ(TextAt(kX + 130, w1), "x 2 ");
    EXPECT_EQ(TextAt(kX + 150, w1), "(4) \n");
    EXPECT_EQ(TextAt(kX + 130, w1 + H), "x 4 ");
    EXPECT_EQ(At(kX + 150, w1 + H), nullptr);
    EXPECT_EQ(TextAt(kX + 20, w1 + 2 * H), "  -   \n");
    EXPECT_EQ(TextAt(kX + 20, w1 + 3 * H), "  -   \n");
}

TEST_F(TypePanel, AvailabilityLineByCentury) {
    struct Case {
        uint8_t m0, y0, m1, y1;
        const char* text;
    };
    const Case cases[] = {
        {5, 49, 9, 105, "Available May 1949 to Sept 2005"},
        {1, 100, 12, 120, "Available Jan 2000 to Dec 2020"},
        {3, 60, 4, 75, "Available March 1960 to April 1975"},
        {6, 0, 7, 50, "Available June 1910 to July 1950"}, // a first year of 0 counts as 10
        {13, 60, 12, 90, "Available ? 1960 to Dec 1990"},  // a month past December has no name
        {0, 60, 12, 90, nullptr},
        {5, 60, 0, 90, nullptr},
    };
    for (const Case& c : cases) {
        OobUnitEntry u = Slot(1);
        u.firstMonth = c.m0;
        u.firstYear = c.y0;
        u.lastMonth = c.m1;
        u.lastYear = c.y1;
        Draw(u);
        const Printed* line = Find("Available");
        if (!c.text) {
            EXPECT_EQ(line, nullptr) << int(c.m0) << "/" << int(c.m1);
            continue;
        }
        ASSERT_NE(line, nullptr) << c.text;
        EXPECT_EQ(line->text, c.text);
        EXPECT_EQ(line->ink, 242);
        EXPECT_EQ(line->x, kX + 10);
        EXPECT_EQ(line->y, RowOf("Cost ") + 2 * H);
    }
    OobUnitEntry u = Slot(1);
    u.firstMonth = 1;
    u.lastMonth = 12;
    Layout(false);
    Draw(u);
    EXPECT_EQ(Find("Available"), nullptr) << "the purchase layout has no availability line";
}

TEST_F(TypePanel, CostForASide) {
    OobUnitEntry u = Slot(13);
    u.cost = 200;
    gScenario.year = 80;
    Draw(u, -1);
    EXPECT_EQ(TextAt(kX + 120, RowOf("Cost ")), " 200 \n\n");
    Draw(u, 1);
    char text[32];
    std::snprintf(text, sizeof text, " %3d \n\n", int(UnitPurchaseCost(200, 1, 0, 0)));
    EXPECT_EQ(TextAt(kX + 120, RowOf("Cost ")), text);
    Layout(false);
    gBuyMoraleMod = 2;
    gBuyExperienceMod = -3;
    Draw(u, 1);
    std::snprintf(text, sizeof text, " %3d \n\n", int(UnitPurchaseCost(200, 1, 2, -3)));
    EXPECT_EQ(TextAt(235 + 120, RowOf("Cost ")), text)
        << "the purchase layout takes the formation's modifiers";
    gBuyMoraleMod = gBuyExperienceMod = 0;
}

// Which armour panel follows, told by what it prints: the encyclopaedia style's "Icon" line, and in
// the purchase style an aircraft's two values.
TEST_F(TypePanel, ArmourPanelByLayoutAndClass) {
    struct Case {
        uint8_t cls;
        bool encyclopaedia;
        int x, y; // where the armour panel's first text stands; -1 none
    };
    OobUnitEntry probe = Slot(13);
    Draw(probe);
    const int line = Find("Cost ")->y + 2 * H; // the line after the cost
    Layout(false);
    Draw(probe);
    const int purchaseLine = Find("Cost ")->y + 2 * H;
    Layout(true);
    const Case cases[] = {
        {13, true, kX + 7 + 80, line + 20 + 50}, // a tank: the compact panel below the text
        {0, true, kX + 7 + 80, line + 20 + 50},  // fortifications, though they stand on foot
        {1, true, -1, -1},                       // infantry: none
        {44, true, kX + 40 + 42, 180 + 150},     // fixed wing: the full panel at row 180
        {253, true, kX + 40 + 42, 180 + 150},    // a bomber too
        {203, true, kX + 40 + 42, 225 + 150},    // a helicopter at row 225
        {62, false, 235 + 40 + 100, 320 + 87},   // a level bomber buys with the long panel
        {44, false, 235 + 20 + 100, 330 + 87},   // a fighter-bomber with the aircraft panel
        {203, false, 235 + 40 + 100, purchaseLine - 60 + 87},
    };
    for (const Case& c : cases) {
        Layout(c.encyclopaedia);
        OobUnitEntry u = Slot(c.cls);
        u.armour[0] = 3;
        u.armour[1] = 2;
        Draw(u);
        const Printed* icon = Find("Icon ");
        if (c.x < 0) {
            EXPECT_EQ(icon, nullptr) << int(c.cls);
            continue;
        }
        if (c.encyclopaedia) {
            ASSERT_NE(icon, nullptr) << int(c.cls);
            EXPECT_EQ(icon->x, c.x) << int(c.cls);
            EXPECT_EQ(icon->y, c.y) << int(c.cls);
        } else {
            EXPECT_EQ(icon, nullptr);
            EXPECT_EQ(TextAt(c.x, c.y), "3") << int(c.cls);
            EXPECT_EQ(TextAt(c.x + 15, c.y), "( 2 )") << int(c.cls);
        }
    }
    // The aircraft panel of the purchase layout: its own header and lines, the base cost.
    Layout(false);
    OobUnitEntry jet = Slot(44, "Jet");
    jet.weapons[0] = kRockets;
    jet.rounds[0][0] = 4;
    jet.rounds[0][1] = 2;
    jet.ewValue = 7;
    Draw(jet, 0);
    EXPECT_EQ(TextAt(235 + 10, 240 + 18), "Jet     \n");
    EXPECT_EQ(TextAt(235 + 10, 240 + 40), "WEAPONS\n\n");
    const int w1 = 240 + 40 + 2 * H;
    EXPECT_EQ(TextAt(235 + 130, w1), "x 2 ");
    EXPECT_EQ(TextAt(235 + 164, w1), "ammo 4 \n");
    EXPECT_EQ(TextAt(235 + 20, w1 + H), "  -                  \n");
    EXPECT_EQ(TextAt(235 + 120, RowOf("Cost ")), " 120 \n") << "never adjusted";
    EXPECT_EQ(TextAt(235 + 150, RowOf("Vision")), "EW  7\n");
}

// The purchase layout ends the vision line with the equipment of the slot.
TEST_F(TypePanel, EquipmentFieldOfThePurchaseLayout) {
    struct Case {
        uint8_t cls, ew;
        const char* text; // at x + 150 on the vision line; null: nothing
        int ink;
    };
    const Case cases[] = {
        {8, 3, "EW  3\n", 10},          // air defence: the plain value
        {203, 1, "EW  1\n", 10},        // a helicopter
        {63, 15, "GPS Arty F/C\n", 14}, // a forward observer on foot
        {1, 15, nullptr, 10},           // any other foot unit: nothing
        {1, 3, "EW  3\n", 10},          // foot units show the value
        {13, 3, "VIRSS Shots 1\n", 14}, // vehicles
        {13, 4, "VIRSS Shots 2\n", 14}, {13, 1, "CIWS Shots 1\n", 14},
        {13, 2, "CIWS Shots 2\n", 14},  {57, 15, "GPS Arty F/C\n", 14}, // an observer vehicle
        {13, 15, nullptr, 10},          {13, 0, "EW  0\n", 10},
    };
    Layout(false);
    for (const Case& c : cases) {
        OobUnitEntry u = Slot(c.cls);
        u.ewValue = c.ew;
        Draw(u);
        const int y = RowOf("Vision");
        ASSERT_GE(y, 0);
        const Printed* field = At(235 + 150, y);
        if (!c.text) {
            EXPECT_EQ(field, nullptr) << int(c.cls) << "/" << int(c.ew);
            EXPECT_EQ(RowOf("Cost "), y + H) << "the vision line still ends";
            continue;
        }
        ASSERT_NE(field, nullptr) << int(c.cls) << "/" << int(c.ew);
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(field->ink, c.ink);
    }
}

TEST_F(TypePanel, LeavesThePlainInkAndTheCallersFont) {
    SetFont(gKfFont4);
    SetTextInk(11);
    Draw(Slot(13));
    EXPECT_EQ(gTextColourMaps[0][9], 10);
    EXPECT_EQ(gCurrentFont, gKfFont4);
    gPrinted.clear();
    DrawUnitTypePanel(0, -1, 0);
    DrawUnitTypePanel(1000, -1, 0);
    EXPECT_TRUE(gPrinted.empty()) << "no slot, no panel";
}

// ---- type armour panels ----

class TypeArmour : public TypePanel {
  protected:
    void SetUp() override {
        TypePanel::SetUp();
        Layout(false);
        gTextColourMaps[3][9] = 15;
    }
    // Slot 7 with steel by place and slopes by place.
    static void Armour(uint8_t cls, std::vector<uint8_t> steel, std::vector<int8_t> slopes,
                       uint16_t icon = 0) {
        OobUnitEntry u = Slot(cls);
        for (size_t k = 0; k < steel.size(); ++k)
            u.armour[k] = steel[k];
        for (size_t k = 0; k < slopes.size(); ++k)
            u.slope[k] = slopes[k];
        u.iconId = u.winterIconId = u.desertIconId = icon;
        Put(7, u);
        gPrinted.clear();
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> v;
        for (const Printed& p : gPrinted)
            v.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + ":" + p.text);
        return v;
    }
    // The pixels of the screen pane that are not colour 0 inside a rectangle.
    static int Lit(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += gfx::GetPixel(gPanes[5], x, y) > 0;
        return n;
    }
    static int LitWidth(int x0, int y0, int x1, int y1) {
        int lo = 9999, hi = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (gfx::GetPixel(gPanes[5], x, y) > 0) lo = std::min(lo, x), hi = std::max(hi, x);
        return hi < 0 ? 0 : hi - lo + 1;
    }
    // The first icon whose two layers satisfy the test, or -1.
    template <class Test> static int IconWhere(Test test) {
        for (int i = 0; i < kIconCount; ++i)
            if (test(int16_t(gIconShapes[size_t(i)][0]), int16_t(gIconShapes[size_t(i)][1]))) return i;
        return -1;
    }
};

TEST_F(TypeArmour, ValuesAroundTheIconsSlopedAndTwiceOnTheSides) {
    // Hull front 20 at 60 degrees, side 10 at -30 and rear 10 at 30 (the sign does not count),
    // turret front 15 at 0, side 8, rear 6; top 4.
    Armour(13, {20, 10, 10, 15, 8, 6, 4}, {60, -30, 30, 0, 0, 0});
    const int front = SlopedArmourThickness(20, 60), side = SlopedArmourThickness(10, 30);
    ASSERT_EQ(front, 40);
    ASSERT_EQ(side, 12);
    DrawTypeArmourPanelCompact(100, 200, 7);
    const std::vector<std::string> compact = {"175,212:40", "141,195:12", "141,239:12", "100,217:12",
                                              "295,212:15", "254,195:8",  "254,239:8",  "220,218:6"};
    EXPECT_EQ(Texts(), compact);
    for (size_t k = 0; k < gPrinted.size(); ++k)
        EXPECT_EQ(gPrinted[k].map, gTextColourMaps[0])
            << "turret values in plain colours while there is top armour";
    DrawTypeArmourPanel(100, 200, 7);
    gPrinted.erase(gPrinted.begin(), gPrinted.begin() + 8);
    const std::vector<std::string> full = {"185,287:40", "141,270:12", "141,304:12", "100,287:12",
                                           "185,217:15", "141,200:8",  "141,234:8",  "100,217:6"};
    EXPECT_EQ(Texts(), full);
}

TEST_F(TypeArmour, NoTopArmourShowsTheTurretInInertColours) {
    Armour(13, {5, 4, 3, 0, 0, 0, 0}, {});
    DrawTypeArmourPanelCompact(100, 200, 7);
    ASSERT_EQ(gPrinted.size(), 8u);
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(gPrinted[k].map, k < 4 ? gTextColourMaps[0] : gTextColourMaps[3]) << k;
    EXPECT_EQ(gPrinted[4].text, "0");
}

TEST_F(TypeArmour, AnAircraftShowsTwoValuesAtItsFrontSlope) {
    Armour(44, {10, 6, 2, 1, 1, 1, 1}, {30, 0, 0});
    DrawTypeArmourPanel(100, 200, 7);
    const int front = SlopedArmourThickness(10, 30), side = SlopedArmourThickness(6, 30);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"200,287:" + std::to_string(front),
                                                 "215,287:( " + std::to_string(side) + " )"}));
    gUnitPanelLayout = 1;
    gPrinted.clear();
    DrawTypeArmourPanel(100, 200, 7);
    EXPECT_EQ(gPrinted.front().text, "Icon 0    ") << "the encyclopaedia style names the icon";
    EXPECT_EQ(gPrinted.front().x, 142);
    EXPECT_EQ(gPrinted.front().y, 350);
}

TEST_F(TypeArmour, IconBySeasonAndRegion) {
    OobUnitEntry u = Slot(13);
    u.iconId = 11;
    u.winterIconId = 22;
    u.desertIconId = 33;
    Put(7, u);
    struct Case {
        uint8_t season, region;
        uint16_t icon;
    };
    for (const Case& c : {Case{kSeasonWinter, 3, 11}, Case{kSeasonWinter, 2, 22}, Case{kSeasonSummer, 0, 33},
                          Case{kSeasonSummer, 2, 11}, Case{kSeasonDesert, 3, 33}}) {
        gScenario.season = c.season;
        gScenario.region = c.region;
        EXPECT_EQ(SeasonalTypeIcon(7), c.icon) << int(c.season) << "/" << int(c.region);
    }
    // A seasonal icon of 0 is none: the slot shows its own icon, as on the map.
    u.winterIconId = 0;
    u.desertIconId = 0;
    Put(7, u);
    for (const Case& c :
         {Case{kSeasonWinter, 1, 11}, Case{kSeasonDesert, 2, 11}, Case{kSeasonSummer, 0, 11}}) {
        gScenario.season = c.season;
        gScenario.region = c.region;
        EXPECT_EQ(SeasonalTypeIcon(7), c.icon) << int(c.season) << "/" << int(c.region);
    }
}

// The pictures, drawn with invisible text so that only they light the pane.
TEST_F(TypeArmour, PicturesOfTheCompactPanel) {
    for (int m = 0; m < kTextColourMapCount; ++m)
        gTextColourMaps[m][9] = 0;
    // Icon set 0 as boxes of 40 by 24, so that every icon of it shows: icon 13 with its turret, and
    // icon 10, an icon of one shape. The sample's set comes back at the end.
    const std::string set0 = "game data/graphics/icon0000.shp";
    const std::vector<uint8_t> sampleSet = ReadFile(set0);
    std::vector<uint8_t> box(40 * 24, 100);
    std::vector<gfx::ShapeFileImage> boxes(100, {gfx::EncodeShapeImage(box.data(), 40, 24, 40), -1});
    ASSERT_TRUE(folder_->Write(set0, gfx::WriteShapeFile(boxes)));
    const int both = 13;
    const int hullOnly = 10;
    ASSERT_EQ(gIconShapes[hullOnly][0], 19);
    ASSERT_EQ(gIconShapes[hullOnly][1], 65535);
    Armour(13, {}, {}, uint16_t(both));
    DrawTypeArmourPanelCompact(100, 200, 7);
    EXPECT_GT(Lit(140, 215, 260, 300), 0) << "the hull";
    EXPECT_GT(Lit(250, 215, 380, 300), 0) << "the turret";

    gfx::FillPane(gPanes[5], 0);
    Armour(13, {}, {}, uint16_t(hullOnly));
    DrawTypeArmourPanelCompact(100, 200, 7);
    const int hull = LitWidth(140, 215, 250, 300), small = LitWidth(250, 215, 380, 300);
    ASSERT_TRUE(folder_->Write(set0, sampleSet));
    ASSERT_EQ(hull, 40);
    EXPECT_NEAR(small, 25, 1) << "without a turret the hull shows again at 5/8";

    // A set that cannot be had or a frame the set lacks draws no picture at all.
    auto exists = [](int set) {
        char name[64];
        std::snprintf(name, sizeof name, "game data/graphics/icon%4.4d.shp", set);
        return std::filesystem::exists(name);
    };
    // Set 1 cut to its first ten frames for the while.
    const std::string set1 = "game data/graphics/icon0001.shp";
    const std::vector<uint8_t> sampleSet1 = ReadFile(set1);
    ASSERT_TRUE(folder_->Write(
        set1, gfx::WriteShapeFile(std::vector<gfx::ShapeFileImage>(boxes.begin(), boxes.begin() + 10))));
    const int missingSet = IconWhere([&](int16_t a, int16_t) { return a >= 0 && !exists(a / 100); });
    const int missingFrame = IconWhere([&](int16_t a, int16_t) { return a / 100 == 1 && a % 100 >= 10; });
    ASSERT_GE(missingSet, 0);
    ASSERT_GE(missingFrame, 0);
    for (int icon : {missingSet, missingFrame}) {
        gfx::FillPane(gPanes[5], 0);
        Armour(13, {}, {}, uint16_t(icon));
        DrawTypeArmourPanelCompact(100, 200, 7);
        DrawTypeArmourPanel(300, 100, 7);
        EXPECT_EQ(Lit(0, 0, 640, 480), 0) << icon;
    }
    ASSERT_TRUE(folder_->Write(set1, sampleSet1));
}

} // namespace
