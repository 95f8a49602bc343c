// Stands in for the preferences file and record until they land in the force data: the record with
// its byte layout and its defaults, without the file reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Members are packed with no padding, so declaration order fixes each byte offset, and inserting,
// removing or resizing a field moves those after it. A new field should take its bytes from a
// reserved array, whose name gives its start offset: reserved84 covers bytes 84 to 159, so
// PREF_POINT0 begins at 84 + 76 = 160.
struct PreferencesRecord {
    int16_t PREF_MUSIC = 1;
    int16_t PREF_OBJ_FLAGS = 1;
    int16_t PREF_SOUND = 1;
    int16_t PREF_ID_TAG = 0;
    int16_t PREF_HEX_SIDE = 0;
    int16_t PREF_AUTO_RALLY = 1;
    int16_t PREF_ANIMATION = 1;
    int16_t PREF_MOVE_RADIUS = 1;
    int16_t PREF_USER_PREF = 1;
    int16_t PREF_BREAK = 0;
    int16_t PREF_AMMO = 1;
    int16_t PREF_COMMAND = 1;
    int16_t PREF_MORALE = 1;
    int16_t PREF_SPOTTER = 1;
    int16_t PREF_MOVE_SHOOT = 1;
    int16_t PREF_MINES = 1;
    int16_t PREF_COUNTRY_EXP = 1;
    int16_t PREF_SOUND_VOL = 2;
    int16_t PREF_ANIM_LEVEL = 4;
    int16_t PREF_DELAY = 0;
    int16_t PREF_SPOT0 = 100, PREF_SPOT1 = 100;
    int16_t PREF_HIT0 = 100, PREF_HIT1 = 100;
    int16_t PREF_ROUT0 = 100, PREF_ROUT1 = 100;
    int16_t PREF_TROOP_QUAL0 = 70, PREF_TROOP_QUAL1 = 70;
    int16_t PREF_TANK_TOUGH0 = 100, PREF_TANK_TOUGH1 = 100;
    int16_t PREF_INF_TOUGH0 = 100, PREF_INF_TOUGH1 = 100;
    int16_t PREF_ARTY_EFFECT = 100;
    int16_t PREF_MAP_WIDTH = 100;
    int16_t PREF_FAST_ART = 0;
    int16_t PREF_HIDDEN_FIRE = 1;
    uint16_t reserved72[2] = {};
    int16_t PREF_AIR0 = -1, PREF_AIR1 = -1;
    int16_t PREF_AITKHVY = 0;
    int16_t PREF_MAP_HEIGHT = 80;
    uint8_t reserved84[76] = {};
    uint16_t PREF_POINT0 = 10000, PREF_POINT1 = 0;
    uint8_t reserved164[36] = {};
};
#pragma pack(pop)
// The size and four offsets are pinned at compile time, so a shifted layout fails to build.
// Swapping two neighbours of equal size, such as PREF_ID_TAG and PREF_HEX_SIDE, still passes, so
// order needs care.
static_assert(sizeof(PreferencesRecord) == 200);
static_assert(offsetof(PreferencesRecord, PREF_SOUND) == 4);
static_assert(offsetof(PreferencesRecord, PREF_SOUND_VOL) == 34);
static_assert(offsetof(PreferencesRecord, PREF_AIR0) == 76);
static_assert(offsetof(PreferencesRecord, PREF_MAP_HEIGHT) == 82);
static_assert(offsetof(PreferencesRecord, PREF_POINT0) == 160);

// Defined once in preferences_standin.cpp; the member initialisers supply the defaults.
extern PreferencesRecord gPref;
