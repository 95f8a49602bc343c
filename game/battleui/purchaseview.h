// The map view that the purchase screen opens before buying: the plain view (zoom and exit) or the
// VIEW MAP menu, with which the first player changes the map of the coming battle.
#pragma once

#include <cstdint>

// The generator settings the view hands back when it redraws the map of the same location.
struct MapGenCopy {
    uint8_t arid, savannah, freezeRivers;
    int16_t seasonCode, townDensity;
    uint8_t altFieldsA, altFieldsB;
    int16_t roadsideMode;
    char locationName[30];
};
// From the settings of the last generation, or from the generator's pending inputs.
MapGenCopy GenCopyFromLastGeneration();
MapGenCopy GenCopyFromInputs();
void GenCopyToInputs(const MapGenCopy& copy);

// The game length prompt: Escape keeps it; stored in its byte, 0 becomes 1 and above 90 becomes 90.
void AskGameLength();
// The map location prompt: Escape gives false; the number is held to 0..250.
bool AskMapLocation(uint16_t& location);
// The visibility prompt: Escape keeps it; the number is held to 0..90.
void AskVisibility();
// The river width question of a wide-river map: 0..9.
int16_t AskRiverWidth();

// The view's buttons (VIEW MAP menu when gMapChangeAllowed, else the plain view) in the open menu.
void AddPurchaseViewButtons(uint16_t location);
// Runs one of the view's own commands; false for an id it does not know.
bool RunPurchaseViewCommand(int16_t id, MapGenCopy& copy);
