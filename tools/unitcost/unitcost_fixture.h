// OOB images for the cost calculator's tests: units and weapons set field by field through the
// game's column table, written into a temporary folder, with the message boxes answered.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/forces/ooblayout.h"
#include "platform/forms/messages.h"
#include "testkit/testkit.h"
#include "tools/unitcost/costengine.h"

namespace unitcost_test {

// An OOB file in memory, all zero at first, so a test sets only the fields it is about and the
// rest read as 0. The setters write straight into bytes and may be called in any order;
// CostFolder::WriteOob puts the result on disk.
struct OobImage {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kOobFileSize, 0);
    uint8_t* p() { return bytes.data(); }

    void Unit(int u, const char* name, uint8_t unitClass, uint8_t size = 1) {
        SetOobName(p(), kOobUnitName, u, name);
        SetOobByte(p(), kOobUnitClass, u, unitClass);
        SetOobByte(p(), kOobUnitSize, u, size);
    }
    void Set(uint32_t column, int u, uint8_t value) { SetOobByte(p(), column, u, value); }
    // A unit has 4 weapon slots, 0 to 3, and 8 round counts kept in pairs, HE before AP: slot 2
    // uses counts 4 and 5.
    void Arm(int u, int slot, uint8_t weapon, uint8_t heRounds, uint8_t apRounds = 0) {
        SetOobByte(p(), kOobWeapons, u, weapon, 4, slot);
        SetOobByte(p(), kOobRounds, u, heRounds, 8, 2 * slot);
        SetOobByte(p(), kOobRounds, u, apRounds, 8, 2 * slot + 1);
    }
    void Steel(int u, int facing, uint8_t value) { SetOobByte(p(), kOobArmour, u, value, 14, facing); }
    void Cost(int u, uint16_t cost) { SetOobWord(p(), kOobCost, u, cost); }

    // The last three values default to 0, so a weapon without them can be given by its first nine
    // values alone.
    struct Weapon {
        const char* name;
        uint8_t cls, warhead, hePen, apPen, heKill, accuracy, range;
        uint8_t sabotRange = 0, sabotPen = 0, heatPen = 0;
    };
    // Penetration is a pair, HE at 0 and AP at 1. Of the kill pair only entry 0 is set; entry 1
    // keeps what the image holds.
    void Add(int w, const Weapon& d) {
        SetOobName(p(), kOobWeaponName, w, d.name);
        SetOobByte(p(), kOobWeaponClass, w, d.cls);
        SetOobByte(p(), kOobWarheadSize, w, d.warhead);
        SetOobByte(p(), kOobPenetration, w, d.hePen, 2, 0);
        SetOobByte(p(), kOobPenetration, w, d.apPen, 2, 1);
        SetOobByte(p(), kOobKill, w, d.heKill, 2, 0);
        SetOobByte(p(), kOobAccuracy, w, d.accuracy);
        SetOobByte(p(), kOobRange, w, d.range);
        SetOobByte(p(), kOobSabotRange, w, d.sabotRange);
        SetOobByte(p(), kOobSabotPenetration, w, d.sabotPen);
        SetOobByte(p(), kOobHeatPenetration, w, d.heatPen);
    }
};

class CostFolder : public testing::Test {
  protected:
    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
    unitcost::CostCalculator calc;

    void SetUp() override {
        calc.programFolder = folder.Path();
        calc.outputFolder = folder.Path();
    }
    std::string PathOf(const std::string& name) const { return folder.Path() + "/" + name; }
    // A failed ASSERT leaves only this helper; the calling test runs on.
    void WriteOob(const std::string& name, const OobImage& image) {
        ASSERT_TRUE(folder.Write(name, image.bytes));
    }
    // Base, Ammo, Cost, Extras, Total and "*Scaled Value*" of a row.
    std::vector<std::string> Figures(int u) const {
        // The unit number is used directly as the grid row. Row 0 is the one the window shows as
        // captions, and a row outside the grid gives six empty texts rather than an error.
        std::vector<std::string> out;
        for (int c = unitcost::kColBase; c <= unitcost::kColScaled; ++c)
            out.push_back(calc.costs.Cell(u, c));
        return out;
    }
};

} // namespace unitcost_test
