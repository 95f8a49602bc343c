// Way-point routes: up to 125 hexes per formation in gWay, slot 0 the next to reach. The computer's
// movement heads a formation's units for slot 0; once the formation has gathered there the route
// moves up by one. A player draws routes on the WAY-POINTS screen.
#pragma once

#include <cstdint>

#include "game/common/records.h"

// Slot k of a formation's route as signed values (-1, -1 = empty); the caller checks the indexes.
inline int16_t WayX(int16_t formation, int k) {
    return int16_t(gWay[formation][k].x);
}
inline int16_t WayY(int16_t formation, int k) {
    return int16_t(gWay[formation][k].y);
}
// A route exists when slot 0 has both coordinates above 0.
bool HasWayPoint(int16_t formation, int k = 0);
// Whether slot k lies strictly inside the map (drawn, counted and placed only then).
bool IsValidWayPoint(int16_t formation, int k);
void SetWayPoint(int16_t formation, int k, int16_t x, int16_t y);
void ClearWayPoints(int16_t formation);

// Drops slot 0 once every counted unit of the formation (of the side to move) is within 4 hexes of
// it plus 4 for each counted unit already within 4 hexes, or any stands on a field hex. A formation
// with no counted unit keeps its route.
void AdvanceWayPoints(int16_t formation);
// Centres the view on (x, y), draws the routes of the formation's side (its own in colour 14) and
// returns the slot the next way-point of the formation goes to (0..124).
int16_t DrawWayPoints(int16_t x, int16_t y, int16_t formation);
// The WAY-POINTS map screen: the player clicks the formation's route.
void WayPointScreen(int16_t formation);

