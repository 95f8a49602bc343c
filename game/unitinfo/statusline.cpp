// The bottom bar's map header and unit status line, and the unit status texts. Every field is told
// apart by its ink; the bar keeps plain ink 10 once a draw is over, whichever way it ends.
#include "game/unitinfo/statusline.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/ai/aiqueries.h"
#include "game/combat/shots.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/files/opfire.h"
#include "game/forces/formations.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"

// Draws the bottom bar and builds the status texts of a unit. DrawUnitStatusLine clears the bar
// and then shows full rows, a name and status only, or nothing, depending on side, editor mode and
// the hidden flag. The texts start from an emptied buffer with the word from StatusWord, and
// Append adds the marks behind it. Drawing also changes records: StatusWord can zero hexesMoved,
// and FullStatus can cancel a fire order whose target is lost.
const char* const gUnitStatusNames[kUnitStatusWords] = {
    "Ready",    "Pinned",      "Retreating", "Routed", "Abandoned", "Destroyed", "Destroyed-Burning",
    "Buttoned", "Immobilised", "Passenger"};
char gUnitStatusText[kUnitStatusTextSize];

namespace {

constexpr int kBarPane = 3;
constexpr int16_t kRow1 = 4, kRow2 = 14, kRow3 = 24;
constexpr int16_t kHeaderX = 450;
constexpr uint8_t kBarInk = 13, kPlainInk = 10;
// Hex missions of a fire order.
constexpr uint16_t kBombard = 1001, kSmokeHex = 1002, kSmokeDirect = 1003, kAreaFire = 1004;
constexpr uint8_t kClassAreaSam = 16, kClassAmmoCarrier = 56, kClassMotorcycle = 49;
constexpr uint8_t kClassMotorcycleInfantryA = 187, kClassMotorcycleInfantryB = 188;
// A carrier chain from a file is followed no further than there are units.
constexpr int kCarrierSteps = kUnitSlots;

const char* const kAltitudeWords[] = {"LANDED", "LOW ALTITUDE", "HIGH ALTITUDE"};
const char* const kContactWords[] = {"  Out of Contact", "  Radio Contact", "  In Contact"};
const uint8_t kContactInks[] = {15, 14, 11};

bool IsUnitIndex(int u) {
    return u >= 0 && u < kUnitSlots;
}
bool IsCarried(const UnitRecord& u) {
    return IsUnitIndex(u.carriedBy);
}

const char* AltitudeWord(int altitude) {
    return altitude >= 0 && altitude < 3 ? kAltitudeWords[altitude] : "?";
}

// A type index past the table counts as speed 0, that is, as a type that cannot move.
int TypeSpeed(const UnitRecord& u) {
    return u.unitType < kUnitTypeSlots ? gUnitTypeTable[u.unitType].speed : 0;
}

// The status word; an immobilised vehicle's hexes moved are set to 0 on the way. The detailed text
// reads the Area SAM and the ammunition carrier as immobilised only when their type can move.
const char* StatusWord(UnitRecord& u, bool detail) {
    // The carried test comes first, so a pinned vehicle that is being carried reads Passenger and
    // not Buttoned.
    if (IsCarried(u)) return gUnitStatusNames[9];
    if (u.status == kStatusPinned && u.vehicle) return gUnitStatusNames[7];
    if (u.status == kStatusReady && u.vehicle && u.speed == 0 && u.swimSpeed == 0) {
        const bool staticType =
            (u.unitClass == kClassAreaSam || u.unitClass == kClassAmmoCarrier) && TypeSpeed(u) <= 0;
        // An Area SAM of a type with speed 0 that is Ready falls through here with detail on: it
        // reads Ready and keeps hexesMoved. With detail off the same unit reads Immobilised and
        // its hexesMoved becomes 0.
        if (!(detail && staticType)) {
            u.hexesMoved = 0;
            return gUnitStatusNames[8];
        }
    }
    return u.status < kUnitStatusWords ? gUnitStatusNames[u.status] : "?";
}

// Appends to the status text, cut at the buffer's end.
void Append(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Append(const char* format, ...) {
    // The end is searched for on each call, so the buffer must already hold a terminated string;
    // both builders set its first byte to 0 before they append.
    const size_t used = std::strlen(gUnitStatusText);
    if (used + 1 >= sizeof gUnitStatusText) return;
    va_list args;
    va_start(args, format);
    // The size passed is the room left including the terminator: with 120 of 125 bytes used, at
    // most 4 more characters are written.
    std::vsnprintf(gUnitStatusText + used, sizeof gUnitStatusText - used, format, args);
    va_end(args);
}

void Ink(uint8_t ink) {
    SetTextInk(ink);
}

// The outermost carrier of a carried unit; the unit itself when the chain breaks off or loops.
int16_t OutermostCarrierOf(int16_t unit) {
    int16_t c = unit;
    // A chain without a loop visits each slot at most once, so kUnitSlots steps are enough to
    // reach the -1 at its end. Running out of steps means the chain loops.
    for (int step = 0; step < kCarrierSteps; ++step) {
        const int16_t next = gUnit[c].carriedBy;
        if (next == -1) return c;
        if (!IsUnitIndex(next)) return unit;
        c = next;
    }
    return unit;
}

// Only the upper limit is tested: altitude -1 still counts as aloft and prints a question mark,
// while 3 prints no altitude.
bool IsHelicopterAloft(const UnitRecord& u) {
    return u.flying && u.altitude <= 2 && IsHelicopterClass(u.unitClass);
}

void LoadAndAltitude(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    // With a passenger the altitude follows the load at the text cursor; without one it takes the
    // load's place at x 200.
    if (IsUnitIndex(u.firstPassenger)) {
        PrintAt(200, kRow3, "LOADED: %d (of %d)", CarriedWeight(unit), CarryCapacity(unit));
        if (IsHelicopterAloft(u)) PrintAtCursor(", %s", AltitudeWord(u.altitude));
    } else if (IsHelicopterAloft(u)) {
        PrintAt(200, kRow3, "%s", AltitudeWord(u.altitude));
    }
}

// A direct-fire order on a unit that is broken, out of sight or hidden is dropped.
void DropLostTarget(int16_t unit) {
    UnitRecord& u = gUnit[unit];
    // fireOrder holds either the index of a target unit or a mission code such as 1001. The index
    // test keeps the codes away from gUnit and leaves missions standing.
    if (IsUnitIndex(u.fireOrder)) {
        const int16_t t = int16_t(u.fireOrder);
        // A SightRange above 99 is taken as out of sight.
        if (gUnit[t].status >= kStatusAbandoned || SightRange(unit, t, 0) > 99 || gLoc[t].hidden != 0) {
            u.fireOrder = kNoFireOrder;
            u.rangingCount = 0;
        }
    }
    // Runs with or without a target, and before OrderLine, so the ENEMY SEEN count is taken after
    // the pruning.
    PruneSightings(unit);
}

void OrderLine(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    const uint16_t order = u.fireOrder;
    // Codes 1001 and 1004 share one wording, as do 1002 and 1003. Other codes that are no unit
    // index, such as 1005, end in the count of seen enemies.
    if (order == kBombard || order == kAreaFire)
        PrintAt(2, kRow3, "BOMBARD: %d,%d", u.targetX, u.targetY);
    else if (order == kSmokeHex || order == kSmokeDirect)
        PrintAt(2, kRow3, "SMOKE HEX: %d,%d", u.targetX, u.targetY);
    else if (IsUnitIndex(order))
        PrintAt(2, kRow3, "TARGET: %.15s", gUnit[order].name);
    else
        PrintAt(2, kRow3, "ENEMY SEEN: %d", CountSeenEnemies(unit));
}

void ShotMarks(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    const uint16_t order = u.fireOrder;
    // This set differs from the one in OrderLine: 1003 and 1004 keep their shot counts, while
    // 1005, 1006 and 1100 show X without having an order line of their own.
    const bool mission = order == 1001 || order == 1002 || order == 1005 || order == 1006 || order == 1100;
    char marks[64] = "SHOTS: ";
    for (int16_t s = 0; s < 4; ++s) {
        char mark[16];
        // The first match wins. An empty or hit slot stays a dash even during a mission, and a
        // mission's X hides the star of a switched-off weapon.
        if (u.weapon[s] < 0 || u.slotHit[s])
            std::snprintf(mark, sizeof mark, "-");
        else if (mission)
            std::snprintf(mark, sizeof mark, "X");
        else if (u.weaponActive[s] == 0)
            std::snprintf(mark, sizeof mark, "*");
        else
            std::snprintf(mark, sizeof mark, "%d", ShotsAvailable(unit, s, 0));
        if (s > 0) std::strcat(marks, ":");
        std::strcat(marks, mark);
    }
    PrintAt(200, kRow1, "%s", marks);
}

void FireRange(int16_t unit) {
    const OpFireFilterRecord* filter = OpFireFilterOf(unit);
    const unsigned range = gUnit[unit].engageRange;
    // An active filter hides the range whatever the range code is. The bar ink has to come back
    // here because Moves prints next.
    if (filter && filter->active) {
        Ink(14);
        PrintAt(300, kRow1, "RANGE: - Filtered");
        Ink(kBarInk);
    } else if (gRangeCode == 0) {
        // A hex counts as 50 yards or 50 metres, so an engageRange of 8 reads 400 in either; other
        // range codes show the hexes themselves.
        PrintAt(300, kRow1, "RANGE: %u yards", range * 50);
    } else if (gRangeCode == 1) {
        PrintAt(300, kRow1, "RANGE: %u metres", range * 50);
    } else {
        PrintAt(300, kRow1, "RANGE: %u hexes", range);
    }
}

void Moves(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    const uint8_t move = classMoveClass[u.unitClass];
    // Move classes up to kMoveWheeled need status 0, the others may also move at status 1. Pinned
    // foot therefore shows a dash, while a pinned tracked unit with speed 12 and 5 used shows 7.
    const bool canMove = move <= kMoveWheeled ? u.status < 1 : u.status < 2;
    const int left = int(u.speed) - int(u.movesUsed);
    const bool motorcycle = u.unitClass == kClassMotorcycle || u.unitClass == kClassMotorcycleInfantryA ||
                            u.unitClass == kClassMotorcycleInfantryB;
    // Pinned motorcycles are an exception for the land figure only: speed 10 with 4 used shows 6,
    // although canMove is false and still governs the water figure.
    if (motorcycle && u.status == kStatusPinned && u.speed >= u.movesUsed)
        PrintAt(200, kRow2, "MOVES: %d :", left);
    else if (canMove)
        PrintAt(200, kRow2, "MOVES: %d :", u.movesUsed > u.speed ? 0 : left);
    else
        PrintAt(200, kRow2, "MOVES: %s :", "-");
    Ink(100);
    // Water moves are charged with the same movesUsed as land moves: swim speed 8 leaves 5 after 3
    // used and 0 after 9. When the unit cannot move, a swimmer shows 0 and a non-swimmer a dash.
    if (u.swimSpeed > 0)
        PrintAt(265, kRow2, "%d",
                u.swimSpeed >= u.movesUsed && canMove ? int(u.swimSpeed) - int(u.movesUsed) : 0);
    else
        PrintAt(265, kRow2, "%s", canMove ? "0" : "-");
    Ink(kBarInk);
}

// Rows 1 to 3 of a unit shown in full: the own side's, or any in the editor.
void FullStatus(int16_t unit) {
    UnitRecord& u = gUnit[unit];
    if (gEditorMode != 1) {
        // Limited to 2 because it indexes both contact tables; a link of 9 reads In Contact.
        const int contact = u.hqLink < 2 ? u.hqLink : 2;
        Ink(kContactInks[contact]);
        PrintAt(116, kRow1, "%s\n", kContactWords[contact]);
        Ink(kBarInk);
    }
    PrintAt(2, kRow1, "%s", FormationDesignator(int16_t(u.formation)));
    if (gFormationMode)
        PrintAtCursor("-ALL> ");
    else
        PrintAtCursor("%d>  ", u.formationSlot);
    PrintAtCursor("%.15s ", u.name);
    PrintAt(2, kRow2, "%s  ", UnitStatusDetailText(unit, 1));
    // A carried unit leaves here, before DropLostTarget, so its fire order is neither shown nor
    // cancelled.
    if (IsCarried(u)) {
        PrintAt(2, kRow3, "CARRIED BY: %.15s ", gUnit[OutermostCarrierOf(unit)].name);
        return;
    }
    if (IsUnitIndex(u.firstPassenger) || u.flying) LoadAndAltitude(unit);
    // On turn 0 orders are left alone too, since DropLostTarget comes after this return.
    if (gScenario.turn == 0) return;
    DropLostTarget(unit);
    OrderLine(unit);
    ShotMarks(unit);
    FireRange(unit);
    Moves(unit);
    if (u.suppression > 0) PrintAt(300, kRow2, "SUPPRESSION: %d ", u.suppression);
}

} // namespace

void DrawMapHeader() {
    UseFontIfLoaded(gKfFont4);
    Ink(kBarInk);
    gCurrentPane = kBarPane;
    if (gEditorMode == 1)
        PrintAt(2, kRow3, "Location: %.30s", gScenario.locationName);
    else
        PrintAt(kHeaderX, kRow1, " Turn %d ", gScenario.turn);
    PrintAt(kHeaderX, kRow2, " Visibility %d ", gScenario.visibility);
    PrintAt(kHeaderX, kRow3, " Length %d ", gScenario.length);
    Ink(kPlainInk);
}

void DrawUnitStatusLine(int16_t unit, int16_t present) {
    gTextBackground = -1;
    gCurrentPane = kBarPane;
    // Filling comes before the index test, so a call with -1 leaves an empty bar.
    FillPaneRecorded(kBarPane, 0);
    UseFontIfLoaded(gKfFont4);
    Ink(kBarInk);
    ClearMouseButtons();
    if (IsUnitIndex(unit)) {
        const UnitRecord& u = gUnit[unit];
        if (u.side == gCurrentPlayer || gEditorMode == 1) {
            FullStatus(unit);
        } else if (gLoc[unit].hidden == 0) {
            PrintAt(2, kRow1, "%.15s\n", u.name);
            PrintAt(2, kRow2, "%s\n", UnitStatusDetailText(unit, 1));
        }
    }
    if (present) RefreshScreen();
    Ink(kPlainInk);
}

const char* UnitStatusDetailText(int16_t unit, int16_t withSpeed) {
    gUnitStatusText[0] = 0;
    if (!IsUnitIndex(unit)) return gUnitStatusText;
    UnitRecord& u = gUnit[unit];
    Append("%s", StatusWord(u, true));
    // A routed unit keeps this mark; a carried, destroyed or finished one loses it.
    if (u.dugIn == 1 && !IsCarried(u) && u.status < kStatusDestroyed && u.finished == 0) Append(",Dug In");
    if (u.auxStatus != 0 && (gEditorMode == 1 || gScenario.turn == 0))
        Append(u.auxStatus == 1 ? " [Aux]" : " [Fix]");
    if (u.reinforceTurn != 0) {
        if (gEditorMode == 1) {
            Append(",Reinforce turn %d at %d:%d %d%%", u.reinforceTurn, u.entryX, u.entryY,
                   u.reinforceChance);
        } else {
            // Outside the editor this writes from the start of the buffer and so replaces the word
            // and marks built so far. The speed can still follow it, as in "Reinforce 5 , moving
            // at 2 mph".
            std::snprintf(gUnitStatusText, sizeof gUnitStatusText, "Reinforce %d ", u.reinforceTurn);
        }
    }
    // Adding 2640, half of 5280, rounds to the nearest whole number: 3 hexes give 32040 / 5280 =
    // 6. StatusWord must have run before, because it zeroes the hexes of an immobilised vehicle,
    // which then shows no speed.
    if (withSpeed && u.hexesMoved > 0) Append(", moving at %d mph", (u.hexesMoved * 9800 + 2640) / 5280);
    return gUnitStatusText;
}

const char* UnitConditionText(int16_t unit, int16_t withReinforcement) {
    gUnitStatusText[0] = 0;
    if (!IsUnitIndex(unit)) return gUnitStatusText;
    UnitRecord& u = gUnit[unit];
    Append("%s", StatusWord(u, false));
    // The turn is padded to two digits but not cut: 5 gives R[05] and 123 gives R[123].
    if (withReinforcement == 1 && u.reinforceTurn != 0) Append(",R[%.2d]", u.reinforceTurn);
    return gUnitStatusText;
}
