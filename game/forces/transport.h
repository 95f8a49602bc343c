// Transport: the carried chain hanging from a carrier, capacity by weight and kind, loading one
// unit, unloading a carrier's whole chain, automatic loading, and vehicle crews that bail out and
// re-man their vehicles.
#pragma once

#include <cstdint>

#include "game/common/records.h"

// Results of LoadUnit and UnloadCarrier.
enum : int16_t {
    kLoadInvalid = -1,
    kLoadTooHeavy = -2, // also the wrong kind of passenger
    kLoadAlreadyLinked = -3,
    kLoadCarrierUnable = -4,
    kLoadCannotSetDown = -5,
    kLoadSecondVehicle = -6,
    kUnloadNotHere = -2,
    kUnloadHelicopterCannotLand = -3,
    kUnloadCarrierLostOnMine = -32,
};

inline constexpr uint16_t kCrewEntry = 249;        // OOB entry of a bailed-out crew
inline constexpr uint16_t kBoatCarrierEntry = 246; // OOB entry that leaves its boat to its passenger

// Whether the unit may cross water in a battle of a wide river or a beach: it swims, or it is a boat
// or an air transport.
bool CrossesWater(const UnitRecord& u);

int16_t OutermostCarrier(int16_t unit); // -1 when the chain reaches 15 links
int16_t CarrierChainTop(int16_t unit);
int16_t CarriedWeight(int16_t carrier); // 9999 for a chain of 20 units or more
int16_t UnitLoadWeight(int16_t unit);
int16_t CarryCapacity(int16_t unit);
// The weight a record can carry: its capacity below 100, 15 for a fortification without one.
int16_t CarryCapacityOf(const UnitRecord& u);
// Passenger kind: 0 foot soldiers, 1 crewed equipment on foot (and the light ammunition carrier),
// 2 vehicles.
int16_t PassengerKind(int16_t unit);

// Returns the carrier, or a negative result above.
int16_t LoadUnit(int16_t carrier, int16_t passenger);
// Returns the last unit unloaded (-1 when none was), or a negative result above.
int16_t UnloadCarrier(int16_t carrier, bool resight, int16_t hits, int16_t strength, int16_t attacker);
int16_t LoadFormationOnHex(int16_t side, int16_t formation, int16_t x, int16_t y);
void LoadFormationIntoTransports(int16_t side, int16_t formation, int16_t mode);
void AutoLoadFormations(int16_t side, int16_t mode);
void AutoLoadSide(int16_t side, int16_t mode, bool airOnly);

int16_t BailOutCrew(int16_t vehicle, bool forced, int16_t suppression);
int16_t RemountCrew(int16_t vehicle, int16_t crew, int16_t maxDistance);
void RestoreCrewsAfterBattle();
