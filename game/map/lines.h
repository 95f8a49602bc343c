// Line features drawn as one overlay piece per hex: the road-like family (secondary and paved roads,
// railways, tramlines) in gRoad, gPaved and gField, and the river-layer family (streams, hedgerows,
// trenches) in gRiver. A piece's arm value a joins the neighbour in direction (a + 3) mod 6, so a
// neighbour in direction d whose piece has arm d points back at the hex. The fitters work out a hex's
// piece from the pieces around it; they write nothing, the callers store the tile.
#pragma once

#include <cstdint>

inline constexpr int16_t kNoArm = 99;

struct LinePiece {
    int16_t code;
    uint16_t arms[4]; // 65535 past the last arm
};
struct RiverLayerPiece {
    int16_t code;
    uint16_t arms[3];
};
extern const LinePiece LinePieceTable[41];
extern const RiverLayerPiece RiverLayerPieceTable[23];
extern const int16_t JunctionTable[44][3];

// A hex that takes a bridge piece: below ground, or water, swamp or ice terrain. False off the map.
bool IsBridgeHex(int16_t x, int16_t y);

// Tile numbers of a piece code in each road-like family.
int16_t RoadPieceTile(int16_t code);
int16_t PavedPieceTile(int16_t code);
int16_t RailwayPieceTile(int16_t code);
int16_t TramlinePieceTile(int16_t code);

// Road-like fitters: the tile, or -1 when no piece fits; arm receives 99 or the single (bridge) arm.
int16_t FitRoadTile(int16_t x, int16_t y, int16_t& arm);
int16_t FitPavedRoadTile(int16_t x, int16_t y, int16_t& arm);
int16_t FitRailwayTile(int16_t x, int16_t y, int16_t& arm);
int16_t FitTramlineTile(int16_t x, int16_t y, int16_t& arm);
// River-layer fitters: always a value (when nothing fits, the last inner neighbour's gRiver tile).
int16_t FitStreamTile(int16_t x, int16_t y, int16_t& arm);
int16_t FitHedgerowTile(int16_t x, int16_t y, int16_t& arm);
int16_t FitTrenchTile(int16_t x, int16_t y, int16_t& arm);

// Folds two crossing pieces of the hex (gPaved over gRoad, or gRoad over gField) into one junction.
void MergeCrossingTiles(int16_t x, int16_t y);
// Refits every paved road, secondary road and railway hex of the inner map and its neighbours.
void RefitLineTiles();

// Prepare a hex for a line of the kind: tree and building hexes are cleared for it.
void MarkRoadHex(int16_t x, int16_t y);
void MarkPavedRoadHex(int16_t x, int16_t y);
void MarkRailwayHex(int16_t x, int16_t y);
void MarkTramlineHex(int16_t x, int16_t y);
