// Command links for the coming turn: which of the side's formations are in touch with their higher
// headquarters and which units with their own formation headquarters, by distance, sight, radios
// and the leaders' command ratings; demolition charges of both sides get their firing link.
#pragma once

#include <cstdint>

// Command link and formation command state values.
enum : uint8_t { kOutOfContact = 0, kRadioContact = 1, kInCommand = 2 };

// The radio threshold of the side for the battle's year: 10, 5 from 1970, 3 from 2000, 5 more for
// a nation with poorer communications.
int16_t RadioThreshold(int16_t side);
void UpdateCommandLinks(int16_t side);
