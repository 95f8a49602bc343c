// Stands in for the battle map interface until it lands.
#include "game/standins/battleui.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/common/upcalls.h"
#include "game/common/battlestate.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/standins/notices.h"

void PlaceUnitIdTags() {}

namespace {
bool OnMapInPlay(int16_t x, int16_t y) {
    return x >= 0 && x < gMaxX && x < kMapColumns && y >= 0 && y < gMaxY && y < kMapRows;
}
} // namespace

int16_t FindUnitAtHex(int16_t x, int16_t y) {
    if (!OnMapInPlay(x, y)) return -1;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gLoc[u].x == x && gLoc[u].y == y) return u;
    return -1;
}

int16_t CountUnitsAtHex(int16_t x, int16_t y) {
    int16_t n = 0;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gLoc[u].x == x && gLoc[u].y == y && gLoc[u].hidden == 0) ++n;
    return n;
}

void PruneSightings(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        uint8_t& seen = gLosList[unit][u];
        if (seen != 1) continue;
        if (gUnit[u].status > kStatusRouted || gUnit[u].inUse != 1 || gLoc[u].hidden == 1 ||
            !CanSeeAtRange(SightRange(unit, u, 0)))
            seen = 0;
    }
}

void SaveUndoMove(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const UnitRecord& u = gUnit[unit];
    gUndoMove = {uint16_t(unit), uint16_t(gLoc[unit].x), uint16_t(gLoc[unit].y), u.movesUsed,
                 u.status,       u.hexesMoved,           u.hullBearing,          u.turretBearing};
}

void PlayerControlScreen(int16_t mode) {
    StandInLog("PlayerControlScreen", mode);
}

const char* gStandInPassword[2] = {nullptr, nullptr};

void SecurityMenuScreen(int16_t side) {
    StandInLog("SecurityMenuScreen", side);
    if (side < 0 || side > 1) return;
    // Like the screen left without a password; the organiser of a tournament (phase 222) gets one,
    // so the opening menu's loop that waits for it ends.
    if (gStandInPassword[side])
        std::snprintf(gEmail.password[side], kPasswordLength, "%s", gStandInPassword[side]);
    else if (gScenario.phase == 222)
        std::snprintf(gEmail.password[side], kPasswordLength, "x");
    else
        gEmail.password[side][0] = 0;
}

bool SetPlayer2PasswordScreen(int16_t) {
    return true;
}

bool gStandInOrdersAnswer = true;

bool OrdersPhaseMenu(int16_t side) {
    gTurnEnded = 1;
    StandInLog("OrdersPhaseMenu", side);
    return gStandInOrdersAnswer;
}
void DeployPhaseMenu(int16_t side) {
    StandInLog("DeployPhaseMenu", side);
}
void EntrenchSide(int16_t side) {
    StandInLog("EntrenchSide", side);
}
void PlaceAllUnitsAtStartEdges(int16_t side) {
    StandInLog("PlaceAllUnitsAtStartEdges", side);
}
void SavePbemTurn(int16_t side, int16_t forced) {
    StandInLog("SavePbemTurn", side);
    if (!forced && gEmail.password[1][0] == 0) return;
    UpdatePbemSecurityState(gPbemSlot, side, 0, 0, 0);
    BlockIdList ids;
    std::memcpy(ids, gDefaultBlockIds, sizeof ids);
    for (uint32_t id : {48u, 49u, 50u, 55u, 58u})
        AddBlockId(id, ids);
    WriteSaveFile(kSavePbemGame, int16_t(gPbemSlot), 0, ids);
}
void UnitRosterScreen(int16_t side, int16_t) {
    StandInLog("UnitRosterScreen", side);
}
void ReviewMapScreen() {
    StandInLog("ReviewMapScreen");
}
void ChooseStartingMapSides() {
    StandInLog("ChooseStartingMapSides");
}
