// Terrain walks of the random map generator: patches of one terrain spread by random walks over
// the map (rough, high grass, grass or earth, lakes, marshes, mud and low ridges).
#pragma once

#include <cstdint>

// The rough kind of a pass for the season and location (the summer and desert choices drawn once).
int16_t WalkRoughKind();

void ScatterRough(int16_t hillDensity);
void WalkHighGrass(int16_t grassLevel);
void WalkGrassOrEarth(int16_t grassLevel);
void WalkLakes(int16_t lakeLevel);
void WalkMarshes(int16_t marshLevel);
void WalkMud(int16_t mudLevel);
void WalkLowRidges(int16_t hillDensity);
