/*
 * Decides whether the next campaign battle is a special one and shows the screen that announces
 * it. RollSpecialBattle draws the chance and the kind, records the kind in gSpecialBattle and the
 * scenario's byte, then opens the screen through a replaceable hook and reads the button number it
 * returns. Only after that answer are the two sides' missions set.
 */
#include "game/campaign/specialbattle.h"

#include <cstdio>

#include "game/common/battlestate.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/setup/missions.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

constexpr int kWholeScreen = 5;
constexpr int16_t kMenuButtonFrame = 5;

bool IsScreenNumber(int16_t number) {
    return (number >= 1 && number <= 9) || number == kCommanderLostText;
}

} // namespace

int16_t (*gSpecialBattleScreenCall)(int16_t number) = SpecialBattleScreen;

// Returns the number of the button pressed. A number without a screen clears the special battle
// state and returns 1, the same answer as the button that goes on.
int16_t SpecialBattleScreen(int16_t number) {
    if (!IsScreenNumber(number)) {
        gSpecialBattlePending = 0;
        gSpecialBattle = 0;
        return 1;
    }
    StopPaletteCycle();
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    MenuClose(&gScreenMenu);
    MenuSetActive(&gScreenMenu);
    gCurrentPane = kWholeScreen;
    const int16_t savedBackground = gTextBackground;
    gTextBackground = -1;
    DrawGraphicsFile("BIGLCD2.Shp");
    ClearHelpTexts();
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));

    UseFontIfLoaded(gKfFont1);
    SetTextInk(14);
    PrintCentred(0, 50, 639, 70, "%s", "SPECIAL BATTLE");
    char file[40];
    // Two digits with a leading zero: number 3 reads spec03.txt.
    std::snprintf(file, sizeof file, "scenarios\\spec%.2d.txt", int(number));
    UseFontIfLoaded(gKfFont4);
    SetTextInk(13);
    ShowTextFilePage(file, int16_t(ox + 120), int16_t(oy + 90), int16_t(ox + 520), int16_t(oy + 340), false,
                     0);
    gCurrentPane = kWholeScreen;

    MenuOpen(&gScreenMenu, 124, 378, -1, "");
    UseFontIfLoaded(gKfFont1);
    SetTextInk(10);
    if (number == kSpecialAttack) {
        MenuAddButton(&gScreenMenu, 1, 180, 370, gMenuBut1Shapes, kMenuButtonFrame, "%s", "Attack");
        SetHelpText(1, "Attack now without refit");
        MenuAddButton(&gScreenMenu, 2, 360, 370, gMenuBut1Shapes, kMenuButtonFrame, "%s", "Don't attack");
        SetHelpText(2, "Refit your forces");
    } else {
        MenuAddButton(&gScreenMenu, 1, 270, 370, gMenuBut1Shapes, kMenuButtonFrame, "%s", "Continue");
        SetHelpText(1, "Fight the next battle");
    }
    RefreshScreenForPane(kWholeScreen);

    // -1 means no choice yet; the loop keeps messages, help line and picture going until a button
    // gives its number.
    int id = -1;
    while (id == -1) {
        ServeMessageQueue();
        id = MenuPoll(true);
        UpdateHelpLine(0, false);
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    MenuClearActive();
    gTextBackground = savedBackground;
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    ClearMouseButtons();
    return int16_t(id);
}

// Percent, and not rising all the way: 12 at difficulty 1, 15 at 2, but 10 above that.
int16_t SpecialBattleChance(int difficulty) {
    if (difficulty <= 0) return 0;
    if (difficulty == 1) return 12;
    if (difficulty == 2) return 15;
    return 10;
}

bool RollSpecialBattle() {
    ScenarioRecord& s = gScenario;
    // A special battle is never followed directly by another; this returns before any random draw.
    if (gSpecialBattle > 0) {
        gSpecialBattle = 0;
        return false;
    }
    if (s.campaignFlag <= 0) {
        gSpecialBattle = 0;
        s.specialBattleByte = 0;
        return false;
    }
    bool result = false;
    const int16_t roll = RandomBelow(100);
    if (roll < SpecialBattleChance(s.campaignFlag)) {
        // Drawn only once the first roll has succeeded. 0 to 39 gives a delay and 40 to 99 an
        // attack.
        const int16_t kindRoll = RandomBelow(100);
        const int16_t kind = kindRoll < 40 ? kSpecialDelay : kSpecialAttack;
        gSpecialBattle = uint16_t(kind);
        s.specialBattleByte = uint8_t(kind);
        // Button 2 exists only on the attack screen and declines the battle, so the kind recorded
        // above is taken back and the missions stay untouched.
        if (gSpecialBattleScreenCall(kind) == 2) {
            gSpecialBattle = 0;
            s.specialBattleByte = 0;
            return false;
        }
        if (gSpecialBattle == kSpecialDelay) {
            s.mission[0] = kMissionDelay;
            s.mission[1] = kMissionAdvance;
        } else {
            s.mission[0] = kMissionAdvance;
            s.mission[1] = kMissionDelay;
        }
        result = true;
    }
    // After a failed roll gSpecialBattle is 0, so this also clears an old byte.
    s.specialBattleByte = uint8_t(gSpecialBattle);
    return result;
}
