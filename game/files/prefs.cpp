// The preferences file: one section, one integer key per field. Every key is read with its default
// and brought into the field's range, so a hand-edited or damaged file still gives a usable record.
#include "game/files/prefs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/common/appstate.h"
#include "game/files/pbem.h"
#include "game/shell/writefail.h"
#include "platform/winsys/files.h"

namespace {

constexpr const char* kSection = "PREFERENCES";

enum class Rule : uint8_t { kFlag, kSigned, kUnsigned };

struct PrefKey {
    const char* key;
    uint16_t offset;
    Rule rule;
    int32_t min, max;
};

#define FLAG(f)                                                                                              \
    { #f, offsetof(PreferencesRecord, f), Rule::kFlag, 0, 1 }
#define NUM(f, lo, hi)                                                                                       \
    { #f, offsetof(PreferencesRecord, f), Rule::kSigned, lo, hi }
#define POINTS(f)                                                                                            \
    { #f, offsetof(PreferencesRecord, f), Rule::kUnsigned, 0, 65000 }
constexpr int32_t kNoTop = 32767;

// In the order the file is written, so a new file lists its keys this way.
constexpr PrefKey kKeys[] = {
    FLAG(PREF_HIDDEN_FIRE),
    FLAG(PREF_MUSIC),
    FLAG(PREF_OBJ_FLAGS),
    FLAG(PREF_SOUND),
    FLAG(PREF_ID_TAG),
    FLAG(PREF_HEX_SIDE),
    FLAG(PREF_AUTO_RALLY),
    FLAG(PREF_ANIMATION),
    FLAG(PREF_MOVE_RADIUS),
    FLAG(PREF_USER_PREF),
    FLAG(PREF_BREAK),
    FLAG(PREF_AMMO),
    FLAG(PREF_COMMAND),
    FLAG(PREF_MORALE),
    FLAG(PREF_SPOTTER),
    FLAG(PREF_MOVE_SHOOT),
    FLAG(PREF_MINES),
    FLAG(PREF_COUNTRY_EXP),
    NUM(PREF_SOUND_VOL, 0, kNoTop),
    NUM(PREF_ANIM_LEVEL, 0, kNoTop),
    NUM(PREF_DELAY, 0, 4),
    NUM(PREF_SPOT0, 1, kNoTop),
    NUM(PREF_SPOT1, 1, kNoTop),
    NUM(PREF_HIT0, 1, kNoTop),
    NUM(PREF_HIT1, 1, kNoTop),
    NUM(PREF_ROUT0, 1, kNoTop),
    NUM(PREF_ROUT1, 1, kNoTop),
    NUM(PREF_TROOP_QUAL0, 1, kNoTop),
    NUM(PREF_TROOP_QUAL1, 1, kNoTop),
    NUM(PREF_TANK_TOUGH0, 1, kNoTop),
    NUM(PREF_TANK_TOUGH1, 1, kNoTop),
    NUM(PREF_INF_TOUGH0, 1, kNoTop),
    NUM(PREF_INF_TOUGH1, 1, kNoTop),
    NUM(PREF_ARTY_EFFECT, 1, kNoTop),
    NUM(PREF_MAP_WIDTH, 20, 160),
    FLAG(PREF_FAST_ART),
    POINTS(PREF_POINT0),
    POINTS(PREF_POINT1),
    NUM(PREF_AIR0, -1, 50),
    NUM(PREF_AIR1, -1, 50),
    FLAG(PREF_AITKHVY),
    NUM(PREF_MAP_HEIGHT, 20, 200),
};
#undef FLAG
#undef NUM
#undef POINTS

// The field's value under its rule: flags on only at exactly 1; numbers cut to the field's 16 bits
// first and then clamped, signed or unsigned as the field is.
uint16_t Apply(const PrefKey& k, int32_t v) {
    switch (k.rule) {
    case Rule::kFlag:
        return v == 1 ? 1 : 0;
    case Rule::kSigned: {
        int32_t s = int16_t(uint16_t(v));
        s = s < k.min ? k.min : s > k.max ? k.max : s;
        return uint16_t(int16_t(s));
    }
    case Rule::kUnsigned: {
        int32_t u = uint16_t(v);
        return uint16_t(u < k.min ? k.min : u > k.max ? k.max : u);
    }
    }
    return 0;
}

int32_t Stored(const PreferencesRecord& p, const PrefKey& k) {
    uint16_t raw;
    std::memcpy(&raw, reinterpret_cast<const uint8_t*>(&p) + k.offset, 2);
    return k.rule == Rule::kUnsigned ? int32_t(raw) : int32_t(int16_t(raw));
}

std::string gPath;

} // namespace

const char* PreferencesIniPath() {
    gPath = std::string(gGameFolder) + "\\game data\\Game Preferences.ini";
    return gPath.c_str();
}

void ReadPreferencesFile() {
    // A secured PBEM game plays with the preferences it was loaded with.
    if (AnyPbemPassword()) return;
    const std::string path = PreferencesIniPath();
    const PreferencesRecord defaults;
    PreferencesRecord p = gPref;
    for (const PrefKey& k : kKeys) {
        const int32_t v = winsys::GetPrivateProfileInt(kSection, k.key, Stored(defaults, k), path);
        const uint16_t f = Apply(k, v);
        std::memcpy(reinterpret_cast<uint8_t*>(&p) + k.offset, &f, 2);
    }
    gPref = p;
}

void WritePreferencesFile() {
    const std::string path = PreferencesIniPath();
    std::vector<std::pair<std::string, std::string>> entries;
    for (const PrefKey& k : kKeys)
        entries.emplace_back(k.key, std::to_string(int(Stored(gPref, k))));
    // One write for every key: the file holds all the new values or, on a failure, all the old.
    if (!winsys::WritePrivateProfileStrings(kSection, entries, path))
        ReportWriteFailure("game data/Game Preferences.ini", errno,
                           "The preferences hold until the program ends, but are not saved.");
}

void NormalisePreferences(PreferencesRecord& p) {
    for (const PrefKey& k : kKeys) {
        const uint16_t f = Apply(k, Stored(p, k));
        std::memcpy(reinterpret_cast<uint8_t*>(&p) + k.offset, &f, 2);
    }
    std::memset(p.reserved72, 0, sizeof p.reserved72);
    std::memset(p.reserved84, 0, sizeof p.reserved84);
    std::memset(p.reserved164, 0, sizeof p.reserved164);
}
