// The names the OOB editor shows beside numbers, its settings file "OSTRV.ini", and the two text
// helpers through which every number typed into its pages reaches the tables.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

namespace oobeditor {

// From the settings file: nations 1..99 (index 0 unused) and unit classes 0..255.
extern std::array<std::string, 100> NationNames;
extern std::array<std::string, 256> UnitClassNames;
// The palette index drawn as transparent in icon pictures, 0..255 (240 before the file is read).
extern int transparentColour;
// Tool hints on or off, and their pause in milliseconds; the main window applies them.
extern bool showHints;
extern int hintPauseMs;

// Reads "OSTRV.ini" at iniPath: [Oobsmith] TransparentColour (240, kept to 0..255), Hints (1 on)
// and, only when Hints is 1, HintDelay (1) giving a pause of HintDelay x 500 ms; [NationNames]
// obat1..obat99 and [UnitClassNames] UnitClass0..UnitClass255, "*NO INI FILE!*" when missing. A
// missing file gives every default.
void readinifile(const std::string& iniPath);
// Where the editor finds its settings file: beside its program, else in the game folder's
// "oobsmith" folder, where the control panel reads the same file.
std::string OobEditorIniPath(const std::string& programFolder, const std::string& gameFolder);

std::string NationName(int nation); // "Unknown" for 0 and above 99
std::string UnitClassName(int unitClass);
std::string WeaponClassName(int weaponClass);
std::string MoveClassName(int moveClass);
std::string BuyPageName(int buyPage);
std::string FormationTypeName(int formationType);

// The digits and minus signs of text, in their order; "0" when none remain.
std::string DigitFilter(const std::string& text);
// The text's number limited to min..max, as a text. What DigitFilter keeps must read as an integer
// (one leading minus sign, then digits): otherwise ConversionError is thrown, and the page that
// asked stops there. A number of more digits than an integer holds counts as beyond the limit.
struct ConversionError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
std::string ClampText(int min, int max, const std::string& text);
int ClampValue(int min, int max, const std::string& text);

// Whether any member slot 1..10 of any formation 1..999 holds the value.
bool IsFormationMember(int value);

} // namespace oobeditor
