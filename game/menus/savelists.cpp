// The save and load list screens. The five save lists share one screen that a small table of
// differences drives; the map load list, the scenario list and the opening menu's page stand apart.
#include "game/menus/savelists.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/battleui/passwords.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/nations.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/prefs.h"
#include "game/files/saveblock.h"
#include "game/forces/formations.h"
#include "game/forces/typetables.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "game/shell/writefail.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

namespace {

// The first two rows and the last are fixed; the rest take one picture from each of the three
// ranges, stepped so that neighbouring rows differ.
struct DecorationTable {
    int32_t rows[kDecorationCount][3];
    constexpr DecorationTable() : rows{} {
        for (int i = 0; i < kDecorationCount; ++i) {
            // Steps of 7, 11 and 13 share no factor with 75, so within a column a computed picture
            // comes back only after 75 rows, and each column stays in its own range of 75 numbers.
            // Row 2 becomes 11225, 11308 and 11387.
            rows[i][0] = 11211 + (i * 7) % 75;
            rows[i][1] = 11286 + (i * 11) % 75;
            rows[i][2] = 11361 + (i * 13) % 75;
        }
        // The fixed rows overwrite what the loop put there, so they have to come after it. Index
        // 92 is the last row and needs a kDecorationCount of at least 93.
        rows[0][0] = 1, rows[0][1] = 11286, rows[0][2] = 11361;
        rows[1][0] = 11362, rows[1][1] = 11211, rows[1][2] = 11287;
        rows[92][0] = 11483, rows[92][1] = 11484, rows[92][2] = 11485;
    }
};
constexpr DecorationTable kDecorations;

} // namespace

// Copies the computed table element by element into a plain array. The list below is written out
// for rows 0 to 92: a larger kDecorationCount would leave the added rows zero, a smaller one would
// not compile.
const int32_t kDecorationPictures[kDecorationCount][3] = {
#define R(i)                                                                                                 \
    { kDecorations.rows[i][0], kDecorations.rows[i][1], kDecorations.rows[i][2] }
#define R10(i) R(i), R(i + 1), R(i + 2), R(i + 3), R(i + 4), R(i + 5), R(i + 6), R(i + 7), R(i + 8), R(i + 9)
    R10(0), R10(10), R10(20), R10(30), R10(40), R10(50), R10(60), R10(70), R10(80), R(90), R(91), R(92),
#undef R10
#undef R
};

namespace {

// Menu ids of the rows: kRowId plus the row on the page, so 2 to 26 with 25 rows. They must stay
// below kPrevious, since the loops tell a row from a button by its id alone.
constexpr int16_t kRowId = 2;
constexpr int16_t kPrevious = 100, kNext = 101, kLoad = 800, kScenarioRow = 500;
// Rows to a page. The last page of a list starts at its slot count less this number, so last pages
// at 975 and 225 mean slots up to 999 and 249.
constexpr int kRows = 25;

// Offset of the centred layout, refreshed by CentreLayoutPanes. Panes, pictures and text file
// boxes are placed with it added; PrintAt and the menu calls take layout coordinates without it.
int32_t gOx = 0, gOy = 0;

void CopyText(char (&to)[kCommentSize], const char* from) {
    std::snprintf(to, sizeof to, "%s", from);
}

// ---- block lists ----

void ListWith(BlockIdList& ids, const uint32_t* base, std::initializer_list<uint32_t> more) {
    // Copies a full BlockIdList whatever the number of ids in use, so base has to be that large.
    // The additions go into the copy and the shared default list stays as it is.
    std::memcpy(ids, base, sizeof ids);
    for (uint32_t id : more)
        AddBlockId(id, ids);
}

// ---- the save list family ----

enum SaveList { kListGames, kListPbem, kListMaps, kListScenarios, kListTournaments };

struct SaveListSpec {
    const char* title;
    int16_t titleX;
    int16_t kind;
    int16_t lastFirst; // the last first slot a page may start at
    const char* prompt;
    int16_t menuX, menuY;
    int16_t previousX, nextX, exitX;
    bool tiled; // the tiled background on opening and closing
};

// Indexed by SaveList, so the order of the entries must follow the enum.
const SaveListSpec kSaveLists[5] = {
    {"SAVE GAME LIST", 396, kSaveGame, 975, "INPUT A NAME FOR YOUR SAVE FILE\n", 170, 90, 333, 470, 95,
     false},
    {"PBEM GAME LIST", 396, kSavePbemGame, 225, "INPUT A NAME FOR YOUR SAVE FILE\n", 170, 90, 333, 470, 95,
     false},
    {"SAVE MAP LIST", 400, kSaveMap, 975, "INPUT A NAME FOR YOUR MAP FILE\n", 170, 90, 333, 470, 95, false},
    {"SCENARIO SAVE LIST", 380, kSaveScenario, 975, "INPUT A NAME FOR YOUR SCENARIO\n", 333, 54, 333, 196,
     470, true},
    {"TOURNAMENT SCENARIO SAVE LIST", 320, kSaveTournament, 975, "INPUT A NAME FOR YOUR SCENARIO\n", 333, 54,
     333, 196, 470, true},
};

// The slot's comment into its buffer; returns the buffer.
const char* ReadListComment(SaveList list, int16_t slot) {
    // Games and PBEM games share gSaveComment, so the returned text lasts until the next read.
    // Callers use or copy it before they ask for another slot.
    switch (list) {
    case kListGames:
    case kListPbem:
        ReadSaveComment(slot, list == kListPbem);
        return gSaveComment;
    case kListMaps:
        ReadMapComment(slot);
        return gMapComment;
    case kListScenarios:
        ReadScenarioComment(slot);
        return gScenarioComment;
    default:
        ReadTournamentComment(slot);
        return gTournamentComment;
    }
}

void DrawDecoration(int row) {
    if (row < 0 || row >= kDecorationCount) return;
    ShowPicture(kDecorationPictures[row][0], int16_t(gOx + 80), int16_t(gOy + 130));
    ShowPicture(kDecorationPictures[row][1], int16_t(gOx + 80), int16_t(gOy + 225));
    ShowPicture(kDecorationPictures[row][2], int16_t(gOx + 80), int16_t(gOy + 320));
}

// A row's text as far as it fits the row column: the save lists' column ends at the panel's right
// edge, the opening menu's before the description box.
constexpr int kRowTextWidth = 264;
constexpr int kLoadRowTextWidth = 188;

// First step of a redraw in the save, map and scenario lists. It refreshes gOx and gOy and leaves
// pane 5, font 4 and ink 13 set for the titles and rows that follow; the caller opens the menu
// afterwards.
void DrawScreenBase() {
    CentreLayoutPanes(gOx, gOy);
    // The centred layout puts the help line back at its layout place; it belongs in the strip of
    // the list's background, also on the pass that redraws.
    SetHelpLineArea(gOx + 66, gOy + 9, gOx + 454, gOy + 24);
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("BATTLE.SHP");
    // The screen's own background, whatever the screen before it left.
    if (gPanes[5]) gfx::FillPane(gPanes[5], 0);
    DrawGraphicsFile("BIGLCD.SHP");
    gCurrentPane = 5;
    gTextBackground = -1;
    UseFontIfLoaded(gKfFont4);
    SetTextInk(13);
}

// Builds the page and its menu anew. It reads a comment for each of the 25 rows, hence the
// hourglass, and RunSaveList therefore calls it only when redraw is set.
void DrawSaveList(SaveList list, int16_t first, int decoration) {
    const SaveListSpec& spec = kSaveLists[list];
    DrawScreenBase();
    ClearHelpTexts();
    MenuOpen(&gScreenMenu, spec.menuX, spec.menuY, -1, "");
    PrintAt(spec.titleX, 45, "%s", spec.title);
    SetPointer(0, kPointerHourglass);
    for (int r = 0; r < kRows; ++r) {
        const int16_t slot = int16_t(first + r);
        const std::string text = FitTextToWidth(ReadListComment(list, slot), kRowTextWidth);
        // The id carries the row and not the slot; RunSaveList adds first back. The name goes
        // through %s because a player may have typed a percent sign. The test for empty comes
        // after the fitting, so a comment of which nothing is left also reads as empty.
        MenuAddTextAt(int16_t(kRowId + r), 333, int16_t(70 + 14 * r), &gScreenMenu, "%s",
                      text.empty() ? "-- Empty --" : text.c_str());
        PrintAt(300, int16_t(70 + 14 * r), "%3.3d", int(slot));
    }
    SetPointer(0, kPointerArrow);
    if (first > 0) MenuAddTextAt(kPrevious, spec.previousX, 423, &gScreenMenu, "PREVIOUS");
    if (first < spec.lastFirst) MenuAddTextAt(kNext, spec.nextX, 423, &gScreenMenu, "NEXT");
    MenuAddTextAt(kEscapeId, spec.exitX, 423, &gScreenMenu, "EXIT");
    DrawDecoration(decoration);
    PresentFrame();
}

// The name line's starting text for a chosen slot.
void StartingName(SaveList list, int16_t slot, char (&name)[kCommentSize]) {
    const char* comment = ReadListComment(list, slot);
    CopyText(name, comment);
    if (list == kListGames || list == kListPbem) {
        char generated[kCommentSize];
        DefaultSaveComment(generated, sizeof generated, gSpecialBattle != 0 ? "(S)" : "");
        // A comment that ends in the mark was generated and not typed, so it is replaced by one
        // for the present turn and date; a name without the mark at its end is kept. Testing n
        // first keeps name[n - 1] inside the buffer for an empty slot.
        const size_t n = std::strlen(name);
        if (n == 0 || name[n - 1] == kGeneratedCommentMark) CopyText(name, generated);
    } else if (list == kListMaps && !name[0]) {
        // An unnamed map is offered a name from its slot, slot 7 giving "Map 7". An unnamed
        // scenario or tournament starts from an empty line instead.
        std::snprintf(name, sizeof name, "Map %d", int(slot));
    }
    if (std::strlen(name) > 34) name[34] = 0;
}

// The player's name for the slot; empty when he gave none (Escape or all erased).
void EnterName(const SaveListSpec& spec, char (&name)[kCommentSize]) {
    PrintAt(73, 70, "%s", spec.prompt);
    const int pane = OpenTempPane(gOx + 50, gOy + 90, gOx + 270, gOy + 120);
    // Without a pane no name can be asked for; the empty name makes RunSaveList save nothing and
    // show the list again.
    if (pane < 0) {
        name[0] = 0;
        return;
    }
    gfx::FillPane(gPanes[pane], 15);
    const int16_t saved = gCurrentPane;
    gCurrentPane = int16_t(pane);
    // A key left from the menu must not be taken as the first one of the line.
    gKeyCode = 0;
    InputLine(pane, name, false, 33, 10, 10, nullptr);
    gCurrentPane = saved;
    CloseTempPane(pane);
}

void ShowTourneySaved() {
    if (gfx::Pane* p = PaneByNumber(4)) gfx::FillPane(p, 12);
    const int16_t saved = gCurrentPane;
    gCurrentPane = 4;
    PrintAt(16, 1, "Tourney Saved OK!");
    gCurrentPane = saved;
    PresentFrame();
    Delay(2);
}

// Saves into the slot; true when it succeeded (the comment then goes beside it).
bool SaveIntoSlot(SaveList list, int16_t slot, const char (&name)[kCommentSize]) {
    BlockIdList ids;
    switch (list) {
    case kListGames:
        gPbemSlot = slot;
        // LoadSavedGameSlot and AutoSaveGame name the same blocks 48, 49 and 50. A change here has
        // to be made there too, or files would be read with another list than they were written
        // with.
        ListWith(ids, gDefaultBlockIds, {48, 49, 50});
        // The comment is written after the game file, so a failed write leaves the slot's old
        // comment in place. The other lists follow the same order.
        if (!WriteSaveFile(kSaveGame, slot, 0, ids)) return false;
        CopyText(gSaveComment, name);
        WriteSaveComment(slot, false);
        return true;
    case kListPbem:
        gPbemSlot = slot;
        UpdatePbemSecurityState(slot, 0, 0, 0, -1);
        ListWith(ids, gDefaultBlockIds, {48, 49, 50, 55, 58});
        if (!WriteSaveFile(kSavePbemGame, slot, 0, ids)) return false;
        CopyText(gSaveComment, name);
        WriteSaveComment(slot, true);
        return true;
    case kListMaps:
        if (!WriteSaveFile(kSaveMap, slot, 0, gMapBlockIds)) return false;
        CopyText(gMapComment, name);
        WriteMapComment(slot);
        return true;
    case kListScenarios:
        if (!WriteSaveFile(kSaveScenario, slot, 0, nullptr)) return false;
        CopyText(gScenarioComment, name);
        WriteScenarioComment(slot);
        return true;
    default:
        // A tournament goes through the password screen first. False from that screen saves
        // nothing, and RunSaveList goes back to the list.
        if (!SetPlayer2PasswordScreen(0)) return false;
        if (!WriteSaveFile(kSaveTournament, slot, 0, nullptr)) {
            DrawTiledBackground(0);
            return false;
        }
        CopyText(gTournamentComment, name);
        WriteTournamentComment(slot);
        ShowTourneySaved();
        return true;
    }
}

// Runs one of the five lists until a save succeeds or the player leaves, and returns true only for
// a save. Input is polled on every pass, but the page is drawn again only when redraw is set.
bool RunSaveList(SaveList list) {
    const KeptTextSettings keptText;
    const SaveListSpec& spec = kSaveLists[list];
    CentreLayoutPanes(gOx, gOy);
    ReseedFromClock();
    int decoration = RandomBelow(kDecorationCount);
    StopPaletteCycle();
    // The click that opened this screen must not count as a click on a row.
    ClearMouseButtons();
    if (spec.tiled) DrawTiledBackground(0);
    int16_t first = 0;
    bool redraw = true, saved = false;
    for (;;) {
        SetHelpLineArea(gOx + 66, gOy + 9, gOx + 454, gOy + 24);
        ServeMessageQueue();
        if (redraw) {
            DrawSaveList(list, first, decoration);
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == kEscapeId) break;
        if (id == kPrevious || id == kNext) {
            // Moves by a whole page and then clamps: from 975 NEXT would give 1000 and is pulled
            // back to 975, and the PBEM list stops at 225 in the same way.
            first = int16_t(id == kPrevious ? first - kRows : first + kRows);
            if (first < 0) first = 0;
            if (first > spec.lastFirst) first = spec.lastFirst;
            decoration = RandomBelow(kDecorationCount);
            redraw = true;
        } else if (id >= kRowId && id < kRowId + kRows) {
            // Turns the row back into a slot: on the page that starts at 50, id 5 is row 3 and
            // slot 53.
            const int16_t slot = int16_t(first + id - kRowId);
            char name[kCommentSize];
            StartingName(list, slot, name);
            EnterName(spec, name);
            // Leaves the loop after a good save. Without a name, or when the save failed, the page
            // is drawn again, since the prompt and the entry pane have been drawn over it.
            if (name[0] && SaveIntoSlot(list, slot, name)) {
                saved = true;
                break;
            }
            redraw = true;
        } else if (id != -1) {
            redraw = true;
        }
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    if (spec.tiled) DrawTiledBackground(0);
    return saved;
}

// ---- the paged text screens ----

constexpr int kMaxTextPages = 30;

// Pages a text file into a box with back and forward arrows and a go button; Escape leaves.
struct TextPagerSpec {
    const char* file;
    int16_t x0, y0, x1, y1; // the text box, layout coordinates
    int16_t menuX, menuY;
    int16_t goX, goY;
    const char* goLabel;
    bool allowExit;
    int16_t exitX, exitY;
    bool campaignFrames;
    int32_t media; // -1 none
};

// Returns true for the go button and false for an exit. The start of a page is known once the page
// before it has been drawn, so pages are reached one after another and the starts are kept for
// going back.
bool RunTextPager(const TextPagerSpec& spec) {
    const KeptTextSettings keptText;
    int32_t starts[kMaxTextPages] = {0};
    int page = 0;
    bool redraw = true, first = true;
    bool result = false;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            CentreLayoutPanes(gOx, gOy);
            MenuSetActive(&gScreenMenu);
            DrawGraphicsFile("biglcd.shp");
            LoadShapeFile("battle.shp");
            if (spec.campaignFrames) {
                DrawShapeFrame(gPanes[5], gScreenShapes, 287, 0, 0);
                DrawShapeFrame(gPanes[5], gScreenShapes, 286, 50, 30);
            }
            // Opened on the first draw and not on later redraws, so turning a page does not start
            // it again; it is closed once after the loop under the same media test.
            if (first && spec.media >= 0) OpenBriefingExtra(spec.media, 5003, 1000, 69, 48);
            first = false;
            UseFontIfLoaded(gKfFont4);
            SetTextInk(13);
            gCurrentPane = 5;
            const int32_t next =
                ShowTextFilePage(spec.file, int16_t(gOx + spec.x0), int16_t(gOy + spec.y0),
                                 int16_t(gOx + spec.x1), int16_t(gOy + spec.y1), false, starts[page]);
            MenuOpen(&gScreenMenu, spec.menuX, spec.menuY, -1, "");
            if (page > 0) MenuAddImageButton(&gScreenMenu, 1, 590, 430, gScreenShapes, 0, 0);
            // An offset below zero or at the end of the file means there is no further page. The
            // page limit keeps the write to starts[page + 1] inside the array: page 29 gets no
            // forward button.
            if (next >= 0 && next < kTextFileEnd && page + 1 < kMaxTextPages) {
                MenuAddImageButton(&gScreenMenu, 2, 590, 450, gScreenShapes, 1, 0);
                starts[page + 1] = next;
            }
            MenuAddTextAt(3, spec.goX, spec.goY, &gScreenMenu, "%s", spec.goLabel);
            if (spec.allowExit) MenuAddTextAt(kEscapeId, spec.exitX, spec.exitY, &gScreenMenu, "Exit");
            PresentFrame();
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == 1 && page > 0) {
            --page;
            redraw = true;
        } else if (id == 2 && page + 1 < kMaxTextPages) {
            ++page;
            redraw = true;
        } else if (id == 3) {
            result = true;
            break;
        } else if (id == kEscapeId) {
            break;
        }
        PresentFrame();
    }
    if (spec.media >= 0) CloseBriefingExtra();
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    return result;
}

// Reads one byte, which is enough to tell text from nothing. A missing file, one that cannot be
// opened and an empty one give false. The byte is kept as an int so that a byte of 255 is not
// taken for EOF.
bool TextFileHasText(const char* path) {
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    const int c = std::fgetc(f);
    std::fclose(f);
    return c != EOF;
}

} // namespace

// Turn 3 with suffix "(S)" in month 6 of year 43 reads "T3(S), xxx vs yyy, 6/1943" plus the mark,
// the names being cut or padded to three characters and the year counted from 1900. The mark has
// to be the last character, because StartingName looks for it there; a buffer too small would cut
// it off.
void DefaultSaveComment(char* buffer, size_t size, const char* suffix) {
    if (!buffer || size == 0) return;
    const int n0 = gScenario.nation[0], n1 = gScenario.nation[1];
    std::snprintf(buffer, size, "T%d%s, %3.3s vs %3.3s, %d/%d%c", int(gScenario.turn), suffix ? suffix : "",
                  n0 < 100 ? gNationName[n0] : "", n1 < 100 ? gNationName[n1] : "", int(gScenario.month),
                  int(gScenario.year) + 1900, kGeneratedCommentMark);
}

// ---- the screens ----

bool SaveGameListScreen(bool pbem) {
    return RunSaveList(pbem ? kListPbem : kListGames);
}
bool SaveMapListScreen() {
    return RunSaveList(kListMaps);
}
bool SaveScenarioListScreen() {
    return RunSaveList(kListScenarios);
}
bool SaveTournamentListScreen() {
    return RunSaveList(kListTournaments);
}

namespace {

// The small framed failure box: one line for up to a second, or with a second line until a key.
void FailureBox(const char* text, const char* keyLine) {
    // Takes its own offset rather than gOx and gOy, because ShowLoadFailureBox can be called when
    // no list has set them.
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    const int h = keyLine ? 28 : 14;
    const int pane = OpenTempPane(ox + 190, oy + 41, ox + 450, oy + 41 + h);
    if (pane < 0) return;
    FramePane(pane, 15, 14);
    const int16_t saved = gCurrentPane;
    gCurrentPane = int16_t(pane);
    PrintCentred(1, 1, 260, 13, "%s", text);
    if (keyLine) PrintCentred(1, 14, 260, 26, "%s", keyLine);
    gCurrentPane = saved;
    RefreshScreen();
    if (keyLine) {
        PresentFrame();
        WaitForKeyOrClick();
        // The key that closed the box must not act on the screen behind it.
        gKeyCode = 0;
    } else {
        DelayUntilInput(1000);
    }
    CloseTempPane(pane);
}

} // namespace

// Why a map slot did not load: nothing is saved in it, or its file is damaged or cut short.
static std::string MapLoadFailureText(int16_t slot) {
    char path[64] = "";
    BuildSaveFileName(path, sizeof path, kSaveMap, slot, 0);
    char text[80];
    // A negative size means there is no file for the slot. A file that exists here has already
    // failed to load, so it is called damaged.
    if (GetDataFileSize(path) < 0)
        std::snprintf(text, sizeof text, "Map slot %3.3d is empty: no map loaded\n", int(slot));
    else
        std::snprintf(text, sizeof text, "Map %3.3d is damaged: it was not loaded\n", int(slot));
    return text;
}

// Returns true when a map was read. The result is false both for Exit and for a map that would not
// load, and exited tells the two apart; it may be null when the caller does not need that.
// Choosing a row ends the screen even when the load failed, unlike in the save lists.
bool LoadMapListScreen(bool* exited) {
    const KeptTextSettings keptText;
    if (exited) *exited = false;
    CentreLayoutPanes(gOx, gOy);
    ReseedFromClock();
    int decoration = RandomBelow(kDecorationCount);
    StopPaletteCycle();
    ClearMouseButtons();
    int16_t first = 0;
    bool redraw = true, loaded = false;
    for (;;) {
        SetHelpLineArea(gOx + 66, gOy + 9, gOx + 454, gOy + 24);
        ServeMessageQueue();
        if (redraw) {
            DrawScreenBase();
            ClearHelpTexts();
            MenuOpen(&gScreenMenu, 170, 90, -1, "");
            PrintAt(400, 45, "LOAD MAP LIST ");
            SetPointer(0, kPointerHourglass);
            for (int r = 0; r < kRows; ++r) {
                ReadMapComment(int16_t(first + r));
                const std::string text = FitTextToWidth(gMapComment, kRowTextWidth);
                MenuAddTextAt(int16_t(kRowId + r), 333, int16_t(70 + 14 * r), &gScreenMenu, "%s",
                              text.empty() ? "-- Empty --" : text.c_str());
                PrintAt(300, int16_t(70 + 14 * r), "%3.3d", first + r);
            }
            SetPointer(0, kPointerArrow);
            if (first > 0) MenuAddTextAt(kPrevious, 333, 423, &gScreenMenu, "Previous");
            if (first < 975) MenuAddTextAt(kNext, 470, 423, &gScreenMenu, "Next");
            MenuAddTextAt(kEscapeId, 110, 423, &gScreenMenu, "Exit");
            DrawDecoration(decoration);
            PresentFrame();
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == kEscapeId) {
            if (exited) *exited = true;
            break;
        }
        if (id == kPrevious || id == kNext) {
            first = int16_t(id == kPrevious ? (first >= kRows ? first - kRows : 0)
                                            : (first < 975 ? first + kRows : 975));
            decoration = RandomBelow(kDecorationCount);
            redraw = true;
        } else if (id >= kRowId && id < kRowId + kRows) {
            const int16_t slot = int16_t(first + id - kRowId);
            loaded = ReadSaveFile(kSaveMap, slot, 0, gMapBlockIds);
            // The map in memory stays as it was; the player is told why until he has read it, or
            // he would take the unchanged map for the one he picked.
            if (!loaded) FailureBox(MapLoadFailureText(slot).c_str(), "Press a key to go on.");
            break;
        } else if (id != -1) {
            redraw = true;
        }
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    return loaded;
}

// Choosing a row selects it and shows its text; loading is a second step. selected is a slot
// number, offset the place in its text from which the page is shown. slot stays -1 unless the
// scenario was read.
bool ScenarioListScreen(int16_t& slot) {
    const KeptTextSettings keptText;
    slot = -1;
    DrawTiledBackground(0);
    int16_t selected = -1, first = 0;
    int32_t offset = 0, nextOffset = kTextFileEnd;
    bool redraw = true, result = false;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            DrawScreenBase();
            ClearHelpTexts();
            MenuOpen(&gScreenMenu, 333, 54, -1, "");
            PrintAt(400, 45, "SCENARIO LIST");
            SetPointer(0, kPointerHourglass);
            for (int r = 0; r < kRows; ++r) {
                ReadScenarioComment(int16_t(first + r));
                const std::string text = FitTextToWidth(gScenarioComment, kRowTextWidth);
                MenuAddTextAt(int16_t(kScenarioRow + r), 333, int16_t(60 + 14 * r), &gScreenMenu, "%s",
                              text.empty() ? "-- Empty --" : text.c_str());
                PrintAt(300, int16_t(60 + 14 * r), "%3.3d", first + r);
            }
            SetPointer(0, kPointerArrow);
            nextOffset = kTextFileEnd;
            if (selected >= 0) {
                // The row of the selected slot: with first at 25 and slot 30 selected the id is
                // 505. This holds because turning the page drops the selection, so a selected slot
                // lies on the page shown.
                const int16_t id = int16_t(kScenarioRow + selected - first);
                MenuSetItemState(&gScreenMenu, id, kItemPressed);
                MenuSetItemSelected(&gScreenMenu, id, 1);
                MenuSetItemDrawHook(&gScreenMenu, id, UseSelectedRowColours);
                MenuRedrawItem(&gScreenMenu, id, 0);
                char text[64];
                std::snprintf(text, sizeof text, "scenarios/kfscn%3.3d.txt", int(selected));
                nextOffset = ShowTextFilePage(text, int16_t(gOx + 50), int16_t(gOy + 70), int16_t(gOx + 250),
                                              int16_t(gOy + 355), false, offset);
                // BEGINNING appears on the last page of a text longer than one page, MORE on those
                // before it, so at most one of the two is shown.
                if (offset > 0 && nextOffset == kTextFileEnd) {
                    MenuAddTextAt(kPagerBeginning, 168, 350, &gScreenMenu, "BEGINNING");
                    SetHelpText(kPagerBeginning, "Show text from the start");
                }
                if (nextOffset >= 0 && nextOffset < kTextFileEnd) {
                    MenuAddTextAt(kPagerMore, 42, 350, &gScreenMenu, "MORE");
                    SetHelpText(kPagerMore, "Show more text");
                }
            }
            if (first > 0) MenuAddTextAt(kPrevious, 333, 413, &gScreenMenu, "PREVIOUS");
            if (first < 975) MenuAddTextAt(kNext, 196, 413, &gScreenMenu, "NEXT");
            MenuAddTextAt(kEscapeId, 470, 413, &gScreenMenu, "EXIT");
            MenuAddTextAt(kLoad, 59, 413, &gScreenMenu, "LOAD");
            PresentFrame();
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == -1) {
            PresentFrame();
            continue;
        }
        redraw = true;
        if (id >= kScenarioRow && id < kScenarioRow + kRows) {
            selected = int16_t(first + id - kScenarioRow);
            offset = 0;
        } else if (id == kPagerBeginning) {
            offset = 0;
        } else if (id == kPagerMore) {
            if (nextOffset >= 0 && nextOffset < kTextFileEnd) offset = nextOffset;
        } else if (id == kPrevious || id == kNext) {
            first = int16_t(id == kPrevious ? (first >= kRows ? first - kRows : 0)
                                            : (first < 975 ? first + kRows : 975));
            // The selected row may no longer be on the page, so it is dropped; keeping it would
            // give an id outside the rows at the next draw.
            selected = -1;
        } else if ((id == kLoad && selected >= 0) || id == kEscapeId) {
            // EXIT with nothing selected leaves with slot at -1. EXIT with a selected row tries to
            // load it just as LOAD does, so leaving this way can still return true. LOAD without a
            // selection does nothing but redraw.
            if (selected < 0) break;
            if (ReadSaveFile(kSaveScenario, selected, 0, nullptr)) {
                slot = selected;
                result = true;
                break;
            }
            ShowLoadFailureBox();
            // After LOAD the list stays with the selection kept; EXIT leaves all the same, or a
            // scenario that cannot be read would hold the player in the list for good.
            if (id == kEscapeId) break;
        }
        PresentFrame();
    }
    ClearMouseButtons();
    MenuClose(&gScreenMenu);
    DrawTiledBackground(0);
    PresentFrame();
    return result;
}

// Draws one page of the opening menu's list into a menu that the caller has already opened: rows
// get the ids 500 to 524, the page buttons 600 and 601, and the caller acts on them. list runs
// from 0 to 4; other values draw nothing.
void DrawLoadListPage(int16_t list, int16_t first) {
    static const char* const kTitles[5] = {"LOAD GAME LIST", "SCENARIO LIST", "CAMPAIGN LIST",
                                           "PBEM GAME LIST", "TOURNAMENT SCENARIO LIST"};
    if (list < 0 || list > 4 || first < 0) return;
    const uint8_t ink = gTextColourMaps[0][9];
    SetTextInk(77);
    PrintAt(int16_t(list == 1 ? 160 : 155), 50, "%s", kTitles[list]);
    SetTextInk(ink);
    SetPointer(0, kPointerHourglass);
    // A text from a file is cut at the description column, and one with nothing printable reads as
    // an empty one; the list's own labels fit as they are.
    auto row = [](const char* comment, const char* empty) {
        const std::string shown = FitTextToWidth(comment, kLoadRowTextWidth);
        return shown.empty() ? std::string(empty) : shown;
    };
    for (int r = 0; r < kRows; ++r) {
        const int16_t slot = int16_t(first + r);
        // The PBEM list ends at its own slot count, so its page can stop before 25 rows.
        if (list == 3 && slot >= kPbemSlots) break;
        std::string text;
        switch (list) {
        case 0:
            ReadSaveComment(slot, false);
            text = row(gSaveComment, "-- Empty Save Game --");
            break;
        case 1:
            ReadScenarioComment(slot);
            text = row(gScenarioComment, "-- Empty Scenario --");
            break;
        case 2: {
            // Clears the shared image for each slot, so a missing file reads as an empty campaign
            // and not as the one read for the row before. After the page is drawn the image holds
            // the last slot read.
            std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
            if (FILE* f = winsys::OpenFile(CommentPath("campaigns/ucamp%3.3d.dat", slot), "rb")) {
                const size_t n = std::fread(gUserCampaignImage, 1, sizeof gUserCampaignImage, f);
                (void)n;
                std::fclose(f);
            }
            // The name is the record's 32-byte field at its second byte; a name without its end
            // (a damaged file) stops at the field's end, never in the fields after it.
            constexpr size_t kCampaignNameField = 32;
            char title[kCampaignNameField + 1] = {};
            std::memcpy(title, gUserCampaignImage + 1, kCampaignNameField);
            text = row(title, " ---- Empty campaign ----");
            break;
        }
        case 3:
            ReadSaveComment(slot, true);
            text = row(gSaveComment, "-- Empty PBEM Game --");
            break;
        default:
            ReadTournamentComment(slot);
            // A tournament slot without a comment gets no label; the empty text skips the menu
            // item below and leaves the number alone, so the row cannot be chosen.
            text = FitTextToWidth(gTournamentComment, kLoadRowTextWidth);
            break;
        }
        PrintAt(90, int16_t(66 + 10 * r), "%3.3d", int(slot));
        // A row is drawn in the list's inks whatever scheme the screens before left in the colour
        // maps, and keeps them when it is drawn again.
        UseUpperPaletteListColours();
        if (!text.empty() &&
            MenuAddTextAt(int16_t(500 + r), 125, int16_t(66 + 10 * r), &gScreenMenu, "%s", text.c_str()))
            MenuSetItemDrawHook(&gScreenMenu, int16_t(500 + r), UseUpperPaletteListColours);
        SetTextInk(ink);
    }
    ResetTextColours();
    SetTextInk(ink);
    SetPointer(0, kPointerArrow);
    if (first > 0) {
        MenuAddTextAt(600, 175, 330, &gScreenMenu, "PREVIOUS");
        SetHelpText(600, "Show previous part of list");
    }
    if (first < (list == 3 ? 225 : 975)) {
        MenuAddTextAt(601, 125, 330, &gScreenMenu, "NEXT");
        SetHelpText(601, "Show next part of list");
    }
}

// ---- loading ----

void ShowLoadFailureBox(const char* text) {
    FailureBox(text, nullptr);
}

// Reads a slot; a good file takes its side colours, a bad one shows the failure box.
static bool LoadSlotOrReport(int16_t kind, int16_t slot, const uint32_t* ids) {
    ClearMouseButtons();
    const bool ok = ReadSaveFile(kind, slot, 0, ids);
    if (ok)
        SetSideColours();
    else
        ShowLoadFailureBox();
    ClearMouseButtons();
    return ok;
}

bool LoadSavedGameSlot(int16_t slot, bool pbem) {
    BlockIdList ids;
    if (pbem)
        ListWith(ids, gDefaultBlockIds, {48, 49, 50, 55, 58});
    else
        ListWith(ids, gDefaultBlockIds, {48, 49, 50});
    ReseedFromClock();
    return LoadSlotOrReport(pbem ? kSavePbemGame : kSaveGame, slot, ids);
}

bool LoadScenarioSlot(int16_t slot) {
    return LoadSlotOrReport(kSaveScenario, slot, nullptr);
}

bool LoadTournamentSlot(int16_t slot) {
    return LoadSlotOrReport(kSaveTournament, slot, nullptr);
}

// ---- text screens ----

bool ShowScenarioText(int16_t n) {
    static const char* const kFiles[5] = {"scenarios/scendd.txt", "scenarios/scenmd.txt",
                                          "scenarios/scendrw.txt", "scenarios/scenmv.txt",
                                          "scenarios/scendv.txt"};
    // A number without a text counts as read, so the caller goes on.
    if (n < 1001 || n > 1005) return true;
    const char* file = kFiles[n - 1001];
    // A missing text does not hold up the battle report.
    if (!TextFileHasText(file)) return true;
    TextPagerSpec spec{file, 40, 80, 600, 450, 110, 330, 150, 422, "Go On", false, 0, 0, false, -1};
    return RunTextPager(spec);
}

bool ShowCampaignBattleText(int16_t campaign, int16_t battle, int16_t part, const char* goLabel,
                            bool allowExit) {
    static const char* const kParts[4] = {"in", "lo", "mv", "dv"};
    // With nothing to show, the result is the one that fits the buttons offered: true, go on, when
    // there is no Exit, and false, the value of an Exit, when there is one. The limits of 26 also
    // keep the letters in the file name between A and Z.
    if (part < 0 || part > 3 || campaign < 1 || campaign > 26 || battle < 1 || battle > 26) return !allowExit;
    char file[64];
    // Campaign 2, battle 3, part 0 gives campaigns/campBCin.txt.
    std::snprintf(file, sizeof file, "campaigns/camp%c%c%s.txt", 'A' + campaign - 1, 'A' + battle - 1,
                  kParts[part]);
    if (!TextFileHasText(file)) return !allowExit;
    const int16_t kind = part == 1 ? 2 : part == 0 ? 0 : 1;
    TextPagerSpec spec{file,      480, 40,  600,  450,
                       110,       330, 294, 422,  goLabel ? goLabel : "",
                       allowExit, 294, 436, true, PickNationMediaNumber(kind)};
    return RunTextPager(spec);
}

int16_t PickNationMediaNumber(int16_t) {
    return RandomBelow(73);
}

// ---- auto-save ----

namespace {
// The turn of the last failed auto-save of a battle whose failure was told in the box (-1: none);
// a lower turn is a later battle.
int gAutoSaveFailureTurn = -1;
} // namespace

// A turn number alone cannot tell a new battle that first fails at or after the turn of the last
// failure. With a failure told on turn 5, a first failure on turn 8 of another battle would go to
// the bar unless this was called between them.
void ForgetToldAutoSaveFailure() {
    gAutoSaveFailureTurn = -1;
}

// Saves into game slot 0 and returns the text for the message bar. The text is empty after a good
// save, when a PBEM password rules out saving, and also when the failure was already told in the
// box, so empty does not mean saved.
std::string AutoSaveGame() {
    if (AnyPbemPassword()) return {};
    // Zeroed, because the write below takes kAutoSaveCommentSize bytes whatever the length of the
    // text, and the rest must not be stray memory.
    char comment[kCommentSize] = {};
    std::snprintf(comment, kAutoSaveCommentSize, ">> Auto-Saved Game");
    BlockIdList ids;
    ListWith(ids, gDefaultBlockIds, {48, 49, 50});
    std::string failedPath;
    int error = 0;
    {
        // Collects the failures reported inside this block. The block ends before the failure is
        // told, or the report at the end would be caught as well.
        WriteFailureCatcher caught;
        // The comment goes beside the slot only once the game is in it, so a failed save never
        // labels the slot with a game it does not hold.
        if (WriteSaveFile(kSaveGame, 0, 0, ids)) {
            const std::string path = CommentPath(SavePathFormat(false), 0);
            if (!winsys::WriteFileAtomic(winsys::ResolvePath(path), comment, kAutoSaveCommentSize))
                ReportWriteFailure(path, errno);
        }
        if (!caught.failed) return {};
        failedPath = caught.path;
        error = caught.error;
    }
    // Twice a turn in a folder that cannot be written: the box once a battle, then the bar.
    const int turn = gScenario.turn;
    // The first failure finds -1 and shows the box. After one on turn 4, another on turn 4 or 5
    // goes to the bar, while one on turn 1 is below the stored turn, counts as a new battle and
    // shows the box again.
    const bool toldThisBattle = gAutoSaveFailureTurn >= 0 && turn >= gAutoSaveFailureTurn;
    gAutoSaveFailureTurn = turn;
    if (toldThisBattle) {
        LogWriteFailure(failedPath, error);
        // An error of 0 has no system text to give, so a plain reason takes its place.
        return std::string("Auto-save failed: ") + (error ? std::strerror(error) : "the file could not be written");
    }
    ReportWriteFailure(failedPath, error, "Later auto-saves of this battle that fail are told on the message bar.");
    return {};
}
