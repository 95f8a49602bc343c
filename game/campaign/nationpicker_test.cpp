// The nation picker driven as a player would: the flags offered at the edges of the nations' date
// windows, clicks that write the side's nation at once, EXIT and CONTINUE, Escape ignored; frames.
#include "game/unitinfo/unitscreens_fixture.h"

#include "game/campaign/nationpicker.h"

#include <string>
#include <vector>

namespace {

using namespace unitinfo_test;

// Repeats the ids that nationpicker.cpp keeps in its unnamed namespace; a change there must be
// made here too.
enum : int16_t { kCurrentFlag = 1000, kExit = 198, kContinue = 199 };

// Maps a nation to its button id: 44 takes the first id, 2, nations up to 43 move up by two and
// those after 44 by one. So 7 gives 9, 43 gives 45, 45 gives 46 and 92 gives 93, with no id used
// twice.
int16_t FlagId(int nation) {
    return int16_t(nation == 44 ? 2 : nation <= 43 ? nation + 2 : nation + 1);
}

class NationPicker : public UnitScreens {
  protected:
    // The steps are queued before the screen opens, since the call returns only when the screen is
    // left. Each list must therefore end with a click on CONTINUE or EXIT. The count afterwards
    // catches a screen that closed before its last step.
    static uint8_t Run(uint16_t side, std::vector<std::function<void()>> steps) {
        PlaySteps(std::move(steps));
        const uint8_t nation = NationPickerScreen(side);
        EXPECT_EQ(gNextStep, gSteps.size()) << "every step ran";
        return nation;
    }
    // The marker for a missing entry keeps "no text was set" apart from a text that is empty.
    static std::string Help(int16_t id) {
        for (const HelpTextEntry& h : gHelpTexts)
            if (h.id == id) return h.text;
        return "<none>";
    }
};

TEST_F(NationPicker, FlagsAtTheEdgesOfTheDateWindows) {
    struct Case {
        int month, year; // counted from 1900
        int nation;
        bool offered;
    };
    // Each window edge is tried from both sides: nation 36 is absent in September 1949, present
    // from October 1949 to September 1990 and gone in October 1990. Nation 12 covers the first and
    // last months of the screen's own range.
    const Case cases[] = {
        {3, 75, 24, true},  {4, 75, 24, true},   {5, 75, 24, false}, // South Vietnam: to April 1975
        {4, 49, 44, false}, {5, 49, 44, true},                       // Germany: from May 1949
        {9, 49, 36, false}, {10, 49, 36, true},  {9, 90, 36, true},  {10, 90, 36, false},
        {5, 91, 60, false}, {6, 91, 60, true}, // Croatia from June 1991
        {12, 46, 72, true}, {11, 46, 72, false}, {1, 46, 12, true},  {12, 120, 12, true},
    };
    for (const Case& c : cases) {
        gScenario.month = uint8_t(c.month);
        gScenario.year = uint8_t(c.year);
        Run(0, {[c] {
                    EXPECT_EQ(HasButton(FlagId(c.nation)), c.offered)
                        << "nation " << c.nation << " at " << c.month << "/" << c.year;
                    EXPECT_NE(Help(FlagId(c.nation)), "<none>") << "help texts of hidden flags too";
                },
                Click(kContinue)});
    }
    // Germany stands at row 0, column 4; Uruguay at column 9 of the last row.
    gScenario.month = 5;
    // The month and year set here also hold for the flag count further down.
    gScenario.year = 85;
    Run(0, {[] {
                MenuItem* de = MenuFindItem(&gScreenMenu, 2);
                ASSERT_NE(de, nullptr);
                // Column 4 is 50 + 4 * 45 = 230, and column 9 is 50 + 9 * 45 = 455.
                EXPECT_EQ(de->x0, 230);
                EXPECT_EQ(de->y0, 36);
                MenuItem* uy = MenuFindItem(&gScreenMenu, FlagId(91));
                ASSERT_NE(uy, nullptr);
                EXPECT_EQ(uy->x0, 455);
                EXPECT_EQ(uy->y0, 240);
                EXPECT_EQ(Help(FlagId(36)), "East Germany");
                EXPECT_EQ(Help(FlagId(12)), "USA");
                int flags = 0;
                // Flag ids run from 2 to 93, so the current flag, EXIT and CONTINUE stay out of
                // the count.
                for (int id : MenuIds())
                    flags += id >= 2 && id <= 93;
                // In May 1985: not yet Bosnia, Slovakia, Ukraine, Croatia, Chechnya; no longer the
                // Viet Cong, South Vietnam, Rhodesia.
                EXPECT_EQ(flags, 92 - 8);
            },
            Click(kContinue)});
    // Outside 1946..2020 no flag is offered at all.
    for (int year : {45, 121}) {
        // 45 and 121 are the years just outside the range. The current flag must remain, as it
        // does not depend on the date.
        gScenario.year = uint8_t(year);
        Run(0, {[] {
                    for (int id : MenuIds())
                        EXPECT_FALSE(id >= 2 && id <= 93) << id;
                    EXPECT_TRUE(HasButton(kCurrentFlag));
                },
                Click(kContinue)});
    }
}

TEST_F(NationPicker, ClicksWriteTheNationExitPutsItBack) {
    gScenario.nation[1] = 11;
    // Two different flags are picked before EXIT, so the result must be the nation held on entry,
    // 11, and not the earlier pick, 7.
    const uint8_t picked = Run(1, {Click(FlagId(7)),
                                   [] {
                                       EXPECT_EQ(gScenario.nation[1], 7) << "written at once";
                                       EXPECT_EQ(Help(kCurrentFlag), "Player 2 nationality is GB");
                                       EXPECT_EQ(Help(kContinue), "Pick natonality GB");
                                   },
                                   Click(FlagId(44)), KeyPress(winsys::VK_ESCAPE), Click(kCurrentFlag),
                                   [] {
                                       EXPECT_TRUE(HasButton(kExit))
                                           << "Escape and the current flag do nothing";
                                       EXPECT_EQ(gScenario.nation[1], 44);
                                   },
                                   Click(kExit)});
    EXPECT_EQ(picked, 11);
    EXPECT_EQ(gScenario.nation[1], 11);
    // This test sets only side 1, so 12 is what the fixture gave side 0.
    EXPECT_EQ(gScenario.nation[0], 12) << "the other side untouched";

    // With CONTINUE the last of several picks counts.
    EXPECT_EQ(Run(1, {Click(FlagId(7)), Click(FlagId(30)), Click(kContinue)}), 30);
    EXPECT_EQ(gScenario.nation[1], 30);
    EXPECT_EQ(gHoverPictureMode, 0);
    EXPECT_EQ(gHoverUnitPanel, 0);
    // The menu must be closed on leaving, not merely inactive.
    EXPECT_EQ(gScreenMenu.slot, -1);
}

// Leaving with CONTINUE and no pick writes nothing, so a nation outside its window survives the
// screen unchanged.
TEST_F(NationPicker, AnEntryNationNotOfferedStaysTheCurrentFlag) {
    gScenario.month = 6;
    gScenario.year = 80;
    gScenario.nation[0] = 24; // South Vietnam, gone by 1980
    EXPECT_EQ(Run(0, {[] {
                          EXPECT_FALSE(HasButton(FlagId(24)));
                          EXPECT_TRUE(HasButton(kCurrentFlag));
                          EXPECT_EQ(Help(kCurrentFlag), "Player 1 nationality is S.Vietnam");
                      },
                      Click(kContinue)}),
              24);
}

TEST_F(NationPicker, Frames) {
    gScenario.month = 5;
    gScenario.year = 75;
    Run(0, {Hover(FlagId(7)), SaveFrame("nationpicker_640"), Click(kContinue)});
    // The larger window brings the centring offset into play, which moves the panes and the help
    // line.
    Size(1024, 768);
    Run(0, {Hover(FlagId(44)), SaveFrame("nationpicker_1024"), Click(kContinue)});
}

} // namespace
