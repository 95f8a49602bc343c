/*
 * Loads the editor's settings into shared globals, turns record codes into words, and limits
 * numbers typed as text. readinifile has to run before NationName and UnitClassName give useful
 * words, as these two only look up the arrays it fills; the other name functions use fixed lists.
 * Typed text passes from ClampText to ClampValue, which has DigitFilter strip it first.
 * IsFormationMember searches the loaded tables in gTables.
 */
#include "tools/oobeditor/names.h"

#include <algorithm>
#include <cstdint>

#include "platform/winsys/files.h"
#include "tools/oobeditor/oobfile.h"

namespace oobeditor {

std::array<std::string, 100> NationNames;
std::array<std::string, 256> UnitClassNames;
int transparentColour = 240;
bool showHints = true;
int hintPauseMs = 3000;

namespace {
constexpr const char* kNoIniFile = "*NO INI FILE!*";
}

// With hints off the delay is not read and hintPauseMs keeps its earlier value. The delay is
// multiplied in 64 bits: 99999999 x 500 = 49999999500 would not fit an int before it is limited.
void readinifile(const std::string& iniPath) {
    transparentColour =
        std::clamp(winsys::GetPrivateProfileInt("Oobsmith", "TransparentColour", 240, iniPath), 0, 255);
    // Only the value 1 turns hints on; Hints=2 counts as off.
    showHints = winsys::GetPrivateProfileInt("Oobsmith", "Hints", 1, iniPath) == 1;
    // The product of a delay from the file may pass the range of the pause: it is held there.
    if (showHints)
        hintPauseMs = int(std::clamp<long long>(
            winsys::GetPrivateProfileInt("Oobsmith", "HintDelay", 1, iniPath) * 500LL, INT32_MIN, INT32_MAX));
    // The keys carry no leading zeros: obat7, unlike the three digits in an OOB file's name.
    for (int n = 1; n <= 99; ++n)
        NationNames[size_t(n)] =
            winsys::GetPrivateProfileString("NationNames", "obat" + std::to_string(n), kNoIniFile, iniPath);
    for (int n = 0; n <= 255; ++n)
        UnitClassNames[size_t(n)] = winsys::GetPrivateProfileString(
            "UnitClassNames", "UnitClass" + std::to_string(n), kNoIniFile, iniPath);
}

std::string OobEditorIniPath(const std::string& programFolder, const std::string& gameFolder) {
    const std::string beside = winsys::PathIn(programFolder, "OSTRV.ini");
    // Being there is enough, even for an empty file. The game folder's path is returned without
    // such a test, since readinifile copes with a missing file.
    if (winsys::FileExists(beside)) return beside;
    return winsys::PathIn(gameFolder, "oobsmith/OSTRV.ini");
}

std::string NationName(int nation) {
    return nation >= 1 && nation <= 99 ? NationNames[size_t(nation)] : "Unknown";
}

// A class out of range gives an empty text, where the other lookups give a word for unknown.
std::string UnitClassName(int unitClass) {
    return unitClass >= 0 && unitClass <= 255 ? UnitClassNames[size_t(unitClass)] : std::string();
}

std::string WeaponClassName(int weaponClass) {
    // Entry 0 is a null placeholder so that the class indexes the list directly; the range test
    // below must keep 0 out, because a std::string cannot be made from null.
    static const char* const kNames[26] = {
        nullptr,
        "Primary Inf Weapon (Rifles, SMGs etc)",
        "Secondary Inf Weapon (LMGs, LAWs etc)",
        "Team Weapon (MMGs, Mortars, etc)",
        "FLAK, AA capable MG/Autocannon",
        "Light Gun, autocannon, CMG, BMG",
        "Medium guns < c. 101mm",
        "Guns,Howitzers > c. 101mm",
        "Infantry Flame",
        "Vehicle flame",
        "Naval Artillery",
        "off-map Aircraft Weapon - Mg, Cannon, Bombs, Rockets",
        "Surface to Air Missile",
        "Anti Tank Guided Missile",
        "Aircraft Cluster Bomb, MLRS",
        "Cluster minelets, FASCAM etc",
        "Anti Radiation Missile",
        "Air to Surface Missile, LGB",
        "Napalm",
        "Auto Cannon",
        "Top Attack ATGM",
        "Multi-Charge ATGM",
        "Multi-Charge HEAT",
        "Top Attack HEAT",
        "Top Attack HEAT-Inertial Guidance ",
        "Explosives ",
    };
    return weaponClass >= 1 && weaponClass <= 25 ? kNames[weaponClass] : "Unknown Class";
}

std::string MoveClassName(int moveClass) {
    switch (moveClass) {
    case 0:
        return "Default";
    case 2:
        return "Wheel";
    case 3:
        return "A/T Wheel";
    case 4:
        return "Track";
    case 7:
        return "Ship";
    default:
        return "UNKNOWN";
    }
}

std::string BuyPageName(int buyPage) {
    switch (buyPage) {
    case 0:
        return "Default";
    case 1:
        return "Armour";
    case 2:
        return "Artillery";
    case 3:
        return "Infantry";
    case 4:
        return "Misc.";
    case 5:
        return "Air Transport + Troops";
    case 10:
        return "Battalion HQ.";
    default:
        return "Unknown";
    }
}

std::string FormationTypeName(int formationType) {
    static const char* const kNames[6] = {"Section", "Platoon", "Company", "Combat Group", "Naval", "Bn HQ"};
    return formationType >= 0 && formationType <= 5 ? kNames[formationType] : "Unknown";
}

// A minus sign is kept wherever it stands, so "1-2" passes unchanged and is left for ClampValue to
// refuse. The result is never empty, which lets ClampValue look at its first character.
std::string DigitFilter(const std::string& text) {
    std::string kept;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '-') kept += c;
    return kept.empty() ? "0" : kept;
}

int ClampValue(int min, int max, const std::string& text) {
    const std::string kept = DigitFilter(text);
    size_t i = kept[0] == '-' ? 1 : 0;
    // Refuses a lone "-" and any minus sign after the first character, such as "1-2" or "--3".
    if (i == kept.size() || kept.find('-', i) != std::string::npos)
        throw ConversionError("'" + kept + "' is not a valid number");
    // The running value is held at 100000000000 after each digit, so a text of any length cannot
    // overflow, yet the value stays beyond every int and ends at the limit.
    long long n = 0;
    for (; i < kept.size(); ++i)
        n = std::min(n * 10 + (kept[i] - '0'), 100000000000LL); // beyond any field's limit
    if (kept[0] == '-') n = -n;
    // For -25..25, "-30" gives -25 and "999" gives 25.
    return n > max ? max : n < min ? min : int(n);
}

std::string ClampText(int min, int max, const std::string& text) {
    return std::to_string(ClampValue(min, max, text));
}

// Slot 0 is skipped as it is no formation. Asking for 0 gives true as soon as one member slot
// holds 0.
bool IsFormationMember(int value) {
    for (int f = 1; f < kOobFormationEntries; ++f)
        for (uint16_t m : gTables.formations[size_t(f)].member)
            if (m == value) return true;
    return false;
}

} // namespace oobeditor
