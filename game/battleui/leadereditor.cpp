/*
 * Edits one leader's record from a menu of six entries and an Exit button. LeaderEditor loops over
 * the menu, asks for each new value in the help-line strip and stores it in gLeader straight away,
 * so there is nothing to save or undo on leaving. Each edit asks for a redraw, and DrawPage then
 * reads the record again to show the result. The table kEntries supplies the menu labels, the help
 * texts and the number prompts.
 */
#include "game/battleui/leadereditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/battleui/bartext.h"
#include "game/common/records.h"
#include "game/common/special.h"
#include "game/forces/formations.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

constexpr int16_t kExit = 25;

struct Entry {
    int16_t id;
    const char* label;
    const char* help;
    const char* prompt;
};
// The ids must run on from 2 without a gap, because LeaderEditor finds a prompt with kEntries[id -
// 2]: id 4 gives the third entry, Rally.
constexpr Entry kEntries[] = {
    {2, " Name\n", "Type in New Leader Name\n", "New Name >"},
    {3, " Rank\n", "Change Leader's Rank\n", "Enter Rank # "},
    {4, " Rally Rating\n", "Change Leader's Rally Rating\n", "Enter Rally # "},
    {5, " Infantry Command Rating\n", "Change Leader's Infantry Command Rating\n", "Enter Infantry Command # "},
    {6, " Artillery Command Rating\n", "Change Leader's Artillery Command Rating\n", "Enter Artillery Command # "},
    {7, " Armour Command Rating\n", "Change Leader's Armour Command Rating\n", "Enter Armour Command # "},
};

void SetHelpLines() {
    for (const Entry& e : kEntries)
        SetHelpText(e.id, "%s", e.help);
    SetHelpText(kExit, "Exit the Leader Editor\n");
}

void DrawPage(const LeaderRecord& l) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    MenuSetActive(&gScreenMenu);
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    LoadShapeFile("BATTLE.SHP");
    DrawGraphicsFile("BIGLCD2.SHP");
    // Stays on while the editor is open; LeaderEditor switches it off when it leaves.
    gFixedPitch = 1;
    gCurrentPane = kWholeScreenPane;
    SetTextInk(240);
    PrintAt(60, 90, "%s %.15s\n\n", RankTitle(l.nation, l.rank), l.name);
    SetTextInk(118);
    const char* labels[4] = {"Rally", "Infantry Command", "Artillery Command", "Armour Command"};
    // The ratings are stored as signed bytes but shown as 0 to 255, so 200, held as -56, is
    // displayed as 200 again.
    const int values[4] = {uint8_t(l.rally), uint8_t(l.command[0]), uint8_t(l.command[1]), uint8_t(l.command[2])};
    for (int i = 0; i < 4; ++i) {
        // Read once per row so that label and value share a line; the line break after the value
        // then moves the cursor to the next row.
        const int16_t y = gTextCursorY;
        PrintAt(60, y, "%s", labels[i]);
        PrintAt(180, y, "%3d\n", values[i]);
    }
    SetTextInk(11);
    // Applies to the six entries only and goes back to 0 before the Exit button is added.
    gMinItemWidth = 200;
    // The entries' rows start under the title, not at the pane's edge.
    const int16_t margin = gTextLeftMargin;
    gTextLeftMargin = 328;
    MenuOpen(&gScreenMenu, 328, 68, -1, "      EDIT LEADER DATA\n\n");
    for (const Entry& e : kEntries)
        MenuAddTextWithId(e.id, &gScreenMenu, "%s", e.label);
    gTextLeftMargin = margin;
    gMinItemWidth = 0;
    MenuAddButton(&gScreenMenu, kExit, 75, 395, gScreenShapes, 253, "Exit");
    SetTextInk(10);
    RefreshScreen();
}

// The help-line strip cleared for a prompt.
void PromptStrip() {
    if (gfx::Pane* p = PaneByNumber(kHelpLinePane)) gfx::FillPane(p, 12);
    gCurrentPane = kHelpLinePane;
}

// Refreshes before the delay so that the text is visible while the editor waits. The strip isn't
// restored here; the caller's redraw does that.
void HelpLineNotice(const char* text) {
    PromptStrip();
    PrintAt(3, 3, "%s", text);
    RefreshScreen();
    Delay(1000);
}

} // namespace

// An index outside the leader table returns before any menu or input state is touched.
void LeaderEditor(int16_t leader) {
    const KeptTextSettings keptText;
    if (leader < 0 || leader >= kLeaderSlots) return;
    LeaderRecord& l = gLeader[leader];
    MenuClearActive();
    ClearMouseButtons();
    ClearHelpTexts();
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            // After an edit the menu is still open, so it is closed before DrawPage opens it
            // again.
            MenuClose(&gScreenMenu);
            DrawPage(l);
            redraw = false;
        }
        SetHelpLines();
        const int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        if (id == kExit || id == kEscapeId) break;
        if (id == 2) {
            PromptStrip();
            char line[kMaxInputLength + 1] = {};
            // Escape keeps the old name.
            if (InputLineWithPrompt(kHelpLinePane, line, "New Name >", true, kMaxInputLength + 1, 8, 3, nullptr)) {
                // Clearing the whole field first removes the tail of a longer old name, and
                // copying at most one byte less than its size keeps the final zero.
                std::memset(l.name, 0, sizeof l.name);
                std::memcpy(l.name, line, std::min(std::strlen(line), sizeof l.name - 1));
            }
            redraw = true;
        } else if (id >= 3 && id <= 7) {
            const int16_t n = InputNumber(kHelpLinePane, kEntries[id - 2].prompt);
            redraw = true;
            if (n == kInputCancelled) continue; // Escape keeps the old value
            // Keeps the low byte, so 300 becomes 44. The rank is tested on the full number below,
            // so 256 is refused there and not taken as 0.
            const uint8_t low = uint8_t(n);
            if (id == 3) {
                // Only ranks with a title exist.
                if (n < 0 || n >= kRankTitles) {
                    HelpLineNotice("Rank must be 0 to 10");
                    continue;
                }
                l.rank = low;
            } else if (id == 4) {
                l.rally = int8_t(low);
            } else {
                // Ids 5, 6 and 7 map to command ratings 0, 1 and 2: infantry, artillery and
                // armour.
                l.command[id - 5] = int8_t(low);
            }
        }
        PresentFrame();
    }
    if (gfx::Pane* p = PaneByNumber(kMapPaneNumber)) gfx::FillPane(p, 0);
    gTextBackground = 0;
    ClearMouseButtons();
    MenuClose(&gScreenMenu);
    gFixedPitch = 0;
    MenuClearActive();
}
