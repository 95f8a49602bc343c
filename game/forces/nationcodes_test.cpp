/*
 * Checks NationFlagFrame against known numbers on chosen dates. FrameOn sets the global scenario
 * date before each lookup, so no case depends on the date an earlier one left behind. The first
 * test walks a table of dates in modes 1 to 3, the second covers mode 4 and the modes that have no
 * picture.
 */
#include "game/forces/nationcodes.h"

#include <gtest/gtest.h>

#include "game/common/scenario.h"

namespace {

// The picture numbers on a scenario date.
uint16_t FrameOn(uint16_t nation, int16_t mode, int16_t month, int16_t year) {
    gScenario.month = uint8_t(month);
    gScenario.year = uint8_t(year);
    return NationFlagFrame(nation, mode);
}

struct Case {
    uint16_t nation;
    int16_t month, year; // year counted from 1900
    uint16_t flag, list;
};

TEST(NationCodes, DatedFlagsAndListFrames) {
    // Pairs such as 12/78 and 1/79 for nation 10 stand on both sides of a change, where an end
    // month off by one would show.
    const Case cases[] = {
        {10, 12, 78, 124, 697}, {10, 1, 79, 10, 63},  // Iran's new flag
        {30, 1, 65, 104, 602},  {30, 2, 65, 30, 163}, // Canada
        {40, 12, 76, 40, 213},  {40, 1, 77, 69, 420},   {40, 10, 111, 69, 420},
        {40, 11, 111, 40, 213}, // Libya
        {26, 12, 73, 95, 552},  {26, 6, 101, 102, 587}, {26, 1, 102, 102, 587},
        {26, 2, 102, 95, 552},                                                // Afghanistan
        {86, 4, 80, 94, 547},   {86, 5, 80, 90, 527},   {86, 4, 65, 92, 537}, // Rhodesia
        {11, 7, 91, 11, 68},    {11, 8, 91, 49, 320},                         // Russia
        {12, 6, 44, 12, 73},    {44, 6, 44, 0, 13},                           // undated rows
        {10, 1, 121, 124, 697}, // past the last game year the first value applies again
        {0, 1, 80, 43, 228},    {93, 1, 80, 43, 228},   {120, 1, 80, 43, 228}, // no such nation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "nation " << c.nation << " " << c.month << "/" << 1900 + c.year);
        EXPECT_EQ(FrameOn(c.nation, 3, c.month, c.year), c.flag);
        EXPECT_EQ(FrameOn(c.nation, 1, c.month, c.year), c.list);
        // Flag 124 must give 9824 here.
        EXPECT_EQ(FrameOn(c.nation, 2, c.month, c.year), kIdTagFlagBase + c.flag);
    }
}

TEST(NationCodes, FourthNumberingAndUnknownModes) {
    // The arguments run nation, mode, month, year: this is mode 4 in January 1978.
    EXPECT_EQ(FrameOn(10, 4, 1, 78), 100);
    EXPECT_EQ(FrameOn(10, 4, 1, 79), 69);
    EXPECT_EQ(FrameOn(11, 4, 8, 91), 103);
    EXPECT_EQ(FrameOn(3, 4, 1, 80), 60);
    for (uint16_t nation : {0, 93, 120})
        EXPECT_EQ(FrameOn(nation, 4, 1, 80), 109);
    // Known and unknown nations alike, as the mode alone decides.
    for (uint16_t nation : {0, 1, 10, 92, 200})
        for (int16_t mode : {0, 5, -1})
            EXPECT_EQ(FrameOn(nation, mode, 1, 80), kNoNationPicture);
}

} // namespace
