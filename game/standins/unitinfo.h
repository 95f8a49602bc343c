// Stands in for the unit data displays and the encyclopaedia until they land: what the screens call.
#pragma once

void EncyclopaediaScreen();
// The header line over the map.
void DrawMapHeader();
