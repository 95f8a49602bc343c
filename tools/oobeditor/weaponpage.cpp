/*
 * Moves weapon figures and the file comment between the tables in gTables and two page models made
 * of plain text boxes. ShowWeapon fills the boxes from the current weapon, SetWeaponBox takes
 * edits as text, and SaveWeapon parses the boxes and writes the weapon back. The comment takes the
 * same path through ShowInfo, SetInfoComment and SaveInfo. Edits stay in the models until a save,
 * and a save raises unsavedEdits just when the stored value differs.
 */
#include "tools/oobeditor/weaponpage.h"

#include "platform/forms/messages.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/picklist.h"

namespace oobeditor {

// clang-format off
const std::array<BoxSpec, kWeaponBoxes> kWeaponBoxSpecs = {{
    {"WeaponNameEdit", "", 15, 0, 0},
    {"WeaponClassEdit", "Weapon Class", 3, 0, 255},
    {"WeaponSizeEdit", "Weapon Size", 3, 0, 255},
    {"WarheadSizeEdit", "Warhead Size", 3, 0, 255},
    {"WeaponHEPenEdit", "HE Penetration", 3, 0, 255},
    {"WeaponHEKillEdit", "HE Kill", 3, 0, 255},
    {"WeaponAPPenEdit", "AP Penetration", 3, 0, 255},
    {"WeaponAPKillEdit", "AP Kill", 3, 0, 255},
    {"WeaponSabotPenEdit", "Sabot Penetration", 3, 0, 255},
    {"WeaponsabotrangeEdit", "Sabot Range", 3, 0, 255},
    {"WeaponHEATPenEdit", "HEAT Penetration", 3, 0, 255},
    {"WeaponRangeEdit", "Weapon Range", 3, 0, 255},
    {"WeaponAccuracyEdit", "Accuracy", 3, 0, 255},
}};
// clang-format on

WeaponPage weaponPage;
InfoPage infoPage;

namespace {

// Fits the text to the box's spec but does not look at its enabled flag, so the page itself can
// still fill a box that is closed to the user.
void Put(int box, const std::string& text) {
    weaponPage.boxes[size_t(box)].text = FitBox(kWeaponBoxSpecs[size_t(box)], text);
}
void PutNumber(int box, int value) {
    Put(box, std::to_string(value));
}

} // namespace

void ResetWeaponPage() {
    weaponPage = WeaponPage{};
    weaponPage.labels[WeaponNumberLabel].text = NumberedCaption("Weapon", 1);
    // SetWeaponBox refuses edits to a disabled box, so the size box keeps the 0 that ShowWeapon
    // puts there.
    weaponPage.boxes[WeaponSize].enabled = false;
}

void ResetInfoPage() {
    infoPage = InfoPage{};
}

void ShowWeapon() {
    const OobWeapon& w = gTables.weapons[size_t(currentWeapon)];
    weaponPage.labels[WeaponNumberLabel].text = NumberedCaption("Weapon", currentWeapon);
    Put(WeaponName, TrimName(w.name));
    PutNumber(WeaponClass, w.weaponClass);
    Put(WeaponSize, "0");
    PutNumber(WarheadSize, w.warheadSize);
    PutNumber(WeaponHEPen, w.hePenetration);
    PutNumber(WeaponHEKill, w.heKill);
    PutNumber(WeaponAPPen, w.apPenetration);
    PutNumber(WeaponAPKill, w.apKill);
    PutNumber(WeaponSabotPen, w.sabotPenetration);
    PutNumber(WeaponSabotRange, w.sabotRange);
    PutNumber(WeaponHEATPen, w.heatPenetration);
    PutNumber(WeaponRange, w.range);
    PutNumber(WeaponAccuracy, w.accuracy);
    weaponPage.labels[WeaponClassLabel].text = WeaponClassName(w.weaponClass);
}

bool ReadWeaponBoxes(OobWeapon& weapon) {
    // Parsing goes into a copy, so a bad number in a later box cannot leave the caller's weapon
    // half changed.
    OobWeapon w = weapon;
    // A number out of range is held rather than wrapped: 300 becomes 255 and -5 becomes 0, so the
    // cast to a byte loses nothing.
    auto byte = [](int box) { return uint8_t(ClampValue(0, 255, weaponPage.boxes[size_t(box)].text)); };
    try {
        w.name = TrimName(weaponPage.boxes[WeaponName].text);
        w.weaponClass = byte(WeaponClass);
        w.weaponSize = byte(WeaponSize);
        w.warheadSize = byte(WarheadSize);
        w.hePenetration = byte(WeaponHEPen);
        w.heKill = byte(WeaponHEKill);
        w.apPenetration = byte(WeaponAPPen);
        w.apKill = byte(WeaponAPKill);
        w.sabotPenetration = byte(WeaponSabotPen);
        w.sabotRange = byte(WeaponSabotRange);
        w.heatPenetration = byte(WeaponHEATPen);
        w.range = byte(WeaponRange);
        w.accuracy = byte(WeaponAccuracy);
    } catch (const ConversionError& e) {
        forms::ErrorBox(e.what(), kApplicationTitle);
        return false;
    }
    weapon = w;
    return true;
}

bool SaveWeapon() {
    OobWeapon w = gTables.weapons[size_t(currentWeapon)];
    if (!ReadWeaponBoxes(w)) return false;
    OobWeapon& stored = gTables.weapons[size_t(currentWeapon)];
    // Compare before storing, since afterwards the two are equal. The flag is raised here and left
    // alone otherwise, so earlier edits stay marked.
    if (!(stored == w)) unsavedEdits = true;
    stored = w;
    return true;
}

void SetWeaponBox(int box, const std::string& text) {
    if (!weaponPage.boxes[size_t(box)].enabled) return;
    Put(box, text);
}

void WpnClassPickbtnClick() {
    const int n = Pick(kPickWeaponClass);
    // A negative result means no class was picked, and the page stays as it was.
    if (n < 0) return;
    // This changes the page alone; the table gets the class at the next SaveWeapon.
    PutNumber(WeaponClass, n);
    weaponPage.labels[WeaponClassLabel].text = WeaponClassName(n);
}

void ShowInfo() {
    infoPage.comment.text = gTables.comment;
    windowRequests.focusComment = true;
}

void SaveInfo() {
    std::string comment = infoPage.comment.text.substr(0, kCommentChars);
    // The comparison must come before the move below, which empties the local text of its meaning.
    if (comment != gTables.comment) unsavedEdits = true;
    gTables.comment = std::move(comment);
    ShowInfo();
}

void SetInfoComment(const std::string& text) {
    infoPage.comment.text = text.substr(0, kCommentChars);
}

} // namespace oobeditor
