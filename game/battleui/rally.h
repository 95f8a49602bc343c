// The rally point screen: a formation's rally hex, to which its units fall back when they retreat,
// set by a click, cleared, and copied to the company or the whole force.
#pragma once

#include <cstdint>

// The marker at the hex, owner the unit's side; a column or row below 1 takes it off the map.
void PlaceRallyMarker(int16_t unit, int16_t x, int16_t y);
// The HQ unit of the side's formation before the unit's own that stands on the map (a member
// standing inside the map stands in for an HQ on the edge), wrapping to the highest.
int16_t PreviousFormationHq(int16_t unit);
// Copies the rally hex to the formation's company (its platoons, or the formations the HQ
// commands) or to every formation of the side; the count of formations changed.
int16_t CopyRallyHexToCompany(int16_t formation, uint8_t x, uint8_t y);
int16_t CopyRallyHexToForce(int16_t side, uint8_t x, uint8_t y);
// Runs the page; the unit becomes the HQ unit of the formation last shown.
void RallyPointScreen(int16_t& unit);
