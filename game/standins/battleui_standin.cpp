// Stands in for the battle map interface until it lands.
#include "game/standins/battleui.h"

#include <cstdio>

#include "game/common/saveglobals.h"
#include "game/common/upcalls.h"
#include "game/standins/notices.h"

void PlaceUnitIdTags() {}

void PlayerControlScreen(int16_t mode) {
    StandInLog("PlayerControlScreen", mode);
}

void SecurityMenuScreen(int16_t side) {
    StandInLog("SecurityMenuScreen", side);
    if (side >= 0 && side < 2 && gEmail.password[side][0] == 0)
        std::snprintf(gEmail.password[side], kPasswordLength, "x");
}

bool SetPlayer2PasswordScreen(int16_t) {
    return true;
}
