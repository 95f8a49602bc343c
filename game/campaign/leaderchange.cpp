// The promotion box of a leader. The force rules call it when a commander falls, so it is part of
// the game's data code and draws with the kit alone.
#include <cstdint>

#include "game/campaign/coreupdate.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/files/pbem.h"
#include "game/forces/formations.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

constexpr int kMapPane = 0;
constexpr uint8_t kBoxOutline = 14;
constexpr uint8_t kPlainInk = 10;

// A label at the left and its value further right, on the text cursor's line.
void Row(const char* label, int value, const char* end) {
    const int16_t y = gTextCursorY;
    PrintAt(208, y, "%s", label);
    PrintAt(310, y, end, value);
}

} // namespace

void DrawMapPaneBox(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    gfx::Pane* p = PaneByNumber(kMapPane);
    if (!p) return;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (gfx::GetPixel(p, x, y) > 0) gfx::PutPixel(p, x, y, 0);
    gfx::DrawLine(p, x0, y0, x1, y0, 0, kBoxOutline);
    gfx::DrawLine(p, x0, y1, x1, y1, 0, kBoxOutline);
    gfx::DrawLine(p, x0, y0, x0, y1, 0, kBoxOutline);
    gfx::DrawLine(p, x1, y0, x1, y1, 0, kBoxOutline);
}

void ShowLeaderChange(int16_t leader, int16_t formation, int16_t unit, int16_t kind) {
    // A replaced leader is never announced, nor anything while a PBEM password guards the game.
    if (kind == kLeaderReplaced || AnyPbemPassword()) return;
    if (unit < 200 && (!IsUnitInUse(unit) || gUnit[unit].auxStatus == 1 || gUnit[unit].auxStatus == 2))
        return;
    if (leader < 0 || leader >= kLeaderSlots) return;
    const LeaderRecord& l = gLeader[leader];

    const int16_t savedPane = gCurrentPane;
    const int16_t savedMargin = gTextLeftMargin;
    const int16_t savedBackground = gTextBackground;
    const uint8_t* savedFont = gCurrentFont;
    gCurrentPane = kMapPane;
    gTextBackground = -1;
    UseFontIfLoaded(gKfFont4);
    DrawMapPaneBox(200, 30, 340, 190);
    SetTextInk(kPlainInk);
    gTextLeftMargin = 208;
    PrintAt(208, 40, "LEADER PROMOTED\n");
    PrintAtCursor("Leader %u\n", unsigned(leader));
    PrintAtCursor("%s %.15s\n\n", RankTitle(l.nation, l.rank), l.name);
    Row("Rally", uint8_t(l.rally), " %d\n");
    Row("Inf Command", uint8_t(l.command[0]), " %d\n");
    Row("Art Command", uint8_t(l.command[1]), " %d\n");
    Row("Arm Command", uint8_t(l.command[2]), " %d\n");
    Row("Kills", l.kills, " %d\n\n");
    if (unit < 200)
        PrintAtCursor("Unit %s%d", FormationDesignator(formation), int(gUnit[unit].formationSlot));
    else
        PrintAtCursor("Formation %s", FormationDesignator(formation));
    RefreshScreen();
    Delay(1500);
    SetTextInk(kPlainInk);
    gTextLeftMargin = savedMargin;
    gTextBackground = savedBackground;
    SetFont(savedFont);
    gCurrentPane = savedPane;
}
