/*
 * Drives the save, load and briefing screens of savelists.h with scripted input against a
 * temporary game folder. The screens block until the player leaves them, so a test first queues
 * clicks, keys and checks, then calls the screen, which plays the queue while it runs. Checks in
 * the queue look at the menu, the last frame and the recorded text while the screen is still up;
 * return values, globals and written files are checked after the call. The queue, the globals and
 * the recorded text are shared state, so input must be queued in the order the screen will ask for
 * it.
 */
#include "game/menus/savelists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/saveblock.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/random.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/shapecache.h"
#include "platform/winsys/files.h"

namespace {

using namespace screenkit_test;
namespace sc = winsys::scripted;

// Strings drawn since the last clearing, in drawing order; SetUp and each finished Look empty it.
std::vector<std::string> gTexts;

// Installed as gTextDrawHook. A null text is stored as an empty string, because building a
// std::string from a null pointer is undefined.
void RecordText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gTexts.push_back(text ? text : "");
}

// Matches inside one drawn string at a time, so a phrase that the screen draws in several pieces
// is not found as a whole; the briefing checks therefore look for single words.
bool DrawnWord(const std::string& word) {
    return std::any_of(gTexts.begin(), gTexts.end(),
                       [&](const std::string& t) { return t.find(word) != std::string::npos; });
}

// Encodes one plain w by h picture and repeats it count times, so that each picture number a
// screen asks for below count has an image behind it.
std::vector<uint8_t> Boxes(int count, int w, int h, uint8_t colour) {
    std::vector<uint8_t> pixels(size_t(w * h), colour);
    std::vector<gfx::ShapeFileImage> images(size_t(count),
                                            {gfx::EncodeShapeImage(pixels.data(), w, h, size_t(w)), -1});
    return gfx::WriteShapeFile(images);
}

// Fixture that gives each test the same folders, scenario and map size, and helpers that queue
// input in the layout coordinates of the screens.
class SaveListsTest : public ScreenFixture {
  protected:
    // The base set-up runs first, since the font and the screen it prepares are used below. The
    // scenario values decide the generated comment: turn 7, nations 1 and 2, month 6 and year 44
    // give "T7, Egy vs Pol, 6/1944" followed by the mark byte 1.
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(folder.Write("game data/graphics/BIGLCD.SHP", Boxes(1, 640, 480, 2)));
        ASSERT_TRUE(folder.Write("game data/graphics/BATTLE.SHP", Boxes(10, 90, 20, 11)));
        // The slot files go into these folders and a save does not create them: the auto-save test
        // relies on a save failing where "saved games" is absent.
        for (const char* dir : {"saved games", "scenarios", "PBEM Games", "Tournaments", "maps"})
            ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/" + dir));
        gKfFont4 = font_;
        // Switches the display delays off so that scripted runs do not sit through them; TearDown
        // switches them on again.
        gDisplayDelays = 0;
        gEmail = {};
        gComputerPlayer[0] = gComputerPlayer[1] = 0;
        gScenario.month = 6;
        gScenario.year = 44;
        gScenario.turn = 7;
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
        gMaxX = gMaxY = 40;
        gTexts.clear();
        gTextDrawHook = RecordText;
        // Layout positions are relative to the centred screen area, so ClickAt and the pixel
        // checks add this offset to get real screen positions.
        GetCentringOffset(ox, oy);
    }
    // Unhooks the recorder and frees the shapes before the base class takes the screen down; the
    // font pointer is cleared too, so that no global keeps pointing at the fixture's font.
    void TearDown() override {
        gTextDrawHook = nullptr;
        FreeScreenShapes();
        gKfFont4 = nullptr;
        gDisplayDelays = 1;
        ScreenFixture::TearDown();
    }
    // Queues a click 5 pixels right of and below the given layout corner, to land inside the item
    // and not on its edge. The wait before it lets the screen draw and take the input queued
    // earlier.
    void ClickAt(int x, int y) {
        sc::Wait(30);
        sc::Click(ox + x + 5, oy + y + 5);
    }
    // Rows of the save lists are 14 pixels apart from y 70: row 3 starts at 70 + 42 = 112 and is
    // clicked at layout point 338, 117.
    void SaveRow(int r) { ClickAt(333, 70 + 14 * r); }
    static void Press(int key) {
        sc::Key(key);
        sc::Wait(20);
    }
    // Queues one character at a time with a pause after each, so the name entry handles them as
    // separate key strokes.
    static void Type(const std::string& text) {
        for (char c : text) {
            sc::TypeText(std::string(1, c));
            sc::Wait(20);
        }
    }
    // A missing item gives "(none)", which keeps it apart from an item whose label is empty.
    static std::string Label(int16_t id) {
        MenuItem* item = MenuFindItem(&gScreenMenu, id);
        return item ? item->label : "(none)";
    }
    // Queues a check that runs in the middle of the blocking screen. The frame name and the
    // function are captured by value, because the check runs after this call has returned.
    // Clearing the text afterwards means the next check sees what was drawn since this one; an
    // empty frame name skips saving the picture.
    static void Look(const std::string& frame, std::function<void()> fn) {
        sc::Wait(30);
        sc::Call([frame, fn] {
            if (!frame.empty()) {
                EXPECT_FALSE(testkit::SaveLastFrame(frame).empty());
            }
            fn();
            gTexts.clear();
        });
    }
    testkit::TempGameFolder folder;
    int32_t ox = 0, oy = 0;
};

// Follows slot 3 from the name entry to the file, back into the list as a label, and through the
// loader.
TEST_F(SaveListsTest, AGameSavedWithATypedCommentListsAndLoadsAgain) {
    SaveRow(3);
    // The offered name is 22 characters and the mark, 23 in all, so 36 backspaces empty the line
    // with some to spare; without them the typed text would be added to the offered name.
    for (int i = 0; i < 36; ++i)
        Press(winsys::VK_BACK);
    Type("RIVER DEFENCE");
    Look("savelists_name_entry", [] { EXPECT_TRUE(DrawnWord("INPUT A NAME FOR YOUR SAVE FILE")); });
    Press(winsys::VK_RETURN);
    EXPECT_TRUE(SaveGameListScreen(false));
    EXPECT_EQ(gPbemSlot, 3);
    const std::string comment = folder.Read("saved games/KfSv003.cmt");
    // The file has the full fixed size whatever the length of the name; the string comparison
    // below reads up to the first zero byte.
    ASSERT_EQ(comment.size(), size_t(kCommentSize));
    EXPECT_STREQ(comment.c_str(), "RIVER DEFENCE");

    Look("savelists_save_game_list", [] {
        // Row r of a save list has menu id 2 + r, so slot 3 is id 5 and its empty neighbour is id
        // 6. Ids 100 and 101 are PREVIOUS and NEXT.
        EXPECT_EQ(Label(2 + 3), "RIVER DEFENCE");
        EXPECT_EQ(Label(2 + 4), "-- Empty --");
        EXPECT_TRUE(DrawnWord("SAVE GAME LIST"));
        EXPECT_EQ(MenuFindItem(&gScreenMenu, 100), nullptr) << "no PREVIOUS on the first page";
    });
    Press(winsys::VK_ESCAPE);
    EXPECT_FALSE(SaveGameListScreen(false));

    // Changed after the save, so the 7 seen after loading can only have come from the file.
    gScenario.turn = 1;
    EXPECT_TRUE(LoadSavedGameSlot(3, false));
    EXPECT_EQ(gScenario.turn, 7);
}

// Runs the same click, name and Enter through the four kinds of list; the table holds the title,
// the files and the name that each kind offers for an empty slot.
TEST_F(SaveListsTest, EachSaveListSavesItsKindBesideItsComment) {
    struct Case {
        const char* what;
        std::function<bool()> screen;
        const char* title;
        int rowY; // layout y of row 0
        const char* dat;
        const char* cmt;
        const char* name; // the name line offered for an empty slot, saved as it stands
    };
    const Case cases[] = {
        {"maps", [] { return SaveMapListScreen(); }, "SAVE MAP LIST", 70, "maps/kfmap00.dat",
         "maps/kfmap00.cmt", "Map 0"},
        {"scenarios", [] { return SaveScenarioListScreen(); }, "SCENARIO SAVE LIST", 70,
         "scenarios/kfscn000.dat", "scenarios/kfscn000.cmt", ""},
        {"tournaments", [] { return SaveTournamentListScreen(); }, "TOURNAMENT SCENARIO SAVE LIST", 70,
         "Tournaments/KfTScn000.dat", "Tournaments/KfTScn000.cmt", "Tournament-0 (empty)"},
        {"PBEM games", [] { return SaveGameListScreen(true); }, "PBEM GAME LIST", 70,
         "PBEM Games/KfEml000.dat", "PBEM Games/KfEml000.cmt", "T7, Egy vs Pol, 6/1944\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A std::string copy for the queued check to capture by value.
        const std::string title = c.title;
        Look(std::string("savelists_") + c.what, [title] { EXPECT_TRUE(DrawnWord(title)); });
        ClickAt(333, c.rowY);
        if (!c.name[0]) Type("CROSSING"); // a scenario slot offers its empty comment
        Press(winsys::VK_RETURN);
        if (std::string(c.what) == "tournaments") {
            // The organiser sets player 2's initial password, then continues.
            ClickAt(270, 178);
            Type("p2init");
            Press(winsys::VK_RETURN);
            ClickAt(270, 288);
        }
        // The input queued above is played here, inside the screen.
        EXPECT_TRUE(c.screen());
        EXPECT_TRUE(winsys::FileExists(winsys::ResolvePath(c.dat)));
        // A generated comment is stored together with its mark byte, which is why the PBEM row of
        // the table ends in \x01.
        EXPECT_STREQ(folder.Read(c.cmt).c_str(), c.name[0] ? c.name : "CROSSING");
    }
    // The first 15 bytes of a plain save file are this signature, so a mismatch shows that the
    // tournament file is not stored as plain text; the next line checks the same for the password.
    EXPECT_NE(folder.Read("Tournaments/KfTScn000.dat").compare(0, 15, "KFVTS_SAVE_V100"), 0) << "scrambled";
    EXPECT_EQ(folder.Read("Tournaments/KfTScn000.dat").find("p2init"), std::string::npos);

    // The map comes back through the map load list.
    gMaxX = 77;
    Look("savelists_load_map_list", [] {
        EXPECT_TRUE(DrawnWord("LOAD MAP LIST"));
        EXPECT_EQ(Label(2), "Map 0");
    });
    ClickAt(333, 70);
    EXPECT_TRUE(LoadMapListScreen());
    // The map was saved while gMaxX was 40 and the value was then set to 77, so 40 proves that the
    // load replaced it.
    EXPECT_EQ(gMaxX, 40);
    ClickAt(333, 70 + 14);
    Press(winsys::VK_SPACE); // the failure box waits for it
    EXPECT_FALSE(LoadMapListScreen()) << "an empty slot";
}

// The trailing mark byte decides what is offered: a stored comment with the mark is built anew
// from the current scenario, an empty one gets the generated text, and one without the mark comes
// back unchanged.
TEST_F(SaveListsTest, AGeneratedCommentIsRenewedAndATypedOneOfferedAsTyped) {
    struct Case {
        const char* stored;
        const char* saved; // the comment after Enter on the offered name
    };
    const Case cases[] = {
        {"T1, OLD vs OLD, 1/1944\x01", "T7, Egy vs Pol, 6/1944\x01"},
        {"", "T7, Egy vs Pol, 6/1944\x01"},
        {"MY OWN NAME", "MY OWN NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Zero-filled to the full size first; strlen leaves out the terminator, so the filling
        // supplies it.
        std::string cmt(kCommentSize, '\0');
        std::memcpy(cmt.data(), c.stored, std::strlen(c.stored));
        ASSERT_TRUE(folder.Write("saved games/KfSv001.cmt", cmt));
        SaveRow(1);
        // Enter at once accepts the offered name unedited, which makes the saved comment equal to
        // the offer.
        Press(winsys::VK_RETURN);
        EXPECT_TRUE(SaveGameListScreen(false));
        EXPECT_STREQ(folder.Read("saved games/KfSv001.cmt").c_str(), c.saved);
    }
}

// The first Escape leaves the name entry and returns to the list, the second leaves the list.
// Neither the save nor its comment may exist afterwards.
TEST_F(SaveListsTest, EscapeSavesNothingAndAFailedWriteIsToldWithTheListStillOpen) {
    SaveRow(2);
    Press(winsys::VK_ESCAPE);
    Look("", [] { EXPECT_EQ(Label(2), "-- Empty --"); });
    Press(winsys::VK_ESCAPE);
    EXPECT_FALSE(SaveGameListScreen(false));
    EXPECT_FALSE(winsys::FileExists(winsys::ResolvePath("saved games/KfSv002.dat")));
    EXPECT_FALSE(winsys::FileExists(winsys::ResolvePath("saved games/KfSv002.cmt")));

    // A save that cannot be written is told with its file and reason until a key; the list stays
    // open, and the slot without a comment.
    ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/saved games/KfSv002.dat"));
    // The folder now standing under the save's own name makes opening it for writing fail with
    // EISDIR, the reason the message must show.
    SaveRow(2);
    Type("X");
    Press(winsys::VK_RETURN);
    Look("savelists_save_failed", [] {
        EXPECT_TRUE(DrawnWord("File save failed!.  Press any key to continue ..."));
        EXPECT_TRUE(DrawnWord("saved games/KfSv002.dat"));
        EXPECT_TRUE(DrawnWord(std::strerror(EISDIR)));
    });
    Press(winsys::VK_SPACE);
    Look("", [] { EXPECT_EQ(Label(2), "-- Empty --") << "still the list"; });
    Press(winsys::VK_ESCAPE);
    EXPECT_FALSE(SaveGameListScreen(false));
    // The comment must not be written ahead of a successful save, or the list would show a name
    // for a slot that holds no game.
    EXPECT_FALSE(winsys::FileExists(winsys::ResolvePath("saved games/KfSv002.cmt")));
}

TEST_F(SaveListsTest, ACorruptSaveIsRefusedWithItsFailureBox) {
    // The explicit lengths 20 and 13 are needed because the literals contain zero bytes, at which
    // a plain C string would end.
    std::string bad("KFVTS_SAVE_V100\0\0\0\0\0", 20);
    bad += std::string("\x2c\0\0\0\x04\0\0\0\0ABCD", 13); // a record of block 44, which does not exist
    ASSERT_TRUE(folder.Write("saved games/KfSv004.dat", bad));
    gScenario.turn = 9;
    EXPECT_FALSE(LoadSavedGameSlot(4, false));
    // Turn 9 surviving shows that a refused file leaves the current game alone.
    EXPECT_EQ(gScenario.turn, 9) << "nothing of the bad file placed";
    // No check was queued in this test, so the recorded text has not been cleared and can be read
    // directly after the call.
    EXPECT_TRUE(DrawnWord("Save game failed to load !!!"));
    EXPECT_FALSE(testkit::SaveLastFrame("savelists_load_failed").empty());
    const sc::Frame* f = sc::LastFrame();
    ASSERT_NE(f, nullptr);
    // The frame runs from x to x + 259 and from y to y + 13, a box of 260 by 14 pixels. The three
    // points lie on its top left corner, right edge and bottom edge.
    const int x = ox + 190, y = oy + 41;
    for (auto [px, py] : {std::pair{x, y}, {x + 259, y + 5}, {x + 100, y + 13}})
        EXPECT_EQ(f->pixels[size_t(py) * f->width + px], 14) << "the box's frame at " << px << "," << py;
    EXPECT_EQ(f->pixels[size_t(y + 7) * f->width + x + 3], 15) << "the box's inside";
    EXPECT_FALSE(LoadScenarioSlot(8)) << "a missing file";
}

// A map that does not load leaves the map in memory as it was and says why in the failure box,
// which stays until a key: a cut file and one whose blocks are wrong are damaged, a slot without a
// file is empty. Exit is told apart from a failed pick.
TEST_F(SaveListsTest, AMapThatDoesNotLoadIsToldInTheFailureBoxUntilAKey) {
    // The good file is written with a map size of 61 while each case below starts from 40, so even
    // a partly placed map would show up as a changed gMaxX.
    gMaxX = 61;
    ASSERT_TRUE(WriteSaveFile(kSaveMap, 0, 0, gMapBlockIds));
    const std::string whole = folder.Read("maps/kfmap00.dat");
    ASSERT_GT(whole.size(), 100u);
    ASSERT_TRUE(folder.Write("maps/kfmap01.dat", whole.substr(0, whole.size() / 2)));
    std::string wrongBlock("KFVTS_SAVE_V100\0\0\0\0\0", 20);
    wrongBlock += std::string("\x2c\0\0\0\x04\0\0\0\0ABCD", 13);
    ASSERT_TRUE(folder.Write("maps/kfmap02.dat", wrongBlock));
    struct Case {
        int row;
        const char* told;
    } cases[] = {
        {1, "Map 001 is damaged: it was not loaded"},
        {2, "Map 002 is damaged: it was not loaded"},
        {3, "Map slot 003 is empty: no map loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        gMaxX = 40;
        gTexts.clear();
        ClickAt(333, 70 + 14 * c.row);
        // Long after the second the box used to last, it is still up.
        sc::Wait(1500);
        // The failure box is taller here: rows 41 to 68 are 28 pixels, twice the single-line box,
        // at the same width from 190 to 449.
        Look(c.row == 2 ? "savelists_map_load_failed" : "", [this, c] {
            EXPECT_TRUE(DrawnWord(c.told)) << c.told;
            EXPECT_TRUE(DrawnWord("Press a key to go on."));
            const sc::Frame* f = sc::LastFrame();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->pixels[size_t(oy + 41) * f->width + ox + 190], 14) << "the box's frame";
            EXPECT_EQ(f->pixels[size_t(oy + 68) * f->width + ox + 449], 14);
            EXPECT_EQ(f->pixels[size_t(oy + 60) * f->width + ox + 193], 15) << "the box's inside";
        });
        Press(winsys::VK_SPACE);
        // Starts as the opposite of the expected answer, so the check fails if the screen leaves
        // it unwritten; the Escape case below starts from false for the same reason.
        bool exited = true;
        EXPECT_FALSE(LoadMapListScreen(&exited));
        EXPECT_FALSE(exited);
        EXPECT_EQ(gMaxX, 40) << "the map in memory is kept";
    }
    Press(winsys::VK_ESCAPE);
    bool exited = false;
    EXPECT_FALSE(LoadMapListScreen(&exited));
    EXPECT_TRUE(exited);
}

// A click on a row selects it and shows its briefing; loading needs the separate LOAD button. The
// rows start at y 60 and have ids 500 + r, so slot 2 is id 502.
TEST_F(SaveListsTest, TheScenarioListShowsTheBriefingAndLoadsTheChosenScenario) {
    ASSERT_TRUE(WriteSaveFile(kSaveScenario, 2, 0, nullptr));
    ASSERT_TRUE(folder.Write("scenarios/kfscn002.cmt", std::string("BRIDGE AT DAWN")));
    ASSERT_TRUE(
        folder.Write("scenarios/kfscn002.txt", std::string("HOLD THE BRIDGE UNTIL THE TANKS ARRIVE.")));
    // The file was written at turn 7 and memory now holds 5, so the 0 expected after loading comes
    // from neither: the loader sets it.
    gScenario.turn = 5;
    ClickAt(333, 60 + 14 * 2);
    Look("savelists_scenario_briefing", [] {
        EXPECT_TRUE(DrawnWord("BRIDGE"));
        EXPECT_TRUE(DrawnWord("TANKS"));
        MenuItem* row = MenuFindItem(&gScreenMenu, 502);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->selected);
        EXPECT_EQ(Label(502), "BRIDGE AT DAWN");
    });
    ClickAt(59, 413); // LOAD
    // A value that is neither a slot nor the -1 for nothing loaded, so the result must have been
    // written by the screen.
    int16_t slot = -9;
    EXPECT_TRUE(ScenarioListScreen(slot));
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(gScenario.turn, 0) << "a loaded scenario starts at turn 0";

    // A new page clears the selection, so EXIT then leaves without loading.
    ClickAt(333, 60 + 14 * 2);
    ClickAt(196, 413); // NEXT
    ClickAt(470, 413); // EXIT
    EXPECT_FALSE(ScenarioListScreen(slot));
    // The slot still held 2 from the load before, so -1 shows that leaving without a load resets
    // it.
    EXPECT_EQ(slot, -1);
}

TEST_F(SaveListsTest, TheScenarioListKeepsItsSelectionAfterAFailedLoadAndExitStillLeaves) {
    // Has a file but no save signature, so the row can be selected while its load fails.
    ASSERT_TRUE(folder.Write("scenarios/kfscn001.dat", std::string("NOT A SAVE FILE AT ALL")));
    ClickAt(333, 60 + 14);
    ClickAt(59, 413);
    // The failed LOAD does not end the screen: the box has been shown and the row is still
    // selected, and the next click goes to the same list.
    Look("", [] {
        EXPECT_TRUE(DrawnWord("Save game failed to load !!!"));
        MenuItem* row = MenuFindItem(&gScreenMenu, 501);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->selected);
    });
    ClickAt(470, 413); // EXIT with the row still selected tries it once more, and leaves
    int16_t slot = 0;
    EXPECT_FALSE(ScenarioListScreen(slot));
    EXPECT_EQ(slot, -1);
}

// A page holds 25 slots, so nine clicks on NEXT move the first slot from 0 to 225, and the last
// page shows 225 to 249.
TEST_F(SaveListsTest, ThePbemListPagesOverItsTwoHundredAndFiftySlots) {
    for (int i = 0; i < 9; ++i)
        ClickAt(470, 423);
    Look("savelists_pbem_last_page", [] {
        EXPECT_TRUE(DrawnWord("PBEM GAME LIST"));
        EXPECT_EQ(MenuFindItem(&gScreenMenu, 101), nullptr) << "no NEXT at first slot 225";
        EXPECT_NE(MenuFindItem(&gScreenMenu, 100), nullptr);
        EXPECT_TRUE(DrawnWord("249"));
    });
    Press(winsys::VK_ESCAPE);
    EXPECT_FALSE(SaveGameListScreen(true));
}

TEST_F(SaveListsTest, EmptyTournamentSlotsReadAsTheirOwnNameEverywhere) {
    ReadTournamentComment(12);
    EXPECT_STREQ(gTournamentComment, "Tournament-12 (empty)");
    // DrawLoadListPage adds its rows to gScreenMenu, so the menu must be open before the call, and
    // it is closed and opened again before another page is drawn.
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    DrawLoadListPage(4, 25);
    // Row ids count from 500 on each page while the name carries the slot number: with first slot
    // 25, id 500 is slot 25. In the PBEM page below, id 524 is slot 225 + 24 = 249.
    EXPECT_EQ(Label(500), "Tournament-25 (empty)");
    EXPECT_NE(MenuFindItem(&gScreenMenu, 600), nullptr);
    MenuClose(&gScreenMenu);
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    DrawLoadListPage(3, 225);
    EXPECT_EQ(Label(524), "-- Empty PBEM Game --");
    EXPECT_EQ(MenuFindItem(&gScreenMenu, 601), nullptr);
}

// Comments are read from files of any content, so a label must stop at unusable bytes and fit its
// column, whether or not the text has a terminating zero.
TEST_F(SaveListsTest, LongAndDamagedCommentsStayInTheirColumn) {
    const std::string title(79, 'W');
    ASSERT_TRUE(folder.Write("scenarios/kfscn000.cmt", title));
    std::string damaged = "Hill 214";
    damaged += '\x01';
    // 8 letters, the mark and 191 bytes of 0xff make 200, the full comment size, leaving no room
    // for a terminating zero.
    damaged += std::string(191, '\xff');
    ASSERT_TRUE(folder.Write("scenarios/kfscn001.cmt", damaged));
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    DrawLoadListPage(1, 0);
    // The opening menu's description box starts at x 320.
    const MenuItem* row = MenuFindItem(&gScreenMenu, 500);
    ASSERT_NE(row, nullptr);
    EXPECT_LE(row->x1, 320) << "the long title is cut before the description";
    // Keeps the width check from passing with a label cut down to almost nothing.
    EXPECT_GT(Label(500).size(), 10u);
    EXPECT_EQ(title.compare(0, Label(500).size(), Label(500)), 0) << "cut, not changed";
    EXPECT_EQ(Label(501), "Hill 214") << "the text ends at the damaged bytes";
    MenuClose(&gScreenMenu);
    // A campaign whose name has lost its end shows the 32 bytes of its name field, never the
    // fields that follow it.
    std::string record(4096, '\0');
    record[0] = 1;
    // The name field is bytes 1 to 32, filled by 5 letters and 27 dots without a terminating zero.
    // The L's start at byte 33, so a read past the field would bring one into the label.
    record.replace(1, 32, "Ridge" + std::string(27, '.'));
    record.replace(33, 40, std::string(40, 'L'));
    ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/campaigns"));
    ASSERT_TRUE(folder.Write("campaigns/ucamp000.dat", record));
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    DrawLoadListPage(2, 0);
    const std::string field = "Ridge" + std::string(27, '.');
    EXPECT_EQ(field.compare(0, Label(500).size(), Label(500)), 0) << Label(500);
    EXPECT_EQ(Label(500).find('L'), std::string::npos) << "nothing of the next field";
    MenuClose(&gScreenMenu);
    // The save lists' rows end inside their panel.
    ASSERT_TRUE(folder.Write("saved games/KfSv000.cmt", title));
    Look("savelists_long_comment", [] {
        const MenuItem* r = MenuFindItem(&gScreenMenu, 2);
        ASSERT_NE(r, nullptr);
        EXPECT_LE(r->x1, 616);
    });
    Press(winsys::VK_ESCAPE);
    EXPECT_FALSE(SaveGameListScreen(false));
}

// Three auto-saves are made: one that works, one with no folder to write to, and one while a PBEM
// password is set. The comment may appear only beside a written game.
TEST_F(SaveListsTest, TheAutoSaveLabelsTheSlotOnlyWhenTheGameIsInIt) {
    AutoSaveGame();
    const std::string cmt = folder.Read("saved games/KfSv000.cmt");
    // The auto-save writes a shorter comment file, 120 bytes instead of the 200 of a named save.
    ASSERT_EQ(cmt.size(), size_t(kAutoSaveCommentSize));
    EXPECT_STREQ(cmt.c_str(), ">> Auto-Saved Game");
    EXPECT_TRUE(winsys::FileExists(winsys::ResolvePath("saved games/KfSv000.dat")));

    testkit::TempGameFolder bare; // no "saved games" folder: the save fails, and says so
    Look("", [] { EXPECT_TRUE(DrawnWord("saved games/KfSv000.dat")); });
    // The first failure is told in a box that waits for a key, so the key must be queued before
    // AutoSaveGame is called.
    Press(winsys::VK_SPACE);
    AutoSaveGame();
    EXPECT_TRUE(bare.Read("saved games/KfSv000.cmt").empty());

    testkit::TempGameFolder secured;
    ASSERT_TRUE(winsys::CreateDirectory(secured.Path() + "/saved games"));
    // The folder exists this time, so it is the password that keeps the game and its comment from
    // being written.
    SetPbemPassword(1, "bravo");
    AutoSaveGame();
    EXPECT_FALSE(winsys::FileExists(winsys::ResolvePath("saved games/KfSv000.dat")));
    EXPECT_FALSE(winsys::FileExists(winsys::ResolvePath("saved games/KfSv000.cmt")));
    gEmail = {};
}

// Without its text file a screen returns at once, with no input queued. The outcome screen then
// counts as Go On, while the campaign screen answers false if leaving was allowed and true if not.
TEST_F(SaveListsTest, TextScreensGoOnWithoutTheirFilesAndPageWithThem) {
    EXPECT_TRUE(ShowScenarioText(1003));
    EXPECT_FALSE(ShowCampaignBattleText(1, 2, 0, "Continue", true));
    EXPECT_TRUE(ShowCampaignBattleText(1, 2, 0, "Continue", false));
    ASSERT_TRUE(folder.Write("scenarios/scendv.txt", std::string("A DECISIVE VICTORY FOR THE DEFENDERS.")));
    Look("savelists_outcome_text", [] { EXPECT_TRUE(DrawnWord("VICTORY")); });
    ClickAt(150, 422); // Go On
    EXPECT_TRUE(ShowScenarioText(1005));
    // Campaign 1 and battle 2 give the letters A and B in the file name, and part 1, the loss,
    // gives "lo".
    ASSERT_TRUE(folder.Write("campaigns/campABlo.txt", std::string("THE LINE BROKE.")));
    Look("savelists_campaign_text", [] {
        EXPECT_TRUE(DrawnWord("BROKE"));
        EXPECT_EQ(Label(3), "Continue");
        EXPECT_EQ(Label(kEscapeId), "Exit");
    });
    // Escape works as the Exit item, so the call returns false although the text was shown.
    Press(winsys::VK_ESCAPE);
    EXPECT_FALSE(ShowCampaignBattleText(1, 2, 1, "Continue", true));
}

} // namespace
