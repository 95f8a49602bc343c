// Troop quality: the national experience and morale tables by year band, the price of a unit for
// its quality, suppression with the status it sets, and the surrender-or-disperse check.
#pragma once

#include <cstdint>

inline constexpr int kNationRows = 100;
inline constexpr int kYearBands = 13;

// Experience and morale by nation 0..99 and year band 0..12; values 0..80.
extern const uint16_t (&gNationExperience)[kNationRows][kYearBands];
extern const uint16_t (&gNationMorale)[kNationRows][kYearBands];

// Year band of a year counted from 1900: below 39 band 0, 39..44 bands 1..6, 45-49 band 7, then one
// band per decade up to band 12 for 90 and later.
int16_t YearBand(int16_t year);
// Band of the battle's year.
int16_t BattleYearBand();
// Low byte of a table value; a nation outside the table reads as the default quality 70.
uint8_t NationExperienceValue(int16_t nation, int16_t band);
uint8_t NationMoraleValue(int16_t nation, int16_t band);

// The side's experience table value for the battle, or its troop-quality preference when the
// national tables are switched off.
int16_t NationalExperience(int16_t side);
// Price of a unit of the given base cost bought for the side with the formation's modifiers; at least 1.
int32_t UnitPurchaseCost(int32_t cost, int16_t side, int16_t moraleMod, int16_t experienceMod);
// Cost scaled by the experience factor and then the morale factor (single precision).
int32_t AdjustCostForQuality(int32_t morale, int32_t experience, int32_t cost);
// A unit's cost for its own quality; five times that in a scaled campaign special battle; at least 1.
int32_t UnitPointValue(int16_t unit, bool scale);

// Adds suppression (a negative amount is recovery) and sets Ready, Pinned, Retreating or Routed.
void AddSuppression(int16_t unit, int16_t amount);
// AddSuppression for a ready unit on the field only.
void AddSuppressionIfReady(int16_t unit, int16_t amount);
// True when the badly hurt foot unit surrendered or dispersed and was destroyed.
bool CheckSurrenderOrDisperse(int16_t unit, int16_t attacker, bool allowSurrender);

// Clamps a value computed wide into the range of the byte field it goes to.
inline int32_t ClampToRange(int32_t value, int32_t lo, int32_t hi) {
    return value < lo ? lo : value > hi ? hi : value;
}
