/*
 * Moves one unit between gTables.units[currentUnit] and the text boxes of the shared unitPage, and
 * marks values worth a second look. PutBox cuts and stores a text, then UnitBoxChanged picks the
 * handler, which works out colours, captions or previews afresh from the texts of the boxes. Some
 * handlers read several boxes, so the order in which ShowUnit fills them matters. SaveUnit goes
 * the other way, through a copy that replaces the table entry only when the whole page converts.
 * It does not run the weapon checks itself, so a caller that wants them calls CheckWeaponRules
 * first.
 */
#include "tools/oobeditor/unitpage.h"

#include <algorithm>
#include <cstdio>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/icons.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/picklist.h"

namespace oobeditor {

// clang-format off
const std::array<BoxSpec, kUnitBoxes> kUnitBoxSpecs = {{
    {"UnitnameEdit", "", 15, 0, 0},
    {"UnitNationEdit", "Nation", 2, 0, 999},
    {"UnitClassEdit", "Unit Class", 3, 0, 255},
    {"UnitMCEdit", "Move Class", 2, 0, 255},
    {"UnitMonthAvailEdit", "Avaiable From", 3, 1, 12},
    {"UnitYrAvailEdit", "Of", 3, 0, 120},
    {"UnitMonthUnAvailEdit", "Until", 3, 1, 12},
    {"UnitYrUnavailEdit", "Of", 3, 0, 120},
    {"UnitCostEdit", "Cost", 3, 0, 999},
    {"UnitCrewEdit", "Crew", 3, 0, 255},
    {"UnitSizeEdit", "Size", 2, 0, 255},
    {"UnitSpeedEdit", "Speed", 3, 0, 255},
    {"UnitSwimEdit", "Swim", 3, 0, 255},
    {"UnitIconEdit", "Icon", 5, 0, 99999},
    {"UnitWinterIconEdit", "Winter Icon", 5, 0, 99999},
    {"UnitDesertIconEdit", "Desert Icon", 5, 0, 99999},
    {"UnitLBMEdit", "LBM", 9, 0, 99999},
    {"UnitEWEdit", "EW", 2, 0, 255},
    {"UnitRadioEdit", "Radio", 2, 0, 255},
    {"UnitCarryEdit", "Carry", 3, 0, 255},
    {"UnitWeightEdit", "Weight", 3, 0, 255},
    {"UnitVisionEdit", "Vision", 3, 0, 255},
    {"UnitStabiliserEdit", "Stabiliser", 3, 0, 255},
    {"UnitRFEdit", "Range Finder", 3, 0, 255},
    {"UnitFCEdit", "Fire control", 3, 0, 255},
    {"UnitSDEdit", "Smoke Dischargers", 2, 0, 255},
    {"UnitROFEdit", "ROF", 2, 0, 255},
    {"UnitSurviveEdit", "Survivability", 3, 0, 255},
    {"UnitWpn1Edit", "Weapon 1", 3, 0, 249},
    {"UnitWpn2Edit", "Weapon 2", 3, 0, 249},
    {"UnitWpn3Edit", "Weapon 3", 3, 0, 249},
    {"UnitWpn4Edit", "Weapon 4", 3, 0, 249},
    {"UnitWpn1HEAmmoEdit", "HE", 3, 0, 255},
    {"UnitWpn2HEAmmoEdit", "HE", 3, 0, 255},
    {"UnitWpn3HEAmmoEdit", "HE", 3, 0, 255},
    {"UnitWpn4HEAmmoEdit", "HE", 3, 0, 255},
    {"UnitWpn1APAmmoEdit", "AP", 3, 0, 255},
    {"UnitWpn2APAmmoEdit", "AP", 3, 0, 255},
    {"UnitWpn3APAmmoEdit", "AP", 3, 0, 255},
    {"UnitWpn4APAmmoEdit", "AP", 3, 0, 255},
    {"UnitHEATAmmoEdit", "HEAT", 3, 0, 255},
    {"UnitSabotAmmoEdit", "Sabot", 3, 0, 255},
    {"UnitSteelHFEdit", "", 3, 0, 255},
    {"UnitSteelHSEdit", "", 3, 0, 255},
    {"UnitSteelHREdit", "", 3, 0, 255},
    {"UnitSteelTFEdit", "", 3, 0, 255},
    {"UnitSteelTSEdit", "", 3, 0, 255},
    {"UnitSteelTREdit", "", 3, 0, 255},
    {"UnitSteelTopEdit", "", 3, 0, 255},
    {"UnitHEATHFEdit", "", 3, 0, 255},
    {"UnitHEATHSEdit", "", 3, 0, 255},
    {"UNITHEATHREdit", "", 3, 0, 255},
    {"UnitHEATTFEdit", "", 3, 0, 255},
    {"UNITHEATTSEdit", "", 3, 0, 255},
    {"UnitHEATTREdit", "", 3, 0, 255},
    {"UnitHEATTopEdit", "", 3, 0, 255},
    {"UnitERAHFEdit", "", 3, 0, 255},
    {"UnitERAHSEdit", "", 3, 0, 255},
    {"UnitERAHREdit", "", 3, 0, 255},
    {"UnitERATFEdit", "", 3, 0, 255},
    {"UnitERATSEdit", "", 3, 0, 255},
    {"UnitERATREdit", "", 3, 0, 255},
    {"UnitERATopEdit", "", 3, 0, 255},
    {"UnitSoundByteEdit", "Sound", 3, 0, 255},
    {"UnitWPNSound1Edit", "Sound", 3, 0, 255},
    {"UnitWPNSound2Edit", "Sound", 3, 0, 255},
    {"UnitWPNSound3Edit", "Sound", 3, 0, 255},
    {"UnitWPNSound4Edit", "Sound", 3, 0, 255},
}};

// Indexed by UnitLabel, so the order must follow that enum. The seven empty texts after the first
// belong to the nation, class, move class and four weapon names, which ShowUnit and the pick
// buttons fill; the last one is the EW note.
const std::array<const char*, kUnitLabels> kUnitLabelCaptions = {
    "Unit 001", "", "", "", "", "", "", "",
    "Vision", "Fire control", "Range Finder", "EW", "ROF", "Smoke Dischargers", "",
};
// clang-format on

UnitPage unitPage;

const std::array<uint8_t, 16> AirClasses = {44,  47,  50,  53,  60,  61,  62,  203,
                                            204, 205, 214, 215, 221, 222, 223, 253};

namespace {

constexpr const char* kCrLf = "\r\n";

// The index is not checked: it must be a UnitBox value below kUnitBoxes.
EditBox& Box(int b) {
    return unitPage.boxes[size_t(b)];
}
TextLabel& Label(int l) {
    return unitPage.labels[size_t(l)];
}
// The quiet read used by the marking handlers: no number gives an empty optional. Previews and
// SaveUnit use ClampValue instead, which reports the same trouble by throwing ConversionError.
std::optional<int> Number(int b) {
    return ReadBoxNumber(Box(b).text);
}

// Units of these classes get no icon preview, have their winter and desert boxes disabled, and are
// stored with survivability 0.
bool IsOffMapArtilleryClass(int c) {
    return c == 10 || c == 31 || c == 155 || c == 156 || c == 210 || c == 211;
}
bool IsVehicleKind(int kind) {
    return kind == 1 || kind == 2 || kind == 6;
}

// Declared early because the calls form a loop: PutBox runs UnitBoxChanged, which can reach
// IconPreview, which calls PutBox for the winter and desert boxes.
void UnitBoxChanged(int box);

// The text is cut by the box's own spec before the handler runs, so handlers see what the box
// really holds.
void PutBox(int box, const std::string& text) {
    Box(box).text = FitBox(kUnitBoxSpecs[size_t(box)], text);
    UnitBoxChanged(box);
}
void PutNumber(int box, long value) {
    PutBox(box, std::to_string(value));
}

// Restores text and colour but leaves the visible flag alone, so the EW note has to be hidden
// separately.
void ResetCaption(int label) {
    Label(label).text = kUnitLabelCaptions[size_t(label)];
    Label(label).ink = Ink::Navy;
}

// The handlers: each first puts its box (and caption) back to normal, then marks what it finds; a
// box that is no number ends it there.
void UnitERAEditChange(int box) {
    Box(box).ink = Ink::WindowText;
    const auto v = Number(box);
    // 10 stays plain and 11 turns blue.
    if (v && *v > 10) Box(box).ink = Ink::Blue;
}

void UnitVisionEditChange() {
    Box(UnitVision).ink = Ink::WindowText;
    ResetCaption(UnitVisionCaption);
    const auto v = Number(UnitVision);
    // 39 leaves the standard caption; 40 and above replace it.
    if (!v || *v < 40) return;
    Box(UnitVision).ink = Label(UnitVisionCaption).ink = Ink::Blue;
    Label(UnitVisionCaption).text = "TI/GSR";
}

void UnitSurviveEditChange() {
    Box(UnitSurvive).ink = Ink::WindowText;
    const auto v = Number(UnitSurvive);
    // 6 stays plain and 7 turns maroon.
    if (v && *v > 6) Box(UnitSurvive).ink = Ink::Maroon;
}

void UnitFCEditChange() {
    Box(UnitFC).ink = Ink::WindowText;
    ResetCaption(UnitFCCaption);
    const auto v = Number(UnitFC);
    if (!v || *v < 100) return;
    Box(UnitFC).ink = Label(UnitFCCaption).ink = Ink::Blue;
    // Counting starts at 100, so 100 reads "AA Radar 1" and 105 reads "AA Radar 6".
    Label(UnitFCCaption).text = "AA Radar " + std::to_string(*v - 99);
}

void UnitRFEditChange() {
    Box(UnitRF).ink = Ink::WindowText;
    ResetCaption(UnitRFCaption);
    // The class decides the wording, so it must be readable too. A value of 20 or more gives "Art
    // Laser R/F" for class 57 and "Laser R/F" for a class outside the GPS artillery list.
    const auto v = Number(UnitRF), c = Number(UnitClass);
    if (!v || !c || *v < 20) return;
    Box(UnitRF).ink = Label(UnitRFCaption).ink = Ink::Blue;
    Label(UnitRFCaption).text = IsGpsArtilleryClass(*c) ? "Art Laser R/F" : "Laser R/F";
}

void UnitROFEditChange() {
    Box(UnitROF).ink = Ink::WindowText;
    ResetCaption(UnitROFCaption);
    const auto rof = Number(UnitROF);
    if (!rof) return;
    bool armed = false;
    for (int k = 0; k < 4; ++k) {
        const auto w = Number(UnitWpn1 + k);
        // One unreadable weapon box ends the check with the normal colours, even if an earlier
        // slot was armed.
        if (!w) return;
        armed = armed || *w > 0;
    }
    // With weapons 12, 0, 0, 0 a ROF of 1 turns red and 2 does not; a unit with four zeros may
    // have any ROF.
    if (armed && *rof <= 1) Box(UnitROF).ink = Label(UnitROFCaption).ink = Ink::Red;
}

void UnitSDEditChange() {
    Box(UnitSD).ink = Ink::WindowText;
    ResetCaption(UnitSDCaption);
    const auto v = Number(UnitSD), c = Number(UnitClass);
    if (!v || !c || *v <= 0) return;
    // Dischargers are expected only on class kinds 1, 2 and 6, and not on air classes even when
    // their kind is one of those. A count of 0 has already returned above.
    if (!IsVehicleKind(UnitClassKind(*c)) || IsAirClass(*c))
        Box(UnitSD).ink = Label(UnitSDCaption).ink = Ink::Red;
}

void UnitEWEditChange() {
    Box(UnitEW).ink = Ink::WindowText;
    // Blanks and hides the note of the previous value, so the early returns below leave nothing
    // stale on the page.
    Label(LabelEW) = TextLabel{"", Ink::Blue, false};
    ResetCaption(UnitEWCaption);
    const auto cn = Number(UnitClass), en = Number(UnitEW);
    if (!cn || !en) return;
    const int c = *cn, e = *en;
    std::string note;
    // For vehicle kinds a value without a meaning here simply gets no note; for the other kinds a
    // positive value is an error unless one of the exceptions below applies.
    if (IsVehicleKind(UnitClassKind(c))) {
        if (IsEwExemptClass(c)) {
        } else if (e == 3 || e == 4) {
            // 3 reads as 1 shot and 4 as 2 shots, while 1 and 2 in the next branch are the shot
            // count themselves.
            note = "VIRSS - " + std::to_string(e - 2) + " Shots";
        } else if (e == 1 || e == 2) {
            note = "CIWS - " + std::to_string(e) + " Shots";
        } else if (e == 15 && IsGpsArtilleryClass(c)) {
            note = "GPS Arty F/C";
        }
    } else if (c == 8 || c == 16 || c == 29) {
    } else if ((c == 63 || c == 229 || c == 243) && e == 15) {
        note = "GPS Arty F/C";
    } else if (e > 0) {
        Label(LabelEW) = TextLabel{"EW should be 0!", Ink::Red, true};
        Box(UnitEW).ink = Label(UnitEWCaption).ink = Ink::Red;
        // Leaves here because the lines below would otherwise be free to recolour the box after an
        // error.
        return;
    }
    // No note means nothing notable was found, and the box keeps the normal colours set at the
    // start.
    if (note.empty()) return;
    Label(LabelEW) = TextLabel{note, Ink::Blue, true};
    Box(UnitEW).ink = Label(UnitEWCaption).ink = Ink::Blue;
}

void UnitClassEditChange() {
    // The EW rule depends on the class, so a new class has to judge the same EW number again.
    // While ShowUnit fills the page this may briefly use the previous unit's EW; filling the EW
    // box later settles it.
    if (!Box(UnitEW).text.empty()) UnitEWEditChange();
}

void UnitNationEditChange() {
    EditBox& nation = Box(UnitNation);
    auto v = Number(UnitNation);
    if (!v) {
        // Written straight into the text rather than through PutBox, which would run this handler
        // again. An emptied nation box therefore turns into 0 at once.
        nation.text = "0";
        v = 0;
    }
    // An unused slot has no name, nation 0 and class 0. It counts as normal although its nation
    // differs from the loaded one; giving it a name or a class turns the nation red.
    const bool blankSlot =
        TrimName(Box(UnitName).text).empty() && *v == 0 && TrimName(Box(UnitClass).text) == "0";
    const bool normal = *v == loadedNation || blankSlot;
    nation.ink = normal ? Ink::WindowText : Ink::Red;
    Label(UnitNationLabel).ink = normal ? Ink::Navy : Ink::Red;
}

// The icon previews: the summer box decides which boxes a unit of the class uses; the winter and
// desert boxes only preview their own icon.
void IconPreview(int box, bool summer) {
    UnitPage& p = unitPage;
    try {
        // Any of these four boxes without a number throws, which hides the three icon images in
        // the handler below.
        const int icon = ClampValue(0, kUnitIcons - 1, Box(box).text);
        const int c = ClampValue(0, 255, Box(UnitClass).text);
        const int men = ClampValue(0, 255, Box(UnitCrew).text);
        const int nation = ClampValue(0, 99, Box(UnitNation).text);
        if (IsOffMapArtilleryClass(c)) {
            p.hullImage.Hide();
            p.turretImage.Hide();
            p.bigImage.Hide();
            // Only a run for the summer box may switch these boxes; a preview started from the
            // winter or desert box must not disable the box in use.
            if (summer) Box(UnitWinterIcon).enabled = Box(UnitDesertIcon).enabled = false;
            return;
        }
        Picture picture;
        // Air units are drawn in the one big image, other units in the hull and turret images, so
        // each branch hides what the other may have left on show.
        if (IsAirClass(c)) {
            p.hullImage.Hide();
            p.turretImage.Hide();
            if (LoadIconImage(picture, icon, false))
                p.bigImage.Show(std::move(picture));
            else
                p.bigImage.Hide();
            if (summer) Box(UnitWinterIcon).enabled = Box(UnitDesertIcon).enabled = true;
        } else {
            p.bigImage.Hide();
            // The picture comes from class, crew and nation, not from the icon number. This is why
            // the winter and desert boxes are disabled when it succeeds.
            if (LoadInfantryIcon(picture, c, men, nation)) {
                p.hullImage.Show(std::move(picture));
                p.turretImage.Hide();
                if (summer) Box(UnitWinterIcon).enabled = Box(UnitDesertIcon).enabled = false;
            } else {
                Picture turret, hull;
                // The turret is tried on its own, so an icon without one still shows its hull.
                if (LoadIconImage(turret, icon, true))
                    p.turretImage.Show(std::move(turret));
                else
                    p.turretImage.Hide();
                if (LoadIconImage(hull, icon, false))
                    p.hullImage.Show(std::move(hull));
                else
                    p.hullImage.Hide();
                if (summer) Box(UnitWinterIcon).enabled = Box(UnitDesertIcon).enabled = true;
            }
        }
    } catch (const ConversionError&) {
        // The exceptions come before the enabled flags are changed, so those keep their earlier
        // state and the code after the try block still goes by them.
        p.hullImage.Hide();
        p.turretImage.Hide();
        p.bigImage.Hide();
    } catch (const IconReadError&) {
        p.hullImage.Hide();
        p.turretImage.Hide();
        p.bigImage.Hide();
    }
    // Winter and desert runs stop here, which also ends the chain of calls that PutBox starts
    // below.
    if (!summer || Box(UnitWinterIcon).enabled) return;
    // The winter and desert up-downs take the summer one's position, so both boxes show its number.
    std::string position;
    try {
        // The limit is lower than the 99999 the box accepts: a summer number of 40000 puts 32000
        // into the other two boxes.
        position = std::to_string(ClampValue(0, 32000, Box(UnitIcon).text));
    } catch (const ConversionError&) {
        return;
    }
    // A box that already shows the number is skipped, which saves a needless preview.
    for (int b : {UnitWinterIcon, UnitDesertIcon})
        if (Box(b).text != position) PutBox(b, position);
}

void UnitLBMEditChange() {
    PreviewImage& image = unitPage.lbmImage;
    int picture = 0;
    try {
        // Clamping to 99999 keeps the number within the five digits of the file name.
        picture = ClampValue(0, 99999, Box(UnitLBM).text);
    } catch (const ConversionError&) {
        image.Hide();
        return;
    }
    char name[32];
    // The precision pads with zeros, so picture 123 becomes Pm00123.lbm.
    std::snprintf(name, sizeof name, "Pm%.5d.lbm", picture);
    const std::string path = picturesFolder.empty() ? std::string() : winsys::PathIn(picturesFolder, name);
    Picture p;
    std::string error;
    // An empty folder, a missing file and a failed load end alike with the image hidden; the error
    // text is not shown.
    if (!path.empty() && winsys::FileExists(path) && LoadPictureFile(path, p, error))
        image.Show(std::move(p));
    else
        image.Hide();
}

void UnitBoxChanged(int box) {
    // The seven ERA facings are consecutive in UnitBox and share one handler, which is told the
    // box to mark.
    if (box >= UnitERAHF && box < UnitERAHF + 7) return UnitERAEditChange(box);
    switch (box) {
    case UnitVision:
        return UnitVisionEditChange();
    case UnitSurvive:
        return UnitSurviveEditChange();
    case UnitFC:
        return UnitFCEditChange();
    case UnitEW:
        return UnitEWEditChange();
    case UnitClass:
        return UnitClassEditChange();
    case UnitSD:
        return UnitSDEditChange();
    case UnitROF:
        return UnitROFEditChange();
    case UnitRF:
        return UnitRFEditChange();
    case UnitNation:
        return UnitNationEditChange();
    case UnitIcon:
        // Passing true lets this box alone enable or disable the winter and desert boxes and copy
        // its number into them.
        return IconPreview(UnitIcon, true);
    case UnitWinterIcon:
    case UnitDesertIcon:
        return IconPreview(box, false);
    case UnitLBM:
        return UnitLBMEditChange();
    // Boxes without a handler, such as cost or speed, just keep their text.
    default:
        return;
    }
}

bool InList(int c, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

} // namespace

bool IsAirClass(int unitClass) {
    return std::find(AirClasses.begin(), AirClasses.end(), unitClass) != AirClasses.end();
}

bool IsEwExemptClass(int unitClass) {
    return IsAirClass(unitClass) || InList(unitClass, {16, 22, 30, 128, 181, 216});
}

bool IsGpsArtilleryClass(int unitClass) {
    return InList(unitClass, {57, 63, 229, 243});
}

std::string WeaponNameOf(int weapon) {
    return weapon >= 1 && weapon < kOobWeaponEntries ? gTables.weapons[size_t(weapon)].name : std::string();
}

void ResetUnitPage() {
    // A fresh page also drops the colours, pictures and disabled boxes left by the last unit. No
    // handler runs here, so the captions have to be put in by hand.
    unitPage = UnitPage{};
    for (int l = 0; l < kUnitLabels; ++l)
        Label(l).text = kUnitLabelCaptions[size_t(l)];
    Label(LabelEW).visible = false;
}

void SetUnitBox(int box, const std::string& text) {
    PutBox(box, text);
}

void UnitBoxEntered(int box) {
    // The three icon boxes share the same preview images, so moving between them has to redraw for
    // the box now entered.
    if (box == UnitIcon || box == UnitWinterIcon || box == UnitDesertIcon) UnitBoxChanged(box);
}

void StepIconBox(int box, int delta) {
    if (box != UnitIcon && box != UnitWinterIcon && box != UnitDesertIcon) return;
    // A disabled winter or desert box follows the summer number and must not be stepped by itself.
    if (!Box(box).enabled) return;
    // Text that is no number counts as 0, so one step up from it gives 1.
    int v = 0;
    try {
        v = ClampValue(0, 32000, Box(box).text);
    } catch (const ConversionError&) {
    }
    // The sum is clamped again, so the value stops at the ends: 32000 plus 1 stays 32000 and 0
    // minus 1 stays 0. PutNumber then runs the preview.
    PutNumber(box, std::clamp(v + delta, 0, 32000));
}

void ShowUnit() {
    // currentUnit must be a valid index into gTables.units, as it is not checked here.
    const int u = currentUnit;
    const OobUnit& unit = gTables.units[size_t(u)];
    Label(UnitNumLabel).text = NumberedCaption("Unit", u);
    Box(UnitName).emphasised = IsFormationMember(u);
    PutBox(UnitName, unit.name);
    // The nation handler also reads the name and class boxes. The name is already in place but the
    // class is still the previous unit's, so the handler is run again near the end.
    PutNumber(UnitNation, unit.nation);
    Label(UnitNationLabel).text = NationName(unit.nation);
    // Goes in before EW, range finder, smoke dischargers and the icons, whose handlers read the
    // class box.
    PutNumber(UnitClass, unit.unitClass);
    Label(UnitClassLabel).text = UnitClassName(unit.unitClass);
    PutNumber(UnitMC, unit.moveClass);
    Label(UnitMCLabel).text = MoveClassName(unit.moveClass);
    PutNumber(UnitYrAvail, unit.firstYear);
    PutNumber(UnitYrUnavail, unit.lastYear);
    PutNumber(UnitCost, unit.cost);
    // The infantry picture depends on the crew, so this box is filled before the icon boxes.
    PutNumber(UnitCrew, unit.crew);
    PutNumber(UnitSize, unit.size);
    PutNumber(UnitCarry, unit.liftCapacity);
    PutNumber(UnitWeight, unit.loadCost);
    PutNumber(UnitLBM, unit.picture);
    PutNumber(UnitSpeed, unit.speed);
    PutNumber(UnitSwim, unit.swimSpeed);
    PutNumber(UnitEW, unit.ew);
    PutNumber(UnitRadio, unit.radio);
    PutNumber(UnitVision, unit.vision);
    // May copy the summer number into the winter and desert boxes; the next two lines then put the
    // unit's own numbers there.
    PutNumber(UnitIcon, unit.icon);
    PutNumber(UnitWinterIcon, unit.winterIcon);
    PutNumber(UnitDesertIcon, unit.desertIcon);
    PutNumber(UnitFC, unit.fireControl);
    PutNumber(UnitRF, unit.rangeFinder);
    PutNumber(UnitSD, unit.smokeDischargers);
    PutNumber(UnitStabiliser, unit.stabiliser);
    PutNumber(UnitSabotAmmo, unit.sabotRounds);
    PutNumber(UnitHEATAmmo, unit.heatRounds);
    PutNumber(UnitSurvive, unit.survivability);
    for (int k = 0; k < 4; ++k) {
        PutNumber(UnitWpn1 + k, unit.weapon[size_t(k)]);
        // The handlers do not touch the name labels, so the name is set beside the number.
        Label(UnitWpn1NameLbl + k).text = WeaponNameOf(unit.weapon[size_t(k)]);
        PutNumber(UnitWpn1HE + k, unit.heRounds[size_t(k)]);
        PutNumber(UnitWpn1AP + k, unit.apRounds[size_t(k)]);
    }
    // The seven boxes of an armour row follow the order of the array in the unit, as they do when
    // SaveUnit reads them back.
    for (int f = 0; f < 7; ++f)
        PutNumber(UnitSteelHF + f, unit.steelArmour[size_t(f)]);
    for (int f = 0; f < 7; ++f)
        PutNumber(UnitHEATHF + f, unit.heatArmour[size_t(f)]);
    for (int f = 0; f < 7; ++f)
        PutNumber(UnitERAHF + f, unit.eraArmour[size_t(f)]);
    // Filled after the four weapons, because the ROF mark depends on whether one of them is set.
    PutNumber(UnitROF, unit.rateOfFire);
    PutNumber(UnitMonthAvail, unit.firstMonth);
    PutNumber(UnitMonthUnAvail, unit.lastMonth);
    PutNumber(UnitSoundByte, unit.unitSound);
    for (int k = 0; k < 4; ++k)
        PutNumber(UnitWPNSound1 + k, unit.weaponSound[size_t(k)]);
    // The nation's colours depend on the class box, which is filled after the nation's.
    UnitNationEditChange();
    if (TrimName(Box(UnitName).text).empty() && unit.nation == loadedNation)
        Label(UnitNumLabel).ink = Ink::Red;
    // Filling the desert box left its icon on show, so the summer one is drawn again. Where the
    // class has no separate icons this also copies the summer number once more: an infantry unit
    // with icons 120, 7 and 7 shows 120 in the three boxes, and a commit then stores that.
    IconPreview(UnitIcon, true);
}

// Works on the unit, not on the boxes, so the zeros reach the page only when it is shown again.
void ApplyUnitClassRules(OobUnit& unit) {
    if (unit.unitClass == 134) unit.speed = unit.swimSpeed = unit.vision = 0;
    const int kind = UnitClassKind(unit.unitClass);
    if (IsAirClass(unit.unitClass) || kind == 4 || kind == 5 || IsOffMapArtilleryClass(unit.unitClass))
        unit.survivability = 0;
}

bool SaveUnit() {
    // A copy, so a box that fails halfway leaves the table entry whole.
    OobUnit unit = gTables.units[size_t(currentUnit)];
    // Out-of-range numbers are corrected without a message: month 13 is stored as 12 and weapon
    // 255 as 249. Only text that is no number throws.
    auto value = [](int box) {
        const BoxSpec& s = kUnitBoxSpecs[size_t(box)];
        return ClampValue(s.min, s.max, Box(box).text);
    };
    auto byte = [&](int box) { return uint8_t(value(box)); };
    // Numbers above 65535 in the 16-bit fields are held as the largest.
    auto word = [&](int box) { return uint16_t(std::min(value(box), 65535)); };
    try {
        unit.name = TrimName(Box(UnitName).text);
        unit.nation = byte(UnitNation);
        unit.unitClass = byte(UnitClass);
        unit.moveClass = byte(UnitMC);
        unit.firstYear = byte(UnitYrAvail);
        unit.lastYear = byte(UnitYrUnavail);
        unit.cost = word(UnitCost);
        unit.crew = byte(UnitCrew);
        unit.size = byte(UnitSize);
        unit.liftCapacity = byte(UnitCarry);
        unit.loadCost = byte(UnitWeight);
        // The box takes five digits but the field is 16 bits wide, so 70000 is stored as 65535.
        unit.picture = word(UnitLBM);
        unit.speed = byte(UnitSpeed);
        unit.swimSpeed = byte(UnitSwim);
        unit.ew = byte(UnitEW);
        unit.radio = byte(UnitRadio);
        unit.vision = byte(UnitVision);
        unit.icon = word(UnitIcon);
        // Disabled boxes are read as well, so units without separate icons store the copied summer
        // number.
        unit.winterIcon = word(UnitWinterIcon);
        unit.desertIcon = word(UnitDesertIcon);
        unit.fireControl = byte(UnitFC);
        unit.rateOfFire = byte(UnitROF);
        unit.smokeDischargers = byte(UnitSD);
        unit.rangeFinder = byte(UnitRF);
        unit.stabiliser = byte(UnitStabiliser);
        unit.sabotRounds = byte(UnitSabotAmmo);
        unit.heatRounds = byte(UnitHEATAmmo);
        unit.survivability = byte(UnitSurvive);
        for (int k = 0; k < 4; ++k)
            unit.weapon[size_t(k)] = byte(UnitWpn1 + k);
        for (int k = 0; k < 4; ++k) {
            unit.heRounds[size_t(k)] = byte(UnitWpn1HE + k);
            unit.apRounds[size_t(k)] = byte(UnitWpn1AP + k);
        }
        for (int f = 0; f < 7; ++f) {
            unit.steelArmour[size_t(f)] = byte(UnitSteelHF + f);
            unit.heatArmour[size_t(f)] = byte(UnitHEATHF + f);
            unit.eraArmour[size_t(f)] = byte(UnitERAHF + f);
        }
        unit.firstMonth = byte(UnitMonthAvail);
        unit.lastMonth = byte(UnitMonthUnAvail);
        unit.unitSound = byte(UnitSoundByte);
        for (int k = 0; k < 4; ++k)
            unit.weaponSound[size_t(k)] = byte(UnitWPNSound1 + k);
    } catch (const ConversionError& e) {
        // Conversion stops at the first bad box, so one message is shown even if several boxes are
        // wrong.
        forms::ErrorBox(e.what(), kApplicationTitle);
        return false;
    }
    // Runs before the comparison, so an edit that the rules undo is no change: survivability 5
    // typed for an air unit stored with 0 becomes 0 again and does not set unsavedEdits.
    ApplyUnitClassRules(unit);
    OobUnit& stored = gTables.units[size_t(currentUnit)];
    // Must compare before the assignment below. The flag is only raised here; saving an unchanged
    // unit leaves it as it was.
    if (!(stored == unit)) unsavedEdits = true;
    stored = unit;
    // Shows the numbers as stored, after clamping and the class rules.
    ShowUnit();
    return true;
}

// Judges the texts of the boxes, not the stored unit, so it can run before SaveUnit. The first
// rule that refuses ends the check of this slot.
bool CheckWeaponSlotRule(int box, int slot) {
    if (TrimName(Box(box).text).empty()) return true;
    // An unreadable class counts as 0 here and an unreadable weapon as 0, which passes; SaveUnit
    // is where such text is reported.
    const int c = Number(UnitClass).value_or(0);
    const int w = Number(box).value_or(0);
    // Slot numbers outside the table's usable range pass, and this test must come before the
    // indexing below.
    if (w < 1 || w > 249) return true;
    const OobWeapon& weapon = gTables.weapons[size_t(w)];
    const int wc = weapon.weaponClass, range = weapon.range;
    const std::string k = std::to_string(slot);
    const std::string notSaved = std::string(kCrLf) + kCrLf + " Unit data not saved!";
    auto refuse = [](const std::string& text) {
        forms::ErrorBox(text, "Error");
        return false;
    };
    // These four air classes may carry no weapon, so any number from 1 to 249 is refused whatever
    // its type.
    if (InList(c, {47, 50, 60, 61}))
        return refuse(std::string("Gliders, Transports and spotter planes do not use weapons! ") + kCrLf +
                      " Unit data not saved!");
    if (wc == 16 && c != 214)
        return refuse("The weapon in slot " + k + " is ANTI RADIATION MISSILE type" + kCrLf +
                      "however the unit is NOT a Wild Weasel aircraft" + notSaved);
    if (wc == 15 && c != 210 && c != 211)
        return refuse("The weapon in slot " + k + " is CLUSTER MINE type" + kCrLf +
                      "however the unit is NOT a rocket or tube minelet battery type" + notSaved);
    if (wc == 11) {
        // The list is AirClasses without the four classes refused above. This is advice only: the
        // check goes on and the weapon can still pass.
        if (!InList(c, {44, 62, 215, 214, 53, 204, 221, 205, 203, 222, 223, 253}))
            forms::WarningBox(
                "The weapon in slot " + k + " is air weapon class 11" + kCrLf +
                    "however the unit is NOT a Level Bomber, Gunship, helicopter or Wild Weasel "
                    "aircraft" +
                    kCrLf + kCrLf + " ADVISORY - non air units do not use class 11 weapons!",
                "Warning");
        // For class 62 a range of 1 passes and 2 is refused.
        if (c == 62 && range > 1)
            return refuse("The weapon in slot " + k + " is air weapon class 11" + kCrLf +
                          "however the weapon is not a bomb ( range of 1)" + kCrLf + kCrLf +
                          "Level Bomber will only drop CBU, bombs or napalm!" + notSaved);
        // Class 215 is limited from the other side: range 0 is refused and 1 passes.
        if (c == 215 && range < 1)
            return refuse(std::string("The weapon in slot is invalid for circling gunship class aircraft") +
                          kCrLf + " Unit data not saved!");
    }
    if (wc == 17 && (c == 62 || c == 215))
        return refuse("The weapon in slot " + k + " is air ASM weapon class 17" + kCrLf +
                      "and is invalid for this unit class" + notSaved);
    return true;
}

bool CheckWeaponRules() {
    bool passed = true;
    // The check stands to the left of &&, so it runs for the remaining slots after a refusal too;
    // with the operands swapped, the first failure would skip the rest.
    for (int k = 0; k < 4; ++k)
        passed = CheckWeaponSlotRule(UnitWpn1 + k, k + 1) && passed;
    return passed;
}

void UnitGetNationBtnClick() {
    const int n = Pick(kPickNationality);
    // A negative result means nothing was picked, and the page stays as it was; the other pick
    // buttons follow the same rule.
    if (n < 0) return;
    PutNumber(UnitNation, n);
    Label(UnitNationLabel).text = NationName(n);
}

void UnitPickUCBtnClick() {
    const int n = Pick(kPickUnitClass);
    if (n < 0) return;
    PutNumber(UnitClass, n);
    Label(UnitClassLabel).text = UnitClassName(n);
    // The class handler only checks EW again, yet the class also decides which preview images are
    // used and whether the winter and desert boxes are enabled, so the preview is run here.
    IconPreview(UnitIcon, true);
}

void UnitPickMCBtnClick() {
    const int n = Pick(kPickMoveClass);
    if (n < 0) return;
    PutNumber(UnitMC, n);
    Label(UnitMCLabel).text = MoveClassName(n);
}

void UnitWpnPickBtnClick(int slot) {
    if (slot < 1 || slot > 4) return;
    const int n = Pick(kPickUnitWeapon);
    if (n < 0) return;
    // Slots count from 1 and the enum offsets from 0: slot 3 fills UnitWpn1 + 2, which is
    // UnitWpn3.
    PutNumber(UnitWpn1 + slot - 1, n);
    // Picking 0 empties the slot, so its name is cleared.
    Label(UnitWpn1NameLbl + slot - 1).text = n > 0 ? WeaponNameOf(n) : std::string();
}

} // namespace oobeditor
