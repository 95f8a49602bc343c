// Open country of the random map generator: square crop blocks and round meadows with tree lines
// off the crops, round woods on a ten-hex grid of centres, orchards, and trees along new roads.
#pragma once

#include <cstdint>

// Tree overlay kinds (terrain rows of the tree sheets) for the season: the woods' choice and the
// tree lines' choice differ only in the jungle and desert case.
int16_t WoodTreeKind();
int16_t LineTreeKind();
// A random tree tile of a tree row: index on its sheet, no base-tile offset.
int16_t TreeTile(int16_t kind);

bool IsAreaFreeForFields(int16_t x, int16_t y, int16_t r);
void BuildFieldBlocks(int16_t grassLevel);
void PlantTreeLinesRoundBlock(int16_t x, int16_t y, int16_t s);
void PlantTreeLine(int16_t x, int16_t y, int16_t direction);
void BuildWoods(int16_t treeLevel);
void ForestFloorHex(int16_t x, int16_t y);
void BuildOrchards(int16_t orchardLevel);
void PlantRoadsideTrees(int16_t x, int16_t y);
