// Two transport moves of the computer: a vehicle that must cross a wide river boards a free barge
// next to it or picks the barge to drive to (spreading the vehicles over the side's barges), and a
// loaded transport helicopter flies to a dry hex near its side's landing zone and sets down there.
#pragma once

#include <cstdint>

// The barge each vehicle chose, by full unit index (-1 none). The unit record's barge byte keeps
// only the low eight bits of an index, so the choice itself lives here; the byte is written as well.
extern int16_t gChosenBarge[1000];

// The barge the unit is to drive to, -1 when there is none or the unit has just boarded one.
int16_t BoardOrChooseBarge(int16_t unit);
void LandTransportHelicopter(int16_t helicopter);
