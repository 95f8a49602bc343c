// The nation picker.
#include "game/campaign/nationpicker.h"

#include "game/common/nations.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/nationcodes.h"
#include "game/setup/nations.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

// These ids share one menu with the ids from FlagButtonId, so they must stay outside the flags'
// range; a clash would make a click on EXIT or CONTINUE count as a pick.
enum : int16_t { kCurrentFlag = 1000, kExit = 198, kContinue = 199 };

// The grid's columns stand 45 pixels apart from x 50; the setup screens' table places one flag a
// pixel off that pitch.
int16_t ColumnX(int16_t x) {
    // Adding 22, half the pitch, before the integer division rounds to the nearest column: x 94
    // gives 66 / 45 = 1 and so 95, x 72 still gives 50, and x 73 already gives 95.
    return int16_t(50 + 45 * ((x - 50 + 22) / 45));
}

// Builds the whole screen from the scenario as it stands, so it runs once on entry and again after
// each pick.
void Draw(uint16_t side) {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("BATTLE.SHP");
    DrawGraphicsFile("BIGLCD2.SHP");
    gTextBackground = -1;
    ClearHelpTexts();
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    gCurrentPane = 5;
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    UpdateHelpLine(0, false);
    // The help line shows the hovered flag's text afresh over the new background.
    gHelpShownId = -1;
    gHelpMouseX = gHelpMouseY = -1;

    // Years count from 1900, so the range is January 1946 to December 2020; outside it no grid
    // flag is offered, whatever the nation's own window.
    if (IsDateInRange(1, 46, 12, 120))
        for (const FlagCell& c : kFlagGrid)
            if (FlagShownAtBattleDate(c.code))
                MenuAddButton(&gScreenMenu, FlagButtonId(c.code), ColumnX(c.x), c.y, gScreenShapes,
                              int16_t(NationFlagFrame(c.code, 1)), "%s", "");
    // Every cell gets its text, including flags that were not offered above.
    for (const FlagCell& c : kFlagGrid)
        SetHelpText(FlagButtonId(c.code), "%s", c.name);

    // The side's present nation is drawn without a date test, so one that no longer exists at the
    // scenario date still shows here.
    const uint8_t current = gScenario.nation[side];
    MenuAddButton(&gScreenMenu, kCurrentFlag, 299, 350, gScreenShapes, int16_t(NationFlagFrame(current, 1)),
                  "%s", "");
    SetHelpText(kCurrentFlag, "Player %d nationality is %s", int(side) + 1, NationName(current));
    UseFontIfLoaded(gKfFont1);
    SetTextInk(242);
    PrintCentred(320, 330, 320, 330, "PLAYER NATIONALITY");
    SetTextInk(10);
    MenuAddButton(&gScreenMenu, kExit, 457, 360, gScreenShapes, 8, "%s", "EXIT");
    MenuSetItemDrawHook(&gScreenMenu, kExit, UseSwappedTextColours);
    MenuAddButton(&gScreenMenu, kContinue, 457, 405, gScreenShapes, 8, "%s", "CONTINUE");
    MenuSetItemDrawHook(&gScreenMenu, kContinue, UseSwappedTextColours);
    SetHelpText(kExit, "%s", "Cancel this selection");
    SetHelpText(kContinue, "Pick natonality %s", NationName(current));
    RefreshScreenForPane(5);
}

} // namespace

uint8_t NationPickerScreen(uint16_t side) {
    if (side > 1) side = 0;
    const uint8_t* savedFont = gCurrentFont;
    const int16_t savedBackground = gTextBackground;
    MenuClearActive();
    gHoverPictureMode = 0;
    gHoverUnitPanel = 0;
    // Kept for EXIT, because each pick overwrites the scenario's value.
    const uint8_t entryNation = gScenario.nation[side];
    ClearMouseButtons();
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            Draw(side);
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        // Flags are tested first, so the other buttons rely on NationOfFlagButton giving zero or
        // less for their ids. A click on the current flag matches no branch and the loop goes on.
        const int16_t picked = NationOfFlagButton(int16_t(id));
        if (picked > 0) {
            gScenario.nation[side] = uint8_t(picked);
            // The current flag and two help texts name the nation, so they are stale until Draw
            // runs again.
            redraw = true;
        } else if (id == kExit) {
            gScenario.nation[side] = entryNation;
            break;
        } else if (id == kContinue) {
            break;
        }
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    gCurrentPane = 5;
    gCurrentFont = savedFont;
    gTextBackground = savedBackground;
    return gScenario.nation[side];
}
