// The purchase screens on the scripted screen: a game folder with the screens' shape sets and one
// small hand-made order of battle for nation 12, whose formations try the purchase list's rules.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitcreate.h"
#include "game/setup/purchase.h"
#include "game/setup/setupfixture.h"
#include "game/setup/unitlist.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "platform/gfx/ilbm.h"
#include "sampledata/generator.h"
#include "sampledata/unitpics.h"

namespace setuptest {

inline constexpr int16_t kNation = 12;

// Unit entries of the sample image.
enum : int16_t {
    kHqUnit = 1,
    kTank = 2,     // class 17 (category 1)
    kArmCar = 3,   // class 11 (category 1)
    kRifles = 4,   // class 1 (infantry)
    kGun = 5,      // class 5 (gun), size 3
    kApc = 6,      // class 23 (carrier)
    kTruck = 7,    // class 26 (soft)
    kBunker = 8,   // class 0 (fortifications)
    kJet = 9,      // class 44 (fighter-bomber, air)
    kOldTank = 10, // class 17, out of date
    kMortar = 11,  // class 5, size 2
    kTank2 = 12,   // class 17, second type
};

// Formation entries.
enum : int16_t {
    kHqForm = 1,    // Bn HQ, never listed
    kTankPlt = 2,   // ARMOUR, class 17
    kCarPlt = 3,    // ARMOUR, class 11: listed before class 17
    kRiflePlt = 4,  // INFANTRY
    kGunBty = 5,    // ARTILLERY
    kApcPlt = 6,    // INFANTRY (category 2)
    kTruckCol = 7,  // MISC
    kBunkers = 8,   // MISC, only for Defend
    kJets = 9,      // ARMOUR by buy page 1, an air formation
    kPage7 = 10,    // buy page 7: on no page
    kOldTanks = 11, // not available at the date
    kNoEnd = 12,    // last year 0
    kForeign = 13,  // another nation's
    kRifleCoy = 14, // company: HQ rifles and two rifle platoons
    kTankPlt2 = 15, // ARMOUR, class 17, after kTankPlt
};

class PurchaseFlow : public BattleFlow {
  protected:
    void SetUp() override {
        BattleFlow::SetUp();
        ASSERT_TRUE(folder.Write("game data/graphics/batbut.shp", Boxes(60, 100, 12, 5)));
        ASSERT_TRUE(folder.Write("game data/graphics/BATTLE.SHP", Boxes(300, 60, 12, 4)));
        ASSERT_TRUE(folder.Write("game data/graphics/BIGLCD4.SHP", Boxes(1, 640, 480, 3)));
        gFont1 = gKfFont6 = font_;
        WriteImage();
        gScenario.nation[0] = kNation;
        gScenario.nation[1] = kNation;
        gScenario.year = 80;
        gScenario.month = 6;
        gScenario.mission[0] = kMissionDefend;
        gScenario.mission[1] = kMissionAssault;
        gCamp = 0;
        gCampNum = 0;
        gEditorMode = 0;
        gAllowed = 1000;
        gSpent = 0;
        gMineBuy = 0;
        gAirControl[0] = gAirControl[1] = 2;
        gPurchaseNoExit = 0;
        gCorePurchase = gExpandCore = 0;
        gBeach = 0;
        gCurrentPlayer = 0;
        gTexts.clear();
        screenkit_test::gDrawnTexts.clear();
        gTextDrawHook = RecordText;
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        gFont1 = gKfFont6 = nullptr;
        ForgetOobCache();
        BattleFlow::TearDown();
    }

    static OobUnitEntry Unit(const char* name, uint8_t cls, uint16_t cost, uint8_t from = 46,
                             uint8_t to = 120) {
        OobUnitEntry u{};
        std::strncpy(u.name, name, 15);
        u.unitClass = cls;
        u.size = 2;
        u.crew = 4;
        u.speed = 10;
        u.firstYear = from;
        u.lastYear = to;
        u.firstMonth = 1;
        u.lastMonth = 12;
        u.cost = cost;
        u.unitNation = uint8_t(kNation);
        u.pictureId = sample::UnitPictureOfClass(cls); // the picture the sample step draws for the class
        return u;
    }
    static OobFormationEntry Form(const char* name, uint8_t type, std::vector<uint16_t> members,
                                  uint8_t page = 0, uint8_t to = 120, uint8_t country = kNation) {
        OobFormationEntry f{};
        std::strncpy(f.name, name, 15);
        f.country = country;
        f.fromYear = 46;
        f.toYear = to;
        f.fromMonth = 1;
        f.toMonth = 12;
        f.buyPage = page;
        f.formType = type;
        for (size_t m = 0; m < members.size() && m < 10; ++m)
            f.members[m] = members[m];
        return f;
    }
    // Extra formations a test adds before the image is written again.
    std::vector<std::pair<int, OobFormationEntry>> extra;

    void WriteImage() {
        std::vector<uint8_t> image(kOobFileSize, 0);
        uint8_t* img = image.data();
        PutOobUnit(img, kHqUnit, Unit("Battalion HQ", 55, 30));
        PutOobUnit(img, kTank, Unit("Leopard", 17, 100));
        PutOobUnit(img, kArmCar, Unit("Luchs", 11, 60));
        PutOobUnit(img, kRifles, Unit("Rifle Squad", 1, 20));
        OobUnitEntry gun = Unit("Field Gun", 5, 50);
        gun.size = 3;
        gun.speed = 0;
        PutOobUnit(img, kGun, gun);
        PutOobUnit(img, kApc, Unit("M113", 23, 40));
        PutOobUnit(img, kTruck, Unit("Truck", 26, 10));
        PutOobUnit(img, kBunker, Unit("Bunker", 0, 15));
        PutOobUnit(img, kJet, Unit("Phantom", 44, 200));
        PutOobUnit(img, kOldTank, Unit("Sherman", 17, 50, 46, 60));
        OobUnitEntry mortar = Unit("Mortar", 5, 25);
        mortar.speed = 0;
        PutOobUnit(img, kMortar, mortar);
        PutOobUnit(img, kTank2, Unit("Leopard 2", 17, 120));
        PutOobFormation(img, kHqForm, Form("Bn HQ", 5, {kHqUnit}));
        PutOobFormation(img, kTankPlt, Form("Tank Platoon", 1, {kTank, kTank, kTank}));
        PutOobFormation(img, kCarPlt, Form("Recce Platoon", 1, {kArmCar, kArmCar}));
        PutOobFormation(img, kRiflePlt, Form("Rifle Platoon", 1, {kRifles, kRifles, kRifles}));
        PutOobFormation(img, kGunBty, Form("Gun Battery", 1, {kGun, kGun}));
        PutOobFormation(img, kApcPlt, Form("APC Platoon", 1, {kApc, kApc}));
        PutOobFormation(img, kTruckCol, Form("Truck Column", 0, {kTruck, kTruck}));
        PutOobFormation(img, kBunkers, Form("Bunker Line", 0, {kBunker, kBunker}));
        PutOobFormation(img, kJets, Form("Strike Flight", 0, {kJet}, 1));
        PutOobFormation(img, kPage7, Form("Special", 1, {kTank}, 7));
        PutOobFormation(img, kOldTanks, Form("Old Tanks", 1, {kOldTank}, 0, 60));
        PutOobFormation(img, kNoEnd, Form("No End", 1, {kTank}, 0, 0));
        PutOobFormation(img, kForeign, Form("Foreign Tanks", 1, {kTank}, 0, 120, 7));
        PutOobFormation(img, kRifleCoy,
                        Form("Rifle Company", 2, {kRifles, 1000 + kRiflePlt, 1000 + kRiflePlt}));
        PutOobFormation(img, kTankPlt2, Form("Tank Troop", 1, {kTank2, kTank2}));
        for (const auto& [entry, f] : extra)
            PutOobFormation(img, entry, f);
        ASSERT_TRUE(folder.Write(OobFilePath(kNation), image));
        ForgetOobCache();
    }

    static bool Drawn(const std::string& text) {
        return std::find(gTexts.begin(), gTexts.end(), text) != gTexts.end();
    }
    static bool DrawnPart(const std::string& part) {
        for (const std::string& t : gTexts)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    static void RecordText(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* map, const char* text) {
        gTexts.push_back(text ? text : "");
        screenkit_test::RecordDrawnText(pane, x, y, map, text);
    }
    static std::string Label(int16_t id) {
        MenuItem* item = MenuFindItem(&gScreenMenu, id);
        return item ? std::string(item->label) : std::string("<none>");
    }
    void Look(std::function<void()> fn) {
        sc::Wait(30);
        sc::Call([fn] {
            fn();
            gTexts.clear();
        });
    }
    // Clicks the menu item with the id as the screen now shows it; queued from inside a running
    // screen, so everything after it must be queued by then too.
    static void ClickItemNow(int16_t id) {
        MenuItem* item = MenuFindItem(&gScreenMenu, id);
        ASSERT_NE(item, nullptr) << "no item " << id;
        const int16_t* r = gPaneRects[gScreenMenu.pane];
        sc::Wait(30);
        sc::Click(r[0] + item->x0 + 3, r[1] + item->y0 + 2);
    }
    // The sample folder's palette, fonts, button sets and backgrounds in place of the kit's test
    // ones: the screens as a player sees them.
    void UseSampleArt() {
        for (const char* step : {"palette", "interface", "battle_graphics", "fonts", "unitpics"})
            ASSERT_TRUE(sample::RunStep(folder.Path(), step)) << step;
        std::ifstream in("game data/pictures/interface/palette.lbm", std::ios::binary);
        const std::vector<uint8_t> lbm((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        uint8_t pal[768];
        ASSERT_TRUE(gfx::IlbmPalette(lbm.data(), lbm.size(), pal));
        for (int i = 0; i < 256; ++i)
            gfx::SetPaletteEntry(i, &pal[i * 3]);
        auto font = [](const char* file) {
            return static_cast<uint8_t*>(
                LoadWholeFile((std::string("game data/fonts/") + file).c_str(), nullptr));
        };
        gFont1 = font("font1.dat");
        gKfFont4 = font("kffont4.dat");
        gKfFont1 = font("kffont1.dat");
        gKfFont6 = font("kffont6.dat");
        ASSERT_TRUE(gFont1 && gKfFont4 && gKfFont1 && gKfFont6);
        int32_t key = 0;
        std::memcpy(&key, gFont1 + 12, sizeof key);
        for (auto& map : gTextColourMaps) {
            std::memset(map, 0, 256);
            if (key >= 0 && key <= 255) map[key] = 255;
        }
        ResetTextColours();
        SetFont(gKfFont4);
    }
    static void ExpectGolden(const std::string& name, const sc::Frame& frame) {
        setuptest::ExpectGolden(name, frame);
    }
    static inline std::vector<std::string> gTexts;
};

} // namespace setuptest
