// The preferences screen: general, player and realism settings of gPref edited in place over the
// picture "pref.shp", and written to the preferences file on leaving.
#pragma once

#include <cstdint>

inline constexpr int kPrefItemCount = 42;
inline constexpr int16_t kPrefExit = 9999;

// Control kinds of the items.
enum PrefKind : uint8_t {
    kPrefHidden = 0,
    kPrefSwitch = 1,
    kPrefLevel = 2,
    kPrefPercent0 = 3,
    kPrefPercent1 = 4,
    kPrefQuality0 = 5,
    kPrefQuality1 = 6,
    kPrefArtillery = 7,
    kPrefPoints0 = 9,
    kPrefPoints1 = 10,
    kPrefSorties0 = 11,
    kPrefSorties1 = 12,
    kPrefMapWidth = 13,
    kPrefMapHeight = 14,
};

struct PrefItem {
    uint8_t kind;
    int16_t x, y;
    const char* label;
    uint8_t twoPlayer;  // 1: may be changed in a game between two humans
    const char* prompt; // number entry prompt, null when the item has no entry
};
extern const PrefItem kPrefItems[kPrefItemCount];

// The value of item n's field (battle points unsigned) and its setter.
int32_t PrefItemValue(int item);
void SetPrefItemValue(int item, int32_t value);
// True when the item is locked: opened from a battle screen (setupContext 0) of a game between two
// humans, the item not allowed there, and the scenario editor not running.
bool PrefItemLocked(int item, uint8_t setupContext);

// Acts on one button id as the screen does (no drawing); true when something changed. Number
// entries ask on the help line.
bool ApplyPrefId(int16_t id, uint8_t setupContext, uint8_t mapSizeEditable);

// setupContext: 1 from a setup or deployment screen, 0 from the battle (the two-player lock applies);
// mapSizeEditable: 1 shows the map size controls and applies the size on leaving.
void PreferencesScreen(uint8_t setupContext, uint8_t mapSizeEditable);
