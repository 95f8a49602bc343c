/*
 * Drives the whole editor from the main menu with scripted input and checks the map, the save
 * files and the texts on screen. Then, When, ThenClickUntil and Snapshot queue steps; nothing
 * happens until Run() plays them, and it returns the program's exit code. Checks on the running
 * screen therefore sit inside the lambdas, while code after Run() sees the final state. Each
 * script has to end by leaving the screen and the menu, or Run() would have no reason to return.
 * The steps work on the same globals the editor uses, such as gBlock, gUndoRing and gScenario.
 */
#include "tools/mapeditor/editscreen.h"

#include "tools/mapeditor/editorrun_fixture.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "game/common/scenario.h"
#include "game/files/saveblock.h"
#include "game/map/edittools.h"
#include "game/map/mapgen.h"
#include "game/menus/savelists.h"
#include "tools/mapeditor/mainmenu.h"
#include "tools/mapeditor/selection.h"
#include "tools/mapeditor/undoring.h"

namespace {

using namespace editorrun;
using namespace mapeditor;

constexpr const char* kQuickSaveFile = "maps/kfmap999.dat";
constexpr const char* kQuickSaveComment = "maps/kfmap999.cmt";

// Two ids are needed because the screen has two layouts: item 300 belongs to the tool grid, and
// Mark is present in selection mode, when the grid is not laid out.
bool OnEditScreen() {
    return ActiveItem(300) != nullptr || ActiveItem(kEditMark) != nullptr;
}
// Id 1 is the main menu's alone.
bool OnMainMenu() {
    return ActiveItem(kMenuEditMap) != nullptr;
}

void EnterEditScreen() {
    ThenClickUntil(kMenuEditMap, OnEditScreen);
}

// Button 26 sets the exit flag that ends the edit loop. The click on the menu's exit item waits
// until the main menu is really up.
void QuitToMenuAndExit() {
    ThenClickUntil(26, OnMainMenu);
    When(OnMainMenu, [] { ClickItem(ActiveItem(kMenuExit)); });
}

// Returns a copy, good for reading only. A test that wants to change a hex has to write to gBlock
// itself.
HexRecord Hex(int x, int y) {
    return gBlock[HexIndex(x, y)];
}

// The tables a map file holds, for a comparison after loading.
struct Planes {
    MapImage image;
    int16_t smoke[kHexCount];
    char texts[kMapTextCount][kMapTextLength];
};

// Copies the live tables to the heap. The caller owns the result and must delete it or hand it to
// a smart pointer.
Planes* TakePlanes() {
    auto* p = new Planes;
    StoreMapImage(p->image);
    std::memcpy(p->smoke, gSmoke, sizeof gSmoke);
    std::memcpy(p->texts, gMapText, sizeof gMapText);
    return p;
}

// Compares byte by byte against the live globals, taking the lengths from the live tables. It has
// to run right after the load, before another step changes the map.
void ExpectSamePlanes(const Planes& p) {
    EXPECT_EQ(std::memcmp(p.image.terrain, gTerrain, sizeof gTerrain), 0);
    EXPECT_EQ(std::memcmp(p.image.river, gRiver, sizeof gRiver), 0);
    EXPECT_EQ(std::memcmp(p.image.road, gRoad, sizeof gRoad), 0);
    EXPECT_EQ(std::memcmp(p.image.paved, gPaved, sizeof gPaved), 0);
    EXPECT_EQ(std::memcmp(p.image.field, gField, sizeof gField), 0);
    EXPECT_EQ(std::memcmp(p.image.edge, gEdge, sizeof gEdge), 0);
    EXPECT_EQ(std::memcmp(p.image.terId, gTerId, sizeof gTerId), 0);
    EXPECT_EQ(std::memcmp(p.image.block, gBlock, sizeof gBlock), 0);
    // The loader takes units not in use off the map whole; the map objects from 1000 on come back.
    EXPECT_EQ(std::memcmp(p.image.loc + kObjWreckFirst, gLoc + kObjWreckFirst,
                          sizeof(MapObjectRecord) * (kMapObjectCount - kObjWreckFirst)),
              0);
    EXPECT_EQ(std::memcmp(p.smoke, gSmoke, sizeof gSmoke), 0);
    EXPECT_EQ(std::memcmp(p.texts, gMapText, sizeof gMapText), 0);
    EXPECT_EQ(p.image.width, uint16_t(gMaxX));
    EXPECT_EQ(p.image.height, uint16_t(gMaxY));
}

std::string Comment(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Building the string from c_str() ends it at the first zero byte, so padding after the text
    // in the file does not upset the comparison. A file that cannot be opened gives an empty
    // string.
    return std::string(text.c_str());
}

TEST_F(EditorRun, AToolAppliedThenQuickSavedLoadsBackToTheSamePlanes) {
    // An old file in the slot would satisfy the check below without any save having taken place.
    fs::remove(folder_ / kQuickSaveFile);
    When(OnMainMenu);
    Snapshot("mapeditor_menu");
    EnterEditScreen();
    Snapshot("mapeditor_edit");
    ThenClickUntil(12, [] { return EditScreenState().ed.tool == kToolWater; }); // the water tool
    Then([] { ClickHex(10, 8); });
    Then([] {
        EXPECT_EQ(EditScreenState().ed.tool, kToolWater);
        EXPECT_TRUE(Hex(10, 8).flags & kHexWater);
        // Forgets what was printed before the key is sent, so the wait that follows can only be
        // met by this save's own message.
        ForgetTexts();
        sc::Char('"');
    });
    // Static so that the lambda can use it without a capture.
    static std::unique_ptr<Planes> saved;
    When([] { return Shown("AUTO Saved Map to save slot 999..."); },
         [] {
             // A failed ASSERT returns from this lambda only. The rest of the script still runs
             // and the editor is still closed in the normal way.
             ASSERT_TRUE(FileThere(kQuickSaveFile));
             EXPECT_EQ(Comment(folder_ / kQuickSaveComment), "AUTO-SAVE MAP 999");
             saved.reset(TakePlanes());
             // Another map in memory, then the file read back over it.
             ClearMap();
             // Proves that the water is really gone from memory; otherwise the comparison after
             // loading would pass even if the load did nothing.
             EXPECT_FALSE(Hex(10, 8).flags & kHexWater);
             ASSERT_TRUE(ReadSaveFile(kSaveMap, kQuickSaveSlot, 0, gMapBlockIds));
             ExpectSamePlanes(*saved);
             EXPECT_TRUE(Hex(10, 8).flags & kHexWater);
         });
    Snapshot("mapeditor_saved");
    QuitToMenuAndExit();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Shown(kQuickSaveFailed));
}

TEST_F(EditorRun, TheAutoSaveRunsFiveMinutesAfterEntryAndAgainFiveMinutesLater) {
    static uint32_t entered = 0;
    ThenClickUntil(kMenuEditMap, OnEditScreen);
    Then([] {
        // Takes the screen's own starting time and not the present clock, since the interval is
        // counted from that value.
        entered = EditScreenState().lastAutoSave;
        fs::remove(folder_ / kQuickSaveFile);
        // A quick save of the user's own does not restart the five minutes.
        sc::Char('"');
    });
    When([] { return FileThere(kQuickSaveFile); },
         [] {
             fs::remove(folder_ / kQuickSaveFile);
             // Moves the clock to 2000 ms before the save is due, whatever time has passed
             // already. If 1500 ms have gone by, it advances 300000 - 2000 - 1500 = 296500, which
             // lands at 298000.
             sc::Advance(kAutoSaveIntervalMs - 2000 - (sc::Now() - entered));
         });
    Then([] { EXPECT_FALSE(FileThere(kQuickSaveFile)) << "not before five minutes"; });
    Then([] { sc::Advance(2000); });
    When([] { return FileThere(kQuickSaveFile); },
         [] {
             // The loop stores the time of the automatic save here. It must be at least 300000 ms
             // after entry, with under 2000 ms of tolerance for the passes in between.
             const uint32_t at = EditScreenState().lastAutoSave;
             EXPECT_GE(at - entered, kAutoSaveIntervalMs);
             EXPECT_LT(at - entered, kAutoSaveIntervalMs + 2000);
             EXPECT_EQ(Comment(folder_ / kQuickSaveComment), "AUTO-SAVE MAP 999");
             EXPECT_STREQ(gMapComment, "AUTO-SAVE MAP 999") << "the comment in memory is the auto-save's";
             fs::remove(folder_ / kQuickSaveFile);
             // Stops 3000 ms short of the next save. Had the interval still been counted from
             // entry, it would be long over and the file would reappear at once; the 4000 ms step
             // below then carries the clock past the mark.
             sc::Advance(kAutoSaveIntervalMs - 3000);
         });
    Then([] { EXPECT_FALSE(FileThere(kQuickSaveFile)) << "the clock restarted at the auto-save"; });
    Then([] { sc::Advance(4000); });
    When([] { return FileThere(kQuickSaveFile); });
    QuitToMenuAndExit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(EditorRun, ThePanelCarriesTheEditorsKeysPicturesAndCommandColumn) {
    EnterEditScreen();
    Then([] {
        ASSERT_NE(ActiveItem(10), nullptr);
        EXPECT_EQ(ActiveItem(10)->hotKey, 'b') << "the level 2 hill";
        ASSERT_NE(ActiveItem(121), nullptr);
        EXPECT_EQ(ActiveItem(121)->frame[0], gJungle ? 665 : 660) << "the picture shows whether palms are on";
        const struct {
            // Lists the buttons that are there in any state of the tool layout. Restore and Paste
            // depend on a snapshot or a copy and are checked separately below.
            int16_t id;
            char key;
        } column[] = {{kEditHelp, '?'},        {kEditSnapshot, ':'},     {kEditUndo, '{'},
                      {kEditRedo, '}'},        {kEditLoadMap, 'l'},      {kEditSelect, 'z'},
                      {kEditClearCursor, ' '}, {kEditRemoveDamage, '!'}, {kEditMapGenerator, '\\'},
                      {kEditRandomMap, '='},   {kEditMapLocation, ','},  {kEditQuickSave, '"'}};
        for (const auto& c : column) {
            const MenuItem* item = ActiveItem(c.id);
            ASSERT_NE(item, nullptr) << c.id;
            EXPECT_EQ(item->hotKey, c.key) << c.id;
            EXPECT_EQ(item->x0, 25) << c.id;
        }
        EXPECT_EQ(ActiveItem(kEditRestore), nullptr) << "no snapshot yet";
        // Holds only while gPasteFilled is 0 on entry: the screen sets it on a copy or cut and
        // does not clear it again.
        EXPECT_EQ(ActiveItem(kEditPaste), nullptr) << "nothing copied yet";
        // Switches the tool grid to its other page; the next step waits for item 308, which shows
        // that the page has been laid out.
        sc::Char('n');
    });
    // Page 1 keeps Fill and its range where the game's screen has its generator buttons.
    When([] { return ActiveItem(308) != nullptr; },
         [] {
             EXPECT_NE(ActiveItem(111), nullptr);
             EXPECT_NE(ActiveItem(112), nullptr);
             EXPECT_EQ(ActiveItem(312), nullptr);
             EXPECT_EQ(ActiveItem(313), nullptr);
         });
    Snapshot("mapeditor_page1");
    QuitToMenuAndExit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(EditorRun, AQuickSaveThatCannotBeWrittenSaysSoAndNeverSaysSaved) {
    fs::remove(folder_ / kQuickSaveFile);
    fs::remove(folder_ / kQuickSaveComment);
    // A directory of that name makes opening the file for writing fail, so WriteSaveFile reports
    // failure and QuickSave does not go on to the comment.
    fs::create_directories(folder_ / kQuickSaveFile); // a folder where the file must go
    EnterEditScreen();
    Then([] {
        ForgetTexts();
        sc::Char('"');
    });
    // The writer's own box waits for a key first.
    When([] { return Shown("File save failed!"); }, [] { sc::Char(' '); });
    When([] { return Shown(kQuickSaveFailed); });
    Snapshot("mapeditor_save_failed");
    Then([] {
        EXPECT_FALSE(Shown("AUTO Saved Map to save slot 999..."));
        // The comment file was removed at the start, so finding one here would mean it was written
        // in spite of the failed map.
        EXPECT_FALSE(FileThere(kQuickSaveComment)) << "a slot whose map was not written is not listed";
    });
    QuitToMenuAndExit();
    EXPECT_EQ(Run(), 0);
    // The obstacle is a directory, and it must go so that other tests can write slot 999.
    fs::remove_all(folder_ / kQuickSaveFile);
}

TEST_F(EditorRun, AQuickSaveOntoAFullDiskKeepsTheSlotsOldMapAndCommentWhole) {
    // Unlike Comment, this keeps each byte of the file, so anything added behind the old text
    // would be noticed too.
    const auto read = [](const char* relative) {
        std::ifstream in(folder_ / relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    {
        std::ofstream(folder_ / kQuickSaveFile, std::ios::binary) << "an older map";
        std::ofstream(folder_ / kQuickSaveComment, std::ios::binary) << "AN OLDER MAP";
    }
    // Makes writes to this file name fail as on a full disk, which the ENOSPC text checked below
    // confirms. It has to stay alive until the save has been tried.
    auto full = std::make_unique<testkit::FailingWrites>("kfmap999.dat");
    EnterEditScreen();
    Then([] {
        ForgetTexts();
        sc::Char('"');
    });
    When([] { return Shown("File save failed!"); },
         [] {
             EXPECT_TRUE(Shown("maps/kfmap999.dat"));
             EXPECT_TRUE(Shown(std::strerror(ENOSPC)));
             sc::Char(' ');
         });
    When([] { return Shown(kQuickSaveFailed); });
    // Ends the simulated failure from within the script, after the message has appeared. Capturing
    // by reference works because the variable outlives Run().
    Then([&full] { full.reset(); });
    QuitToMenuAndExit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(read(kQuickSaveFile), "an older map");
    EXPECT_EQ(read(kQuickSaveComment), "AN OLDER MAP") << "the slot keeps the name of the map it holds";
    fs::remove(folder_ / kQuickSaveFile);
    fs::remove(folder_ / kQuickSaveComment);
}

TEST_F(EditorRun, EscapeAtThePromptsChangesNothingAndNumbersAreHeldToTheirRanges) {
    static int16_t pushes = 0;
    EnterEditScreen();
    // The hex height: Escape, then a height above the highest hill and one below the deepest water.
    Then([] {
        // Remembers the ring's position. An unchanged writePos later shows that nothing was
        // pushed, and one push moves it by one slot, from the last slot back to 0.
        pushes = gUndoRing.writePos;
        // Written straight to the table, bypassing the editor, so this starting height does not
        // move the undo ring.
        gBlock[HexIndex(gCursorX, gCursorY)].elevation = 20;
        sc::Char('*');
    });
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    Then([] {
        // The unary plus turns the field into a plain int for the comparison and for the failure
        // message.
        EXPECT_EQ(+Hex(gCursorX, gCursorY).elevation, 20);
        EXPECT_EQ(gUndoRing.writePos, pushes) << "no undo push for a cancelled prompt";
        sc::Char('*');
    });
    Then([] {
        Type("900");
        PressEnter();
    });
    Then([] {
        // 900 is held to 159, the upper limit. The single push shows that an accepted height
        // stores the map once.
        EXPECT_EQ(+Hex(gCursorX, gCursorY).elevation, 159);
        EXPECT_EQ(gUndoRing.writePos, (pushes + 1) % kUndoSlots);
        sc::Char('*');
    });
    Then([] {
        Type("-50");
        PressEnter();
    });
    Then([] { EXPECT_EQ(+Hex(gCursorX, gCursorY).elevation, -3); });
    // The fill range.
    Then(ForgetTexts);
    ThenClickUntil(112, [] { return Shown("New Fill Range: "); });
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    // 5 is the range Enter sets, so the cancelled prompt has left it alone.
    Then([] { EXPECT_EQ(EditScreenState().ed.fillRange, 5); });
    Then(ForgetTexts);
    ThenClickUntil(112, [] { return Shown("New Fill Range: "); });
    Then([] {
        Type("-7");
        PressEnter();
    });
    // A negative number is not a cancel: -7 is accepted and clamped to 0.
    Then([] { EXPECT_EQ(EditScreenState().ed.fillRange, 0); });
    Then(ForgetTexts);
    ThenClickUntil(112, [] { return Shown("New Fill Range: "); });
    Then([] {
        Type("9000");
        PressEnter();
    });
    Then([] { EXPECT_EQ(EditScreenState().ed.fillRange, kMapColumns + kMapRows); });
    // The map location: Escape stores nothing and keeps the location; 300 generates location 250.
    Then([] {
        pushes = gUndoRing.writePos;
        // A known value that differs from the 250 expected later, so both the unchanged and the
        // changed case can be recognised.
        gScenario.location = 12;
        sc::Char(',');
    });
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    Then([] {
        EXPECT_EQ(+gScenario.location, 12);
        EXPECT_EQ(gUndoRing.writePos, pushes);
        sc::Char(',');
    });
    Then([] {
        Type("300");
        PressEnter();
    });
    // 300 is neither 500, which would open the generator, nor within 0 to 250, so it is cut down
    // to 250. The map is stored exactly once for it.
    When([] { return gScenario.location == 250; },
         [] { EXPECT_EQ(gUndoRing.writePos, (pushes + 1) % kUndoSlots); });
    // The city grid asks on the help line's pane; Escape places a grid of one, as 0 and -5 do.
    static std::vector<int16_t> paved;
    ThenClickUntil(300, [] { return ActiveItem(23) != nullptr; }); // the page with the city grid
    // The empty string stands for pressing Escape. The other entries try the lower limit from zero
    // and from below, and the upper limit from above.
    for (const char* typed : {"", "0", "-5", "250"}) {
        Then([] {
            // Taken anew in each round, as is the ring's position, because the undo at the end of
            // a round moves the ring too.
            paved.assign(gPaved, gPaved + kHexCount);
            pushes = gUndoRing.writePos;
            ForgetTexts();
        });
        ThenClickUntil(23,
                       [] { return Shown("Enter how large a city grid you want to place: ", gPanes[4]); });
        // The steps run later, inside Run(), when the loop has ended. Each lambda therefore
        // captures its own copy of the pointer, which stays valid because it points to a string
        // literal.
        Then([typed] {
            if (*typed) {
                Type(typed);
                PressEnter();
            } else {
                sc::Key(winsys::VK_ESCAPE);
            }
        });
        Then([typed] {
            // 250 is cut to 99; Escape, 0 and -5 all end up as 1.
            EXPECT_EQ(EditScreenState().citySize, std::string(typed) == "250" ? 99 : 1) << typed;
            EXPECT_EQ(EditScreenState().ed.tool, 0);
            EXPECT_EQ(gUndoRing.writePos, (pushes + 1) % kUndoSlots);
            EXPECT_FALSE(std::equal(paved.begin(), paved.end(), gPaved)) << "no grid placed for " << typed;
            sc::Char('{'); // undone, so the next grid has ground of its own
        });
        // Waits until the undo has brought the old paving back before the next round records its
        // starting state.
        When([] { return std::equal(paved.begin(), paved.end(), gPaved); });
    }
    QuitToMenuAndExit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(EditorRun, UndoRedoSnapshotAndPasteByTheirKeysAndButtons) {
    EnterEditScreen();
    // Restore and Paste answer no key before a snapshot or a copy exists.
    Then([] {
        // The two keys belong to buttons that have not been added yet, so no message or question
        // may appear.
        ForgetTexts();
        sc::Char('@');
    });
    Then([] { sc::Char('~'); });
    Then([] {
        EXPECT_FALSE(Shown("Restoring User Snapshot of Map"));
        EXPECT_FALSE(Shown("Paste here?"));
        EXPECT_EQ(ActiveItem(kEditRestore), nullptr);
        EXPECT_EQ(ActiveItem(kEditPaste), nullptr);
    });
    ThenClickUntil(12, [] { return EditScreenState().ed.tool == kToolWater; });
    Then([] { ClickHex(10, 8); });
    Then([] {
        ASSERT_TRUE(Hex(10, 8).flags & kHexWater);
        sc::Char('{');
    });
    // Each step shows its point for half a second before the map changes.
    When([] { return !(Hex(10, 8).flags & kHexWater); }, [] { sc::Char('}'); }); // the map before the click
    // The snapshot is taken with water at 10,8 and before the paste. The last step depends on
    // this: restoring must keep 10,8 and remove the pasted copy.
    When([] { return (Hex(10, 8).flags & kHexWater) != 0; }, [] { sc::Char(':'); }); // the click's map again
    When([] { return ActiveItem(kEditRestore) != nullptr; });
    // A block with the water hex in it copied and pasted lower down.
    // The text buttons below the grid lie under the overview on a 640 x 480 screen: their keys.
    Then([] { sc::Char('z'); });
    When([] { return ActiveItem(kEditMark) != nullptr; });
    // The click moves the cursor, and Mark then takes the cursor's hex as the anchor. Set does the
    // same for the opposite corner, giving a zone from 9,8 to 11,10.
    Then([] { ClickHex(9, 8); });
    ThenClickUntil(kEditMark, [] { return gMapSelection.anchorX == 9 && gMapSelection.anchorY == 8; });
    Then([] { ClickHex(11, 10); });
    ThenClickUntil(kEditSet, [] { return gMapSelection.zoneSet == 1; });
    Snapshot("mapeditor_selection");
    ThenClickUntil(kEditCopy, [] { return gPasteFilled == 1; });
    // The click puts the cursor on 12,10, the hex at which Paste will ask. COPY has dropped the
    // tool, so no terrain tool is active.
    When([] { return ActiveItem(kEditPaste) != nullptr; }, [] { ClickHex(12, 10); });
    Then([] {
        ForgetTexts();
        sc::Char('~');
    });
    When([] { return Shown("Paste here?"); }, [] { sc::Char('y'); });
    // Pasted where asked (the block's top row and the cursor's are both even), the marks gone after.
    When([] { return (Hex(13, 10).flags & kHexWater) && Hex(13, 10).displayMark == 0; },
         [] {
             ForgetTexts();
             sc::Char('@');
         });
    // The snapshot was taken before the paste.
    When([] { return Shown("Restoring User Snapshot of Map") && !(Hex(13, 10).flags & kHexWater); },
         [] { EXPECT_TRUE(Hex(10, 8).flags & kHexWater); });
    QuitToMenuAndExit();
    EXPECT_EQ(Run(), 0);
}

} // namespace
