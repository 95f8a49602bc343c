// The campaign's date range: the window the chosen nations allow, whether a range lies in a window,
// the clamp that pulls a range back into the window, and the twelve date buttons of the set-up
// screens. Dates are a month 1..12 and a year counted from 1900 (46..120).
#pragma once

#include <cstdint>

// The four players' nations of the set-up screen: the player's, then the opponents'. In a PBEM
// campaign entries 2 and 3 hold player 2's nation.
extern int16_t gCampaignPlayerNation[4];

// The name of a month 1..12 ("January" .. "December"); empty for any other number.
const char* CampaignMonthName(int month);

// The window common to four nations: the latest of their starts and the earliest of their ends
// (January 1946 to December 2020 at most). Nations whose periods miss each other give a window
// whose start lies after its end.
void CommonDateWindow(int16_t nation0, int16_t nation1, int16_t nation2, int16_t nation3, int16_t& startMonth,
                      int16_t& startYear, int16_t& endMonth, int16_t& endYear);
// True when the range lies inside the window; the order of the range's own ends is not tested.
bool DateRangeInWindow(int16_t windowStartMonth, int16_t windowStartYear, int16_t windowEndMonth,
                       int16_t windowEndYear, int16_t startMonth, int16_t startYear, int16_t endMonth,
                       int16_t endYear);
// Pulls the range into the common window of the four players' nations.
void ClampCampaignDates(int16_t& startMonth, int16_t& startYear, int16_t& endMonth, int16_t& endYear);

// The date buttons' ids.
enum : int16_t {
    kEndPrevMonth = 201,
    kEndNextMonth = 202,
    kStartPrevMonth = 211,
    kStartNextMonth = 212,
    kStartPrevDecade = 227,
    kStartNextDecade = 228,
    kStartPrevYear = 229,
    kStartNextYear = 230,
    kEndPrevDecade = 237,
    kEndNextDecade = 238,
    kEndPrevYear = 239,
    kEndNextYear = 240,
};
struct CampaignDateRange {
    int16_t startMonth, startYear, endMonth, endYear;
};
// One press of a date button on the range; false for an id that is no date button. The generated
// campaign's years stop at the window, the PBEM campaign's wrap around 1946..2020; both end with
// the clamp.
bool StepCampaignDate(int16_t id, bool pbem, CampaignDateRange& range);
