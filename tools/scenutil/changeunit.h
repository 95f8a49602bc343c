// The "Change Unit Data" window without its window: the chosen side's units with tick boxes, the
// unit types of the side nation's OOB file available at the scenario's date, and the change of the
// ticked units into one type in their own slots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace scenutil {

class Fixer;

struct UnitDetails {
    std::string name = "Inactive", unitClass = " ---", men = " --- ", cost = " ---";
    std::array<std::string, 4> weapons = {" ---", " ---", " ---", " ---"};
};
struct TypeDetails {
    std::string name, unitClass, men, cost, oobSlot;
    std::array<std::string, 4> weapons;
};

class ChangeUnitWindow {
  public:
    explicit ChangeUnitWindow(Fixer& fixer) : fixer_(fixer) {}

    // Rebuilds both lists for the chosen side (on showing, by the side box and by the filters),
    // then selects the first type line and unit line 0 and shows their details.
    void FillUnitLists();
    void UnitClick(int line);
    void TypeClick(int line);
    // The ticked units of the side in use become the selected type. Refused with a message when the
    // side nation's OOB file cannot be read.
    void OkClick();
    // One unit rebuilt from OOB entry slot of its nation, keeping its experience, morale and (when
    // asked) its name; the points charged are the new purchase cost less the unit's old cost.
    void ChangeUnit(int unit, int slot);

    int side = 0;
    bool showProblemUnits = false, showProblemClasses = false, keepNames = false;
    std::vector<std::string> unitLines;
    std::vector<bool> ticked = std::vector<bool>(1000, false);
    int selectedUnit = -1;
    std::vector<std::string> typeLines;
    std::vector<int16_t> targetSlotOfRow;
    int selectedType = -1;
    std::array<uint8_t, 256> problemClass{};
    bool oobReadable = false;
    UnitDetails unitDetails;
    TypeDetails typeDetails;

  private:
    Fixer& fixer_;
};

// The message of a change refused for want of the side's OOB file.
std::string OobUnreadableMessage(int nation);

} // namespace scenutil
