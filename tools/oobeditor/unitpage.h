// The Units page: one OobUnit of the loaded nation, units[currentUnit], in about seventy boxes.
// ShowUnit fills the boxes from the table, SaveUnit stores them back on commit with the class rules;
// every box change runs its handler, which marks notable values or redraws the icon and picture
// previews; the pick buttons fill boxes from the pick list. Only a commit changes the table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/pagemodel.h"

namespace oobeditor {

enum UnitBox : int {
    UnitName,
    UnitNation,
    UnitClass,
    UnitMC,
    UnitMonthAvail,
    UnitYrAvail,
    UnitMonthUnAvail,
    UnitYrUnavail,
    UnitCost,
    UnitCrew,
    UnitSize,
    UnitSpeed,
    UnitSwim,
    UnitIcon,
    UnitWinterIcon,
    UnitDesertIcon,
    UnitLBM,
    UnitEW,
    UnitRadio,
    UnitCarry,
    UnitWeight,
    UnitVision,
    UnitStabiliser,
    UnitRF,
    UnitFC,
    UnitSD,
    UnitROF,
    UnitSurvive,
    UnitWpn1,
    UnitWpn2,
    UnitWpn3,
    UnitWpn4,
    UnitWpn1HE, // .. + 3
    UnitWpn1AP = UnitWpn1HE + 4,
    UnitHEATAmmo = UnitWpn1AP + 4,
    UnitSabotAmmo,
    UnitSteelHF, // seven facings HF, HS, HR, TF, TS, TR, Top
    UnitHEATHF = UnitSteelHF + 7,
    UnitERAHF = UnitHEATHF + 7,
    UnitSoundByte = UnitERAHF + 7,
    UnitWPNSound1, // .. + 3
    kUnitBoxes = UnitWPNSound1 + 4
};

enum UnitLabel : int {
    UnitNumLabel,
    UnitNationLabel,
    UnitClassLabel,
    UnitMCLabel,
    UnitWpn1NameLbl, // .. + 3
    UnitVisionCaption = UnitWpn1NameLbl + 4,
    UnitFCCaption,
    UnitRFCaption,
    UnitEWCaption,
    UnitROFCaption,
    UnitSDCaption,
    LabelEW, // the EW note
    kUnitLabels
};

extern const std::array<BoxSpec, kUnitBoxes> kUnitBoxSpecs;
// The captions of the labels that change with the values (the others are the boxes' captions).
extern const std::array<const char*, kUnitLabels> kUnitLabelCaptions;

struct UnitPage {
    std::array<EditBox, kUnitBoxes> boxes;
    std::array<TextLabel, kUnitLabels> labels;
    PreviewImage hullImage, turretImage, bigImage, lbmImage;
};
extern UnitPage unitPage;

// The page as a window shows it before any unit: empty boxes and the standard captions.
void ResetUnitPage();

// The sixteen classes that count as air units across the editor.
extern const std::array<uint8_t, 16> AirClasses;
bool IsAirClass(int unitClass);
// The classes the EW rule leaves alone: the air classes and 16, 22, 30, 128, 181, 216.
bool IsEwExemptClass(int unitClass);
// GPS artillery: 57, 63, 229, 243.
bool IsGpsArtilleryClass(int unitClass);

// Fills the page from units[currentUnit].
void ShowUnit();
// Reads every box into a copy of the unit, applies the class rules and only then stores it and
// shows it again. False, with the number conversion error shown and nothing stored or redrawn,
// when a box holds no number.
bool SaveUnit();
// The class rules of a stored unit: class 134 has no speed, swim or vision; air units, units of
// class kind 4 or 5 and the off-map artillery classes have no survivability.
void ApplyUnitClassRules(OobUnit& unit);

// Puts text into a box as typing does (cut to the box's length) and runs the box's handler.
void SetUnitBox(int box, const std::string& text);
// Entering an icon box previews its icon.
void UnitBoxEntered(int box);
// The up-down buttons of the three icon boxes: one step within 0..32000.
void StepIconBox(int box, int delta);

// The weapon rules of the unit's class, before a commit: each of the four weapon boxes is checked
// (all four even after a failure) and every refusal is shown; true when none refused.
bool CheckWeaponRules();
// One weapon box (slot 1..4): false when the rules refuse it, after showing why.
bool CheckWeaponSlotRule(int box, int slot);

// The pick buttons.
void UnitGetNationBtnClick();
void UnitPickUCBtnClick();
void UnitPickMCBtnClick();
void UnitWpnPickBtnClick(int slot); // 1..4

// The name of weapon w of the loaded table, empty for 0 and above 249.
std::string WeaponNameOf(int weapon);

} // namespace oobeditor
