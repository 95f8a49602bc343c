// The Weapons page (weapons[currentWeapon]) and the Info page (the file comment). Showing fills the
// boxes from the table; a commit stores them, every number through ClampText.
#pragma once

#include <array>
#include <string>

#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/pagemodel.h"

namespace oobeditor {

enum WeaponBox : int {
    WeaponName,
    WeaponClass,
    WeaponSize, // obsolete: always shows 0, and 0 is stored
    WarheadSize,
    WeaponHEPen,
    WeaponHEKill,
    WeaponAPPen,
    WeaponAPKill,
    WeaponSabotPen,
    WeaponSabotRange,
    WeaponHEATPen,
    WeaponRange,
    WeaponAccuracy,
    kWeaponBoxes
};
enum WeaponLabel : int { WeaponNumberLabel, WeaponClassLabel, kWeaponLabels };

extern const std::array<BoxSpec, kWeaponBoxes> kWeaponBoxSpecs;

struct WeaponPage {
    std::array<EditBox, kWeaponBoxes> boxes;
    std::array<TextLabel, kWeaponLabels> labels;
};
extern WeaponPage weaponPage;

// The file comment, at most 80 characters, kept as typed (blanks too).
inline constexpr int kCommentChars = 80;
struct InfoPage {
    EditBox comment;
};
extern InfoPage infoPage;

void ResetWeaponPage();
void ResetInfoPage();

void ShowWeapon();
// Reads every box into w (numbers clamped to 0..255); false, with the conversion error shown and w
// left as it was, when a box holds no number.
bool ReadWeaponBoxes(OobWeapon& w);
// Reads every box, then stores them all into weapons[currentWeapon]; false, with the conversion
// error shown and nothing stored, when a box holds no number. It does not show the weapon again.
bool SaveWeapon();
void SetWeaponBox(int box, const std::string& text);
// The class pick button: a class chosen sets the box and the class name.
void WpnClassPickbtnClick();

void ShowInfo();
void SaveInfo();
void SetInfoComment(const std::string& text);

} // namespace oobeditor
