// The armour of an OOB unit slot of the loaded image drawn around its icon: the full panel (hull
// values around a lower picture place, turret values around an upper one; aircraft show a front and
// a side value) and the compact panel (hull on the left, turret on the right). Both draw on the
// current pane with the current font and clear nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfx.h"

void DrawTypeArmourPanel(int16_t x, int16_t y, uint16_t entry);
void DrawTypeArmourPanelCompact(int16_t x, int16_t y, uint16_t entry);

// The icon number a slot shows in the battle's season and region: winter outside the jungle, desert
// in the desert and in summer in region 0, else the plain icon; a seasonal icon of 0 (none) gives the
// plain icon too.
uint16_t SeasonalTypeIcon(uint16_t entry);

// A shape frame at 5/8 of its size with its top-left corner at (x, y), as the map draws it.
void DrawShapeFrameFiveEighths(gfx::Pane* pane, int x, int y, const uint8_t* shapes, size_t size, int frame);
