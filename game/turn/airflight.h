// The flight of one air run: the steps every run shares (set-up, entry hex, the hex-by-hex step with
// the view following it, ground fire, going down, the crash, the exit heading and the end).
#pragma once

#include <cstdint>

#include "game/common/prefs.h"
#include "game/turn/supportview.h"

struct AirFlight {
    explicit AirFlight(int16_t aircraft, int16_t preferredDelay);
    ~AirFlight();
    AirFlight(const AirFlight&) = delete;
    AirFlight& operator=(const AirFlight&) = delete;

    int16_t unit;
    int16_t viewSide = 0;
    int16_t x = 0, y = 0;   // current hex
    int16_t tx = 0, ty = 0; // target point
    int16_t heading = 0;
    int16_t altitude = 0;
    int32_t steps = 0;
    int32_t sinceSighting = 0;
    bool goingDown = false;
    bool crashed = false;
    bool ended = false;

    // The loop test: inside the outermost ring, not ended, and within the step cap that makes every
    // run end whatever its turns do.
    bool Flying() const;
    // Zones above 7 become entry 1 and exit 4; the entry heading of the human or computer side.
    int16_t EntryHeading();
    int16_t ExitHeading();
    // From the target point at most maxSteps hexes out in the heading (0: no limit) until the hex
    // is within `margin` of an edge; then the heading back toward the target point. Places the
    // aircraft there (hidden flag 0, cursor on it).
    void PlaceAtEntry(int16_t maxSteps, int16_t margin, bool inclusive);
    // One hex on in the heading, the view following it for the view side; altitude set.
    void Step();
    void Centre();
    // The ground's reaction fire once more steps than the interval have passed.
    void GroundFire(int32_t interval, bool requireBelowCapacity);
    // Status 2, the smoke trail, the message; aimUnreachable makes the aircraft keep its heading.
    void GoDown(bool waitFirst, bool aimUnreachable);
    // The explosion, destruction and blast of a crash; waits as given.
    void Crash(uint32_t afterBlast, uint32_t afterCursor);
    void TurnToExit();
    // Off the map: lost when going down, else back at base.
    void EndAtBase();
    bool AtTarget() const { return x == tx && y == ty; }
    bool DamagedToCapacity() const;

  private:
    KeepSetting<int16_t> delay_;
    int16_t cap_;
};

// A target beyond the map (column gMaxX or row gMaxY and more) is moved onto the inner map before
// any hex table is read with it; a target on the map, the outer ring included, is kept.
void ClampAirTarget(int16_t unit);
// The aircraft's damage capacity (its first armour byte).
int16_t AirDamageCapacity(int16_t unit);
// Engine sound by speed and size: 7 slow, 201 large, 84 otherwise.
int16_t EngineSound(int16_t unit);
// The sighting interval by speed band: the speed itself up to `upTo`, 2 for 21..89, 3 from 90.
int16_t SpeedBand(int16_t speed);
