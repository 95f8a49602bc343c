// Map objects: everything drawn over the terrain (units, wrecks, markers, flags, tags), one slot of
// gLoc each, and the object number ranges.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

#pragma pack(push, 1)
struct MapObjectRecord {
    int16_t x;          // hex column; -1 = not on the map
    int16_t y;          // hex row; -1 = not on the map
    int16_t height;     // height above the map datum, kept for flying units (their sight-line height)
    uint16_t shape0;    // first shape drawn (0xFFFF none)
    uint16_t shape1;    // second shape drawn (0xFFFF none)
    int16_t direction0; // hex direction 0..5 of shape 0 (objects other than units)
    int16_t direction1; // hex direction 0..5 of shape 1; free data when shape 1 is none
    uint8_t hidden;     // 0 shown to both sides; otherwise only to the owner side
    uint16_t owner;     // owning side, 0 or 1
    uint8_t stackIndex; // a unit's place among the units of its hex, 0 .. count - 1
    uint8_t stackCount; // number of units in the unit's hex
};
#pragma pack(pop)
static_assert(sizeof(MapObjectRecord) == 19);
static_assert(offsetof(MapObjectRecord, x) == 0);
static_assert(offsetof(MapObjectRecord, y) == 2);
static_assert(offsetof(MapObjectRecord, height) == 4);
static_assert(offsetof(MapObjectRecord, shape0) == 6);
static_assert(offsetof(MapObjectRecord, shape1) == 8);
static_assert(offsetof(MapObjectRecord, direction0) == 10);
static_assert(offsetof(MapObjectRecord, direction1) == 12);
static_assert(offsetof(MapObjectRecord, hidden) == 14);
static_assert(offsetof(MapObjectRecord, owner) == 15);
static_assert(offsetof(MapObjectRecord, stackIndex) == 17);
static_assert(offsetof(MapObjectRecord, stackCount) == 18);

inline constexpr int kMapObjectCount = 32000;
extern MapObjectRecord gLoc[kMapObjectCount];

inline constexpr uint16_t kNoShape = 0xFFFF;

// Object number ranges (n = unit number 0..999).
inline constexpr int kObjUnitFirst = 0;     // unit n itself
inline constexpr int kObjWreckFirst = 1000; // marker or wreck of unit n, drawn at n's stack place
inline constexpr int kObjFlagFirst = 2000;  // objective flags, one per victory hex
inline constexpr int kObjFlagCount = 21;
inline constexpr int kObjDragonFirst = 2021; // dragon's teeth, one per hex; direction1 = tooth count
inline constexpr int kObjDragonCount = 200;
inline constexpr int kObjEntrenchFirst = 2221;    // entrenchment marker of unit n
inline constexpr int kObjPlannedFireFirst = 3221; // planned-fire marker of unit n
inline constexpr int kObjIdTagFirst = 4221;       // ID tag of unit n, kept on the unit's hex
inline constexpr int kObjMinefieldFirst = 5221;   // found minefields
inline constexpr int kObjMinefieldCount = 1000;
inline constexpr int kObjFreeFirst = 6221; // assigned to no kind
// An objective flag whose victory hex is unused stands at the unused entry's mark 222, beyond every
// map: the flags are placed at their victory hexes as the scenario holds them, so a saved battle
// keeps that mark.
inline constexpr int16_t kUnusedFlagMark = 222;
inline bool IsUnusedFlagPlace(int32_t object, int32_t x, int32_t y) {
    const bool flag = object >= kObjFlagFirst && object < kObjFlagFirst + kObjFlagCount;
    const bool inByte = x >= -1 && x <= 255 && y >= -1 && y <= 255;
    return flag && inByte && (x == kUnusedFlagMark || y == kUnusedFlagMark);
}
// The two markers of the map sub-screens, one at a time each, at the top of the table so that they
// never share a number with a unit's planned-fire marker.
inline constexpr int kObjRallyMarker = 31998;
inline constexpr int kObjOverwatchMarker = 31999;
inline constexpr int kObjUnitCount = 1000;
