// For the scenario utility's tests: a copy of the sample game folder with the game data started in
// it once for the whole test program (the game's start-up runs once per process), two small OOB
// files of known units and weapons, and a scenario of their units written with the game's writer.
#pragma once

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "game/common/battlestate.h"
#include "testkit/scratch.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/forces/emptybattle.h"
#include "game/forces/formations.h"
#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/forces/unitcreate.h"
#include "game/menus/comments.h"
#include "game/shell/random.h"
#include "tools/scenutil/startup.h"

namespace scenutil::test {

namespace fs = std::filesystem;

// The two nations of the fixture files: Algeria and Slovakia in the nation table.
inline constexpr int kNationA = 50, kNationB = 51;
// Weapon entries of both files.
enum : int { kGun = 1, kAtgm = 2, kMg = 3, kGunLauncher = 4 };
// Unit entries of both files; entry 5 is empty.
enum : int {
    kTank = 1,
    kCarrier = 2,
    kRifles = 3,
    kLateTank = 4,
    kEmptyEntry = 5,
    kOldTank = 6,
    kSpAtgm = 7,
    kFoVehicle = 8,
    kMbt = 9,
};

inline OobWeaponEntry Weapon(const char* name, uint8_t cls, uint8_t warhead, uint8_t penHe, uint8_t penAp,
                             uint8_t killHe, uint8_t sabot, uint8_t heat) {
    OobWeaponEntry w{};
    std::snprintf(w.name, sizeof w.name, "%s", name);
    w.weaponClass = cls;
    w.weaponSize = warhead;
    w.warheadSize = warhead;
    w.penetration[0] = penHe;
    w.penetration[1] = penAp;
    w.kill[0] = killHe;
    w.kill[1] = penAp;
    w.accuracy = 5;
    w.range = 30;
    w.sabotRange = sabot ? 30 : 0;
    w.sabotPenetration = sabot;
    w.heatPenetration = heat;
    return w;
}

inline OobUnitEntry Unit(int nation, const char* name, uint8_t cls, uint16_t cost, uint8_t crew,
                         std::initializer_list<std::array<uint8_t, 3>> weaponSlots, uint8_t from,
                         uint8_t fromMonth, uint8_t to, uint8_t toMonth) {
    OobUnitEntry u{};
    std::snprintf(u.name, sizeof u.name, "%s", name);
    u.unitClass = cls;
    u.size = 3;
    u.crew = crew;
    int k = 0;
    for (const auto& s : weaponSlots) {
        u.weapons[k] = s[0];
        u.rounds[k][0] = s[1];
        u.rounds[k][1] = s[2];
        ++k;
    }
    u.speed = 10;
    u.armour[0] = 20;
    u.firstYear = from;
    u.firstMonth = fromMonth;
    u.lastYear = to;
    u.lastMonth = toMonth;
    u.cost = cost;
    u.unitNation = uint8_t(nation);
    u.vision = 20;
    u.iconId = 100 + uint16_t(cls);
    u.winterIconId = 200 + uint16_t(cls);
    u.desertIconId = 300 + uint16_t(cls);
    return u;
}

inline void WriteFixtureOob(const std::string& folder, int nation) {
    std::vector<uint8_t> image(kOobFileSize, 0);
    SetOobComment(image.data(), "Scenario utility test nation");
    PutOobWeapon(image.data(), kGun, Weapon("105mm Gun", 1, 5, 10, 40, 12, 60, 35));
    PutOobWeapon(image.data(), kAtgm, Weapon("Sagger ATGM", 12, 4, 0, 222, 0, 0, 40));
    PutOobWeapon(image.data(), kMg, Weapon("7.62mm MG", 2, 1, 1, 0, 6, 0, 0));
    PutOobUnit(image.data(), kTank,
               Unit(nation, "T-55 Tank", 13, 100, 4, {{kGun, 20, 10}, {kMg, 50, 0}}, 50, 1, 90, 12));
    PutOobUnit(image.data(), kCarrier,
               Unit(nation, "BMP Carrier", 25, 60, 3, {{kAtgm, 0, 4}, {kMg, 40, 0}}, 66, 1, 99, 12));
    PutOobUnit(image.data(), kRifles, Unit(nation, "Rifle Squad", 68, 20, 9, {{kMg, 30, 0}}, 46, 1, 120, 12));
    PutOobUnit(image.data(), kLateTank,
               Unit(nation, "Late Tank", 13, 150, 4, {{kGun, 20, 10}}, 76, 8, 99, 12));
    PutOobUnit(image.data(), kOldTank, Unit(nation, "Old Tank", 13, 80, 4, {{kGun, 20, 10}}, 46, 1, 76, 6));
    PutOobWeapon(image.data(), kGunLauncher, Weapon("Gun Launcher", 13, 5, 10, 40, 12, 0, 30));
    PutOobUnit(image.data(), kSpAtgm, Unit(nation, "SP ATGM", 19, 90, 3, {{kGun, 10, 5}}, 46, 1, 120, 12));
    OobUnitEntry fo = Unit(nation, "FO Vehicle", 57, 40, 3, {{kMg, 10, 0}}, 46, 1, 120, 12);
    fo.armour[0] = 0; // no hull front armour: the game's rule makes it no transport
    PutOobUnit(image.data(), kFoVehicle, fo);
    OobUnitEntry mbt = Unit(nation, "Launcher MBT", 59, 200, 3, {{kGunLauncher, 10, 5}}, 46, 1, 120, 12);
    mbt.liftCapacity = 2;
    PutOobUnit(image.data(), kMbt, mbt);
    char name[64];
    std::snprintf(name, sizeof name, "/game data/oobs/obat%.3d.obf", nation);
    ASSERT_TRUE(WriteOobFile(folder + name, image.data()));
}

// The whole test program works in one copy of the sample game folder.
class GameDataEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = testkit::NewScratchFolder("scenutil-test");
        fs::copy(VASK_SAMPLE_FOLDER, root_, fs::copy_options::recursive);
        fs::current_path(root_);
        WriteFixtureOob(root_.string(), kNationA);
        WriteFixtureOob(root_.string(), kNationB);
        StartGameData();
    }
    void TearDown() override {
        fs::current_path(previous_);
        testkit::RemoveScratchFolder(root_);
    }

  private:
    fs::path previous_, root_;
};

inline ::testing::Environment* const kGameData = ::testing::AddGlobalTestEnvironment(new GameDataEnvironment);

inline std::string Folder() {
    return gameFolder;
}

// Units of the fixture scenario, by slot.
enum : int { kUnitHq = 0, kUnitCarrier = 1, kUnitRifles = 2, kUnitEnemyTank = 3, kUnitEnemyRifles = 4 };

inline int16_t AddUnit(int16_t side, int16_t formation, int place, int entry) {
    const int16_t u = NewUnitSlot(side);
    gUnit[u].formation = uint16_t(formation);
    gUnit[u].formationSlot = uint8_t(place);
    CreateUnitFromOob(u, int16_t(entry), side, true);
    return u;
}

// A scenario of July 1976 between the two fixture nations: side 0 a tank HQ, a carrier and a rifle
// squad in one formation, side 1 a tank and a rifle squad; written into the slot with its comment.
inline void WriteFixtureScenario(int slot, const char* comment) {
    ClearBattleTables();
    gScenario.month = 7;
    gScenario.year = 76;
    gScenario.season = kSeasonSummer;
    gScenario.nation[0] = kNationA;
    gScenario.nation[1] = kNationB;
    gScenario.length = 20;
    gScenario.mapSide[0] = 0;
    gScenario.mapSide[1] = 1;
    gScenario.visibility = 30;
    std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "Test Valley");
    gEmail = {};
    gMaxX = 40;
    gMaxY = 30;
    gSpent = 0;
    gMoney = 0;
    SeedRandom(7);
    for (int16_t side = 0; side < 2; ++side) {
        const int16_t f = NewFormation(side);
        gForm[f].inUse = 1;
        std::snprintf(gForm[f].name, sizeof gForm[f].name, side == 0 ? "1st Tank Coy" : "Red Platoon");
        gForm[f].hqLevel = uint8_t(side == 0 ? 1 : 0);
        const int16_t first = AddUnit(side, f, 0, kTank);
        gForm[f].commandUnit = gForm[f].hqUnit = uint16_t(first);
        if (side == 0) AddUnit(side, f, 1, kCarrier);
        AddUnit(side, f, 2, kRifles);
    }
    ASSERT_TRUE(WriteSaveFile(kSaveScenario, int16_t(slot), 0, nullptr));
    std::memset(gScenarioComment, 0, sizeof gScenarioComment);
    std::snprintf(gScenarioComment, sizeof gScenarioComment, "%s", comment);
    ASSERT_TRUE(WriteScenarioComment(int16_t(slot)));
}

// Empties the scenarios folder but for the sample scenarios.
inline void RemoveScenarioSlotsFrom(int first) {
    for (const auto& e : fs::directory_iterator(Folder() + "/scenarios")) {
        const std::string n = e.path().filename().string();
        if (n.size() >= 8 && n.rfind("kfscn", 0) == 0 && std::stoi(n.substr(5, 3)) >= first)
            fs::remove(e.path());
    }
}

} // namespace scenutil::test
