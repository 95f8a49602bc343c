// Formations and leaders: slots, designators, walks, renumbering, leader creation and release, the
// rebuild after a load, and the name pool and rank titles.
#include "game/forces/formations.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/common/battlestate.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/morale.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/forces/unitrules.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/winsys/files.h"

char gLeaderNames[kNameNations][kNamesPerNation][16];
uint8_t gNameUsed[kNameUsedNations][kNamesPerNation];
char gRankTitles[kRankNations][kRankTitles][kRankTitleSize];
// One buffer serves all calls of FormationDesignator, so a second call overwrites the text the
// first returned; copy it to keep two at once.
char gDesignatorText[5];

namespace {

constexpr const char* kDefaultRankTitles[kRankTitles] = {"Rec", "Pvt", "Cpl", "Sgt", "2Lt", "1Lt",
                                                         "Cpt", "Maj", "LtC", "Col", "Gen"};
// A name or rank file holds a few lines; anything far larger is not one.
constexpr int32_t kMaxTextFileSize = 64 * 1024;

bool IsFormationOfSide(int f, int16_t side) {
    return gForm[f].inUse == 1 && gForm[f].side == uint16_t(side);
}

bool IsUnitOfSide(int u, int16_t side) {
    return gUnit[u].inUse == 1 && gUnit[u].side == side;
}

// Calls each line of a text (LF, CRLF or CR ends, no final end needed) with its characters, the
// line end excluded, until the callback returns false.
template <typename F> void ForEachLine(const char* text, size_t size, F&& f) {
    size_t i = 0;
    // Blank lines reach the callback with length 0, so a caller that counts lines stays in step
    // with the file: "a", CRLF, CRLF, "b" gives "a", "" and "b".
    while (i < size) {
        size_t start = i;
        while (i < size && text[i] != '\n' && text[i] != '\r')
            ++i;
        if (!f(text + start, i - start)) return;
        if (i < size && text[i] == '\r') ++i;
        if (i < size && text[i] == '\n') ++i;
    }
}

// The whole of a small text file, or false when it is missing, unreadable or too large.
bool ReadSmallTextFile(const std::string& path, std::string& out) {
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    out.clear();
    char buf[4096];
    size_t n;
    bool ok = true;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        // Exactly 64 KB still passes. On a failure here or in a read, out keeps the part already
        // read, so callers must go by the result and not by the text.
        if (out.size() + n > size_t(kMaxTextFileSize)) {
            ok = false;
            break;
        }
        out.append(buf, n);
    }
    if (ferror(f)) ok = false;
    fclose(f);
    return ok;
}

// Arm of command of a leader made for a unit at a rebuild.
int16_t RebuildArm(int c) {
    // Arm 0 is for infantry and teams, 1 for guns and 2 for the rest. The five classes listed at
    // the end get arm 1 whatever their category, so that test must come last.
    int16_t arm = 2;
    if (classCategory[c] == kCategoryInfantry || classCategory[c] == kCategoryTeam)
        arm = 0;
    else if (classCategory[c] == kCategoryGun)
        arm = 1;
    if (c == 57 || c == 63 || c == 204 || c == 229 || c == 243) arm = 1;
    return arm;
}

bool IsComputerSide(int16_t side) {
    return gCompSide == 3 || gCompSide == uint16_t(side);
}

} // namespace

// Clamps while the sum is still 32 bits wide, then narrows: 120 + 15 gives 127, the top of int8_t,
// where a plain cast of 135 would turn negative.
int8_t AddToRating(int32_t rating, int32_t amount) {
    return int8_t(ClampToRange(rating + amount, 0, 127));
}

// The line number is the name's index. A blank line uses up its index but keeps the name already
// there, and lines past kNamesPerNation are ignored. Names are cut to 15 characters so that the
// 16th byte stays zero.
void ParseLeaderNames(int16_t nation, const char* text, size_t size) {
    if (nation < 0 || nation >= kNameNations || !text) return;
    int line = 0;
    ForEachLine(text, size, [&](const char* s, size_t n) {
        if (n > 0) {
            char* name = gLeaderNames[nation][line];
            std::memset(name, 0, 16);
            std::memcpy(name, s, n < 15 ? n : 15);
        }
        return ++line < kNamesPerNation;
    });
}

void ParseRankTitles(int16_t nation, const char* text, size_t size) {
    if (nation < 0 || nation >= kRankNations || !text) return;
    int line = 0;
    ForEachLine(text, size, [&](const char* s, size_t n) {
        if (n > 0) {
            char* title = gRankTitles[nation][line];
            // Cleared before the characters are checked, so a line that starts with a character
            // outside the range leaves an empty title and not the former one.
            std::memset(title, 0, kRankTitleSize);
            // A title ends at its first character outside space..z, and after 8 characters.
            for (size_t i = 0; i < n && i < kRankTitleSize - 1; ++i) {
                if (s[i] < ' ' || s[i] > 'z') break;
                title[i] = s[i];
            }
        }
        return ++line < kRankTitles;
    });
}

void LoadLeaderNameFiles() {
    std::string text;
    for (int n = 0; n < kNameNations; ++n) {
        char path[64];
        std::snprintf(path, sizeof path, "game data\\names\\ldr%2.2d.dat", n);
        if (ReadSmallTextFile(path, text)) ParseLeaderNames(int16_t(n), text.data(), text.size());
    }
}

// The defaults go in for all nations first and the files are laid over them, so a missing file, a
// short one or a blank line leaves default titles in place.
void LoadRankTitleFiles() {
    for (int n = 0; n < kRankNations; ++n)
        for (int r = 0; r < kRankTitles; ++r) {
            std::memset(gRankTitles[n][r], 0, kRankTitleSize);
            std::strcpy(gRankTitles[n][r], kDefaultRankTitles[r]);
        }
    std::string text;
    for (int n = 0; n < kRankNations; ++n) {
        char path[64];
        std::snprintf(path, sizeof path, "game data\\ranks\\rnk%2.2d.dat", n);
        if (ReadSmallTextFile(path, text)) ParseRankTitles(int16_t(n), text.data(), text.size());
    }
}

const char* RankTitle(int16_t nation, int16_t rank) {
    if (rank < 0 || rank >= kRankTitles) return "";
    if (nation < 0 || nation >= kRankNations) return kDefaultRankTitles[rank];
    return gRankTitles[nation][rank];
}

// Unit references become kNoUnit because 0 is a valid unit index. The side is left as it was;
// NewFormation sets it after this call.
void ClearFormation(int16_t formation) {
    if (formation < 0 || formation >= kFormationSlots) return;
    FormationRecord& f = gForm[formation];
    f.inUse = 0;
    f.fireSettingA = 0;
    f.fireSettingB = 0;
    f.spare = 0;
    f.name[0] = 0;
    f.oobFormation = 0;
    f.orders = 0;
    f.orderValue = 0;
    f.designator = 0;
    f.campaignMode = 0;
    f.reactionTurn = 0;
    f.hqLevel = 0;
    f.parentHq = kNoUnit;
    f.commandUnit = kNoUnit;
    f.hqUnit = kNoUnit;
}

// Returns the lowest free slot, or -1 when the side has its full number or no slot is free. The
// slot comes back with inUse still 0, so the caller must mark it before asking for another, or the
// same slot is found again.
int16_t NewFormation(int16_t side) {
    if (CountFormationsOfSide(side) >= kFormationsPerSide) return -1;
    int16_t slot = -1;
    for (int i = 0; i < kFormationSlots; ++i)
        if (gForm[i].inUse == 0) {
            slot = int16_t(i);
            break;
        }
    if (slot < 0) return -1;
    bool held[kFormationSlots] = {};
    for (int i = 0; i < kFormationSlots; ++i)
        if (IsFormationOfSide(i, side) && gForm[i].designator < kFormationSlots)
            held[gForm[i].designator] = true;
    ClearFormation(slot);
    FormationRecord& f = gForm[slot];
    f.side = uint16_t(side);
    uint16_t d = 0;
    // Takes the lowest number no formation of the side holds: with 0, 1 and 3 held it gives 2. One
    // slot is free here, so the others cannot hold all the numbers.
    while (d < kFormationSlots && held[d])
        ++d;
    f.designator = d;
    return slot;
}

// Turns the number into letters: 0 is "A", 25 is "Z", 26 is "AA", 52 is "BA" and 701 is "ZZ". From
// 702 on the first character is '?'. A bad index or an unused formation gives an empty text.
const char* FormationDesignator(int16_t formation) {
    std::memset(gDesignatorText, 0, sizeof gDesignatorText);
    if (formation < 0 || formation >= kFormationSlots || gForm[formation].inUse != 1) return gDesignatorText;
    int n = gForm[formation].designator;
    int k = 0;
    if (n / 26 > 0) gDesignatorText[k++] = n / 26 <= 26 ? char(64 + n / 26) : '?';
    gDesignatorText[k] = char(65 + n % 26);
    return gDesignatorText;
}

// Searches upward and then again from slot 0, so the side's only formation is followed by itself.
// If the side has none, the argument comes back unchanged; -1 starts at the first slot.
int16_t NextFormationOfSide(int16_t formation, int16_t side) {
    for (int i = formation + 1; i < kFormationSlots; ++i)
        if (i >= 0 && IsFormationOfSide(i, side)) return int16_t(i);
    for (int i = 0; i < kFormationSlots; ++i)
        if (IsFormationOfSide(i, side)) return int16_t(i);
    return formation;
}

int16_t PreviousFormationOfSide(int16_t formation, int16_t side) {
    for (int i = formation - 1; i >= 0; --i)
        if (i < kFormationSlots && IsFormationOfSide(i, side)) return int16_t(i);
    for (int i = kFormationSlots - 1; i >= 0; --i)
        if (IsFormationOfSide(i, side)) return int16_t(i);
    return formation;
}

int16_t CountFormationsOfSide(int16_t side) {
    int16_t n = 0;
    for (int i = 0; i < kFormationSlots; ++i)
        if (IsFormationOfSide(i, side)) ++n;
    return n;
}

// Also sets gUnitCount, which is the highest used slot plus one and not the number of units: with
// slots 0, 1 and 7 in use, it returns 3 and sets 8. A negative side counts both sides; gUnitCount
// covers both whatever side is asked for.
int16_t CountUnits(int16_t side) {
    int16_t n = 0;
    int16_t top = 0;
    for (int i = 0; i < kUnitSlots; ++i) {
        if (gUnit[i].inUse != 1) continue;
        top = int16_t(i + 1);
        if (side < 0 || gUnit[i].side == side) ++n;
    }
    gUnitCount = top;
    return n;
}

int16_t FirstUnitOfSide(int16_t side) {
    for (int i = 0; i < gUnitCount && i < kUnitSlots; ++i)
        if (IsUnitOfSide(i, side)) return int16_t(i);
    return -1;
}

// Starts behind the given index, so -1 begins at slot 0. With wrap, 5 slots and after = 3, it
// tries 4, 0, 1, 2 and last 3 itself, so a lone unit is its own successor. It relies on gUnitCount
// being current.
int16_t NextUnitOfSide(int16_t side, int16_t after, bool wrap) {
    int count = gUnitCount < kUnitSlots ? gUnitCount : kUnitSlots;
    if (count <= 0) return -1;
    int i = after;
    // At most one full round: an index outside the units never comes round again.
    for (int steps = 0; steps <= count; ++steps) {
        ++i;
        if (i >= count) {
            if (!wrap) return -1;
            i = 0;
        }
        if (i == after) return IsUnitOfSide(i, side) ? after : -1;
        if (i >= 0 && IsUnitOfSide(i, side)) return int16_t(i);
    }
    return -1;
}

void RenumberFormationMembers() {
    for (int f = 0; f < kFormationSlots; ++f) {
        FormationRecord& form = gForm[f];
        if (form.inUse != 1) continue;
        form.commandUnit = form.hqUnit;
        bool hqIsMember = form.hqUnit < kUnitSlots && gUnit[form.hqUnit].formation == f;
        uint8_t slot = 0;
        for (int u = 0; u < kUnitSlots; ++u) {
            if (gUnit[u].inUse != 1 || gUnit[u].formation != f) continue;
            // When the headquarters unit belongs to another formation, the first member found
            // takes over. Slot is 0 only for that first member, as it rises after each one and
            // stops at 255 without wrapping.
            if (!hqIsMember && slot == 0) {
                form.hqUnit = uint16_t(u);
                form.commandUnit = uint16_t(u);
                form.orderValue = 10;
            }
            gUnit[u].formationSlot = slot;
            if (slot < 255) ++slot;
        }
    }
}

// A leader shares the index of his unit. The unit's class must be set before the call, as it
// affects the ratings, and the caller must store the returned index in the unit's leader field.
int16_t CreateLeader(int16_t side, int16_t arm, int16_t rank, int16_t unit) {
    if (unit < 0 || unit >= kLeaderSlots) return -1;
    int16_t nation = TableNationOfSide(side);
    int16_t band = BattleYearBand();
    int32_t m = NationMoraleValue(nation, band);
    int32_t x = NationExperienceValue(nation, band);
    PickLeaderName(side, unit);
    LeaderRecord& l = gLeader[unit];
    l.unit = uint16_t(unit);
    l.inUse = 1;
    l.rallyStrain = 0;
    l.nation = uint8_t(nation);
    l.rank = uint8_t(ClampToRange(rank, 0, 255));
    l.campaignState = 0;
    l.kills = 0;
    // With the national tables off, the side's troop quality stands for both tables.
    int32_t full;
    if (gPref.PREF_COUNTRY_EXP == 1) {
        full = x - 5;
    } else {
        m = side == 1 ? int16_t(gPref.PREF_TROOP_QUAL1) : int16_t(gPref.PREF_TROOP_QUAL0);
        full = m - 10;
    }
    // With m = 60 the first line gives 34 to 64, and the two draws after it widen that to 29 to
    // 69. The halves are integer divisions.
    int32_t rally = (RandomBelow(int16_t(m)) + 5) / 2 + (m + 5) / 2;
    rally += RandomBelow(6);
    rally -= RandomBelow(6);
    l.rally = AddToRating(rally, 0);
    for (int k = 0; k < 3; ++k) {
        // The leader's own arm gets the full value and the others a quarter; an arm above 2 gets
        // full value in all three. With full = 60 that is 51 to 79 against 6 to 34.
        int32_t c = (k == arm || arm > 2) ? full : full / 4;
        c += RandomBelow(20);
        c -= RandomBelow(10);
        l.command[k] = AddToRating(c, 0);
    }
    if (gUnit[unit].unitClass == kClassHq) l.command[1] = AddToRating(l.command[1], RandomBelow(12) + 15);
    return unit;
}

void PickLeaderName(int16_t side, int16_t leader) {
    if (leader < 0 || leader >= kLeaderSlots) return;
    int16_t nation = TableNationOfSide(side);
    if (nation < 0 || nation >= kNameNations) nation = 0;
    // The used flags cover nations 0..98; names of nation 99 are drawn without them.
    uint8_t* used = nation < kNameUsedNations ? gNameUsed[nation] : nullptr;
    int16_t i;
    // A used name is accepted with 2 chances in 2000, so the loop ends even when all names are
    // taken, after about 1000 draws on average.
    for (;;) {
        i = RandomBelow(kNamesPerNation);
        if (!used || !used[i]) break;
        if (RandomBelow(2000) <= 1) break; // nearly every name given out: take a used one
    }
    char* name = gLeader[leader].name;
    std::memset(name, 0, 15);
    std::memcpy(name, gLeaderNames[nation][i], 15);
    // ReleaseLeader does not reset this flag; ClearLeaderNamesUsed frees all the names at once.
    if (used) used[i] = 1;
}

void ClearLeaderNamesUsed() {
    std::memset(gNameUsed, 0, sizeof gNameUsed);
}

// Frees the unit's leader and hands on each formation of its side that it commanded. The unit's
// side and leader fields are read here, so call this before they are wiped.
void ReleaseLeader(int16_t unit, bool announce) {
    if (unit < 0 || unit >= kUnitSlots) return;
    uint16_t leader = gUnit[unit].leader;
    if (leader < kLeaderSlots && gLeader[leader].inUse) {
        gLeader[leader].inUse = 0;
        gLeader[leader].rank = 0;
    }
    int16_t side = gUnit[unit].side;
    for (int f = 0; f < kFormationSlots; ++f) {
        FormationRecord& form = gForm[f];
        if (!IsFormationOfSide(f, side) || form.commandUnit != uint16_t(unit)) continue;
        form.commandUnit = kNoUnit;
        int16_t next = -1;
        for (int u = 0; u < kUnitSlots; ++u) {
            const UnitRecord& c = gUnit[u];
            // The lowest-index member fit to command succeeds. The unit itself is skipped because
            // it may still be marked in use. With no successor, commandUnit stays kNoUnit while
            // hqUnit keeps its old value.
            if (u != unit && c.inUse == 1 && c.formation == f && c.status < kStatusAbandoned) {
                next = int16_t(u);
                break;
            }
        }
        if (next < 0) continue;
        form.commandUnit = uint16_t(next);
        form.hqUnit = uint16_t(next);
        const UnitRecord& c = gUnit[next];
        if (announce && !IsComputerSide(side) && !gMissionRunning && c.leader < kLeaderSlots &&
            gLeader[c.leader].inUse && c.auxStatus == 0)
            ShowLeaderChange(int16_t(c.leader), int16_t(f), next, 2);
    }
}

void RebuildLeadersAndFormations() {
    CountUnits(-1);
    for (int u = 0; u < gUnitCount; ++u) {
        UnitRecord& unit = gUnit[u];
        // A unit that already points to the leader at its own index keeps him; the others get a
        // new one there, of rank 3, "Sgt" in the default titles.
        if (unit.inUse != 1 || unit.leader == u) continue;
        CreateLeader(unit.side, RebuildArm(unit.unitClass), 3, int16_t(u));
        unit.leader = uint16_t(u);
        gLeader[u].unit = uint16_t(u);
    }
    for (int16_t side = 0; side < 2; ++side) {
        // Each number is kept by the lowest-index formation holding it; the others take free numbers.
        bool held[kFormationSlots] = {};
        // All the keepers are found before any number is given out, so a duplicate cannot take a
        // number that a later formation holds: 0, 0, 1 becomes 0, 2, 1.
        bool keeps[kFormationSlots] = {};
        for (int f = 0; f < kFormationSlots; ++f) {
            if (!IsFormationOfSide(f, side)) continue;
            uint16_t d = gForm[f].designator;
            if (d < kFormationSlots && !held[d]) {
                held[d] = true;
                keeps[f] = true;
            }
        }
        for (int f = 0; f < kFormationSlots; ++f) {
            if (!IsFormationOfSide(f, side) || keeps[f]) continue;
            uint16_t d = 0;
            while (d < kFormationSlots && held[d])
                ++d;
            if (d >= kFormationSlots) break;
            gForm[f].designator = d;
            held[d] = true;
        }
    }
    CountUnits(-1);
    for (int f = 0; f < kFormationSlots; ++f) {
        FormationRecord& form = gForm[f];
        if (form.inUse != 1) continue;
        uint16_t p = form.parentHq;
        // A parent that is out of range, gone or on the other side is replaced by the side's first
        // unit. A side without units stores -1, which reads as 65535 and fails the range test.
        if (p >= kUnitSlots || gUnit[p].inUse != 1 || gUnit[p].side != form.side)
            form.parentHq = uint16_t(FirstUnitOfSide(int16_t(form.side)));
    }
    RenumberFormationMembers();
}

void ShowUnitMessage(int16_t unit, const char* format, ...) {
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ClearMessageBar();
    // The finished text goes through "%s", so a percent sign in it is not taken as a format again.
    // Text longer than the buffer is cut off.
    PrintAtInColours(16, 12, gTextColourMaps[3], "%s", text);
    RefreshScreen();
    MessagePause();
    ClearMessageBar();
    DrawUnitStatusLine(unit, 0);
}
