// The player's preferences: the record every part of the game reads directly. It is also a save
// block, so its layout is a file format.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

#pragma pack(push, 1)
struct PreferencesRecord {
    int16_t PREF_MUSIC = 1;
    int16_t PREF_OBJ_FLAGS = 1;
    int16_t PREF_SOUND = 1;
    int16_t PREF_ID_TAG = 0;
    int16_t PREF_HEX_SIDE = 0;
    int16_t PREF_AUTO_RALLY = 1;
    int16_t PREF_ANIMATION = 1;
    int16_t PREF_MOVE_RADIUS = 1;
    int16_t PREF_USER_PREF = 1; // kept in the file and the record only
    int16_t PREF_BREAK = 0;
    int16_t PREF_AMMO = 1;
    int16_t PREF_COMMAND = 1;
    int16_t PREF_MORALE = 1;
    int16_t PREF_SPOTTER = 1;
    int16_t PREF_MOVE_SHOOT = 1;
    int16_t PREF_MINES = 1;
    int16_t PREF_COUNTRY_EXP = 1; // national training ratings; while on, troop quality is not used
    int16_t PREF_SOUND_VOL = 2;   // volume step 0..4
    int16_t PREF_ANIM_LEVEL = 4;  // 0..4
    int16_t PREF_DELAY = 0;       // message delay 0..4
    int16_t PREF_SPOT0 = 100, PREF_SPOT1 = 100;
    int16_t PREF_HIT0 = 100, PREF_HIT1 = 100;
    int16_t PREF_ROUT0 = 100, PREF_ROUT1 = 100;
    int16_t PREF_TROOP_QUAL0 = 70, PREF_TROOP_QUAL1 = 70;
    int16_t PREF_TANK_TOUGH0 = 100, PREF_TANK_TOUGH1 = 100;
    int16_t PREF_INF_TOUGH0 = 100, PREF_INF_TOUGH1 = 100;
    int16_t PREF_ARTY_EFFECT = 100;
    int16_t PREF_MAP_WIDTH = 100; // 20..160, for new battles
    int16_t PREF_FAST_ART = 0;
    int16_t PREF_HIDDEN_FIRE = 1;
    uint16_t reserved72[2] = {};
    int16_t PREF_AIR0 = -1, PREF_AIR1 = -1; // sorties 0..50; -1 = the battle's own roll
    int16_t PREF_AITKHVY = 0;
    int16_t PREF_MAP_HEIGHT = 80; // 20..200, for new battles
    uint8_t reserved84[76] = {};
    uint16_t PREF_POINT0 = 10000, PREF_POINT1 = 0; // battle points 0..65000; 0 = the battle's own value
    uint8_t reserved164[36] = {};
};
#pragma pack(pop)
static_assert(sizeof(PreferencesRecord) == 200);
#define VASK_AT(field, off)                                                                                  \
    static_assert(offsetof(PreferencesRecord, field) == (off), "PreferencesRecord::" #field)
VASK_AT(PREF_MUSIC, 0);
VASK_AT(PREF_OBJ_FLAGS, 2);
VASK_AT(PREF_SOUND, 4);
VASK_AT(PREF_ID_TAG, 6);
VASK_AT(PREF_HEX_SIDE, 8);
VASK_AT(PREF_AUTO_RALLY, 10);
VASK_AT(PREF_ANIMATION, 12);
VASK_AT(PREF_MOVE_RADIUS, 14);
VASK_AT(PREF_USER_PREF, 16);
VASK_AT(PREF_BREAK, 18);
VASK_AT(PREF_AMMO, 20);
VASK_AT(PREF_COMMAND, 22);
VASK_AT(PREF_MORALE, 24);
VASK_AT(PREF_SPOTTER, 26);
VASK_AT(PREF_MOVE_SHOOT, 28);
VASK_AT(PREF_MINES, 30);
VASK_AT(PREF_COUNTRY_EXP, 32);
VASK_AT(PREF_SOUND_VOL, 34);
VASK_AT(PREF_ANIM_LEVEL, 36);
VASK_AT(PREF_DELAY, 38);
VASK_AT(PREF_SPOT0, 40);
VASK_AT(PREF_SPOT1, 42);
VASK_AT(PREF_HIT0, 44);
VASK_AT(PREF_HIT1, 46);
VASK_AT(PREF_ROUT0, 48);
VASK_AT(PREF_ROUT1, 50);
VASK_AT(PREF_TROOP_QUAL0, 52);
VASK_AT(PREF_TROOP_QUAL1, 54);
VASK_AT(PREF_TANK_TOUGH0, 56);
VASK_AT(PREF_TANK_TOUGH1, 58);
VASK_AT(PREF_INF_TOUGH0, 60);
VASK_AT(PREF_INF_TOUGH1, 62);
VASK_AT(PREF_ARTY_EFFECT, 64);
VASK_AT(PREF_MAP_WIDTH, 66);
VASK_AT(PREF_FAST_ART, 68);
VASK_AT(PREF_HIDDEN_FIRE, 70);
VASK_AT(reserved72, 72);
VASK_AT(PREF_AIR0, 76);
VASK_AT(PREF_AIR1, 78);
VASK_AT(PREF_AITKHVY, 80);
VASK_AT(PREF_MAP_HEIGHT, 82);
VASK_AT(reserved84, 84);
VASK_AT(PREF_POINT0, 160);
VASK_AT(PREF_POINT1, 162);
VASK_AT(reserved164, 164);
#undef VASK_AT

extern PreferencesRecord gPref;
