// The standard op-fire filters in "\game data\opfire.INI", sections "opfire1" to "opfire3".
#include "game/files/opfire.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/common/appstate.h"
#include "game/common/records.h"
#include "game/shell/writefail.h"
#include "platform/winsys/files.h"

OpFireFilterRecord* OpFireFilterOf(int16_t unit) {
    if (unit < 0 || unit >= 1000) return nullptr;
    // The record is packed (alignment 1), so any byte offset is a valid place for it.
    return reinterpret_cast<OpFireFilterRecord*>(gExtraBlock + kOpFireFirstByte + 25 * unit);
}

namespace {

struct NumberKey {
    const char* key;
    int32_t defaultValue;
    uint8_t OpFireFilterRecord::*field;
};
constexpr NumberKey kNumbers[] = {
    {"AFVArmourMin", 0, &OpFireFilterRecord::armourMin},
    {"AFVArmourMax", 255, &OpFireFilterRecord::armourMax},
    {"AFVEngagementRange", 66, &OpFireFilterRecord::afvRange},
    {"InfEngagementRange", 9, &OpFireFilterRecord::infantryRange},
    {"SoftVehicleEngagementRange", 11, &OpFireFilterRecord::softRange},
    {"ATGEngagementRange", 0, &OpFireFilterRecord::atgRange},
};
struct FlagKey {
    const char* key;
    uint8_t OpFireFilterRecord::*field;
};
constexpr FlagKey kFlags[] = {
    {"CircleEngageAFV", &OpFireFilterRecord::circleAfv},
    {"CircleEngageInfantry", &OpFireFilterRecord::circleInfantry},
    {"CircleEngageSoftVehicles", &OpFireFilterRecord::circleSoft},
    {"CircleEngageATG", &OpFireFilterRecord::circleAtg},
    {"AAAHold", &OpFireFilterRecord::aaaHold},
};

std::string IniPath() {
    return std::string(gGameFolder) + "\\game data\\opfire.INI";
}
std::string Section(int16_t n) {
    return "opfire" + std::to_string(n);
}
// The two writing helpers: a number key as "%d", a flag key as "%d" of 1 or 0. They add the key to
// the one write that saves a whole standard filter.
using Entries = std::vector<std::pair<std::string, std::string>>;
void WriteNumber(Entries& entries, const char* key, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    entries.emplace_back(key, text);
}
void WriteFlag(Entries& entries, const char* key, bool on) {
    WriteNumber(entries, key, on ? 1 : 0);
}

} // namespace

void LoadOpFireFilter(int16_t n, OpFireFilterRecord& record) {
    if (n < 1 || n > 3) return;
    const std::string section = Section(n), path = IniPath();
    for (const NumberKey& k : kNumbers)
        record.*k.field = uint8_t(winsys::GetPrivateProfileInt(section, k.key, k.defaultValue, path));
    for (const FlagKey& k : kFlags)
        record.*k.field = winsys::GetPrivateProfileInt(section, k.key, 0, path) == 1 ? 1 : 0;
    record.overwatchRadius = 0;
    record.overwatchX = kNoOverwatch;
    record.overwatchY = kNoOverwatch;
    record.active = 0;
}

void SaveOpFireFilter(int16_t n, const OpFireFilterRecord& record) {
    if (n < 1 || n > 3) return;
    Entries entries;
    for (const NumberKey& k : kNumbers)
        WriteNumber(entries, k.key, record.*k.field);
    for (const FlagKey& k : kFlags)
        WriteFlag(entries, k.key, record.*k.field != 0);
    // One write for the whole filter: the file holds all its new keys or, on a failure, all its old
    // ones, and the player is told.
    if (!winsys::WritePrivateProfileStrings(Section(n), entries, IniPath()))
        ReportWriteFailure("game data/opfire.INI", errno);
}

// Limits and ranges 0, no overwatch hex, flags 0.
void ClearOpFireFilter(int16_t unit) {
    OpFireFilterRecord* f = OpFireFilterOf(unit);
    if (!f) return;
    f->active = 0;
    f->armourMin = f->armourMax = f->afvRange = f->infantryRange = f->softRange = f->atgRange = 0;
    f->overwatchX = kNoOverwatch;
    f->overwatchY = kNoOverwatch;
    f->overwatchRadius = 0;
    f->circleAfv = f->circleInfantry = f->circleSoft = f->circleAtg = 0;
    f->aaaHold = 0;
}

void ClearAllOpFireFilters() {
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        OpFireFilterRecord* f = OpFireFilterOf(u);
        std::memset(f, 0, sizeof *f);
        f->overwatchX = kNoOverwatch;
        f->overwatchY = kNoOverwatch;
    }
}
