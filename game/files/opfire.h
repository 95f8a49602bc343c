// Op-fire filters: one record per unit slot inside gExtraBlock (a save block), and the three standard
// filters of "\game data\opfire.INI".
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

inline constexpr uint16_t kNoOverwatch = 0xFFFF;
inline constexpr int kOpFireFirstByte = 2; // record n starts at byte 2 + 25n of gExtraBlock

#pragma pack(push, 1)
struct OpFireFilterRecord {
    uint8_t active;    // 1: the unit's op-fire is filtered by this record
    uint8_t armourMin; // armoured targets whose front steel armour is at least this
    uint8_t armourMax; // ... and at most this
    uint8_t afvRange;  // ranges in hexes, per target kind
    uint8_t infantryRange;
    uint8_t softRange;
    uint8_t atgRange;         // anti-tank guns and missile teams
    uint16_t overwatchX;      // kNoOverwatch = none
    uint16_t overwatchY;      // kNoOverwatch = none
    uint16_t overwatchRadius; // 0 = the overwatch hex only
    uint8_t circleAfv;        // 1: engaged inside the overwatch radius whatever the range
    uint8_t circleInfantry;
    uint8_t circleSoft;
    uint8_t circleAtg;
    uint8_t aaaHold; // 1: hold anti-aircraft fire
    uint8_t reserved[7];
};

#pragma pack(pop)
static_assert(sizeof(OpFireFilterRecord) == 25);
static_assert(offsetof(OpFireFilterRecord, armourMin) == 1);
static_assert(offsetof(OpFireFilterRecord, atgRange) == 6);
static_assert(offsetof(OpFireFilterRecord, overwatchX) == 7);
static_assert(offsetof(OpFireFilterRecord, overwatchY) == 9);
static_assert(offsetof(OpFireFilterRecord, overwatchRadius) == 11);
static_assert(offsetof(OpFireFilterRecord, circleAfv) == 13);
static_assert(offsetof(OpFireFilterRecord, aaaHold) == 17);
static_assert(offsetof(OpFireFilterRecord, reserved) == 18);

// Save block 59 (986,002 bytes): two leading bytes, one filter per unit slot, the rest zero. The
// game-data initialisation defines it, since it sets its first word at start.
extern uint8_t gExtraBlock[986002];

// The filter of a unit slot 0..999, or null outside them.
OpFireFilterRecord* OpFireFilterOf(int16_t unit);

// Fills the record from standard filter n (1..3; others leave it unchanged). The standard filter
// carries no overwatch hex and leaves the record inactive: the menu decides whether to apply it.
void LoadOpFireFilter(int16_t n, OpFireFilterRecord& record);
// Saves the record's limits, ranges and flags as standard filter n (1..3; others do nothing).
void SaveOpFireFilter(int16_t n, const OpFireFilterRecord& record);

// The unit's filter off: limits, ranges, overwatch and flags cleared, the spare bytes kept. Setting a
// firing range clears the filter, as the two ways of limiting fire exclude each other.
void ClearOpFireFilter(int16_t unit);
// Every unit slot's op-fire filter back to its cleared state.
void ClearAllOpFireFilters();
