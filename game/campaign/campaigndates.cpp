/*
 * Works out the date window that four nations share and moves a campaign's start and end one
 * button press at a time. StepCampaignDate hands a press to one of two steppers, which change the
 * caller's range in place and then run ClampCampaignDates on it. Steppers and clamp both find the
 * window through the global nation array, so the nations must be set before a press.
 */
#include "game/campaign/campaigndates.h"

#include <algorithm>

#include "game/setup/nations.h"

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

} // namespace

const char* CampaignMonthName(int month) {
    // The range test guards the index: month 1 reads entry 0 and month 12 entry 11.
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
}

int16_t gCampaignPlayerNation[4] = {11, 7, 12, 30};

void CommonDateWindow(int16_t nation0, int16_t nation1, int16_t nation2, int16_t nation3, int16_t& startMonth,
                      int16_t& startYear, int16_t& endMonth, int16_t& endYear) {
    const int16_t nations[4] = {nation0, nation1, nation2, nation3};
    int16_t sm[4], sy[4], em[4], ey[4];
    // Starts from the widest window, so the max and min below can only narrow it.
    startYear = 46;
    endYear = 120;
    for (int i = 0; i < 4; ++i) {
        NationDateWindow(nations[i], sm[i], sy[i], em[i], ey[i]);
        startYear = std::max(startYear, sy[i]);
        endYear = std::min(endYear, ey[i]);
    }
    // The months need a second pass because the deciding years are known only after all four
    // windows are read. Starts of 5/49 and 10/49 give October, while a start of 12/48 has no say
    // in the month.
    startMonth = 1;
    endMonth = 12;
    for (int i = 0; i < 4; ++i) {
        if (sy[i] == startYear) startMonth = std::max(startMonth, sm[i]);
        if (ey[i] == endYear) endMonth = std::min(endMonth, em[i]);
    }
}

bool DateRangeInWindow(int16_t windowStartMonth, int16_t windowStartYear, int16_t windowEndMonth,
                       int16_t windowEndYear, int16_t startMonth, int16_t startYear, int16_t endMonth,
                       int16_t endYear) {
    // Months matter only in the window's own first and last year: a window from 5/48 accepts a
    // start of 4/76.
    if (startYear < windowStartYear || endYear > windowEndYear) return false;
    if (startYear == windowStartYear && startMonth < windowStartMonth) return false;
    if (endYear == windowEndYear && endMonth > windowEndMonth) return false;
    return true;
}

namespace {

// Computed anew on each call, so a change of nations counts from the next press.
CampaignDateRange PlayersWindow() {
    CampaignDateRange w;
    CommonDateWindow(gCampaignPlayerNation[0], gCampaignPlayerNation[1], gCampaignPlayerNation[2],
                     gCampaignPlayerNation[3], w.startMonth, w.startYear, w.endMonth, w.endYear);
    return w;
}

// The year is left alone: after December comes January of the same year.
int16_t NextMonth(int16_t m) {
    return int16_t(m >= 12 ? 1 : m + 1);
}
int16_t PreviousMonth(int16_t m) {
    return int16_t(m <= 1 ? 12 : m - 1);
}
// The PBEM years run round: past 2020 comes 1946 and before 1946 comes 2020.
int16_t WrapYear(int y) {
    // The overshoot is not carried over: 115 + 10 = 125 gives 46, not 50.
    if (y < 46) return 120;
    if (y > 120) return 46;
    return int16_t(y);
}

void Clamp(CampaignDateRange& r) {
    ClampCampaignDates(r.startMonth, r.startYear, r.endMonth, r.endYear);
}

bool StepGenerated(int16_t id, CampaignDateRange& r) {
    const CampaignDateRange w = PlayersWindow();
    // A year step back stops at the window's first year, where the month becomes its first month.
    auto back = [&](int16_t& year, int16_t& month, int step) {
        // The month is also reset when the step lands exactly on the first year: with a window
        // from 1/46, a decade back from 4/56 gives 1/46.
        year = int16_t(std::max<int>(year - step, w.startYear));
        if (year == w.startYear) month = w.startMonth;
    };
    auto forward = [&](int16_t& year, int16_t& month, int step) {
        // Mirrors back at the other end: with a window to 9/90, a decade on from 88 gives 98, cut
        // to 90, and the month becomes September.
        year = int16_t(std::min<int>(year + step, w.endYear));
        if (year == w.endYear) month = w.endMonth;
    };
    switch (id) {
    case kStartPrevMonth:
        r.startMonth = PreviousMonth(r.startMonth);
        break;
    case kStartNextMonth:
        r.startMonth = NextMonth(r.startMonth);
        break;
    case kStartPrevYear:
        back(r.startYear, r.startMonth, 1);
        break;
    case kStartPrevDecade:
        back(r.startYear, r.startMonth, 10);
        break;
    case kStartNextYear:
        forward(r.startYear, r.startMonth, 1);
        break;
    case kStartNextDecade:
        forward(r.startYear, r.startMonth, 10);
        break;
    case kEndPrevMonth:
        r.endMonth = PreviousMonth(r.endMonth);
        break;
    case kEndNextMonth:
        r.endMonth = NextMonth(r.endMonth);
        break;
    case kEndPrevYear:
        back(r.endYear, r.endMonth, 1);
        break;
    case kEndPrevDecade:
        // This button moves the start month, not the end month, when it reaches the first year.
        back(r.endYear, r.startMonth, 10);
        break;
    case kEndNextYear:
        forward(r.endYear, r.endMonth, 1);
        break;
    case kEndNextDecade:
        forward(r.endYear, r.endMonth, 10);
        break;
    default:
        // Returns before the clamp, so an unknown id leaves the range as it was.
        return false;
    }
    Clamp(r);
    return true;
}

bool StepPbem(int16_t id, CampaignDateRange& r) {
    // After the clamp: in one year an end month before the start month takes the named month's
    // partner.
    auto sameYear = [&r](bool setEnd) {
        if (r.startYear != r.endYear || r.endMonth >= r.startMonth) return;
        if (setEnd)
            r.endMonth = r.startMonth;
        else
            r.startMonth = r.endMonth;
    };
    switch (id) {
    case kStartPrevMonth:
        r.startMonth = PreviousMonth(r.startMonth);
        // The clamp must come before sameYear, since it can change both years and months. The
        // month buttons return here because the shared clamp below has no such check after it.
        Clamp(r);
        sameYear(true);
        return true;
    case kStartNextMonth:
        r.startMonth = NextMonth(r.startMonth);
        Clamp(r);
        // Here the start gives way, so moving it on never pushes the end: 11/49-11/49 steps to
        // 12/49 and falls back to 11/49.
        sameYear(false);
        return true;
    case kEndPrevMonth:
        r.endMonth = PreviousMonth(r.endMonth);
        Clamp(r);
        sameYear(true);
        return true;
    case kEndNextMonth:
        r.endMonth = NextMonth(r.endMonth);
        Clamp(r);
        sameYear(true);
        return true;
    case kStartPrevYear:
    case kStartPrevDecade:
        r.startYear = WrapYear(r.startYear - (id == kStartPrevYear ? 1 : 10));
        break;
    case kStartNextYear:
    case kStartNextDecade:
        r.startYear = WrapYear(r.startYear + (id == kStartNextYear ? 1 : 10));
        break;
    case kEndPrevYear:
    case kEndPrevDecade:
        r.endYear = WrapYear(r.endYear - (id == kEndPrevYear ? 1 : 10));
        break;
    case kEndNextYear:
    case kEndNextDecade:
        r.endYear = WrapYear(r.endYear + (id == kEndNextYear ? 1 : 10));
        break;
    default:
        return false;
    }
    Clamp(r);
    return true;
}

} // namespace

void ClampCampaignDates(int16_t& startMonth, int16_t& startYear, int16_t& endMonth, int16_t& endYear) {
    const CampaignDateRange w = PlayersWindow();
    // The order of the steps matters: the start is first raised to the window, then held to the
    // end, and only then is the end cut to the window.
    if (startYear < w.startYear) {
        startYear = w.startYear;
        startMonth = w.startMonth;
    }
    if (startYear == w.startYear && startMonth < w.startMonth) startMonth = w.startMonth;
    if (startYear > endYear) {
        startYear = endYear;
        startMonth = endMonth;
    }
    if (endYear > w.endYear) {
        endYear = w.endYear;
        endMonth = w.endMonth;
    }
    if (endYear == w.endYear && endMonth > w.endMonth) endMonth = w.endMonth;
    if (startYear == endYear) {
        // In the window's first year both months are raised to its first month but not put in
        // order: with a window from 10/49, 2/49-6/49 becomes 10/49-10/49, while 11/49-10/49 stays.
        if (startYear == w.startYear) {
            startMonth = std::max(startMonth, w.startMonth);
            endMonth = std::max(endMonth, w.startMonth);
        } else if (startYear == w.endYear) {
            startMonth = std::min(startMonth, w.endMonth);
            endMonth = std::min(endMonth, w.endMonth);
        } else if (startMonth > endMonth) {
            // Reached only in a year that is neither the window's first nor its last: 7/76-6/76
            // becomes 6/76-6/76.
            startMonth = endMonth;
        }
    }
}

bool StepCampaignDate(int16_t id, bool pbem, CampaignDateRange& range) {
    return pbem ? StepPbem(id, range) : StepGenerated(id, range);
}
