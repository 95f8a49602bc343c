// The cost calculator without its window: the loaded OOB buffer, the three grids as text, the
// weapon values, the component costs, the class routines and rule sets of both eras, scale sets,
// the debug log and batch runs. The window shows this state and calls these handlers.
//
// Arithmetic is 32-bit signed with division toward zero (overflow wraps, as 32-bit registers do);
// an integer times a decimal factor is the exact product truncated toward zero.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/unitcost/costfile.h"
#include "tools/unitcost/costtables.h"
#include "tools/unitcost/costtext.h"

namespace unitcost {

inline constexpr int kCostRows = 1000, kCostColumns = 11;
inline constexpr int kWeaponRows = 256, kWeaponColumns = 9;
inline constexpr int kScaleRows = 256, kScaleColumns = 3;
inline constexpr int kLastWeaponSlot = 249;
inline constexpr int kLastUnitSlot = 999;
inline constexpr int32_t MAX_COST = 999;
inline constexpr int32_t kDefaultScale = 40;
inline constexpr char kDebugLogName[] = "KFVDebug.txt";

enum CostColumn {
    kColId,
    kColName,
    kColBase,
    kColAmmo,
    kColCost,
    kColExtras,
    kColTotal,
    kColScaled,
    kColOldPoints,
    kColClass,
    kColNation
};
enum WeaponColumn {
    kWpnId,
    kWpnName,
    kWpnOnMapHe,
    kWpnOffMapHe,
    kWpnAp,
    kWpnSabot,
    kWpnHeat,
    kWpnSpecial,
    kWpnSCode
};
enum ScaleColumn { kScaleClass, kScaleName, kScaleValue };

// The log of one cost run: its lines are kept while the run lasts and the file is written whole
// when the run ends; a file that cannot be written loses the lines and nothing else.
class DebugLog {
  public:
    void Open(const std::string& path);
    void Line(const std::string& text);
    // False when the file could not be written.
    bool Close();
    bool IsOpen() const { return open_; }

  private:
    bool open_ = false;
    std::string path_, text_;
};

// What a batch did: files priced and written, nations without a file, files that could not be read
// or written; stopped when a write failed.
struct BatchResult {
    int done = 0, skipped = 0, failed = 0;
    bool stopped = false;
    std::vector<std::string> notes;
    std::vector<std::string> failedFiles; // the names of the files that failed, in batch order
};

class CostCalculator {
  public:
    CostCalculator();

    // The window's state.
    std::string loadedPath;    // the file "SAVE OOB" writes
    std::string programFolder; // where the file dialog starts
    // The user's folder (the program's may not be written): home of the debug log unless the
    // settings name another, and of the scale sets; the program folder when it is empty.
    std::string workFolder;
    std::string outputFolder; // where the debug log is written
    bool olderEra = false;
    bool debugText = false;
    bool fileMode = false;
    float multiplier = 1.0f;
    OobBuffer oob;
    std::string oobFolder; // folder of the last file chosen in "Load OB"; a batch reads from there

    // The texts and switches of the controls.
    std::string multiplierText = "1.0";
    std::string fileNameText = "No OB Loaded";
    std::string infoText;
    std::string statusText;
    bool fileButtonsShown = false; // "Recalculate", "SAVE OOB" and the two scale-set buttons
    bool batchShown = false;

    TextGrid costs{kCostRows, kCostColumns};
    TextGrid weapons{kWeaponRows, kWeaponColumns};
    TextGrid scales{kScaleRows, kScaleColumns};

    Era CurrentEra() const { return olderEra ? Era::Older : Era::Modern; }

    // Settings: "DebugText", "FileMode" and "OutputFolder" of section "Options"; the output folder
    // is the work folder unless the settings name one.
    void ReadSettings(const std::string& iniPath);
    std::string DebugLogPath() const;
    // Writes the run's debug log, telling a failure once until a log is written again.
    void CloseDebugLog();
    // Where the scale-set dialogs start: the work folder.
    const std::string& WorkFolder() const { return workFolder.empty() ? programFolder : workFolder; }

    // "Load OB" after the dialog: reads the chosen file and, when it loads, takes it with its era,
    // resets the scales and prices every unit. False, state unchanged, when it could not be read.
    bool LoadOb(const std::string& chosenPath);
    // Reads the file into the buffer; a failure shows "Could not Load" when asked to.
    bool LoadOobBuffer(const std::string& path, bool reportFailure = true);
    // "Recalculate".
    void Recalculate();
    // The new costs into the buffer and the buffer to the loaded file.
    bool WriteOobBuffer();
    // "SAVE OOB" after its confirmation: writes and reports.
    void SaveOob();

    // Scales.
    void ResetScaleRow(int unitClass);
    void ResetScales();
    int32_t ClassScale(int unitClass) const;
    // A scale typed into the grid: a whole number other than 0; false, cell unchanged, otherwise.
    bool SetScale(int unitClass, const std::string& text);
    // "Load Scaleset" and "Save Scaleset" after their dialogs; both report in the status.
    bool LoadScaleSet(const std::string& path);
    bool SaveScaleSet(const std::string& path);

    void DebugLine(const std::string& text);

    // The weapon value table.
    void CalcWeaponValues();
    // A value column of weapon w read back from its text; 0 for a weapon without a row.
    double WeaponValue(int w, int column) const;
    int32_t SpecialCode(int w) const;

    // The cost run and the rule sets.
    void CalcAllUnits();
    int32_t UnitCostModern(int u, int unitClass);
    int32_t UnitCostOlderEra(int u, int unitClass);

    // Class routines.
    int32_t CalcMortar(int u);
    int32_t CalcAAA(int u);
    int32_t CalcOnMapArty(int u);
    int32_t CalcOFFMapArty(int u);
    int32_t Calcothers(int u);
    int32_t CalcStrikePlane(int u);
    int32_t CalcTransportPlane(int u);
    int32_t CalcHelicopter(int u);
    int32_t CalcSpotter(int u);
    int32_t DoDemolition(int u);

    // Component costs.
    int32_t CrewCost(int u);
    int32_t SizeCost(int u);
    int32_t CarryCapacityCost(int u);
    int32_t GroundMoveCost(int u);
    int32_t SwimCost(int u);
    int32_t EwCost(int u);
    int32_t AirEwCost(int u);
    int32_t RadioCost(int u);
    int32_t FireControlCost(int u, bool aaa);
    int32_t RangeFinderCost(int u);
    int32_t StabiliserCost(int u);
    int32_t SurvivabilityCost(int u);
    int32_t RateOfFireCost(int u);
    int32_t SmokeDischargerCost(int u);
    int32_t VisionCost(int u);
    int32_t ArmourCost(int u);
    int32_t AircraftSpeedCost(int u);
    int32_t AircraftArmourCost(int u);
    int32_t WeaponsAmmoCost(int u, bool offMap);
    int32_t AircraftWeaponsAmmoCost(int u);
    int32_t InfantryWeaponExtras(int u);
    int32_t HeRoundCost(int w, int n, bool offMap);
    int32_t ApRoundCost(int w, int n);
    int32_t SabotRoundCost(int w, int n);
    int32_t HeatRoundCost(int w, int n);

    // "Batch Calc" after its confirmation. pump lets the window repaint between steps.
    BatchResult BatchCalc(const std::function<void()>& pump);
    static std::string BatchFileName(bool olderEra, int16_t nation);
    std::string BatchQuestion() const;

    UnitFields Unit(int u) const { return {oob.data(), u}; }
    WeaponFields WeaponOf(int w) const { return {oob.data(), w}; }

  private:
    enum class BatchStep { Done, Skipped, Failed, Stopped };
    BatchStep BatchCalcOne(int16_t nation, const std::function<void()>& pump, BatchResult& result);
    std::string FamilyText() const { return olderEra ? "Brenno OOB " : "TRV OOB "; }
    int32_t Scale(int u) const { return ClassScale(Unit(u).Class()); }
    // The components every ground routine sums, the AAA routine with its own EW and fire control.
    int32_t GroundComponents(int u, bool aaa);
    // The weapons and ammunition value t of unit u: at least the class scale s when above 0, stored
    // in its column.
    int32_t StoreAmmoCost(int u, int32_t t, int32_t s);
    int32_t RoundCost(int w, int n, int column);
    int32_t Multiplied(int32_t points);
    // The rule set of the era; the components take the era from the window's state, which is the
    // era a run prices by.
    int32_t UnitCost(int u, int unitClass, Era era);

    DebugLog log_;
    bool logFailureTold_ = false;
};

} // namespace unitcost
