// The encyclopaedia driven as a player would: paging through lists of 29, 30 and 100 unit types,
// the four orders and the date filter chosen on the sort selection screen, the hovered row's
// picture and type panel, the data sheet of a clicked row, a nation change through the flag and its
// restore on leaving, Escape ignored; the list helpers on hand-made slots; frames to look at.
#include "game/unitinfo/unitscreens_fixture.h"

#include "game/unitinfo/encyclopaedia.h"
#include "game/unitinfo/encyclopaediasort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/common/nations.h"
#include "game/forces/oobentries.h"
#include "game/forces/unitclass.h"

namespace {

using namespace unitinfo_test;

// The screen keeps its button ids private, so they are repeated here and must be kept equal to its
// own.
enum : int16_t { kFlag = 55, kFirstRow = 102, kExit = 199, kNext = 201, kPrevious = 202, kSort = 204 };

// An order of battle of count unit types named "Slot NNN" by their slot, of the nation.
void WriteNumberedOob(int16_t nation, int count) {
    // Starts from zeros, so slots past count have nation 0 and do not enter the tested nation's
    // list.
    std::vector<uint8_t> image(kOobFileSize, 0);
    SetOobComment(image.data(), "Numbered test order of battle");
    for (int e = 1; e <= count; ++e) {
        OobUnitEntry u{};
        // The three digits start at the sixth character, where Slots reads them.
        std::snprintf(u.name, sizeof u.name, "Slot %03d", e);
        u.unitClass = 13;
        u.unitNation = uint8_t(nation);
        // Years 50 to 100 lie within the 40 to 200 the list demands, so the written slots are
        // listed as long as the date filter is off.
        u.firstYear = 50;
        u.lastYear = 100;
        u.pictureId = 1;
        ASSERT_TRUE(PutOobUnit(image.data(), e, u));
    }
    char path[64];
    std::snprintf(path, sizeof path, "game data/oobs/obat%.3d.obf", int(nation));
    ASSERT_TRUE(WriteOobFile(path, image.data()));
}

// The labels of the list rows shown, top to bottom.
std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // Only buttons present in the menu count, so a short page gives a short result and an empty
    // page none.
    for (int16_t id = kFirstRow; id < kFirstRow + kEncyclopaediaPageRows; ++id)
        if (MenuItem* item = MenuFindItem(&gScreenMenu, id)) rows.push_back(item->label);
    return rows;
}
// The rows as slot numbers of a numbered order of battle.
std::vector<int> Slots() {
    // Skips the five characters of "Slot " and reads the rest as decimal, so "Slot 032" gives 32.
    std::vector<int> out;
    for (const std::string& r : Rows())
        out.push_back(std::atoi(r.c_str() + 5));
    return out;
}
// Both ends are included; Range(1, 29) is a full page.
std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int e = first; e <= last; ++e)
        v.push_back(e);
    return v;
}
bool Offered(int16_t id) {
    return MenuFindItem(&gScreenMenu, id) != nullptr;
}

// The suite writes four numbered files of 29, 30, 100 and 0 units once, and each test plays a list
// of steps against the running screen. Checks are steps too, since the screen returns only after
// EXIT.
class Encyclopaedia : public UnitScreens {
  protected:
    static void SetUpTestSuite() {
        UnitScreens::SetUpTestSuite();
        // The files are written under relative names, so the temporary folder has to be the
        // current one first, and the base class must have made it before that.
        std::filesystem::current_path(folder_->Path());
        WriteNumberedOob(90, 29);
        WriteNumberedOob(91, 30);
        WriteNumberedOob(92, 100);
        WriteNumberedOob(93, 0);
    }
    // Runs the screen on the steps, side 0 being the nation; the last step must leave it.
    static void Run(int16_t nation, std::vector<std::function<void()>> steps) {
        // The screen reads side 0's nation on entry, and the steps must be queued before it takes
        // control.
        gScenario.nation[0] = uint8_t(nation);
        PlaySteps(std::move(steps));
        EncyclopaediaScreen();
        // A screen that closes too early leaves steps over, and their checks would otherwise be
        // skipped without notice.
        EXPECT_EQ(gNextStep, gSteps.size()) << "every step ran";
    }
    // The keys of the rows shown, from the loaded image by the slot each row's hover entry names.
    static std::vector<int> RowKeys(uint32_t column) {
        // Reads through gButtonUnitEntries rather than the labels, so it also works on real orders
        // of battle, where a name does not tell the slot.
        std::vector<int> keys;
        for (int16_t id = kFirstRow; id < kFirstRow + kEncyclopaediaPageRows; ++id)
            if (Offered(id)) keys.push_back(OobByte(gOobImage, column, gButtonUnitEntries[id]));
        return keys;
    }
    // The pointer leads into gPrinted and must not be used once the list is cleared.
    static const Printed* At(int x, int y) {
        for (const Printed& p : gPrinted)
            if (p.x == x && p.y == y) return &p;
        return nullptr;
    }
    // Counts the pixels of pane 5 that are not colour 0; the right and bottom edges are left out.
    static int Lit(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += gfx::GetPixel(gPanes[5], x, y) > 0;
        return n;
    }
    static std::vector<int> RowEntries() {
        std::vector<int> out;
        for (int16_t id = kFirstRow; id < kFirstRow + kEncyclopaediaPageRows; ++id)
            if (Offered(id)) out.push_back(gButtonUnitEntries[id]);
        return out;
    }
};

TEST_F(Encyclopaedia, PagesOf29) {
    struct Page {
        std::vector<int> slots;
        bool next, previous;
    };
    // Turns a page description into a step. It is captured by value because the step runs later,
    // inside Run.
    auto expect = [](Page p) {
        return [p] {
            EXPECT_EQ(Slots(), p.slots);
            EXPECT_EQ(Offered(kNext), p.next);
            EXPECT_EQ(Offered(kPrevious), p.previous);
        };
    };
    // Exactly 29 units fill one page, so neither button is offered.
    Run(90, {expect({Range(1, 29), false, false}), Click(kExit)});
    // One unit more offers NEXT, and the second page is filled from the end: slots 2 to 30,
    // overlapping the first by 28.
    Run(91, {expect({Range(1, 29), true, false}), Click(kNext), expect({Range(2, 30), false, true}),
             Click(kPrevious), expect({Range(1, 29), true, false}), Click(kExit)});
    // Forward the last step is shortened to end at 100. Backward the pages start from there and so
    // differ from the forward ones: 72, 43, 14, then 1 because the remaining distance is under a
    // page.
    Run(92, {expect({Range(1, 29), true, false}), Click(kNext), expect({Range(30, 58), true, true}),
             Click(kNext), expect({Range(59, 87), true, true}), Click(kNext),
             expect({Range(72, 100), false, true}), Click(kPrevious), expect({Range(43, 71), true, true}),
             Click(kPrevious), expect({Range(14, 42), true, true}), Click(kPrevious),
             expect({Range(1, 29), true, false}), Click(kExit)});
    // With no units the screen still has its flag, EXIT and SORT buttons, so a player can leave or
    // choose another nation.
    Run(93, {expect({{}, false, false}),
             [] { EXPECT_TRUE(Offered(kExit) && Offered(kSort) && Offered(kFlag)); }, Click(kExit)});
}

TEST_F(Encyclopaedia, EscapeIsIgnoredAndLeavingPutsEverythingBack) {
    // Odd values show how each setting is treated on leaving: the panel position goes to the fixed
    // 250, 180 and not back to 1, 2, while the font and text background return to what the caller
    // had.
    gUnitPanelX = 1;
    gUnitPanelY = 2;
    SetFont(gKfFont4);
    gTextBackground = 7;
    Run(92, {KeyPress(winsys::VK_ESCAPE), KeyPress(winsys::VK_ESCAPE),
             [] {
                 EXPECT_TRUE(Offered(kExit)) << "still up after Escape";
                 EXPECT_EQ(gHoverPictureMode, 1);
                 EXPECT_EQ(gHoverUnitPanel, 1);
                 EXPECT_EQ(gUnitPanelLayout, 1);
                 EXPECT_EQ(gUnitPanelX, 45);
                 EXPECT_EQ(gUnitPanelY, 70);
                 EXPECT_EQ(gUnitPicturePos.x, 275);
                 EXPECT_EQ(gUnitPicturePos.y, 121);
             },
             Click(kExit)});
    EXPECT_EQ(gScenario.nation[0], 92);
    EXPECT_EQ(gOobNation, 92);
    EXPECT_EQ(gHoverPictureMode, 0);
    EXPECT_EQ(gHoverUnitPanel, 0);
    EXPECT_EQ(gUnitPanelLayout, 0);
    EXPECT_EQ(gUnitPanelX, 250);
    EXPECT_EQ(gUnitPanelY, 180);
    EXPECT_EQ(gUnitPicturePos.x, 240);
    EXPECT_EQ(gUnitPicturePos.y, 40);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(gPaneRects[4][k], gLayoutRects[4][k]) << "the standard help line";
    EXPECT_EQ(gScreenMenu.slot, -1);
    EXPECT_EQ(gActiveMenus, nullptr);
    EXPECT_EQ(gCurrentFont, gKfFont4);
    EXPECT_EQ(gTextBackground, 7);
}

TEST_F(Encyclopaedia, RowsHelpTextsPictureAndPanel) {
    ASSERT_NE(LoadOobFile(12), nullptr);
    // A name may fill its 15 characters without a terminator, so its length is bounded. The text
    // is copied because the screen loads the image again.
    const std::string second(OobName(gOobImage, kOobUnitName, 2),
                             strnlen(OobName(gOobImage, kOobUnitName, 2), 15));
    int pictureBefore = 0;
    auto help = [](int16_t id) -> std::string {
        for (const HelpTextEntry& h : gHelpTexts)
            if (h.id == id) return h.text;
        return "<none>";
    };
    Run(12, {[&] {
                 EXPECT_EQ(help(kFirstRow + 1), second);
                 EXPECT_EQ(help(kFlag), "Click here to select a different nation");
                 EXPECT_EQ(help(kExit), "Exit the Encyclopaedia");
                 EXPECT_EQ(help(kSort), "Sort Unit listing");
                 EXPECT_EQ(help(kNext), "Go to the End of the List");
                 EXPECT_EQ(Label(kFlag), "");
                 // The first row's panel at entry.
                 ASSERT_NE(At(55, 71), nullptr);
                 // Only the first eight bytes of the name are compared, since the panel pads the
                 // text behind it.
                 EXPECT_EQ(
                     At(55, 71)->text.compare(0, 8, std::string(OobName(gOobImage, kOobUnitName, 1), 8)), 0);
                 // The baseline is counted before the pointer moves. The picture area is 160 x 80,
                 // or 12800 pixels, and the hovered picture must light more than 8000 beyond it.
                 pictureBefore = Lit(275, 121, 435, 201);
                 EXPECT_TRUE(Find("ENCYCLOPAEDIA"));
                 EXPECT_TRUE(Find("U.S.Army"));
                 EXPECT_TRUE(Find("U.S. Army, 1946-2020"));
                 // Without this the lookup at 55, 71 would find the first row's name again instead
                 // of the hovered one.
                 gPrinted.clear();
             },
             Hover(kFirstRow + 1),
             [&] {
                 const Printed* name = At(55, 71);
                 ASSERT_NE(name, nullptr) << "the hovered row's panel";
                 EXPECT_EQ(name->text, second + "     \n");
                 EXPECT_GT(Lit(275, 121, 435, 201), pictureBefore + 8000) << "the hovered row's picture";
             },
             SaveFrame("encyclopaedia_sample_640"), Click(kExit)});
    // With id numbers on, the slot follows the name in the help text. The switch is global, so it
    // is put back after the run.
    gShowIdNumbers = 1;
    Run(12, {[&] { EXPECT_EQ(help(kFirstRow + 1), second + " 2"); }, Click(kExit)});
    gShowIdNumbers = 0;
    Size(1024, 768);
    Run(12, {Hover(kFirstRow + 3), SaveFrame("encyclopaedia_sample_1024"), Click(kExit)});
}

TEST_F(Encyclopaedia, ARowOpensItsDataSheet) {
    // Escape closes the sheet; the key it leaves pending does not close the encyclopaedia.
    Run(92, {Click(kNext), Click(kFirstRow + 2),
             [] { EXPECT_TRUE(Find("(Click on this screen")) << "the sheet is up"; },
             [] {
                 // The second page starts at slot 30, so its third row is slot 32.
                 EXPECT_TRUE(Find("Slot 032")) << "of the row's slot";
                 gPrinted.clear();
             },
             KeyPress(winsys::VK_ESCAPE),
             [] {
                 // Closing a sheet asks for a redraw but no rebuild, which is why the page is
                 // still the second one.
                 EXPECT_EQ(Slots(), Range(30, 58)) << "back on the same page";
                 EXPECT_TRUE(Find("ENCYCLOPAEDIA"));
             },
             Click(kFirstRow),
             [] {
                 EXPECT_TRUE(Find("Slot 030 \n"));
                 gPrinted.clear();
             },
             Click(kSort), // the click that closes the sheet does not press the button under it
             [] {
                 // Checked by absence: had the click gone through to SORT, the selection screen
                 // would be up now.
                 EXPECT_TRUE(Offered(kExit));
                 EXPECT_FALSE(Find("Encyclopaedia Sort Selection"));
             },
             Click(kExit)});
}

// The sort selection's four orders and its date filter, as the list shows them afterwards.
TEST_F(Encyclopaedia, SortsAndTheDateFilter) {
    // The scenario date the filter compares with, 5/1970; the years in the records are likewise
    // counted from 1900.
    gScenario.month = 5;
    gScenario.year = 70;
    auto ascending = [](std::vector<int> keys) { return std::is_sorted(keys.begin(), keys.end()); };
    Run(12, {[&] {
                 std::vector<int> e = RowEntries();
                 EXPECT_TRUE(std::is_sorted(e.begin(), e.end())) << "default: slot order";
             },
             Click(kSort),
             [] { EXPECT_TRUE(Find("Encyclopaedia Sort Selection")); },
             Click(2),
             [] { EXPECT_TRUE(Find("SORT ON UNIT CLASS")); },
             SaveFrame("encyclopaedia_sort_640"),
             Click(kEscapeId),
             [&] {
                 EXPECT_EQ(gEncyclopaediaSort, kSortClass);
                 EXPECT_TRUE(ascending(RowKeys(kOobUnitClass))) << "by class";
             },
             Click(kSort),
             Click(3),
             Click(kEscapeId),
             [&] {
                 // The order to check is that of the categories, so the classes of the rows are
                 // mapped through the same table the sort uses.
                 std::vector<int> cats;
                 for (int c : RowKeys(kOobUnitClass))
                     cats.push_back(classCategory[c]);
                 EXPECT_TRUE(ascending(cats)) << "by category";
             },
             Click(kSort),
             Click(4),
             Click(51),
             [] { EXPECT_TRUE(Find("SHOW ONLY CURRENTLY AVAILABLE UNITS (5/1970)")); },
             Click(kEscapeId),
             [&] {
                 EXPECT_EQ(gEncyclopaediaDateFilter, 1);
                 // Only the years are checked here; the order of months within a year is covered
                 // by the list helper test.
                 std::vector<int> years = RowKeys(kOobFirstYear);
                 EXPECT_TRUE(ascending(years)) << "by date";
                 for (int e : RowEntries())
                     EXPECT_TRUE(OobByte(gOobImage, kOobFirstYear, e) <= 70 &&
                                 OobByte(gOobImage, kOobLastYear, e) >= 70)
                         << e << " is not available in 1970";
             },
             Click(kSort),
             Click(100),
             [&] {
                 // Button 100 of the selection screen resets the order and the filter together.
                 EXPECT_EQ(gEncyclopaediaSort, kSortDefault);
                 EXPECT_EQ(gEncyclopaediaDateFilter, 0);
                 std::vector<int> e = RowEntries();
                 EXPECT_TRUE(std::is_sorted(e.begin(), e.end()));
             },
             Click(kExit)});
    // The settings outlive the screen, so the test ends by making sure that the order is the
    // default again.
    EXPECT_EQ(gEncyclopaediaSort, kSortDefault);
}

TEST_F(Encyclopaedia, TheUnitTypeOrderLeavesTheErrorClassOut) {
    std::vector<uint8_t> image(kOobFileSize, 0);
    // Class 216 belongs to the error category; the others are infantry, a tank and an SP SAM.
    const uint8_t classes[4] = {1, 216, 13, 30};
    for (int e = 1; e <= 4; ++e) {
        OobUnitEntry u{};
        std::snprintf(u.name, sizeof u.name, "Slot %03d", e);
        u.unitClass = classes[e - 1];
        u.unitNation = 94;
        u.firstYear = 50;
        u.lastYear = 100;
        ASSERT_TRUE(PutOobUnit(image.data(), e, u));
    }
    ASSERT_TRUE(WriteOobFile("game data/oobs/obat094.obf", image.data()));
    // Set directly rather than through the sort screen, so the first list built on entry is
    // already in this order.
    gEncyclopaediaSort = kSortType;
    Run(94, {[] {
                 // Classes 13 and 30 share category 1 and are ordered by class; class 1 has
                 // category 4 and comes last.
                 EXPECT_EQ(Slots(), (std::vector<int>{3, 4, 1})) << "tank, SP SAM, infantry";
                 EXPECT_FALSE(Offered(kFirstRow + 3)) << "the fourth place shows no row";
             },
             Click(kExit)});
}

TEST_F(Encyclopaedia, TheFlagChangesTheNationUntilTheScreenCloses) {
    Run(12, {Click(kFlag), [] { EXPECT_TRUE(Find("PLAYER NATIONALITY")); }, Click(9) /* GB */, Click(199),
             [] {
                 // The picker writes its choice into side 0 of the scenario while the screen is
                 // open, so leaving has to undo it there as well as in the loaded file.
                 EXPECT_EQ(gScenario.nation[0], 7);
                 EXPECT_EQ(gOobNation, 7);
                 EXPECT_TRUE(Find("GB"));
                 for (int e : Encyclopaedia::RowEntries())
                     EXPECT_EQ(OobByte(gOobImage, kOobUnitNation, e), 7);
                 EXPECT_FALSE(Rows().empty());
                 EXPECT_EQ(gHoverPictureMode, 1) << "the hover switches are back on";
                 EXPECT_EQ(gHoverUnitPanel, 1);
             },
             Click(kExit)});
    EXPECT_EQ(gScenario.nation[0], 12);
    EXPECT_EQ(gOobNation, 12);
}

// ---- the list helpers ----

class ListHelpers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(gOobImage, 0, sizeof gOobImage);
        gScenario = ScenarioRecord{};
    }
    // The month and year pairs are the first and the last date of availability; the nation stays
    // 0, which the helpers do not look at.
    static void Put(int e, uint8_t cls, uint8_t m0, uint8_t y0, uint8_t m1, uint8_t y1) {
        OobUnitEntry u{};
        std::snprintf(u.name, sizeof u.name, "S%d", e);
        u.unitClass = cls;
        u.firstMonth = m0;
        u.firstYear = y0;
        u.lastMonth = m1;
        u.lastYear = y1;
        ASSERT_TRUE(PutOobUnit(gOobImage, e, u));
    }
    // The image was filled by hand and matches no file, so a later load must not rely on it.
    void TearDown() override { ForgetOobCache(); }
};

TEST_F(ListHelpers, DateFilterKeepsTheAvailableInOrder) {
    gScenario.month = 5;
    gScenario.year = 70;
    Put(1, 13, 6, 70, 12, 90); // from 6/1970: not yet
    Put(2, 13, 1, 50, 5, 70);  // up to 5/1970: still
    Put(3, 13, 5, 70, 5, 70);  // this month only
    Put(4, 13, 1, 71, 1, 80);
    Put(5, 13, 1, 60, 4, 70); // ended a month before
    // A -1 in the middle must be skipped, and the last two places lie beyond the count of 6 and
    // must keep their 9 and 7.
    int16_t list[8] = {1, 2, -1, 3, 4, 5, 9, 7};
    EXPECT_EQ(FilterEntriesByDate(list, 6), 2);
    EXPECT_EQ(std::vector<int16_t>(list, list + 8), (std::vector<int16_t>{2, 3, -1, -1, -1, -1, 9, 7}))
        << "the places after count are untouched";
}

TEST_F(ListHelpers, SortsAreStable) {
    Put(1, 30, 0, 80, 0, 0);  // SP SAM, category 1
    Put(2, 13, 3, 60, 0, 0);  // a tank, category 1
    Put(3, 216, 1, 50, 0, 0); // "No Unit - ERROR!", category 0
    Put(4, 13, 1, 60, 0, 0);
    Put(5, 1, 2, 60, 0, 0); // infantry, category 4
    Put(6, 5, 9, 45, 0, 0); // a gun, category 3
    // Six slots in number order and a seventh place that the sorts, called with a count of 6, must
    // leave alone.
    const std::vector<int16_t> start = {1, 2, 3, 4, 5, 6, -1};
    auto sorted = [&](void (*sort)(int16_t*, int16_t)) {
        std::vector<int16_t> v = start;
        sort(v.data(), 6);
        return v;
    };
    // Slots 2 and 4 are both class 13 and keep their order, which is what a stable sort promises.
    EXPECT_EQ(sorted(SortEntriesByClass), (std::vector<int16_t>{5, 6, 2, 4, 1, 3, -1}));
    // Slots 4, 5 and 2 share the year 60 and are ordered by their months 1, 2 and 3. The error
    // class of slot 3 does not matter to this order.
    EXPECT_EQ(sorted(SortEntriesByDate), (std::vector<int16_t>{6, 3, 4, 5, 2, 1, -1}));
    // Category 1 (class 13 before 30), 3, 4; the error class leaves a -1 at the end of the count.
    EXPECT_EQ(sorted(SortEntriesByCategory), (std::vector<int16_t>{2, 4, 1, 6, 5, -1, -1}));
}

} // namespace
