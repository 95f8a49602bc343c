// Nation numbers (1..92) to the numbers of their pictures in the four picture numberings, by the
// scenario date for the nations whose flag changed.
#pragma once

#include <cstdint>

inline constexpr uint16_t kNoNationPicture = 0xFFFF;
inline constexpr uint16_t kIdTagFlagBase = 9700;

// mode 1: first of the five list-button frames; 2: ID-tag flag shape (9700 + flag index);
// 3: flag index; 4: the fourth numbering; any other mode: kNoNationPicture. Nation 0 and numbers
// above 92 take the generic "Red" side's pictures. Reads the scenario date through IsDateInRange.
uint16_t NationFlagFrame(uint16_t nation, int16_t mode);
