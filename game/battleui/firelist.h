// The BOMBARD page of the support planner: which of the side's units may take a bombardment, smoke or
// cluster mission now, one row of buttons per such unit, and the air entry and exit zone buttons. The
// AIRBORNE and SPOTTERS pages are members of the same family.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/common/records.h"

// Filled by the list of the open page each time it is laid out; a mission command acts only when the
// unit's byte is set.
extern uint8_t gSmokeAllowed[kUnitSlots];
extern uint8_t gBombardAllowed[kUnitSlots];
extern uint8_t gClusterAllowed[kUnitSlots];

// Rows of a page: 21 at most, the last of a full page shown again first on the next.
inline constexpr int16_t kMissionRowsPerPage = 21;
inline constexpr int16_t kMissionPageStep = 20;

enum class MissionMark : uint8_t { None, Bombard, Smoke, Cluster, Refused };
struct MissionRow {
    int16_t unit;
    uint16_t delay; // sixths of a turn
    MissionMark mark;
};
struct FireMissionPage {
    MissionRow rows[kMissionRowsPerPage];
    int16_t shown;
    bool more; // a unit beyond the page's rows is permitted
};

enum class MissionPageKind : uint8_t { Artillery, Spotters, Airborne };

// True when the unit's class carries one of the names.
bool ClassNamed(uint8_t unitClass, std::initializer_list<const char*> names);
// True when the unit's map object stands off the map.
bool UnitOffTheMap(int16_t unit);
// The spotter's side (the owner of its map object).
int16_t SpotterSide(int16_t spotter);

// Fills the permissions of the side, ends the missions that have fired all their rounds and lays the
// page out from firstRow; no drawing.
FireMissionPage LayOutFireMissionList(int16_t spotter, int16_t shiftUnit, int16_t firstRow);
// The AIRBORNE and SPOTTERS pages, laid out the same way.
FireMissionPage LayOutAirMissionList(MissionPageKind kind, int16_t spotter, int16_t firstRow);
// Whether the unit may not fire at the spotter's target hex (range and minimum range).
bool FireMissionTargetRefused(int16_t unit, int16_t spotter);

// Draw the page into the shared menu on the right panel; the rows drawn.
int16_t DrawFireMissionList(int16_t spotter, uint8_t zonesShown, int16_t shiftUnit, int16_t firstRow);
int16_t DrawLandingZoneList(int16_t spotter, uint8_t zonesShown, int16_t shiftUnit, int16_t firstRow);
int16_t DrawObservationAreaList(int16_t spotter, uint8_t zonesShown, int16_t shiftUnit, int16_t firstRow);
