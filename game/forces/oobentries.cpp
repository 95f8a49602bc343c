/*
 * Gathers the scattered columns of one weapon, unit or formation entry into a record and spreads a
 * record back over them. The put and get functions check the image pointer and the entry number
 * first, then move the name and after it the numbers. Units share one field list, MoveUnit, for
 * both directions. Weapons and formations have a separate list in each direction, so a column
 * added to one must be added to the other with the same count and index.
 */
#include "game/forces/oobentries.h"

#include "game/forces/oobfile.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace {

// Only 15 of the 16 bytes are copied from the image, so the cleared last byte ends even a name
// that fills its whole column.
void GetName(char (&to)[16], const uint8_t* image, uint32_t column, int entry) {
    std::memset(to, 0, sizeof to);
    std::memcpy(to, OobName(image, column, entry), kOobNameLength);
}

// Moves one entry's values between the record and the image, in one list for both directions so
// that the two can never disagree on an offset.
template <bool kPut, typename Image, typename Entry> void MoveUnit(Image* img, int e, Entry& u) {
    // Moves one byte of a column that holds count values per entry, i being the one wanted; it
    // lies at e * count + i from the column's start. The branch for the other direction is
    // discarded at compile time, which lets the reading form take a const image.
    auto b = [&](uint32_t col, auto& field, int count = 1, int i = 0) {
        if constexpr (kPut)
            SetOobByte(img, col, e, uint8_t(field), count, i);
        else
            field = static_cast<std::remove_reference_t<decltype(field)>>(OobByte(img, col, e, count, i));
    };
    // Words of a packed record cannot be bound by reference: they go through a copy.
#define VASK_WORD(col, field)                                                                                \
    do {                                                                                                     \
        if constexpr (kPut)                                                                                  \
            SetOobWord(img, col, e, u.field);                                                                \
        else                                                                                                 \
            u.field = OobWord(img, col, e);                                                                  \
    } while (0)
    b(kOobUnitClass, u.unitClass);
    b(kOobUnitSpareA, u.spareA);
    b(kOobUnitSize, u.size);
    b(kOobCrew, u.crew);
    // Rounds lie as four pairs, one pair per weapon slot: the second value of slot 2 is number 2 *
    // 2 + 1 = 5 of the entry's 8.
    for (int s = 0; s < 4; ++s) {
        b(kOobWeapons, u.weapons[s], 4, s);
        b(kOobRounds, u.rounds[s][0], 8, 2 * s);
        b(kOobRounds, u.rounds[s][1], 8, 2 * s + 1);
        b(kOobWeaponSounds, u.weaponSounds[s], 4, s);
    }
    b(kOobSpeed, u.speed);
    for (int i = 0; i < 14; ++i)
        b(kOobArmour, u.armour[i], 14, i);
    for (int i = 0; i < 7; ++i)
        b(kOobEra, u.era[i], 7, i);
    // Slopes can be negative. They are stored as the plain byte, -12 as 244, and the cast to the
    // field's own type brings the sign back on reading.
    for (int i = 0; i < 6; ++i)
        b(kOobSlope, u.slope[i], 6, i);
    b(kOobRadioChance, u.radioChance);
    b(kOobFirstYear, u.firstYear);
    b(kOobLastYear, u.lastYear);
    // Words take two bytes per entry, low byte first: cost 0x1234 of entry 7 puts 0x34 at byte 14
    // of the column and 0x12 at byte 15.
    VASK_WORD(kOobCost, cost);
    b(kOobUnitNation, u.unitNation);
    VASK_WORD(kOobPictureId, pictureId);
    b(kOobVision, u.vision);
    b(kOobFireControl, u.fireControl);
    b(kOobSabotRounds, u.sabotRounds);
    b(kOobHeatRounds, u.heatRounds);
    b(kOobRateOfFire, u.rateOfFire);
    b(kOobStabiliser, u.stabiliser);
    b(kOobRangeFinder, u.rangeFinder);
    b(kOobEwValue, u.ewValue);
    b(kOobLiftCapacity, u.liftCapacity);
    b(kOobSurvivability, u.survivability);
    b(kOobLoadCost, u.loadCost);
    VASK_WORD(kOobIconId, iconId);
    b(kOobSwimSpeed, u.swimSpeed);
    b(kOobMoveClassCode, u.moveClassCode);
    b(kOobSmokeDischargers, u.smokeDischargers);
    b(kOobFirstMonth, u.firstMonth);
    b(kOobLastMonth, u.lastMonth);
    b(kOobUnitSound, u.unitSound);
    b(kOobUnitSpareB, u.spareB);
    VASK_WORD(kOobWinterIconId, winterIconId);
    VASK_WORD(kOobDesertIconId, desertIconId);
#undef VASK_WORD
}

} // namespace

// The image is checked for null only, so the caller must pass a buffer of full image size. The
// range check comes before the first write, and a refused entry therefore changes nothing.
bool PutOobWeapon(uint8_t* image, int e, const OobWeaponEntry& w) {
    if (!image || e < 0 || e >= kOobWeaponEntries) return false;
    // The extra zero byte ends the text even when the record's own 16 name bytes hold no
    // terminator.
    char name[16] = {};
    std::memcpy(name, w.name, kOobNameLength);
    SetOobName(image, kOobWeaponName, e, name);
    SetOobByte(image, kOobWeaponClass, e, w.weaponClass);
    SetOobByte(image, kOobWeaponSpare, e, w.spare);
    SetOobByte(image, kOobWeaponSize, e, w.weaponSize);
    SetOobByte(image, kOobWarheadSize, e, w.warheadSize);
    // Two values per entry, HE before AP: the AP kill of entry 249 is byte 249 * 2 + 1 = 499 of
    // its column.
    for (int i = 0; i < 2; ++i) {
        SetOobByte(image, kOobPenetration, e, w.penetration[i], 2, i);
        SetOobByte(image, kOobKill, e, w.kill[i], 2, i);
    }
    SetOobByte(image, kOobAccuracy, e, w.accuracy);
    SetOobByte(image, kOobRange, e, w.range);
    SetOobByte(image, kOobSabotRange, e, w.sabotRange);
    SetOobByte(image, kOobSabotPenetration, e, w.sabotPenetration);
    SetOobByte(image, kOobHeatPenetration, e, w.heatPenetration);
    return true;
}

// A blank entry also reads as all zeros, so a caller who must tell it from a refused number has to
// check the number itself.
OobWeaponEntry GetOobWeapon(const uint8_t* image, int e) {
    OobWeaponEntry w{};
    if (!image || e < 0 || e >= kOobWeaponEntries) return w;
    GetName(w.name, image, kOobWeaponName, e);
    w.weaponClass = OobByte(image, kOobWeaponClass, e);
    w.spare = OobByte(image, kOobWeaponSpare, e);
    w.weaponSize = OobByte(image, kOobWeaponSize, e);
    w.warheadSize = OobByte(image, kOobWarheadSize, e);
    for (int i = 0; i < 2; ++i) {
        w.penetration[i] = OobByte(image, kOobPenetration, e, 2, i);
        w.kill[i] = OobByte(image, kOobKill, e, 2, i);
    }
    w.accuracy = OobByte(image, kOobAccuracy, e);
    w.range = OobByte(image, kOobRange, e);
    w.sabotRange = OobByte(image, kOobSabotRange, e);
    w.sabotPenetration = OobByte(image, kOobSabotPenetration, e);
    w.heatPenetration = OobByte(image, kOobHeatPenetration, e);
    return w;
}

bool PutOobUnit(uint8_t* image, int e, const OobUnitEntry& u) {
    if (!image || e < 0 || e >= kOobUnitEntries) return false;
    char name[16] = {};
    std::memcpy(name, u.name, kOobNameLength);
    // The name goes separately, because MoveUnit carries only the numeric columns.
    SetOobName(image, kOobUnitName, e, name);
    OobUnitEntry copy = u;
    MoveUnit<true>(image, e, copy);
    return true;
}

OobUnitEntry GetOobUnit(const uint8_t* image, int e) {
    OobUnitEntry u{};
    if (!image || e < 0 || e >= kOobUnitEntries) return u;
    GetName(u.name, image, kOobUnitName, e);
    MoveUnit<false>(image, e, u);
    return u;
}

bool PutOobFormation(uint8_t* image, int e, const OobFormationEntry& f) {
    if (!image || e < 0 || e >= kOobFormationEntries) return false;
    char name[16] = {};
    std::memcpy(name, f.name, kOobNameLength);
    SetOobName(image, kOobFormationName, e, name);
    SetOobByte(image, kOobCountry, e, f.country);
    SetOobByte(image, kOobFromYear, e, f.fromYear);
    SetOobByte(image, kOobToYear, e, f.toYear);
    SetOobByte(image, kOobBuyPage, e, f.buyPage);
    SetOobByte(image, kOobFormType, e, f.formType);
    // Ten words per entry: member 9 of entry 5 is word 5 * 10 + 9 = 59 of the column, at bytes 118
    // and 119. The values are stored unchecked; IsOobImageValid judges them when a file is read.
    for (int m = 0; m < kOobFormationMembers; ++m)
        SetOobWord(image, kOobMembers, e, f.members[m], kOobFormationMembers, m);
    SetOobByte(image, kOobFromMonth, e, f.fromMonth);
    SetOobByte(image, kOobToMonth, e, f.toMonth);
    // The modifiers are signed: -3 is stored as 253, and the int8_t cast in GetOobFormation turns
    // it back.
    SetOobByte(image, kOobExperienceMod, e, uint8_t(f.experienceMod));
    SetOobByte(image, kOobMoraleMod, e, uint8_t(f.moraleMod));
    return true;
}

OobFormationEntry GetOobFormation(const uint8_t* image, int e) {
    OobFormationEntry f{};
    if (!image || e < 0 || e >= kOobFormationEntries) return f;
    GetName(f.name, image, kOobFormationName, e);
    f.country = OobByte(image, kOobCountry, e);
    f.fromYear = OobByte(image, kOobFromYear, e);
    f.toYear = OobByte(image, kOobToYear, e);
    f.buyPage = OobByte(image, kOobBuyPage, e);
    f.formType = OobByte(image, kOobFormType, e);
    for (int m = 0; m < kOobFormationMembers; ++m)
        f.members[m] = OobWord(image, kOobMembers, e, kOobFormationMembers, m);
    f.fromMonth = OobByte(image, kOobFromMonth, e);
    f.toMonth = OobByte(image, kOobToMonth, e);
    f.experienceMod = int8_t(OobByte(image, kOobExperienceMod, e));
    f.moraleMod = int8_t(OobByte(image, kOobMoraleMod, e));
    return f;
}

// Clears the whole field first, so a shorter text leaves no tail of the old one; a null text just
// clears it. Text of 80 bytes or more fills the field without a terminator, so a reader must stop
// at kOobCommentLength.
void SetOobComment(uint8_t* image, const char* text) {
    std::memset(image + kOobComment, 0, kOobCommentLength);
    if (text) std::memcpy(image + kOobComment, text, std::min<size_t>(std::strlen(text), kOobCommentLength));
}
