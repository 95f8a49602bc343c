// Test helpers: a temporary game folder as the current directory, and small OOB images built in
// memory and written as a nation's file.
#pragma once

#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "testkit/scratch.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// Makes a fresh folder with "game data/oobs" and enters it; leaves and removes it when destroyed.
class TempGameFolder {
  public:
    TempGameFolder() {
        root_ = testkit::NewScratchFolder("vask_forces");
        old_ = std::filesystem::current_path();
        std::filesystem::create_directories(root_ / "game data" / "oobs");
        std::filesystem::current_path(root_);
        ForgetOobCache();
    }
    ~TempGameFolder() {
        std::filesystem::current_path(old_);
        testkit::RemoveScratchFolder(root_);
        ForgetOobCache();
    }
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
    std::filesystem::path old_;
};

inline std::vector<uint8_t> BlankOobImage() {
    return std::vector<uint8_t>(kOobFileSize, 0);
}

inline OobWeaponEntry MakeWeapon(const char* name, uint8_t weaponClass, uint8_t range, uint8_t warhead = 1) {
    OobWeaponEntry w{};
    std::strncpy(w.name, name, 15);
    w.weaponClass = weaponClass;
    w.range = range;
    w.warheadSize = warhead;
    w.accuracy = 50;
    return w;
}

inline OobUnitEntry MakeUnit(const char* name, uint8_t unitClass, uint8_t nation, uint8_t weapon0 = 0) {
    OobUnitEntry u{};
    std::strncpy(u.name, name, 15);
    u.unitClass = unitClass;
    u.unitNation = nation;
    u.weapons[0] = weapon0;
    u.firstYear = 46;
    u.lastYear = 120;
    u.firstMonth = 1;
    u.lastMonth = 12;
    u.cost = 50;
    return u;
}

inline void WriteNationFile(int16_t nation, const std::vector<uint8_t>& image) {
    WriteOobFile(OobFilePath(nation), image.data());
}
