// The unit data sheet: the full-screen, read-only technical page of an OOB unit slot of the loaded
// image (weapons, ammunition, armour, equipment, picture and description text), up until a key or a
// click. The caller loads the nation's file first; the nation only names the description file.
#pragma once

#include <cstdint>

// Shows the sheet of slot entry (1..999; any other number shows nothing). A key that closes it stays
// pending for the caller; a click is consumed.
void ShowUnitDataSheet(int16_t entry, int16_t nation);
// Composes the sheet on the screen and presents it.
void DrawUnitDataSheet(int16_t entry, int16_t nation);

// "game data/text/et%-.3d%-.3d.txt" of the nation and slot, in a static buffer.
const char* UnitTextFile(int16_t nation, int16_t entry);

// The OOB slot of a battle unit from its unit type's key (key - nation x 1000), or -1 when the
// unit, its type index or the slot that key gives lies outside the tables.
int16_t OobEntryOfUnitType(int16_t unit);
// The sheet of a battle unit's slot from its own nation's file; the file loaded before is loaded
// again afterwards. Nothing is shown when the unit's file cannot be read.
void ShowUnitDataSheetOfUnit(int16_t unit);
